// Ring perception: one smallest ring per independent cycle, with the ring
// membership of every atom and bond.
#include "canonicalizer/ring_finder_internal.hpp"
#include "failing_allocations.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using vorel_test::MoleculePtr;
using vorel_test::graph;

namespace {


// Fills `mol` with the graph of `src`, atom i renumbered perm[i]; bonds are
// made in the order of their new end atoms, as a parser reading the
// renumbered molecule would.
void relabel_into(molecule_t* mol, const molecule_t* src, const std::vector<int>& perm) {
    // Resets the molecule so that one molecule can be refilled for every permutation.
    molecule_reset(mol);
    std::vector<int> old_of(perm.size());
    // Inverts perm so that atoms are added in new-index order: perm {2, 0, 1} gives old_of {1, 2,
    // 0}.
    for (size_t i = 0; i < perm.size(); ++i) old_of[perm[i]] = static_cast<int>(i);
    for (int old : old_of) molecule_add_atom(mol, src->atoms[old].element);
    std::vector<std::pair<std::pair<int, int>, bond_type_t>> bonds;
    for (int j = 0; j < src->num_bonds; ++j) {
        const int a = perm[src->bonds[j].atom1], b = perm[src->bonds[j].atom2];
        // Each bond key puts the lower new end first, so sorting orders bonds by lower end, then
        // by higher end.
        bonds.push_back({{std::min(a, b), std::max(a, b)}, src->bonds[j].type});
    }
    std::sort(bonds.begin(), bonds.end());
    for (const auto& [ends, type] : bonds) molecule_add_bond(mol, ends.first, ends.second, type);
}

MoleculePtr relabel(const molecule_t* src, const std::vector<int>& perm) {
    MoleculePtr mol(molecule_create());
    relabel_into(mol.get(), src, perm);
    return mol;
}

// Returns null when graph() cannot build the molecule from the text; otherwise it runs the finder
// with the given options.
MoleculePtr find_rings(const std::string& smiles, const vorel::RingFinderOptions& options = {}) {
    MoleculePtr mol = graph(smiles);
    if (mol == nullptr) return nullptr;
    EXPECT_EQ(vorel::ring_finder_run(mol.get(), options), VOREL_OK) << smiles;
    return mol;
}

// Sorted so that the comparison ignores ring order.
std::vector<int> ring_sizes(const molecule_t* mol) {
    std::vector<int> sizes;
    for (int r = 0; r < mol->num_rings; ++r) sizes.push_back(mol->rings[r].size);
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// Expands (size, count) pairs: {{5, 12}, {6, 19}} gives twelve 5s, then nineteen 6s. The pairs
// must be listed in ascending size to match the sorted ring_sizes output.
std::vector<int> sizes(std::initializer_list<std::pair<int, int>> size_counts) {
    std::vector<int> out;
    for (auto [size, count] : size_counts) out.insert(out.end(), count, size);
    return out;
}

// Everything ring perception writes, as text.
std::string ring_state(const molecule_t* mol) {
    // Ring order, atom and bond sequences, aromatic flags, per-atom counts and per-bond ring ids
    // all appear in the text, so equal strings mean identical perception results.
    std::string out = "rings " + std::to_string(mol->num_rings) + ":";
    for (int r = 0; r < mol->num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        out += " [" + std::to_string(ring.index) + (ring.aromatic ? "a" : "") + "]";
        for (int k = 0; k < ring.size; ++k) {
            out += ' ';
            out += std::to_string(ring.atoms[k]);
            out += '/';
            out += std::to_string(ring.bonds[k]);
        }
    }
    out += "\natoms:";
    for (int i = 0; i < mol->num_atoms; ++i) {
        out += ' ';
        out += std::to_string(mol->atoms[i].ring_count);
    }
    out += "\nbonds:";
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& b = mol->bonds[j];
        out += std::string(" ") + (b.in_ring ? "r" : "-");
        for (int k = 0; k < b.num_rings; ++k) out += std::to_string(molecule_get_bond_ring_id(mol, j, k)) + ",";
    }
    return out;
}

// Rank over GF(2) of the rings' bond sets.
int cycle_rank(const molecule_t* mol) {
    std::vector<std::vector<bool>> rows;
    for (int r = 0; r < mol->num_rings; ++r) {
        std::vector<bool> v(mol->num_bonds);
        // A bond bit is toggled, not set, so a bond listed twice in one ring cancels out, as XOR
        // over GF(2) requires.
        for (int k = 0; k < mol->rings[r].size; ++k) v[mol->rings[r].bonds[k]] = !v[mol->rings[r].bonds[k]];
        rows.push_back(v);
    }
    int rank = 0;
    for (int col = 0; col < mol->num_bonds; ++col) {
        // Looks for a pivot only among rows not yet used as pivots; a column with no pivot adds
        // nothing to the rank.
        auto pivot = std::find_if(rows.begin() + rank, rows.end(), [col](const auto& v) { return v[col]; });
        if (pivot == rows.end()) continue;
        std::swap(*pivot, rows[rank]);
        for (size_t r = 0; r < rows.size(); ++r) {
            if (r != static_cast<size_t>(rank) && rows[r][col]) {
                // Clears the column from every other row (XOR written as != on bools), so pivot
                // rows stay independent.
                for (int c = 0; c < mol->num_bonds; ++c) rows[r][c] = rows[r][c] != rows[rank][c];
            }
        }
        ++rank;
    }
    return rank;
}

// Every ring is a simple cycle of real bonds, the rings are independent, and
// the per-atom and per-bond membership agrees with the ring list.
void expect_consistent_rings(const molecule_t* mol) {
    std::vector<int> atom_rings(mol->num_atoms, 0);
    std::vector<std::vector<int>> bond_rings(mol->num_bonds);
    for (int r = 0; r < mol->num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        ASSERT_EQ(ring.index, r);
        ASSERT_GE(ring.size, 3);
        ASSERT_LE(ring.size, RING_MAX_SIZE);
        std::vector<int> members(ring.atoms, ring.atoms + ring.size);
        std::sort(members.begin(), members.end());
        // After sorting, any repeated atom would sit next to its duplicate.
        ASSERT_EQ(std::adjacent_find(members.begin(), members.end()), members.end()) << "ring " << r << " repeats an atom";
        bool all_aromatic = true;
        for (int k = 0; k < ring.size; ++k) {
            ASSERT_GE(ring.atoms[k], 0);
            ASSERT_LT(ring.atoms[k], mol->num_atoms);
            const int b = ring.bonds[k];
            // bonds[k] must join atoms[k] to the next atom; the modulo wraps the last atom back to
            // the first, so the ring closes on a real bond.
            ASSERT_EQ(b, molecule_get_bond_index(mol, ring.atoms[k], ring.atoms[(k + 1) % ring.size])) << "ring " << r;
            ASSERT_GE(b, 0);
            ++atom_rings[ring.atoms[k]];
            bond_rings[b].push_back(r);
            // A ring is expected aromatic exactly when every one of its bonds is aromatic.
            all_aromatic = all_aromatic && mol->bonds[b].aromatic;
        }
        EXPECT_EQ(ring.aromatic, all_aromatic) << "ring " << r;
    }
    for (int i = 0; i < mol->num_atoms; ++i) EXPECT_EQ(mol->atoms[i].ring_count, atom_rings[i]) << "atom " << i;
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& b = mol->bonds[j];
        EXPECT_EQ(b.in_ring, !bond_rings[j].empty()) << "bond " << j;
        int count = 0;
        const int* ids = molecule_get_bond_ring_ids(mol, j, &count);
        EXPECT_EQ(count, b.num_rings) << "bond " << j;
        // Ring ids on a bond are expected in ascending ring index, because ring r is visited in
        // order.
        EXPECT_EQ(std::vector<int>(ids, ids + count), bond_rings[j]) << "bond " << j;
    }
    // Rank equal to the ring count shows that no ring is a XOR sum of the others.
    EXPECT_EQ(cycle_rank(mol), mol->num_rings);
}

