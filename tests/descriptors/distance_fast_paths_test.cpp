// The block-based distance values of molecules against plain searches: per
// heavy atom distance sums and eccentricities (HeavyDistanceSums,
// HeavyEccentricities), the graph family's path values by both methods, the
// chargeable-pair distance sum and longest lipophilic chain of the topology
// family, and the framework's symmetry classes on chains long enough that one
// refinement round per level would be slow. Shapes: chains, rings, fused,
// bridged and spiro rings, branched trees, several fragments.
#include "../canonicalizer/test_support.hpp"
#include "descriptors/estate_data.hpp"
#include "descriptors/graph.hpp"
#include "descriptors/molecule_facts.hpp"
#include "descriptors/topology_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

class DistanceFastPaths : public ::testing::Test {
protected:
    // Registers the descriptors once before the suite's tests run.
    static void SetUpTestSuite() { descriptors_init(); }
};

// Concatenates unit times copies; a count of zero or less gives an empty string.
std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

const std::vector<std::string>& molecules() {
    // A function-local static list, built on first use and shared by every test in this file.
    static const std::vector<std::string> list = {
        "C",
        "CCCCCCCCCC",
        "C1CCCCC1",
        "C1CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC1CC",      // a ring of 41 with a tail
        "c1ccc2ccccc2c1",                                    // fused
        "C1CC2CCC1CC2",                                      // bridged
        "C1CCC2(C1)CCCCC2",                                  // spiro
        "CC(C)(C)CC(CC)C(C)CC(C)(CCO)CCN",                   // branched tree
        "c1ccccc1-c1ccccc1CCc1ccncc1",                       // rings joined by bonds and chains
        "CCO.c1ccccc1.[Na+].C1CC1CN",                        // fragments
        "C12C3C4C1C5C2C3C45",                                // cubane: one general block
        "O=C(O)CCN" + repeat("C(=O)NC(CC(=O)O)", 6) + "C(=O)O",  // chargeable pairs along a chain
        repeat("CC(c1ccccc1)", 12),                          // rings hanging from a chain
    };
    return list;
}

// Plain searches from every heavy atom.
struct Plain {
    std::vector<int64_t> sum;
    std::vector<int> ecc;
};

// Runs breadth-first searches over heavy-atom neighbours only. Atoms in other fragments stay at -1
// and never enter the queue, so they add nothing to sum or ecc.
Plain plain_searches(const vorel::desc::HeavyGraph& g) {
    Plain p;
    const int n = g.num_heavy;
    p.sum.assign(n, 0);
    p.ecc.assign(n, 0);
    for (int s = 0; s < n; ++s) {
        std::vector<int> dist(n, -1), queue{s};
        dist[s] = 0;
        for (std::size_t k = 0; k < queue.size(); ++k) {
            for (const int w : g.neighbors(queue[k])) {
                if (dist[w] < 0) {
                    dist[w] = dist[queue[k]] + 1;
                    queue.push_back(w);
                }
            }
        }
        for (const int v : queue) {
            p.sum[s] += dist[v];
            p.ecc[s] = std::max(p.ecc[s], dist[v]);
        }
    }
    return p;
}

// For each molecule, compares the shared per-heavy-atom distance sums and eccentricities with
// plain searches. max_distance must be the largest eccentricity, or 0 when there is no heavy atom.
TEST_F(DistanceFastPaths, SumsAndEccentricitiesMatchPlainSearches) {
    for (const std::string& smiles : molecules()) {
        MoleculePtr mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        const auto* g = vorel::desc::shared_data<vorel::desc::HeavyGraph>(mol.get());
        ASSERT_NE(g, nullptr);
        const Plain want = plain_searches(*g);
        const auto* sums = vorel::desc::shared_data<vorel::desc::HeavyDistanceSums>(mol.get());
        const auto* ecc = vorel::desc::shared_data<vorel::desc::HeavyEccentricities>(mol.get());
        ASSERT_NE(sums, nullptr);
        ASSERT_NE(ecc, nullptr);
        EXPECT_EQ(sums->sum, want.sum) << smiles;
        EXPECT_EQ(ecc->eccentricity, want.ecc) << smiles;
        EXPECT_EQ(sums->max_distance, want.ecc.empty() ? 0 : *std::max_element(want.ecc.begin(), want.ecc.end()))
            << smiles;
    }
}

