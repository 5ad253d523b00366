// Relevant-cycle membership: per-atom counts of the cycles that belong to some
// minimum cycle basis, the same for every atom order.
#include "canonicalizer/ring_membership.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

using vorel_test::MoleculePtr;

namespace {

using Edges = std::vector<std::pair<int, int>>;

std::vector<int> membership(const molecule_t* mol, vorel_status_t expected = VOREL_OK) {
    std::vector<int> counts(static_cast<size_t>(mol->num_atoms), -7);
    EXPECT_EQ(vorel::ring_membership_counts(mol, counts), expected);
    return counts;
}

std::vector<int> ring_counts(const molecule_t* mol) {
    std::vector<int> out;
    for (int i = 0; i < mol->num_atoms; ++i) out.push_back(mol->atoms[i].ring_count);
    return out;
}

MoleculePtr from_edges(int n, const Edges& edges) {
    MoleculePtr mol(molecule_create());
    for (int i = 0; i < n; ++i) molecule_add_atom(mol.get(), ELEM_C);
    for (auto [a, b] : edges) EXPECT_GE(molecule_add_bond(mol.get(), a, b, BOND_SINGLE), 0);
    return mol;
}

Edges edges_of(const molecule_t* mol) {
    Edges out;
    for (int j = 0; j < mol->num_bonds; ++j) out.push_back({mol->bonds[j].atom1, mol->bonds[j].atom2});
    return out;
}

// The molecule's graph with old atom i at new index perm[i], atoms added in
// the new order and bonds in a random order with random end order.
MoleculePtr permuted(const molecule_t* src, const std::vector<int>& perm, std::mt19937& rng) {
    Edges edges;
    for (auto [a, b] : edges_of(src)) {
        if (rng() & 1) std::swap(a, b);
        edges.push_back({perm[a], perm[b]});
    }
    std::shuffle(edges.begin(), edges.end(), rng);
    return from_edges(src->num_atoms, edges);
}

// A ring of n atoms, written "C1CC...C1".
std::string ring_smiles(int n) { return "C1" + std::string(static_cast<size_t>(n - 2), 'C') + "C1"; }

// A ring of n atoms (atoms 1..n) sharing the bond 1-2 with a triangle whose
// apex is atom 0.
std::string triangle_on_ring_smiles(int n) { return "C1C2C1" + std::string(static_cast<size_t>(n - 3), 'C') + "C2"; }

// Brute force: every simple cycle of at most RING_MAX_SIZE atoms, shortest
// first; a cycle is relevant when it is not a GF(2) sum of strictly shorter
// ones. ok is false when the molecule has more than max_cycles cycles.
struct BruteForce {
    bool ok = false;
    int num_relevant = 0;
    std::vector<int> counts;
};

BruteForce brute_force(const molecule_t* mol, size_t max_cycles = 20000) {
    const int n = mol->num_atoms, m = mol->num_bonds;
    BruteForce out;
    out.counts.assign(static_cast<size_t>(n), 0);
    std::vector<std::vector<std::pair<int, int>>> adj(static_cast<size_t>(n));
    for (int j = 0; j < m; ++j) {
        adj[mol->bonds[j].atom1].push_back({mol->bonds[j].atom2, j});
        adj[mol->bonds[j].atom2].push_back({mol->bonds[j].atom1, j});
    }
    struct Cycle {
        std::vector<int> atoms, bonds;
    };
    std::vector<Cycle> cycles;
    // Depth-first from each start s through atoms above s; each cycle is
    // taken in the direction whose second atom is below its last.
    for (int s = 0; s < n; ++s) {
        struct Frame {
            int v;
            size_t next;
        };
        std::vector<Frame> stack{{s, 0}};
        std::vector<int> path{s}, path_bonds;
        std::vector<char> on_path(static_cast<size_t>(n), 0);
        on_path[s] = 1;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next == adj[f.v].size()) {
                on_path[f.v] = 0;
                stack.pop_back();
                path.pop_back();
                if (!path_bonds.empty()) path_bonds.pop_back();
                continue;
            }
            const auto [w, b] = adj[f.v][f.next++];
            if (w == s && path.size() >= 3 && path[1] < path.back()) {
                cycles.push_back({path, path_bonds});
                cycles.back().bonds.push_back(b);
                if (cycles.size() > max_cycles) return out;
            } else if (w > s && !on_path[w] && path.size() < RING_MAX_SIZE) {
                on_path[w] = 1;
                path.push_back(w);
                path_bonds.push_back(b);
                stack.push_back({w, 0});
            }
        }
    }
    std::stable_sort(cycles.begin(), cycles.end(),
                     [](const Cycle& a, const Cycle& b) { return a.atoms.size() < b.atoms.size(); });
    const size_t words = (static_cast<size_t>(m) + 63) / 64;
    std::vector<std::vector<uint64_t>> rows;  // fully reduced, distinct leading bits
    std::vector<int> leads;
    auto reduce = [&](std::vector<uint64_t>& v) {
        for (size_t r = 0; r < rows.size(); ++r) {
            if ((v[leads[r] / 64] >> (leads[r] % 64)) & 1) {
                for (size_t w = 0; w < words; ++w) v[w] ^= rows[r][w];
            }
        }
    };
    auto zero = [](const std::vector<uint64_t>& v) {
        return std::all_of(v.begin(), v.end(), [](uint64_t x) { return x == 0; });
    };
    for (size_t i = 0; i < cycles.size();) {
        size_t j = i;
        while (j < cycles.size() && cycles[j].atoms.size() == cycles[i].atoms.size()) ++j;
        std::vector<std::vector<uint64_t>> fresh;
        for (size_t t = i; t < j; ++t) {
            std::vector<uint64_t> v(words, 0);
            for (int b : cycles[t].bonds) v[b / 64] ^= uint64_t{1} << (b % 64);
            reduce(v);
            if (zero(v)) continue;
            ++out.num_relevant;
            for (int a : cycles[t].atoms) ++out.counts[a];
            fresh.push_back(v);
        }
        for (auto& v : fresh) {
            reduce(v);
            if (zero(v)) continue;
            size_t w = 0;
            while (v[w] == 0) ++w;
            const int lead = static_cast<int>(w * 64) + std::countr_zero(v[w]);
            for (auto& row : rows) {
                if ((row[lead / 64] >> (lead % 64)) & 1) {
                    for (size_t k = 0; k < words; ++k) row[k] ^= v[k];
                }
            }
            rows.push_back(v);
            leads.push_back(lead);
        }
        i = j;
    }
    out.ok = true;
    return out;
}