// Ring r was seeded by its closing bond: the ring runs from the bond's atom2
// to its atom1, no earlier ring holds that bond, and seeds increase.
void expect_seed_loop_shape(const molecule_t* mol) {
    int last_seed = -1;
    for (int r = 0; r < mol->num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        // The seed is the last bond of ring r. The ring must begin at the seed's atom2 and end at
        // its atom1, the seed's first ring id must be r (no earlier ring used it), and seeds must
        // strictly increase across rings.
        const int seed = ring.bonds[ring.size - 1];
        EXPECT_GT(seed, last_seed) << "ring " << r;
        EXPECT_EQ(ring.atoms[0], mol->bonds[seed].atom2) << "ring " << r;
        EXPECT_EQ(ring.atoms[ring.size - 1], mol->bonds[seed].atom1) << "ring " << r;
        EXPECT_EQ(molecule_get_bond_ring_id(mol, seed, 0), r) << "ring " << r;
        last_seed = seed;
    }
}

vorel::RingFinderOptions seed_loop_only() {
    vorel::RingFinderOptions options;
    // Turns off the completion step, leaving only the rings the seed loop finds.
    options.complete_basis = false;
    return options;
}

vorel::RingFinderOptions heap_buffers() {
    vorel::RingFinderOptions options;
    // Makes the finder use per-call buffers instead of the thread-local scratch, so both paths can
    // be compared.
    options.force_heap = true;
    return options;
}

constexpr const char* kCubane = "C12C3C4C1C5C2C3C45";
constexpr const char* kHomocubane = "C1C2C3C4C1C5C2C3C45";
constexpr const char* kPrismane5 = "C12C3C4C5C1C6C2C3C4C56";
constexpr const char* kCoronene = "c1cc2ccc3ccc4ccc5ccc6ccc1c7c2c3c4c5c67";
constexpr const char* kSteroid = "CC(C)CCCC(C)C1CCC2C1(C)CCC3C2CC=C4C3(C)CCC(O)C4";
constexpr const char* kC60 =
    "c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%10c5c5c1c1c6c6c%11c2c2c7c3c3c8c4"
    "c4c9c5c1c1c6c2c3c41";

// seed_loop_suffices says whether the seed-loop-only result already equals the full result, ring
// for ring.
struct RingCase {
    const char* name;
    std::string smiles;
    std::vector<int> sizes;  // sorted
    bool seed_loop_suffices;
};