// Computes the graph statistics twice on the same molecule, once per method. Integer-like values
// must match exactly; values built from betweenness get a relative tolerance of 1e-9.
TEST_F(DistanceFastPaths, GraphPathValuesAgreeBetweenMethods) {
    using vorel::desc::GraphPathMethod;
    for (const std::string& smiles : molecules()) {
        MoleculePtr mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        vorel::desc::graph_stats_t plain, blocks;
        ASSERT_TRUE(vorel::desc::collect_graph_stats(mol.get(), plain, GraphPathMethod::per_vertex));
        ASSERT_TRUE(vorel::desc::collect_graph_stats(mol.get(), blocks, GraphPathMethod::blocks));
        EXPECT_EQ(blocks.diameter, plain.diameter) << smiles;
        EXPECT_EQ(blocks.radius, plain.radius) << smiles;
        EXPECT_EQ(blocks.mean_eccentricity, plain.mean_eccentricity) << smiles;
        EXPECT_EQ(blocks.wiener_index, plain.wiener_index) << smiles;
        EXPECT_EQ(blocks.mean_path_length, plain.mean_path_length) << smiles;
        EXPECT_EQ(blocks.girth, plain.girth) << smiles;
        EXPECT_NEAR(blocks.mean_betweenness, plain.mean_betweenness, 1e-9 * (1 + plain.mean_betweenness)) << smiles;
        EXPECT_NEAR(blocks.max_betweenness, plain.max_betweenness, 1e-9 * (1 + plain.max_betweenness)) << smiles;
        EXPECT_NEAR(blocks.polar_centrality, plain.polar_centrality, 1e-9 * (1 + plain.polar_centrality)) << smiles;
    }
}

// A failed compute is reported through EXPECT_EQ but does not stop the test; the function still
// returns v.i.
int64_t value_int(const molecule_t* mol, const char* name) {
    descriptor_value_t v{};
    EXPECT_EQ(descriptor_compute(mol, name, &v), VOREL_OK) << name;
    return v.i;
}

double value_double(const molecule_t* mol, const char* name) {
    descriptor_value_t v{};
    EXPECT_EQ(descriptor_compute(mol, name, &v), VOREL_OK) << name;
    return v.d;
}

// Distances between atoms for which keep() holds, through such atoms only.
template <class Keep>
std::vector<std::vector<int>> restricted_distances(const vorel::desc::HeavyGraph& g, Keep&& keep) {
    // A source failing keep leaves its row at -1, and the search never enters a failing atom. For
    // lipophilic chains, an oxygen therefore splits C-C-O-C into two unreachable carbon pairs.
    const int n = g.num_heavy;
    std::vector<std::vector<int>> d(n, std::vector<int>(n, -1));
    for (int s = 0; s < n; ++s) {
        if (!keep(s)) continue;
        std::vector<int> queue{s};
        d[s][s] = 0;
        for (std::size_t k = 0; k < queue.size(); ++k) {
            for (const int w : g.neighbors(queue[k])) {
                if (keep(w) && d[s][w] < 0) {
                    d[s][w] = d[s][queue[k]] + 1;
                    queue.push_back(w);
                }
            }
        }
    }
    return d;
}

TEST_F(DistanceFastPaths, ChargeablePathsAndLipophilicChainMatchPlainSearches) {
    for (const std::string& smiles : molecules()) {
        MoleculePtr mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        const auto* g = vorel::desc::shared_data<vorel::desc::HeavyGraph>(mol.get());
        ASSERT_NE(g, nullptr);
        const int n = g->num_heavy;
        auto element = [&](int h) { return mol->atoms[g->atom_of_heavy[h]].element; };
        // Nitrogen counts when it has hydrogens or is aromatic; oxygen counts only with hydrogens.
        // So CCO's oxygen counts and an ether oxygen does not.
        auto chargeable = [&](int h) {
            const atom_t& a = mol->atoms[g->atom_of_heavy[h]];
            return (a.element == ELEM_N && (g->total_h[h] > 0 || a.aromatic)) ||
                   (a.element == ELEM_O && g->total_h[h] > 0);
        };
        auto hydrophobic = [&](int h) {
            const int z = element(h);
            return z == ELEM_C || z == ELEM_F || z == ELEM_Cl || z == ELEM_Br || z == ELEM_I;
        };
        const auto all = restricted_distances(*g, [](int) { return true; });
        // Sums over unordered pairs of chargeable atoms. The test all > 0 excludes an atom paired
        // with itself and pairs in different fragments.
        int64_t pairs = 0;
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                if (chargeable(i) && chargeable(j) && all[i][j] > 0) pairs += all[i][j];
            }
        }
        const auto lipo = restricted_distances(*g, hydrophobic);
        int longest = 0;
        // From each terminal (degree 1) hydrophobic atom, takes the farthest hydrophobic atom
        // reachable through hydrophobic atoms only. In CCO the terminal carbon reaches only the
        // other carbon, so the value is 1.
        for (int i = 0; i < n; ++i) {
            if (g->degree[i] != 1 || !hydrophobic(i)) continue;
            for (int j = 0; j < n; ++j) longest = std::max(longest, lipo[i][j]);
        }
        EXPECT_EQ(value_int(mol.get(), "ChargeablePathSum"), pairs) << smiles;
        EXPECT_EQ(value_int(mol.get(), "LipophilicChainLength"), longest) << smiles;
    }
}