// Truncated icosahedron (C60): one atom per end of each icosahedron edge.
MoleculePtr fullerene_c60() {
    const double phi = (1 + std::sqrt(5.0)) / 2;
    std::vector<std::array<double, 3>> ico;
    for (double a : {-1.0, 1.0}) {
        for (double b : {-phi, phi}) {
            ico.push_back({0, a, b});
            ico.push_back({a, b, 0});
            ico.push_back({b, 0, a});
        }
    }
    auto adjacent = [&](int u, int v) {
        double d = 0;
        for (int k = 0; k < 3; ++k) d += (ico[u][k] - ico[v][k]) * (ico[u][k] - ico[v][k]);
        return std::abs(d - 4) < 1e-9;
    };
    std::vector<std::vector<int>> atom_of(12, std::vector<int>(12, -1));
    int n = 0;
    for (int u = 0; u < 12; ++u) {
        for (int v = 0; v < 12; ++v) {
            if (u != v && adjacent(u, v)) atom_of[u][v] = n++;
        }
    }
    Edges edges;
    for (int u = 0; u < 12; ++u) {
        for (int v = 0; v < 12; ++v) {
            if (atom_of[u][v] < 0) continue;
            if (u < v) edges.push_back({atom_of[u][v], atom_of[v][u]});
            for (int w = v + 1; w < 12; ++w) {
                if (atom_of[u][w] >= 0 && adjacent(v, w)) edges.push_back({atom_of[u][v], atom_of[u][w]});
            }
        }
    }
    return from_edges(n, edges);
}

// n four-membered rings joined corner to corner into a necklace: atom 3i is a
// junction, 3i+1 and 3i+2 lead to the next junction. Its 2^n cycles of 2n
// atoms around the necklace are all relevant.
MoleculePtr necklace(int n) {
    Edges edges;
    for (int i = 0; i < n; ++i) {
        const int next = 3 * ((i + 1) % n);
        edges.insert(edges.end(), {{3 * i, 3 * i + 1}, {3 * i, 3 * i + 2}, {3 * i + 1, next}, {3 * i + 2, next}});
    }
    return from_edges(3 * n, edges);
}