const std::vector<RingCase>& ring_cases() {
    // Built once and shared by the tests that loop over every case.
    static const std::vector<RingCase> cases = {
        {"benzene", "c1ccccc1", {6}, true},
        {"two benzenes", "c1ccccc1.c1ccccc1", {6, 6}, true},
        {"naphthalene", "c1ccc2ccccc2c1", {6, 6}, true},
        {"tetralin", "c1ccc2c(c1)CCCC2", {6, 6}, true},
        {"spiro[4.4]nonane", "C1CCC2(C1)CCCC2", {5, 5}, true},
        {"norbornane", "C1CC2CCC1C2", {5, 5}, true},
        {"bicyclo[1.1.1]pentane", "C1C2CC1C2", {4, 4}, true},
        {"adamantane", "C1C2CC3CC1CC(C2)C3", {6, 6, 6}, true},
        {"cholesterol", kSteroid, {5, 6, 6, 6}, true},
        {"pyrene", "c1cc2ccc3cccc4ccc(c1)c2c34", {6, 6, 6, 6}, true},
        {"dodecahedrane", "C12C3C4C5C1C6C7C2C8C3C9C4C%10C5C6C%11C7C8C9C%10%11", sizes({{5, 11}}), true},
        {"cubane", kCubane, sizes({{4, 5}}), true},
        {"homocubane", kHomocubane, {4, 4, 4, 4, 5}, false},
        {"[5]-prismane", kPrismane5, {4, 4, 4, 4, 4, 5}, false},
        {"coronene", kCoronene, sizes({{6, 7}}), false},
        {"C60", kC60, sizes({{5, 12}, {6, 19}}), false},
        {"cubane and coronene", std::string(kCubane) + "." + kCoronene, sizes({{4, 5}, {6, 7}}), false},
    };
    return cases;
}

