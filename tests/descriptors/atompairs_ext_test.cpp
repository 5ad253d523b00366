// Extended atom pairs: the documented examples, fragments and charges, every
// value over a sample of ZINC against an independent all-pairs reference, and
// (for this and the other pair, steric and energetic families) a 2,000-atom
// molecule on a small thread stack and agreement between threads.
#include "descriptor_test_support.hpp"
#include "descriptors/atompairs_ext.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using vorel_test::parse;

// The shared fixture from the test support header; the tests below look values up by name through
// value_of.
class AtomPairsExtTest : public vorel_test::DescriptorTest {};

using vorel_test::value_of;

// One SMILES with expected values stored as doubles, because the family's values are read from the
// double member.
struct Case {
    const char* smiles;
    std::vector<std::pair<const char*, double>> expected;
};

// Benzene has six ring pairs at distance 1, six at 2 and three at 3, and none at 4 because no two
// ring atoms are farther apart than 3. In toluene the methyl is terminal (degree 1) and the ipso
// carbon is a branch (degree 3), so TermBranch1 is 1.
TEST_F(AtomPairsExtTest, CountsOfSmallMolecules) {
    const std::vector<Case> cases = {
        {"c1ccccc1", {{"AP_AromArom1", 6}, {"AP_AromArom2", 6}, {"AP_AromArom3", 3}, {"AP_AromArom4", 0},
                      {"AP_RingRing1", 6}, {"AP_RingRing3", 3}, {"AP_Term1", 0}, {"AP_Branch1", 0},
                      {"AP_BranchCore1", 0}, {"AP_ChainChain1", 0}}},
        {"Cc1ccccc1", {{"AP_TermBranch1", 1}, {"AP_TermBranch2", 0}, {"AP_AromAlip1", 1}, {"AP_AromAlip2", 2},
                       {"AP_AromAlip4", 1}, {"AP_RingChain1", 1}, {"AP_RingChain4", 1}, {"AP_BranchCore1", 2},
                       {"AP_BranchCore2", 2}, {"AP_BranchCore3", 1}}},
        // Oxygen's estimate is negative, the carbons' zero: no charge pairs.
        {"CCO", {{"AP_Term2", 1}, {"AP_Term1", 0}, {"AP_NegNeg1", 0}, {"AP_PosNeg1", 0}, {"AP_ChainChain1", 2},
                 {"AP_ChainChain2", 1}}},
        // Ions in different fragments form no pair.
        {"[Na+].[Cl-]", {{"AP_PosNeg1", 0}, {"AP_PosNeg6", 0}}},
        {"[NH4+].CC(=O)[O-]", {{"AP_NegNeg2", 1}, {"AP_PosNeg1", 0}, {"AP_PosNeg3", 0}, {"AP_PosPos1", 0}}},
        {"C[N+](C)(C)CC(=O)[O-]", {{"AP_PosNeg3", 2}, {"AP_NegNeg2", 1}, {"AP_PosNeg1", 0}}},
        {"C[N+](C)(C)CC[N+](C)(C)C", {{"AP_PosPos3", 1}, {"AP_Branch3", 1}, {"AP_TermBranch1", 6}}},
        // Fluorine, sulfur and chlorine carry negative estimates.
        {"FCCS", {{"AP_NegNeg3", 1}}},
        {"ClCCl", {{"AP_NegNeg2", 1}}},
        {"C1CC1CCCC", {{"AP_RingChain1", 1}, {"AP_RingChain5", 2}, {"AP_ChainChain4", 0}, {"AP_ChainChain3", 1}}},
        {"CCCCCCCC", {{"AP_ChainChain4", 4}}},
    };
    for (const Case& c : cases) {
        auto mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        // Exact comparison is used because every value is a whole-number pair count.
        for (const auto& [name, want] : c.expected) EXPECT_EQ(value_of(mol.get(), name), want) << c.smiles << " " << name;
    }
}