// Ring systems whose smallest set of smallest rings is not unique, most of
// them from ZINC.
const char* const kCages[] = {
    "C12C3C4C1C5C2C3C45",                                      // cubane
    "C1CN2CCN1CC2",                                            // DABCO
    "C1C2CC3CC1CC(C2)C3",                                      // adamantane
    "C12C3C1C4C2C34",                                          // prismane
    "ClC/C=C/C[N+]12CN3CN(CN(C3)C1)C2",                        // hexamine salt
    "COCc1nc(C(=O)OCC2=CC[C@H]3C[C@@H]2C3(C)C)cs1",            // pinene ester
    "O=C1[C@@H]2C=C[C@@H](C=CC2)C1(c1ccccc1)c1ccccc1",
    "c1nnn(C23C[C@H]4C[C@H](CC(c5nc6c7cn[nH]c7ncn6n5)(C4)C2)C3)n1",
    "Cc1cc(OC(=O)[C@H](Cc2ccccc2)N2C(=O)[C@@H]3[C@H](C2=O)[C@@H]2C=C[C@H]3[C@@H]3C[C@H]23)cc(C)c1Cl",
    "O=C1[C@H]2[C@@H]3C=C[C@@H](C3)[C@H]2C(=O)[C@@H]2[C@H]1[C@H]1C=Cc3ccccc3N1[C@@H]2C(=O)c1ccccc1",
    "Cc1c(N)cccc1NC12CC3C[C@](C)(C1)C[C@@](C)(C3)C2",
};

struct KnownCase {
    std::string smiles;
    std::vector<int> counts;
};

std::vector<KnownCase> known_cases() {
    std::vector<KnownCase> cases = {
        {"CCO", {0, 0, 0}},
        {"c1ccccc1", {1, 1, 1, 1, 1, 1}},
        {"c1ccc2ccccc2c1", {1, 1, 1, 2, 1, 1, 1, 1, 2, 1}},
        // Norbornane: the two five-membered rings; the six-membered ring is
        // their sum. The one-atom bridge lies in both.
        {"C1CC2CCC1C2", {1, 1, 2, 1, 1, 2, 2}},
        // Bicyclo[2.2.2]octane, DABCO, quinuclidine: all three six-membered
        // rings are relevant.
        {"C1CC2CCC1CC2", {2, 2, 3, 2, 2, 3, 2, 2}},
        {"C1CN2CCN1CC2", {2, 2, 3, 2, 2, 3, 2, 2}},
        {"C1CN2CCC1CC2", {2, 2, 3, 2, 2, 3, 2, 2}},
        {"C12C3C4C1C5C2C3C45", std::vector<int>(8, 3)},  // cubane: six faces
        {"C12C3C1C4C2C34", std::vector<int>(6, 3)},      // prismane: 2 triangles, 3 squares
        {"C1C2CC3CC1CC(C2)C3", {2, 3, 2, 3, 2, 3, 2, 3, 2, 2}},  // adamantane: four rings
        {"c1cc2ccc3ccc4ccc5ccc6ccc1c1c2c3c4c5c61",                 // coronene
         {1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 3, 3, 3, 3, 3, 3}},
        // A 17-hydroxy steroid: four fused rings, side atoms in none.
        {"C[C@]12CC[C@H]3[C@@H](CC=C4CC(O)CC[C@]34C)[C@@H]1CC[C@@H]2O",
         {0, 2, 1, 1, 2, 2, 1, 1, 2, 1, 1, 0, 1, 1, 2, 0, 2, 1, 1, 1, 0}},
        {"C1CCC2(CC1)CCCC2", {1, 1, 1, 2, 1, 1, 1, 1, 1, 1}},               // spiro[4.5]decane
        {"C1CC12CC2", {1, 1, 2, 1, 1}},                                       // spiropentane
        {"C1CC2CCC1CC2.c1ccccc1", {2, 2, 3, 2, 2, 3, 2, 2, 1, 1, 1, 1, 1, 1}},
    };
    cases.push_back({ring_smiles(100), std::vector<int>(100, 1)});
    cases.push_back({ring_smiles(101), std::vector<int>(101, 0)});
    // With the triangle, the macrocycle is counted by the search rather than
    // as a lone ring; the ring around through the apex is their sum.
    std::vector<int> with_triangle(101, 1);
    with_triangle[1] = with_triangle[2] = 2;
    cases.push_back({triangle_on_ring_smiles(100), with_triangle});
    std::vector<int> triangle_only(102, 0);
    triangle_only[0] = triangle_only[1] = triangle_only[2] = 1;
    cases.push_back({triangle_on_ring_smiles(101), triangle_only});
    return cases;
}