TEST(RingFinder, RejectsNullAndAnswersCountQueriesSafely) {
    EXPECT_EQ(ring_finder_sssr(nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_find_rings(nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(ring_finder_atom_ring_count(nullptr, 0), 0);
    EXPECT_EQ(ring_finder_bond_ring_count(nullptr, 0), 0);

    MoleculePtr mol = graph("c1ccc2ccccc2c1");
    ASSERT_EQ(molecule_find_rings(mol.get()), VOREL_OK);
    // In naphthalene, atoms 3 and 8 carry the shared bond. There are 10 atoms and 11 bonds, so
    // atom 10 and bond 11 are the first out-of-range indices and answer 0.
    EXPECT_EQ(ring_finder_atom_ring_count(mol.get(), 3), 2);
    EXPECT_EQ(ring_finder_atom_ring_count(mol.get(), 0), 1);
    EXPECT_EQ(ring_finder_bond_ring_count(mol.get(), molecule_get_bond_index(mol.get(), 3, 8)), 2);
    EXPECT_EQ(ring_finder_bond_ring_count(mol.get(), 0), 1);
    for (int bad : {-1, 10, 1000}) EXPECT_EQ(ring_finder_atom_ring_count(mol.get(), bad), 0);
    for (int bad : {-1, 11, 1000}) EXPECT_EQ(ring_finder_bond_ring_count(mol.get(), bad), 0);
}

TEST(RingFinder, AcyclicMoleculesGetNoRings) {
    MoleculePtr empty(molecule_create());
    ASSERT_EQ(ring_finder_sssr(empty.get()), VOREL_OK);
    // The flag is set even when an empty molecule yields no rings.
    EXPECT_TRUE(empty->rings_computed);
    EXPECT_EQ(empty->num_rings, 0);

    for (const char* smiles : {"C", "CCCC", "CC(C)(C)C.O", "C=CC#N"}) {
        SCOPED_TRACE(smiles);
        MoleculePtr mol = graph(smiles);
        ASSERT_EQ(ring_finder_sssr(mol.get()), VOREL_OK);
        EXPECT_TRUE(mol->rings_computed);
        EXPECT_EQ(mol->num_rings, 0);
        expect_consistent_rings(mol.get());
    }
}

TEST(RingFinder, FindsOneSmallestRingPerIndependentCycle) {
    for (const RingCase& c : ring_cases()) {
        SCOPED_TRACE(c.name);
        MoleculePtr mol = graph(c.smiles);
        ASSERT_NE(mol, nullptr);
        ASSERT_EQ(ring_finder_sssr(mol.get()), VOREL_OK);
        EXPECT_TRUE(mol->rings_computed);
        // The ring count equals the cyclomatic number, bonds + fragments − atoms: naphthalene
        // gives 11 + 1 − 10 = 2.
        EXPECT_EQ(mol->num_rings, mol->num_bonds + mol->num_fragments - mol->num_atoms);
        EXPECT_EQ(ring_sizes(mol.get()), c.sizes);
        expect_consistent_rings(mol.get());

        // Per-call buffers give exactly what the thread-local scratch gives.
        MoleculePtr heap = find_rings(c.smiles, heap_buffers());
        EXPECT_EQ(ring_state(heap.get()), ring_state(mol.get()));
    }
}

TEST(RingFinder, OrdinaryMoleculesKeepTheSeedLoopRings) {
    for (const RingCase& c : ring_cases()) {
        SCOPED_TRACE(c.name);
        MoleculePtr seeded = find_rings(c.smiles, seed_loop_only());
        expect_seed_loop_shape(seeded.get());
        MoleculePtr full = find_rings(c.smiles);
        if (c.seed_loop_suffices) {
            // When the seed loop suffices, the completion must change nothing in the ring state.
            EXPECT_EQ(ring_state(full.get()), ring_state(seeded.get()));
        } else {
            // The completion keeps the seed-loop rings as they are and appends.
            EXPECT_LT(seeded->num_rings, full->num_rings);
            for (int r = 0; r < seeded->num_rings; ++r) {
                EXPECT_TRUE(std::equal(seeded->rings[r].atoms, seeded->rings[r].atoms + seeded->rings[r].size,
                                       full->rings[r].atoms, full->rings[r].atoms + full->rings[r].size));
            }
        }
    }
}

TEST(RingFinder, RingStartsAtTheSeedBondsSecondAtom) {
    // Bonds 0-1, 1-2, 2-3, 3-4, 4-5 and the closure 0-5 as bond 5: bond 0
    // seeds a search from atom 0 that reaches atom 1 through 5, 4, 3, 2.
    MoleculePtr mol = find_rings("C1CCCCC1");
    ASSERT_EQ(mol->num_rings, 1);
    const ring_t& ring = mol->rings[0];
    // Bond k joins atoms[k] and atoms[k+1], so seed bond 0 (atoms 0–1) comes last, as the wrap
    // from atom 0 back to atom 1.
    EXPECT_EQ(std::vector<int>(ring.atoms, ring.atoms + ring.size), (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(std::vector<int>(ring.bonds, ring.bonds + ring.size), (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(ring.index, 0);
    EXPECT_FALSE(ring.aromatic);
}

TEST(RingFinder, SharedBondBelongsToBothFusedRings) {
    MoleculePtr mol = find_rings("c1ccc2ccccc2c1");  // atoms 3 and 8 are the fusion atoms
    ASSERT_EQ(mol->num_rings, 2);
    const int fusion_idx = molecule_get_bond_index(mol.get(), 3, 8);
    EXPECT_EQ(mol->bonds[fusion_idx].num_rings, 2);
    // Slots follow ring index order. A slot past num_rings, a negative slot, an out-of-range bond
    // or a null molecule all give -1.
    EXPECT_EQ(molecule_get_bond_ring_id(mol.get(), fusion_idx, 0), 0);
    EXPECT_EQ(molecule_get_bond_ring_id(mol.get(), fusion_idx, 1), 1);
    EXPECT_EQ(molecule_get_bond_ring_id(mol.get(), fusion_idx, 2), -1);
    EXPECT_EQ(molecule_get_bond_ring_id(mol.get(), fusion_idx, -1), -1);
    EXPECT_EQ(molecule_get_bond_ring_id(mol.get(), mol->num_bonds, 0), -1);
    EXPECT_EQ(molecule_get_bond_ring_id(nullptr, fusion_idx, 0), -1);
    EXPECT_EQ(mol->atoms[3].ring_count, 2);
    EXPECT_EQ(mol->atoms[8].ring_count, 2);
    EXPECT_EQ(mol->atoms[0].ring_count, 1);
}

TEST(RingFinder, RingsWrittenWithAromaticBondsAreStoredAromatic) {
    struct Case {
        const char* smiles;
        std::vector<bool> aromatic;  // by ring index
    };
    // Aromaticity comes from the bonds as written: the Kekulé benzene stays non-aromatic,
    // tetralin's saturated ring is not aromatic, and the boron ring counts as aromatic.
    for (const Case& c : std::vector<Case>{{"c1ccccc1", {true}},
                                           {"C1=CC=CC=C1", {false}},
                                           {"c1ccc2c(c1)CCCC2", {true, false}},
                                           {"b1ccccc1", {true}}}) {
        SCOPED_TRACE(c.smiles);
        MoleculePtr mol = find_rings(c.smiles);
        ASSERT_EQ(mol->num_rings, static_cast<int>(c.aromatic.size()));
        for (int r = 0; r < mol->num_rings; ++r) EXPECT_EQ(mol->rings[r].aromatic, c.aromatic[r]) << "ring " << r;
    }
}

// All orders of cubane's atoms, and random orders of the other cages: the
// seed loop alone falls short in many of them; the result never does.
TEST(RingFinder, CagesGetEveryRingInEveryAtomOrder) {
    MoleculePtr cubane = graph(kCubane);
    std::vector<int> perm(8);
    // next_permutation starting from the sorted order visits all 8! = 40320 orders.
    std::iota(perm.begin(), perm.end(), 0);
    int short_orders = 0, orders = 0;
    MoleculePtr mol(molecule_create());
    do {
        relabel_into(mol.get(), cubane.get(), perm);
        ASSERT_EQ(ring_finder_sssr(mol.get()), VOREL_OK);
        ASSERT_EQ(ring_sizes(mol.get()), sizes({{4, 5}})) << testing::PrintToString(perm);
        ASSERT_EQ(cycle_rank(mol.get()), 5);
        // Reruns on the same molecule with only the seed loop; each run replaces the previous
        // rings. It counts orders where fewer than five rings result.
        ASSERT_EQ(vorel::ring_finder_run(mol.get(), seed_loop_only()), VOREL_OK);
        short_orders += mol->num_rings < 5;
        ++orders;
    } while (std::next_permutation(perm.begin(), perm.end()));
    EXPECT_EQ(orders, 40320);
    EXPECT_GT(short_orders, 1000);

    struct Cage {
        const char* smiles;
        std::vector<int> sizes;
    };
    // A fixed seed keeps the shuffled orders the same on every run.
    std::mt19937 rng(7);
    for (const Cage& cage : std::vector<Cage>{{kCubane, sizes({{4, 5}})},
                                              {kHomocubane, {4, 4, 4, 4, 5}},
                                              {kPrismane5, {4, 4, 4, 4, 4, 5}},
                                              {kCoronene, sizes({{6, 7}})},
                                              {kC60, sizes({{5, 12}, {6, 19}})}}) {
        SCOPED_TRACE(cage.smiles);
        MoleculePtr base = graph(cage.smiles);
        std::vector<int> order(base->num_atoms);
        std::iota(order.begin(), order.end(), 0);
        for (int trial = 0; trial < 100; ++trial) {
            std::shuffle(order.begin(), order.end(), rng);
            relabel_into(mol.get(), base.get(), order);
            ASSERT_EQ(ring_finder_sssr(mol.get()), VOREL_OK);
            ASSERT_EQ(ring_sizes(mol.get()), cage.sizes) << testing::PrintToString(order);
            expect_consistent_rings(mol.get());
        }
    }
}

// The [n]-prismane graph: two n-membered rings joined by n rungs. Its n
// squares cover every bond, so the seed loop never stores an n-membered face.
MoleculePtr prismane(int n) {
    MoleculePtr mol(molecule_create());
    for (int i = 0; i < 2 * n; ++i) molecule_add_atom(mol.get(), ELEM_C);
    // Atoms 0..n−1 form the bottom ring, atoms n..2n−1 the top, and bond i joins i to n+i. With 3n
    // bonds and 2n atoms, the rank is n+1: n squares plus one n-face. n = 3 gives two triangles
    // and two squares; the cube gives five squares.
    for (int i = 0; i < n; ++i) molecule_add_bond(mol.get(), i, (i + 1) % n, BOND_SINGLE);
    for (int i = 0; i < n; ++i) molecule_add_bond(mol.get(), n + i, n + (i + 1) % n, BOND_SINGLE);
    for (int i = 0; i < n; ++i) molecule_add_bond(mol.get(), i, n + i, BOND_SINGLE);
    return mol;
}

TEST(RingFinder, PrismanesGetTheirLargeFaceUpToTheRingSizeLimit) {
    struct Case {
        int n;
        std::vector<int> sizes;
    };
    std::vector<Case> cases = {{3, {3, 3, 4, 4}}, {4, sizes({{4, 5}})}};
    for (int n : {5, 8, 9, 16, 17, 32, 33, 64, 65, 100}) cases.push_back({n, sizes({{4, n}, {n, 1}})});
    // The 100-membered macrocycle is stored and the 101-membered one is not, so [101]-prismane
    // keeps only its squares.
    cases.push_back({101, sizes({{4, 101}})});  // the 101-membered face does not fit a ring
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.n << "]-prismane");
        MoleculePtr mol = prismane(c.n);
        ASSERT_EQ(ring_finder_sssr(mol.get()), VOREL_OK);
        EXPECT_EQ(ring_sizes(mol.get()), c.sizes);
        expect_consistent_rings(mol.get());
        const std::string scratch = ring_state(mol.get());
        // The same molecule is rerun on heap buffers, which must reproduce the scratch result
        // exactly.
        ASSERT_EQ(vorel::ring_finder_run(mol.get(), heap_buffers()), VOREL_OK);
        EXPECT_EQ(ring_state(mol.get()), scratch);
    }
}

using Edges = std::vector<std::pair<int, int>>;

// Total size of a minimum cycle basis, by brute force: every simple cycle,
// shortest first, kept when independent of those kept before.
int minimum_cycle_basis_weight(int n, const Edges& edges) {
    std::vector<std::vector<std::pair<int, int>>> adj(n);  // (neighbour, edge)
    for (size_t e = 0; e < edges.size(); ++e) {
        adj[edges[e].first].push_back({edges[e].second, static_cast<int>(e)});
        adj[edges[e].second].push_back({edges[e].first, static_cast<int>(e)});
    }
    // Each cycle once: from its lowest atom s, in the direction whose second
    // atom is below its last.
    std::vector<std::vector<bool>> cycles;
    std::vector<bool> on_path(n), used(edges.size());
    std::vector<int> path;
    // Depth-first search from start atom s, using only atoms ≥ s so that each cycle is found from
    // its lowest atom. used marks the edges on the current path, so no edge is walked twice.
    std::function<void(int)> extend = [&](int u) {
        const int s = path.front();
        for (auto [v, e] : adj[u]) {
            if (v < s || used[e]) continue;
            if (v == s) {
                // path[1] < u keeps one of the two directions: for 0-1-2-0 the path {0, 1, 2}
                // closes with 1 < 2, but {0, 2, 1} fails with 2 < 1.
                if (path.size() >= 3 && path[1] < u) {
                    // Stores the cycle as an edge set: the path's edges plus the closing edge.
                    cycles.push_back(used);
                    cycles.back()[e] = true;
                }
            } else if (!on_path[v]) {
                on_path[v] = used[e] = true;
                path.push_back(v);
                extend(v);
                path.pop_back();
                on_path[v] = used[e] = false;
            }
        }
    };
    for (int s = 0; s < n; ++s) {
        path = {s};
        extend(s);
    }
    auto size = [](const std::vector<bool>& c) { return static_cast<int>(std::count(c.begin(), c.end(), true)); };
    // Greedy choice over cycles sorted by length gives a basis of minimum total size. stable_sort
    // keeps the search order among cycles of equal length.
    std::stable_sort(cycles.begin(), cycles.end(), [&](const auto& a, const auto& b) { return size(a) < size(b); });

    std::vector<std::vector<bool>> basis;  // each row lacks the leading edges of earlier rows
    int weight = 0;
    for (const std::vector<bool>& cycle : cycles) {
        std::vector<bool> c = cycle;
        for (const auto& row : basis) {
            // Reduces the candidate by each basis row that has the row's leading edge. A zero
            // remainder means the cycle depends on those already kept.
            if (!c[std::find(row.begin(), row.end(), true) - row.begin()]) continue;
            for (size_t e = 0; e < c.size(); ++e) c[e] = c[e] != row[e];
        }
        if (std::find(c.begin(), c.end(), true) == c.end()) continue;
        basis.push_back(c);
        // Adds the length of the original cycle, not of its reduced remainder.
        weight += size(cycle);
    }
    return weight;
}

MoleculePtr from_edges(int n, const Edges& edges) {
    MoleculePtr mol(molecule_create());
    for (int i = 0; i < n; ++i) molecule_add_atom(mol.get(), ELEM_C);
    for (auto [a, b] : edges) molecule_add_bond(mol.get(), a, b, BOND_SINGLE);
    return mol;
}

// Random graphs with up to 12 atoms and at most 4 bonds per atom: sparse
// trees with extra bonds, and cubic graphs, whose rings cover every bond long
// before the seed loop has all of them.
TEST(RingFinder, RingsFormAMinimumCycleBasisOfRandomGraphs) {
    std::mt19937 rng(2024);
    int completed = 0;
    for (int trial = 0; trial < 600; ++trial) {
        SCOPED_TRACE(trial);
        const bool cubic = trial % 2 == 1;
        // Cubic graphs get 8, 10 or 12 atoms; the tree-based graphs get 5 to 12.
        const int n = cubic ? 2 * static_cast<int>(4 + rng() % 3) : static_cast<int>(5 + rng() % 8);
        Edges edges;
        auto has_edge = [&](int a, int b) {
            return a == b || std::find_if(edges.begin(), edges.end(), [&](auto e) {
                                 return (e.first == a && e.second == b) || (e.first == b && e.second == a);
                             }) != edges.end();
        };
        if (cubic) {
            // Pairs three stubs per atom at random. has_edge counts a == b as present, so
            // self-pairs and duplicate bonds both restart the whole pairing, until all 3n/2 bonds
            // are made.
            do {  // pair up three stubs per atom until the pairing is simple
                std::vector<int> stubs;
                for (int i = 0; i < 3 * n; ++i) stubs.push_back(i / 3);
                std::shuffle(stubs.begin(), stubs.end(), rng);
                edges.clear();
                for (size_t i = 0; i < stubs.size(); i += 2) {
                    if (has_edge(stubs[i], stubs[i + 1])) break;
                    edges.push_back({stubs[i], stubs[i + 1]});
                }
            } while (static_cast<int>(edges.size()) != 3 * n / 2);
        } else {
            std::vector<int> degree(n);
            for (int i = 1; i < n; ++i) {
                // Each atom hangs from a random earlier atom, so the first n−1 bonds form a
                // connected tree.
                const int parent = static_cast<int>(rng() % i);
                edges.push_back({parent, i});
                ++degree[parent], ++degree[i];
            }
            // Makes 1 to n attempts at extra bonds, skipping duplicates, self-pairs and atoms
            // already at degree 4.
            for (int extra = 1 + static_cast<int>(rng() % n); extra > 0; --extra) {
                const int a = static_cast<int>(rng() % n), b = static_cast<int>(rng() % n);
                if (has_edge(a, b) || degree[a] == 4 || degree[b] == 4) continue;
                edges.push_back({a, b});
                ++degree[a], ++degree[b];
            }
        }
        MoleculePtr mol = from_edges(n, edges);
        ASSERT_EQ(ring_finder_sssr(mol.get()), VOREL_OK);
        const int cycle_count = mol->num_bonds + mol->num_fragments - n;
        EXPECT_EQ(mol->num_rings, cycle_count);
        const std::vector<int> found = ring_sizes(mol.get());
        // Total ring size equal to the brute-force minimum, together with the independence checked
        // below, makes the rings a minimum cycle basis.
        EXPECT_EQ(std::accumulate(found.begin(), found.end(), 0), minimum_cycle_basis_weight(n, edges));
        expect_consistent_rings(mol.get());

        ASSERT_EQ(vorel::ring_finder_run(mol.get(), seed_loop_only()), VOREL_OK);
        // Counts trials where the seed loop alone finds fewer rings than the full run.
        completed += mol->num_rings < cycle_count;
    }
    EXPECT_GT(completed, 50);  // the completion really ran
}

// "C1" plus size−2 carbons plus "C1" gives exactly size atoms.
std::string macrocycle(int size) { return "C1" + std::string(size - 2, 'C') + "C1"; }

TEST(RingFinder, CyclesLongerThanARingRecordAreNotStored) {
    struct Case {
        const char* name;
        std::string smiles;
        std::vector<int> sizes;
    };
    const std::vector<Case> cases = {
        {"100-membered ring", macrocycle(100), {100}},
        {"101-membered ring", macrocycle(101), {}},
        {"120-membered ring", macrocycle(120), {}},
        // A chord splits a 150-membered ring into two of 76.
        {"bisected 150-membered ring", "C12" + std::string(74, 'C') + "C2" + std::string(73, 'C') + "C1", {76, 76}},
        // Benzene fused into a 124-membered ring: only the benzene fits.
        {"benzo macrocycle", "C1" + std::string(118, 'C') + "c2ccccc2C1", {6}},
        {"cubane beside a 120-membered ring", std::string(kCubane) + "." + macrocycle(120), sizes({{4, 5}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoleculePtr mol = find_rings(c.smiles);
        EXPECT_TRUE(mol->rings_computed);
        EXPECT_EQ(ring_sizes(mol.get()), c.sizes);
        expect_consistent_rings(mol.get());
        EXPECT_EQ(ring_state(find_rings(c.smiles, heap_buffers()).get()), ring_state(mol.get()));
    }

    MoleculePtr ring100 = find_rings(macrocycle(100));
    std::vector<int> expected(100);
    std::iota(expected.begin(), expected.end(), 1);
    // The seed is bond 0 (atoms 0–1), so the ring runs from atom 1 up to 99 and ends at atom 0.
    expected.back() = 0;
    EXPECT_EQ(std::vector<int>(ring100->rings[0].atoms, ring100->rings[0].atoms + 100), expected);
}

// A ring system, then a chain that takes the molecule to `atoms` atoms.
std::string padded(int atoms) {
    const std::string rings = std::string(kCubane) + "." + kCoronene + "." + kSteroid + ".c1ccc2ccccc2c1";
    // 8 cubane + 24 coronene + 28 steroid + 10 naphthalene atoms; the remaining atoms form a
    // separate carbon chain.
    const int ring_atoms = 8 + 24 + 28 + 10;
    return rings + "." + std::string(atoms - ring_atoms, 'C');
}

TEST(RingFinder, LargeMoleculesGiveTheSameRingsAsTheScratchPath) {
    MoleculePtr small = find_rings(padded(1024));
    MoleculePtr large = find_rings(padded(1100));
    ASSERT_EQ(small->num_atoms, 1024);
    ASSERT_EQ(large->num_atoms, 1100);
    // 5 cubane + 7 coronene + 4 steroid + 2 naphthalene rings.
    ASSERT_EQ(large->num_rings, 5 + 7 + 4 + 2);
    for (int r = 0; r < large->num_rings; ++r) {
        const ring_t& a = small->rings[r];
        const ring_t& b = large->rings[r];
        ASSERT_EQ(a.size, b.size) << "ring " << r;
        EXPECT_TRUE(std::equal(a.atoms, a.atoms + a.size, b.atoms)) << "ring " << r;
        EXPECT_TRUE(std::equal(a.bonds, a.bonds + a.size, b.bonds)) << "ring " << r;
        EXPECT_EQ(a.aromatic, b.aromatic);
    }
    expect_consistent_rings(large.get());
}

// Every allocation a call makes, failed in turn, gives VOREL_ERROR_MEMORY and
// a molecule without rings, with rings_computed as it was.
TEST(RingFinder, AllocationFailureLeavesNoRings) {
    struct Case {
        const char* name;
        MoleculePtr mol;
    };
    std::vector<Case> cases;
    cases.push_back({"per-call buffers of a large molecule", find_rings(padded(1100))});
    // A cubane order whose seed loop falls short: its completion allocates
    // even when the search runs in the thread-local scratch.
    cases.push_back({"completion buffers", relabel(graph(kCubane).get(), {0, 1, 3, 5, 2, 6, 7, 4})});
    ASSERT_EQ(vorel::ring_finder_run(cases.back().mol.get(), seed_loop_only()), VOREL_OK);
    ASSERT_EQ(cases.back().mol->num_rings, 4);

    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        molecule_t* mol = c.mol.get();
        ASSERT_EQ(ring_finder_sssr(mol), VOREL_OK);
        const std::string expected = ring_state(mol);
        int failures = 0;
        for (int allow = 0; allow < 1000; ++allow) {
            // Alternates the flag before each call, to show that a failed run restores either
            // value.
            const bool computed_before = allow % 2 == 0;
            mol->rings_computed = computed_before;
            vorel_status_t status;
            {
                // Each pass lets one more allocation succeed than the last, until the call
                // completes.
                vorel_test::FailAllocations fail(allow);
                status = ring_finder_sssr(mol);
            }
            if (status == VOREL_OK) {
                EXPECT_EQ(ring_state(mol), expected);
                break;
            }
            ++failures;
            ASSERT_EQ(status, VOREL_ERROR_MEMORY);
            EXPECT_EQ(mol->rings_computed, computed_before);
            EXPECT_EQ(mol->num_rings, 0);
            for (int i = 0; i < mol->num_atoms; ++i) ASSERT_EQ(mol->atoms[i].ring_count, 0);
            for (int j = 0; j < mol->num_bonds; ++j) {
                ASSERT_FALSE(mol->bonds[j].in_ring);
                ASSERT_EQ(mol->bonds[j].num_rings, 0);
            }
        }
        // At least two passes must fail, so the call makes more than one allocation.
        EXPECT_GT(failures, 1);
    }

    // Ordinary molecules of up to 1024 atoms allocate nothing.
    MoleculePtr steroid = graph(kSteroid);
    vorel_test::FailAllocations fail;
    EXPECT_EQ(ring_finder_sssr(steroid.get()), VOREL_OK);
    EXPECT_EQ(steroid->num_rings, 4);
}

std::string cyclopropanes(int count) {
    std::string s = "C1CC1";
    for (int i = 1; i < count; ++i) s += ".C1CC1";
    return s;
}

TEST(RingFinder, RingArrayGrowsByDoublingAndSkipsRingsItCannotHold) {
    MoleculePtr mol = find_rings(cyclopropanes(40));
    // 40 rings leave the ring array at a capacity of 64 after doubling.
    EXPECT_EQ(mol->num_rings, 40);
    EXPECT_EQ(mol->rings_capacity, 64);
    expect_consistent_rings(mol.get());

    vorel::RingFinderOptions no_growth;
    // With growth refused, capacity stays at 16. Only 16 of the 20 cyclopropanes are stored, so
    // bonds of the last one are not in a ring, while rings_computed is still set.
    no_growth.fail_ring_growth = true;
    MoleculePtr capped = find_rings(cyclopropanes(20), no_growth);
    EXPECT_TRUE(capped->rings_computed);
    EXPECT_EQ(capped->num_rings, 16);
    EXPECT_EQ(capped->rings_capacity, 16);
    EXPECT_FALSE(capped->bonds[capped->num_bonds - 1].in_ring);
    expect_consistent_rings(capped.get());
}

TEST(RingFinder, EveryRunStartsFromScratch) {
    MoleculePtr mol = graph("C1CCCCC1");
    mol->atoms[0].ring_count = 7;  // stale values are replaced, not added to
    mol->bonds[2].num_rings = 3;
    ASSERT_EQ(ring_finder_sssr(mol.get()), VOREL_OK);
    const std::string first = ring_state(mol.get());
    ASSERT_EQ(ring_finder_sssr(mol.get()), VOREL_OK);
    EXPECT_EQ(ring_state(mol.get()), first);
    expect_consistent_rings(mol.get());

    // A new bond makes the rings stale; the next run sees the bicycle.
    ASSERT_GE(molecule_add_bond(mol.get(), 0, 3, BOND_SINGLE), 0);
    EXPECT_FALSE(mol->rings_computed);
    ASSERT_EQ(ring_finder_sssr(mol.get()), VOREL_OK);
    EXPECT_EQ(ring_sizes(mol.get()), (std::vector<int>{4, 4}));
    expect_consistent_rings(mol.get());
}

TEST(RingFinder, InconsistentMoleculesAreReadSafely) {
    using Corruption = void (*)(molecule_t*);
    // Out-of-range neighbour, bond and end-atom indices, plus one duplicated neighbour bond.
    const std::vector<Corruption> corruptions = {
        [](molecule_t* m) { m->atoms[2].neighbors[0] = 999; },
        [](molecule_t* m) { m->atoms[2].neighbors[1] = -5; },
        [](molecule_t* m) { m->atoms[3].neighbor_bonds[0] = 12345; },
        [](molecule_t* m) { m->atoms[3].neighbor_bonds[1] = -2; },
        [](molecule_t* m) { m->bonds[4].atom1 = 4000; },
        [](molecule_t* m) { m->bonds[5].atom2 = -1; },
        [](molecule_t* m) { m->atoms[1].neighbor_bonds[0] = m->atoms[1].neighbor_bonds[1]; },
    };
    for (const char* smiles : {kCubane, kCoronene, "c1ccc2ccccc2c1"}) {
        for (size_t i = 0; i < corruptions.size(); ++i) {
            SCOPED_TRACE(std::string(smiles) + " corruption " + std::to_string(i));
            MoleculePtr mol = graph(smiles);
            corruptions[i](mol.get());
            EXPECT_EQ(ring_finder_sssr(mol.get()), VOREL_OK);
            // A damaged molecule may lose rings but never gains more than its cyclomatic number,
            // and all stored indices stay in range.
            EXPECT_LE(mol->num_rings, mol->num_bonds + mol->num_fragments - mol->num_atoms);
            for (int r = 0; r < mol->num_rings; ++r) {
                for (int k = 0; k < mol->rings[r].size; ++k) {
                    EXPECT_GE(mol->rings[r].atoms[k], 0);
                    EXPECT_LT(mol->rings[r].atoms[k], mol->num_atoms);
                    EXPECT_LT(mol->rings[r].bonds[k], mol->num_bonds);
                }
            }
            EXPECT_EQ(vorel::ring_finder_run(mol.get(), heap_buffers()), VOREL_OK);
            // The aromaticity passes are also run on the damaged molecule and must return OK.
            EXPECT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
            EXPECT_EQ(ring_finder_perceive_aromaticity(mol.get()), VOREL_OK);
        }
    }
}

}  // namespace