// A lone carbon, water with explicit hydrogens (one heavy atom) and a lone sodium ion all have
// fewer than two heavy atoms, so they have no pairs.
TEST_F(AtomPairsExtTest, FewerThanTwoHeavyAtomsGiveZeros) {
    for (const char* smiles : {"C", "[H]O[H]", "[Na+]"}) {
        auto mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        std::array<descriptor_value_t, vorel::desc::kAtomPairsExtCount> values;
        // Every slot is filled with 7 first, so a slot the call leaves untouched would fail the
        // zero check.
        for (auto& v : values) v.d = 7;
        ASSERT_EQ(vorel::desc::descriptors_compute_atompairs_ext_all(mol.get(), values.data()), 56);
        for (const auto& v : values) EXPECT_EQ(v.d, 0.0) << smiles;
    }
    // An empty molecule still reports all 56 slots. A null molecule or a null output array returns
    // -1.
    vorel_test::MoleculePtr empty(molecule_create());
    std::array<descriptor_value_t, vorel::desc::kAtomPairsExtCount> values{};
    EXPECT_EQ(vorel::desc::descriptors_compute_atompairs_ext_all(empty.get(), values.data()), 56);
    EXPECT_EQ(vorel::desc::descriptors_compute_atompairs_ext_all(nullptr, values.data()), -1);
    EXPECT_EQ(vorel::desc::descriptors_compute_atompairs_ext_all(empty.get(), nullptr), -1);
    const descriptor_def_t* def = descriptor_get("AP_RingRing1");
    ASSERT_NE(def, nullptr);
    descriptor_value_t v{};
    // The per-descriptor entry point signals a null molecule with VOREL_ERROR_INVALID_INPUT
    // instead of -1.
    EXPECT_EQ(def->compute(nullptr, &v), VOREL_ERROR_INVALID_INPUT);
}

// Independent reference: Floyd-Warshall over the heavy atoms, then every row
// of counts by its definition.
std::vector<double> reference_values(const molecule_t* mol) {
    // Heavy atoms are renumbered 0..n-1. Hydrogens take no part as pair members or as path steps.
    std::vector<int> heavy;
    for (int i = 0; i < mol->num_atoms; ++i)
        if (mol->atoms[i].element != ELEM_H) heavy.push_back(i);
    const int n = static_cast<int>(heavy.size());
    std::vector<double> out(56, 0.0);
    // The early return matches the all-zero result checked in FewerThanTwoHeavyAtomsGiveZeros.
    if (n < 2) return out;
    // pos maps an atom index to its heavy position, or -1 for hydrogens, so the bond loop skips
    // any bond touching a hydrogen.
    std::vector<int> pos(static_cast<size_t>(mol->num_atoms), -1);
    for (int h = 0; h < n; ++h) pos[heavy[h]] = h;
    // 9999 marks an unreachable pair. It exceeds every max_d, so pairs in different fragments fall
    // outside the range check in add and never count.
    std::vector<int> d(static_cast<size_t>(n * n), 9999);
    for (int h = 0; h < n; ++h) d[h * n + h] = 0;
    for (int b = 0; b < mol->num_bonds; ++b) {
        const int u = pos[mol->bonds[b].atom1], v = pos[mol->bonds[b].atom2];
        if (u >= 0 && v >= 0) d[u * n + v] = d[v * n + u] = 1;
    }
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i) {
            // A pair that cannot reach k cannot be shortened through k, so its row is skipped.
            if (d[i * n + k] == 9999) continue;
            for (int j = 0; j < n; ++j) d[i * n + j] = std::min(d[i * n + j], d[i * n + k] + d[k * n + j]);
        }
    // Per heavy atom: the aromatic flag, ring membership found by scanning every ring's atom list,
    // degree counting heavy neighbours only, and charge sign.
    std::vector<int> arom(n), ring(n), deg(n, 0), sign(n);
    for (int h = 0; h < n; ++h) {
        const atom_t& a = mol->atoms[heavy[h]];
        arom[h] = a.aromatic;
        ring[h] = 0;
        for (int r = 0; r < mol->num_rings; ++r)
            for (int k = 0; k < mol->rings[r].size; ++k) ring[h] |= mol->rings[r].atoms[k] == heavy[h];
        for (int k = 0; k < a.num_neighbors; ++k) deg[h] += mol->atoms[a.neighbors[k]].element != ELEM_H;
        // A non-zero formal charge is used as given. A neutral N, O, F, S or Cl takes a fixed
        // negative estimate, and other neutral atoms stay at 0.
        double q = a.charge;
        if (q == 0) {
            switch (a.element) {
                case ELEM_N: q = -0.3; break;
                case ELEM_O: q = -0.4; break;
                case ELEM_F: q = -0.3; break;
                case ELEM_S: q = -0.1; break;
                case ELEM_Cl: q = -0.2; break;
                default: break;
            }
        }
        // Charges beyond ±0.05 set the sign. In CCO only the oxygen (-0.4) is charged, so there is
        // no pair of charged atoms.
        sign[h] = q > 0.05 ? 1 : q < -0.05 ? -1 : 0;
    }
    // Terminal means degree 1 and branch means degree 3 or more. Core is everything else,
    // including degree-0 and degree-2 atoms.
    auto term = [&](int h) { return deg[h] == 1; };
    auto branch = [&](int h) { return deg[h] >= 3; };
    auto core = [&](int h) { return !term(h) && !branch(h); };
    // Each row starts at slot first, and a distance t lands at slot first + t - 1 only when 1 ≤ t
    // ≤ max_d. For example, two terminal atoms at distance 2 add to slot 15. Together the twelve
    // rows fill exactly the 56 slots.
    auto add = [&](int first, int max_d, int dist, bool cond) {
        if (cond && dist >= 1 && dist <= max_d) out[first + dist - 1] += 1;
    };
    // Each unordered pair is visited once (j > i). The mixed rows test both orders, so neither
    // member is favoured.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const int t = d[i * n + j];
            add(0, 7, t, arom[i] && arom[j]);
            add(7, 7, t, arom[i] != arom[j]);
            add(14, 4, t, term(i) && term(j));
            add(18, 4, t, (term(i) && branch(j)) || (branch(i) && term(j)));
            add(22, 3, t, branch(i) && branch(j));
            add(25, 3, t, (branch(i) && core(j)) || (core(i) && branch(j)));
            add(28, 4, t, sign[i] > 0 && sign[j] > 0);
            add(32, 4, t, sign[i] < 0 && sign[j] < 0);
            // The product of signs is negative only when the two atoms carry opposite signs.
            add(36, 6, t, sign[i] * sign[j] < 0);
            add(42, 5, t, ring[i] && ring[j]);
            add(47, 5, t, ring[i] != ring[j]);
            add(52, 4, t, !ring[i] && !ring[j]);
        }
    return out;
}