TEST(RingMembership, KnownCounts) {
    for (const KnownCase& c : known_cases()) {
        SCOPED_TRACE(c.smiles);
        MoleculePtr mol = vorel_test::parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        EXPECT_EQ(membership(mol.get()), c.counts);
        const BruteForce brute = brute_force(mol.get());
        ASSERT_TRUE(brute.ok);
        EXPECT_EQ(brute.counts, c.counts);
    }
}

TEST(RingMembership, FullereneFacesAreAllRelevant) {
    // 12 pentagons and 20 hexagons, 32 relevant rings for 31 independent
    // cycles; every atom is in one pentagon and two hexagons.
    MoleculePtr c60 = fullerene_c60();
    ASSERT_EQ(c60->num_atoms, 60);
    ASSERT_EQ(c60->num_bonds, 90);
    EXPECT_EQ(membership(c60.get()), std::vector<int>(60, 3));
}

// Where the relevant cycles are exactly the ring finder's rings (the minimum
// cycle basis is unique), the counts are its ring_count; everywhere they
// match brute force.
TEST(RingMembership, MatchesBruteForceAndRingFinderOnDataSets) {
    std::vector<std::string> lines = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 2000);
    const auto diverse = vorel_test::read_data_set("diverse.smi", "diverse_sample.smi", 600);
    lines.insert(lines.end(), diverse.begin(), diverse.end());
    ASSERT_GT(lines.size(), 500u);
    int unique_basis = 0, not_unique = 0;
    for (const std::string& smiles : lines) {
        MoleculePtr mol = vorel_test::parse(smiles);
        if (mol == nullptr) continue;
        SCOPED_TRACE(smiles);
        const std::vector<int> counts = membership(mol.get());
        const BruteForce brute = brute_force(mol.get());
        if (!brute.ok) continue;
        ASSERT_EQ(counts, brute.counts);
        if (brute.num_relevant == mol->num_rings) {
            ++unique_basis;
            ASSERT_EQ(counts, ring_counts(mol.get()));
        } else {
            ++not_unique;
        }
    }
    EXPECT_GT(unique_basis, 500);
    EXPECT_GT(not_unique, 0);
}

TEST(RingMembership, IndependentOfAtomAndBondOrder) {
    std::vector<MoleculePtr> mols;
    for (const char* smiles : kCages) mols.push_back(vorel_test::parse(smiles));
    mols.push_back(fullerene_c60());
    mols.push_back(vorel_test::parse("C[C@]12CC[C@H]3[C@@H](CC=C4CC(O)CC[C@]34C)[C@@H]1CC[C@@H]2O"));
    std::mt19937 rng(20240611);
    for (const MoleculePtr& mol : mols) {
        ASSERT_NE(mol, nullptr);
        SCOPED_TRACE(mol->original_smiles != nullptr ? mol->original_smiles : "C60");
        const std::vector<int> expected = membership(mol.get());
        std::vector<int> perm(static_cast<size_t>(mol->num_atoms));
        for (int round = 0; round < 20; ++round) {
            std::iota(perm.begin(), perm.end(), 0);
            std::shuffle(perm.begin(), perm.end(), rng);
            MoleculePtr shuffled = permuted(mol.get(), perm, rng);
            const std::vector<int> counts = membership(shuffled.get());
            for (int i = 0; i < mol->num_atoms; ++i) ASSERT_EQ(counts[perm[i]], expected[i]) << "atom " << i;
        }
    }
}