// Above the size threshold the E-states come from the exponential-sum kernel
// through the blocks; they must equal the pairwise sums to rounding. Shapes
// with many intrinsic states, small rings, fused rings and a long ring.
TEST_F(DistanceFastPaths, LargeMoleculeEStatesMatchPairwiseSums) {
    // Each molecule must exceed kEStateKernelMinAtoms heavy atoms, which the ASSERT_GT below
    // checks before any comparison.
    const std::vector<std::string> large = {
        repeat("N[C@@H](Cc1c[nH]cn1)C(=O)", 60) + "O",
        repeat("CC(c1ccc2ccccc2c1)", 45),
        "C1" + repeat("C", 700) + "C1CC(F)(Cl)Br",
        "OCC(S)" + repeat("C(=O)NCCOP(=O)(O)", 60) + "C#N",
    };
    for (const std::string& smiles : large) {
        MoleculePtr mol = parse(smiles);
        ASSERT_TRUE(mol);
        const auto* g = vorel::desc::shared_data<vorel::desc::HeavyGraph>(mol.get());
        ASSERT_NE(g, nullptr);
        ASSERT_GT(g->num_heavy, vorel::desc::kEStateKernelMinAtoms);
        const auto* es = vorel::desc::shared_data<vorel::desc::EStateIndices>(mol.get());
        ASSERT_NE(es, nullptr);
        const int n = g->num_heavy;
        std::vector<double> own(n);
        // Intrinsic states come from element, total hydrogen count and heavy degree, indexed by
        // heavy atom.
        for (int h = 0; h < n; ++h) {
            own[h] = vorel::desc::estate_intrinsic_state(mol->atoms[g->atom_of_heavy[h]].element, g->total_h[h],
                                                         g->degree[h]);
        }
        const auto d = restricted_distances(*g, [](int) { return true; });
        double worst = 0.0;
        for (int i = 0; i < n; ++i) {
            // Reference value: own state plus, over atoms in the same fragment, the state
            // difference divided by (distance+1)^2. It is compared with es->value at the atom's
            // full-molecule index.
            double s = own[i];
            for (int j = 0; j < n; ++j) {
                if (d[i][j] > 0) s += (own[i] - own[j]) / ((d[i][j] + 1.0) * (d[i][j] + 1.0));
            }
            worst = std::max(worst, std::fabs(es->value[g->atom_of_heavy[i]] - s));
        }
        // The worst absolute deviation over all heavy atoms must stay below 1e-13; the message
        // shows only the first 30 characters.
        EXPECT_LT(worst, 1e-13) << smiles.substr(0, 30);
    }
}

// A chain of n carbons has ceil(n / 2) classes of equivalent atoms and a ring
// of n one: the refinement must reach the middle of a long chain.
TEST_F(DistanceFastPaths, SymmetryClassesOfLongChainsAndRings) {
    struct Case {
        std::string smiles;
        double symmetry;
    };
    // Expected value is 1 minus classes over atoms; 7 carbons give 4 classes and 3/7. The last
    // case has 3+300+3 = 306 atoms: the four end methyls form one class, the two branch carbons
    // one, and the symmetric 300-carbon middle 150, so 152 in all.
    const std::vector<Case> cases = {
        {repeat("C", 7), 1 - 4.0 / 7},
        {repeat("C", 1200), 1 - 600.0 / 1200},
        {repeat("C", 1201), 1 - 601.0 / 1201},
        {"C1" + repeat("C", 998) + "C1", 1 - 1.0 / 1000},
        {"CC(C)" + repeat("C", 300) + "C(C)C", 1 - 152.0 / 306},
    };
    for (const Case& c : cases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol);
        EXPECT_DOUBLE_EQ(value_double(mol.get(), "Frame_Symmetry"), c.symmetry) << c.smiles.substr(0, 20);
    }
}

}  // namespace