// Up to 500 SMILES are read. Unparsable lines are skipped, and at least 400 molecules must be
// checked slot by slot against the reference.
TEST_F(AtomPairsExtTest, MatchesFloydWarshallReferenceOnZincSample) {
    const auto lines = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 500);
    ASSERT_FALSE(lines.empty());
    int checked = 0;
    for (const std::string& smiles : lines) {
        auto mol = parse(smiles);
        if (!mol) continue;
        std::array<descriptor_value_t, vorel::desc::kAtomPairsExtCount> values{};
        ASSERT_EQ(vorel::desc::descriptors_compute_atompairs_ext_all(mol.get(), values.data()), 56);
        const std::vector<double> want = reference_values(mol.get());
        for (int k = 0; k < 56; ++k) ASSERT_EQ(values[k].d, want[k]) << smiles << " slot " << k;
        ++checked;
    }
    EXPECT_GT(checked, 400);
}

// Molecules of more than 256 heavy atoms take the depth-limited searches
// instead of the shared distance matrix: several molecules of the diverse set
// written as one.
TEST_F(AtomPairsExtTest, LargeMoleculeMatchesFloydWarshallReference) {
    const auto lines = vorel_test::read_data_set("diverse.smi", "diverse_sample.smi", 40);
    std::string joined;
    vorel_test::MoleculePtr mol;
    for (const std::string& smiles : lines) {
        // The '.' separator keeps each appended molecule a separate fragment, so the reference
        // gives cross-fragment pairs distance 9999.
        joined += (joined.empty() ? "" : ".") + smiles;
        mol = parse(joined);
        ASSERT_TRUE(mol);
        if (molecule_num_heavy_atoms(mol.get()) > 270) break;
    }
    // If the data set runs out first, the molecule may stay small; this assertion makes sure the
    // size threshold is actually crossed.
    ASSERT_GT(molecule_num_heavy_atoms(mol.get()), 256);
    std::array<descriptor_value_t, vorel::desc::kAtomPairsExtCount> values{};
    ASSERT_EQ(vorel::desc::descriptors_compute_atompairs_ext_all(mol.get(), values.data()), 56);
    const std::vector<double> want = reference_values(mol.get());
    for (int k = 0; k < 56; ++k) EXPECT_EQ(values[k].d, want[k]) << "slot " << k;
}