TEST(RingMembership, LargeMolecules) {
    // 150 bicyclo[2.2.2]octanes in a chain, 1200 atoms: bridgeheads 3, the
    // others 2.
    std::string chain;
    std::vector<int> expected;
    for (int k = 0; k < 150; ++k) {
        chain += "C12CCC(CC1)(CC2)";
        expected.insert(expected.end(), {3, 2, 2, 3, 2, 2, 2, 2});
    }
    MoleculePtr mol = vorel_test::parse(chain);
    ASSERT_NE(mol, nullptr);
    ASSERT_EQ(mol->num_atoms, 1200);
    EXPECT_EQ(membership(mol.get()), expected);

    // A ladder of 1000 squares: every atom in two, the ends in one.
    Edges edges;
    for (int i = 0; i < 1001; ++i) {
        edges.push_back({2 * i, 2 * i + 1});
        if (i < 1000) edges.insert(edges.end(), {{2 * i, 2 * i + 2}, {2 * i + 1, 2 * i + 3}});
    }
    MoleculePtr ladder = from_edges(2002, edges);
    std::vector<int> ladder_counts(2002, 2);
    ladder_counts[0] = ladder_counts[1] = ladder_counts[2000] = ladder_counts[2001] = 1;
    EXPECT_EQ(membership(ladder.get()), ladder_counts);
}

TEST(RingMembership, ManyEqualShortestPaths) {
    // 2^16 rings of 32 atoms around the necklace plus its 16 squares.
    MoleculePtr mol = necklace(16);
    const std::vector<int> counts = membership(mol.get());
    for (int i = 0; i < mol->num_atoms; ++i) EXPECT_EQ(counts[i], i % 3 == 0 ? 65538 : 32769) << "atom " << i;
}

TEST(RingMembership, ABlockTooLargeToCountCountsOneRingPerAtom) {
    // 2^17 + 17 relevant rings: too many to count. Beside it, a separate
    // cubane is still counted exactly, whichever comes first.
    MoleculePtr necklace_alone = necklace(17);
    const int n = necklace_alone->num_atoms;
    EXPECT_EQ(membership(necklace_alone.get(), vorel::kRingMembershipFallback), std::vector<int>(n, 1));
    EXPECT_FALSE(necklace_alone->rings_computed);  // the molecule itself is not touched

    // The blocks are met in atom order: the cubane before or after the necklace.
    const Edges cube = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (bool cubane_first : {true, false}) {
        SCOPED_TRACE(cubane_first);
        const int cube_at = cubane_first ? 0 : n, necklace_at = cubane_first ? 8 : 0;
        Edges edges;
        for (const auto& [a, b] : cube) edges.push_back({cube_at + a, cube_at + b});
        for (int k = 0; k < necklace_alone->num_bonds; ++k) {
            const bond_t& bond = necklace_alone->bonds[k];
            edges.push_back({necklace_at + bond.atom1, necklace_at + bond.atom2});
        }
        MoleculePtr both = from_edges(n + 8, edges);
        std::vector<int> expected(static_cast<size_t>(n + 8), 1);
        for (int a = 0; a < 8; ++a) expected[cube_at + a] = 3;  // each cube corner is in three of its six faces
        EXPECT_EQ(membership(both.get(), vorel::kRingMembershipFallback), expected);
    }
}

TEST(RingMembership, RejectsBadArgumentsAndIgnoresBrokenBonds) {
    MoleculePtr mol = vorel_test::parse("C1CC2CCC1CC2");
    std::vector<int> counts(7, -1);
    EXPECT_EQ(vorel::ring_membership_counts(nullptr, counts), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(vorel::ring_membership_counts(mol.get(), counts), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(counts, std::vector<int>(7, -1));

    std::vector<int> longer(10, -1);
    EXPECT_EQ(vorel::ring_membership_counts(mol.get(), longer), VOREL_OK);
    EXPECT_EQ(longer, (std::vector<int>{2, 2, 3, 2, 2, 3, 2, 2, -1, -1}));

    MoleculePtr empty(molecule_create());
    EXPECT_EQ(vorel::ring_membership_counts(empty.get(), {}), VOREL_OK);

    // A bond pointing outside the molecule, a self bond and a repeated bond
    // are ignored: what is left is the cyclohexane ring.
    MoleculePtr broken = vorel_test::parse("C1CCCCC1C(C)C");
    ASSERT_EQ(broken->num_bonds, 9);
    broken->bonds[6].atom2 = 5000;
    broken->bonds[7].atom2 = broken->bonds[7].atom1;
    broken->bonds[8].atom1 = broken->bonds[0].atom1;
    broken->bonds[8].atom2 = broken->bonds[0].atom2;
    EXPECT_EQ(membership(broken.get()), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 0}));
}

}  // namespace