// The registry positions of this task's four families, as [first, last] names.
constexpr std::array<std::pair<const char*, const char*>, 4> kFamilies = {{
    {"TotalVdWVolume", "StereoVolume"},
    {"BornEnergyPotential", "FoldingPotential"},
    {"AP_CC1", "AP_HeteroTotal"},
    {"AP_AromArom1", "AP_ChainChain4"},
}};

// Every value of the four families as raw bits, or an empty vector when a
// computation fails.
std::vector<int64_t> family_values(const molecule_t* mol) {
    // Every value of each family is read by walking definition pointers from its first name to its
    // last, in registry order. The values are kept as raw bits, so two runs compare exactly.
    std::vector<int64_t> out;
    for (const auto& [first_name, last_name] : kFamilies) {
        const descriptor_def_t* first = descriptor_get(first_name);
        const descriptor_def_t* last = descriptor_get(last_name);
        if (first == nullptr || last == nullptr) return {};
        // This relies on each family's definitions lying contiguously between the first and last
        // entries.
        for (const descriptor_def_t* def = first; def <= last; ++def) {
            descriptor_value_t v{};
            if (def->compute(mol, &v) != VOREL_OK) return {};
            if (def->value_type == DESC_VALUE_DOUBLE && !std::isfinite(v.d)) return {};
            // The integer member is stored for both value types, so doubles are compared bit for
            // bit.
            out.push_back(v.i);
        }
    }
    return out;
}

// 500 × "NCC(=O)" gives 2,000 heavy atoms, and the final O makes 2,001. The atom count of 2,001
// shows the parse stores no hydrogens.
TEST_F(AtomPairsExtTest, LongPeptideOnSmallThreadStack) {
    // Polyglycine of 500 residues: 2,001 heavy atoms.
    std::string smiles;
    for (int k = 0; k < 500; ++k) smiles += "NCC(=O)";
    smiles += "O";
    auto mol = parse(smiles);
    ASSERT_TRUE(mol);
    ASSERT_EQ(mol->num_atoms, 2001);

    // The input and output pass to the worker thread through one struct, because pthread_create
    // takes a single void pointer.
    struct Job {
        const molecule_t* mol;
        std::vector<int64_t> values;
    } job{mol.get(), {}};
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    // A 256 KiB stack gives the computations far less room than a default thread stack.
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
    pthread_t thread;
    // The lambda captures nothing, so it converts to the plain function pointer pthread_create
    // expects.
    auto run = [](void* arg) -> void* {
        auto* j = static_cast<Job*>(arg);
        j->values = family_values(j->mol);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &job), 0);
    // The join comes before job.values is read, so the worker's write is complete.
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attr);
    // The four families hold 20, 30, 54 and 56 values, 160 in all. An empty vector here would mean
    // a computation failed.
    ASSERT_EQ(job.values.size(), 20u + 30u + 54u + 56u);
    EXPECT_EQ(job.values, family_values(mol.get()));
    // The chain has no rings, so all 2,000 bonds join two chain atoms at distance 1.
    EXPECT_EQ(value_of(mol.get(), "AP_ChainChain1"), 2000.0);
}

// Expected values are computed on this thread first. Four threads then recompute every molecule at
// the same time, sharing the molecules read-only.
TEST_F(AtomPairsExtTest, ThreadsAgreeWithOneThread) {
    const auto lines = vorel_test::read_data_set("diverse.smi", "diverse_sample.smi", 150);
    std::vector<vorel_test::MoleculePtr> mols;
    std::vector<std::vector<int64_t>> expected;
    for (const std::string& smiles : lines) {
        auto mol = parse(smiles);
        if (!mol) continue;
        expected.push_back(family_values(mol.get()));
        ASSERT_FALSE(expected.back().empty()) << smiles;
        mols.push_back(std::move(mol));
    }
    ASSERT_GT(mols.size(), 100u);
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Each thread walks the molecules from a different start.
            for (size_t k = 0; k < mols.size(); ++k) {
                // Each thread starts 37 molecules after the previous one. With 120 molecules,
                // thread 2 starts at index 74 and wraps round to 73.
                const size_t m = (k + static_cast<size_t>(t) * 37) % mols.size();
                // Each thread increments only its own counter, so the counters need no locking.
                if (family_values(mols[m].get()) != expected[m]) ++mismatches[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
