// Atom invariants: packing, refinement, ranking and tie breaking.
#include "failing_allocations.hpp"
#include "test_support.hpp"
#include "vorel/vorel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

using vorel_test::MoleculePtr;
using vorel_test::parse;

// Copies each atom's current word in atom order, so whole states can be compared, or restored with
// set_invariants.
std::vector<uint64_t> invariants(const molecule_t* mol) {
    std::vector<uint64_t> out;
    for (int i = 0; i < mol->num_atoms; ++i) out.push_back(mol->atoms[i].invariant);
    return out;
}

std::vector<int> ranks(const molecule_t* mol) {
    std::vector<int> out;
    for (int i = 0; i < mol->num_atoms; ++i) out.push_back(mol->atoms[i].canon_rank);
    return out;
}

// The ASSERT returns from this helper only: on a size mismatch no word is written and the caller
// carries on.
void set_invariants(molecule_t* mol, const std::vector<uint64_t>& values) {
    ASSERT_EQ(mol->num_atoms, static_cast<int>(values.size()));
    for (int i = 0; i < mol->num_atoms; ++i) mol->atoms[i].invariant = values[i];
}

// The full ranking sequence used for canonical SMILES.
void rank_atoms(molecule_t* mol) {
    ASSERT_EQ(invariant_calc_initial(mol), VOREL_OK);
    ASSERT_EQ(invariant_refine(mol, mol->num_atoms), VOREL_OK);
    ASSERT_EQ(invariant_break_ties(mol), VOREL_OK);
}

MoleculePtr carbon_chain(int n) { return parse(std::string(static_cast<size_t>(n), 'C')); }

// ---------------------------------------------------------------------------
// Packing

struct PackCase {
    invariant_components_t comp;
    uint64_t packed;
};

TEST(InvariantPack, PacksEachFieldIntoItsByteAndUnpacksBack) {
    // Layout read from the table, high byte first: connections, hydrogens, charge plus 128, atomic
    // number, mass, ring count, then the aromatic flag, and a low byte that is 0 in every row. The
    // methylene carbon {2,2,0,6} packs to 02 02 80 06 00 00 00 00.
    const PackCase cases[] = {
        {{2, 2, 0, 6, 0, 0, false}, 0x0202800600000000ULL},   // methylene carbon
        {{2, 2, 0, 6, 0, 0, true}, 0x0202800600000100ULL},    // aromatic adds bit 8
        {{1, 1, -1, 8, 0, 0, false}, 0x01017F0800000000ULL},  // charge -1 stores 127
        {{4, 0, 1, 7, 0, 0, false}, 0x0400810700000000ULL},   // charge +1 stores 129
        {{0, 0, -128, 0, 0, 0, false}, 0x0000000000000000ULL},
        {{0, 0, 127, 0, 0, 0, false}, 0x0000FF0000000000ULL},
        {{3, 1, 0, 6, 13, 2, true}, 0x030180060D020100ULL},
        {{255, 255, 0, 255, 255, 255, false}, 0xFFFF80FFFFFF0000ULL},
    };
    // Each row must pack to its word and unpack back to the same seven fields.
    for (const PackCase& c : cases) {
        EXPECT_EQ(invariant_pack(&c.comp), c.packed) << std::hex << c.packed;
        invariant_components_t back{};
        invariant_unpack(c.packed, &back);
        EXPECT_EQ(std::tie(back.num_connections, back.num_h, back.charge, back.atomic_num, back.mass, back.num_rings,
                           back.aromatic),
                  std::tie(c.comp.num_connections, c.comp.num_h, c.comp.charge, c.comp.atomic_num, c.comp.mass,
                           c.comp.num_rings, c.comp.aromatic))
            << std::hex << c.packed;
    }
    invariant_components_t comp{};
    invariant_unpack(0x8000, &comp);  // any of bits 15-8 reads as aromatic
    EXPECT_TRUE(comp.aromatic);
    invariant_unpack(0xFF, &comp);  // bits 7-0 do not
    EXPECT_FALSE(comp.aromatic);
    // A null components pointer packs to 0, and a null output pointer must be accepted without a
    // crash.
    EXPECT_EQ(invariant_pack(nullptr), 0u);
    invariant_unpack(1, nullptr);
}

// The mass byte holds the written isotope, 13 for [13CH3-], and is 0 when none is given.
TEST(InvariantCalc, PacksTheAtomsOfParsedMolecules) {
    const struct {
        const char* smiles;
        int atom;
        uint64_t packed;
    } cases[] = {
        {"CCO", 0, 0x0103800600000000ULL},  // methyl
        {"CCO", 1, 0x0202800600000000ULL},  // methylene
        {"CCO", 2, 0x0101800800000000ULL},  // hydroxyl oxygen
        {"c1ccccc1", 3, 0x0201800600010100ULL},
        {"[13CH3-]", 0, 0x00037F060D000000ULL},
        {"[NH4+]", 0, 0x0004810700000000ULL},
        {"C12CC1C2", 0, 0x0301800600020000ULL},  // bicyclobutane bridgehead: two rings
    };
    for (const auto& c : cases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_EQ(invariant_calc_atom(mol.get(), c.atom), c.packed) << c.smiles << " atom " << c.atom;
    }
}

TEST(InvariantCalc, TruncatesOversizedFieldsAndRejectsMissingAtoms) {
    MoleculePtr mol = parse("C");
    ASSERT_TRUE(mol);
    atom_t& atom = mol->atoms[0];
    atom.isotope = 256 + 13;  // keeps the low byte
    atom.implicit_h_count = -2;  // negative counts as 0
    atom.charge = 200;           // low byte as a signed byte: -56, stored as 72
    // The word holds 0 connections, 0 hydrogens, charge byte 0x48 (72), carbon 6 and mass 0x0D
    // (13).
    EXPECT_EQ(invariant_calc_atom(mol.get(), 0), 0x000048060D000000ULL);
    // Indexes past the end or below 0, and a null molecule, all pack to 0.
    EXPECT_EQ(invariant_calc_atom(mol.get(), 1), 0u);
    EXPECT_EQ(invariant_calc_atom(mol.get(), -1), 0u);
    EXPECT_EQ(invariant_calc_atom(nullptr, 0), 0u);
}

// A triangle built by hand, without parsing, has no rings found yet. invariant_calc_initial finds
// them itself and sets rings_computed, so each atom's ring byte reads 1.
TEST(InvariantCalc, InitialInvariantsFindMissingRings) {
    molecule_t* raw = molecule_create();
    ASSERT_NE(raw, nullptr);
    MoleculePtr mol(raw);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(molecule_add_atom(raw, ELEM_C), i);
    ASSERT_GE(molecule_add_bond(raw, 0, 1, BOND_SINGLE), 0);
    ASSERT_GE(molecule_add_bond(raw, 1, 2, BOND_SINGLE), 0);
    ASSERT_GE(molecule_add_bond(raw, 2, 0, BOND_SINGLE), 0);
    ASSERT_FALSE(raw->rings_computed);
    ASSERT_EQ(invariant_calc_initial(raw), VOREL_OK);
    EXPECT_TRUE(raw->rings_computed);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(raw->atoms[i].invariant, 0x0200800600010000ULL) << i;
    EXPECT_EQ(invariant_calc_initial(nullptr), VOREL_ERROR_INVALID_INPUT);
}

// ---------------------------------------------------------------------------
// Ranking by invariant and distinct counts

TEST(InvariantRanks, EqualInvariantsShareTheLowestPositionOfTheirGroup) {
    MoleculePtr mol = parse("CCCC");
    ASSERT_TRUE(mol);
    // Larger words rank first and equal words share the lowest rank of their group. The two 9s
    // take 0, so 5 takes 2 rather than 1, and 2 takes 3. Three distinct values remain.
    set_invariants(mol.get(), {5, 9, 9, 2});
    ASSERT_EQ(invariant_to_ranks(mol.get()), VOREL_OK);
    EXPECT_EQ(ranks(mol.get()), (std::vector<int>{2, 0, 0, 3}));
    EXPECT_EQ(invariant_count_distinct(mol.get()), 3);
    EXPECT_FALSE(invariant_all_unique(mol.get()));

    // Unsigned comparison: the top bit makes a value largest.
    set_invariants(mol.get(), {1, 0x8000000000000000ULL, 3, 2});
    ASSERT_EQ(invariant_to_ranks(mol.get()), VOREL_OK);
    // Compared signed, 1 << 63 would be the smallest value and would rank last.
    EXPECT_EQ(ranks(mol.get()), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(invariant_count_distinct(mol.get()), 4);
    EXPECT_TRUE(invariant_all_unique(mol.get()));
}

TEST(InvariantRanks, NullAndEmptyMolecules) {
    MoleculePtr empty(molecule_create());
    ASSERT_TRUE(empty);
    // An empty molecule is an input error for ranking and tie breaking, but invariant_refine with
    // limit 0 returns OK on it. The count and step functions report 0 for null and empty alike.
    EXPECT_EQ(invariant_to_ranks(nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(invariant_to_ranks(empty.get()), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(invariant_break_ties(nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(invariant_break_ties(empty.get()), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(invariant_count_distinct(nullptr), 0);
    EXPECT_EQ(invariant_count_distinct(empty.get()), 0);
    EXPECT_FALSE(invariant_all_unique(nullptr));
    EXPECT_EQ(invariant_refine_step(nullptr), 0);
    EXPECT_EQ(invariant_refine_step(empty.get()), 0);
    EXPECT_EQ(invariant_refine(nullptr, 3), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(invariant_refine(empty.get(), 0), VOREL_OK);
}

// ---------------------------------------------------------------------------
// Refinement

// Ethanol in both atom orders: the exact packed and refined words and ranks.
TEST(InvariantRefine, EthanolWordsAndRanksDoNotDependOnAtomOrder) {
    struct Role {
        uint64_t packed, refined;
        int rank;
    };
    // Words and ranks are keyed by role, not by index, so both spellings must give each role the
    // same values: methyl ranks 0, oxygen 1, methylene 2.
    const Role methyl{0x0103800600000000ULL, 0xfdb17671fe94f82bULL, 0};
    const Role methylene{0x0202800600000000ULL, 0x55e6b9f8ddecb8deULL, 2};
    const Role oxygen{0x0101800800000000ULL, 0xfd33f6f07e94f82bULL, 1};
    const struct {
        const char* smiles;
        std::vector<Role> roles;
    } cases[] = {{"CCO", {methyl, methylene, oxygen}}, {"OCC", {oxygen, methylene, methyl}}};
    for (const auto& c : cases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol);
        ASSERT_EQ(invariant_calc_initial(mol.get()), VOREL_OK);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(mol->atoms[i].invariant, c.roles[i].packed) << c.smiles << i;
        // All distinct from the start: refinement stops after one step.
        ASSERT_EQ(invariant_refine(mol.get(), 100), VOREL_OK);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(mol->atoms[i].invariant, c.roles[i].refined) << c.smiles << i;
        ASSERT_EQ(invariant_break_ties(mol.get()), VOREL_OK);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(mol->atoms[i].canon_rank, c.roles[i].rank) << c.smiles << i;
    }
}

TEST(InvariantRefine, EthaneStaysSymmetricAndTiesBreakByIndex) {
    MoleculePtr mol = parse("CC");
    ASSERT_TRUE(mol);
    ASSERT_EQ(invariant_calc_initial(mol.get()), VOREL_OK);
    EXPECT_EQ(mol->atoms[0].invariant, mol->atoms[1].invariant);
    // A limit of 0 runs steps until one gains nothing. The two ends stay tied, since nothing in
    // the graph parts them.
    ASSERT_EQ(invariant_refine(mol.get(), 0), VOREL_OK);
    EXPECT_EQ(mol->atoms[0].invariant, mol->atoms[1].invariant);
    ASSERT_EQ(invariant_break_ties(mol.get()), VOREL_OK);
    // With equal words, the lower index takes the lower rank.
    EXPECT_EQ(ranks(mol.get()), (std::vector<int>{0, 1}));
}

// A chain of 12 carbons gains one distinct class per step from 2 to 6, then a
// fifth step gains nothing. Every step changes every word, so the final words
// tell exactly how many steps ran.
TEST(InvariantRefine, StopsAtTheIterationLimitOrWhenNothingIsGained) {
    MoleculePtr reference = carbon_chain(12);
    ASSERT_TRUE(reference);
    ASSERT_EQ(invariant_calc_initial(reference.get()), VOREL_OK);
    const std::vector<uint64_t> initial = invariants(reference.get());
    // after_steps[k] holds the words after k single steps; index 0 holds the packed start.
    std::vector<std::vector<uint64_t>> after_steps{initial};
    const int expected_gains[] = {1, 1, 1, 1, 0, 0};
    for (int gain : expected_gains) {
        EXPECT_EQ(invariant_refine_step(reference.get()), gain);
        after_steps.push_back(invariants(reference.get()));
    }

    const struct {
        int max_iterations, steps;
    } cases[] = {{1, 1}, {2, 2}, {4, 4}, {5, 5}, {0, 5}, {-3, 5}, {100, 5}};
    for (const auto& c : cases) {
        MoleculePtr mol = carbon_chain(12);
        ASSERT_TRUE(mol);
        // Each run starts from the same packed words as the reference.
        set_invariants(mol.get(), initial);
        ASSERT_EQ(invariant_refine(mol.get(), c.max_iterations), VOREL_OK);
        EXPECT_EQ(invariants(mol.get()), after_steps[static_cast<size_t>(c.steps)]) << c.max_iterations;
    }
}

// A neighbour slot whose bond index names no bond counts as a single bond;
// slots naming no atom and counts past the array are never read.
TEST(InvariantRefine, DamagedNeighbourSlotsAreReadSafely) {
    MoleculePtr reference = parse("CC=O");
    MoleculePtr damaged = parse("CC=O");
    ASSERT_TRUE(reference && damaged);
    // The reference turns the C=O bond into a single bond. Its words show what the damaged copy
    // must read when its bond slots name bond 77 or -1.
    reference->bonds[1].type = BOND_SINGLE;
    damaged->atoms[1].neighbor_bonds[1] = 77;
    damaged->atoms[2].neighbor_bonds[0] = -1;
    // All three atoms already differ after packing, so a step gains no class in either copy.
    for (molecule_t* mol : {reference.get(), damaged.get()}) {
        ASSERT_EQ(invariant_calc_initial(mol), VOREL_OK);
        ASSERT_EQ(invariant_refine_step(mol), 0);
    }
    EXPECT_EQ(invariants(damaged.get()), invariants(reference.get()));

    atom_t& atom = damaged->atoms[0];
    // The count says 30, and slots from 1 up name atoms 5000 or -7. Only that the step returns and
    // tie breaking still succeeds is checked, not the words.
    atom.num_neighbors = 30;
    for (int j = 1; j < ATOM_MAX_NEIGHBORS; ++j) atom.neighbors[j] = j % 2 == 0 ? 5000 : -7;
    invariant_refine_step(damaged.get());
    EXPECT_EQ(invariant_break_ties(damaged.get()), VOREL_OK);
}

// ---------------------------------------------------------------------------
// Tie breaking

// Words set by hand on a chain 0-1-2-3-4-5. Ties on the word are decided by
// the neighbour signature, then the extended signature (the second shell),
// then the index.
TEST(InvariantBreakTies, KeysDecideInTheirOrder) {
    // In the first row, atom 5 (word 7) takes rank 0 and atom 0 (word 5) takes rank 1. Among the
    // tied 1s, atom 4, beside the 7, ranks before atom 1, beside the 5. Atoms 2 and 3 match on
    // their own neighbours and part on the second shell, with atom 2 first. In the third row every
    // word ties: the middle pair ranks first, then atoms 1 and 4, then the ends, with the lower
    // index first in each pair.
    const struct {
        std::vector<uint64_t> words;
        std::vector<int> ranks;
    } cases[] = {
        {{5, 1, 1, 1, 1, 7}, {1, 3, 4, 5, 2, 0}},  // atoms 2 and 3 part on the second shell
        {{7, 1, 1, 1, 1, 5}, {0, 2, 5, 4, 3, 1}},  // the mirror image: now atom 3 first
        {{3, 3, 3, 3, 3, 3}, {4, 2, 0, 1, 3, 5}},  // mirror pairs part by index
    };
    for (const auto& c : cases) {
        MoleculePtr mol = carbon_chain(6);
        ASSERT_TRUE(mol);
        set_invariants(mol.get(), c.words);
        ASSERT_EQ(invariant_break_ties(mol.get()), VOREL_OK);
        EXPECT_EQ(ranks(mol.get()), c.ranks) << ::testing::PrintToString(c.words);
        EXPECT_EQ(invariants(mol.get()), c.words);  // tie breaking leaves the words alone
    }
}

TEST(InvariantBreakTies, RanksArePermutations) {
    const char* cases[] = {
        "C", "CC", "c1ccccc1", "CC(C)(C)C", "C12C3C4C1C5C2C3C45", "C.C.C", "[Na+].[Cl-]",
        "OC(=O)c1ccccc1N", "C1CC2CCC1CC2", "c1ccc2ccccc2c1",
    };
    std::vector<MoleculePtr> molecules;
    for (const char* smiles : cases) molecules.push_back(parse(smiles));
    molecules.push_back(carbon_chain(300));   // tie records on the heap
    molecules.push_back(carbon_chain(1100));  // refinement buffers on the heap too
    for (const MoleculePtr& mol : molecules) {
        ASSERT_TRUE(mol);
        rank_atoms(mol.get());
        std::vector<int> sorted = ranks(mol.get());
        std::sort(sorted.begin(), sorted.end());
        // After sorting, sorted[i] == i for every i shows each rank from 0 to n - 1 is used
        // exactly once.
        for (int i = 0; i < mol->num_atoms; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i) << mol->num_atoms;
    }
}

// Two writings of one molecule rank corresponding atoms alike: the atoms
// listed by rank have the same elements, degrees and hydrogens.
TEST(InvariantBreakTies, RanksFollowTheGraphNotTheInputOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"CC(=O)O", "OC(C)=O"},
        {"Oc1ccccc1", "c1ccccc1O"},
        {"CCN(CC)C(=O)c1ccccc1", "O=C(N(CC)CC)c1ccccc1"},
        {"C[C@H](N)C(=O)O", "OC(=O)[C@@H](C)N"},
        {"C1CC1C#N", "N#CC1CC1"},
    };
    // Places each atom's element, degree and hydrogen count at the slot of its rank. Two spellings
    // then compare equal only if atoms of the same rank agree on these; stereo marks are not part
    // of the comparison.
    auto by_rank = [](const char* smiles) {
        MoleculePtr mol = parse(smiles);
        std::vector<std::tuple<int, int, int>> out;
        // An unreadable spelling gives an empty table, which the ASSERT below reports for the
        // first spelling.
        if (!mol) return out;
        rank_atoms(mol.get());
        out.resize(static_cast<size_t>(mol->num_atoms));
        for (int i = 0; i < mol->num_atoms; ++i) {
            const atom_t& a = mol->atoms[i];
            out[static_cast<size_t>(a.canon_rank)] = {a.element, a.num_neighbors, a.implicit_h_count};
        }
        return out;
    };
    for (const auto& [a, b] : cases) {
        const auto first = by_rank(a);
        ASSERT_FALSE(first.empty()) << a;
        EXPECT_EQ(first, by_rank(b)) << a << " vs " << b;
    }
}

// ---------------------------------------------------------------------------
// Allocation

TEST(InvariantAllocation, SmallMoleculesNeedNoAllocation) {
    MoleculePtr mol = parse("CC(C)(C)c1ccc(cc1)C(=O)NCCc1ccccc1");  // 21 atoms with ties
    MoleculePtr chain = carbon_chain(256);
    ASSERT_TRUE(mol && chain);
    // While fail is alive, the next test shows larger molecules getting VOREL_ERROR_MEMORY. These
    // two rankings must therefore complete without allocating: 21 atoms, and a chain of 256.
    vorel_test::FailAllocations fail;
    rank_atoms(mol.get());
    rank_atoms(chain.get());
}

TEST(InvariantAllocation, FailuresAreReportedAndLeaveTheWordsAlone) {
    MoleculePtr big = carbon_chain(1100);    // beyond the per-thread buffers
    MoleculePtr middle = carbon_chain(300);  // beyond the stack records only
    ASSERT_TRUE(big && middle);
    ASSERT_EQ(invariant_calc_initial(big.get()), VOREL_OK);
    ASSERT_EQ(invariant_calc_initial(middle.get()), VOREL_OK);
    // Saved before allocations start failing, to show that a failed refinement leaves every word
    // as it was.
    const std::vector<uint64_t> words = invariants(big.get());

    vorel_test::FailAllocations fail;
    EXPECT_EQ(invariant_refine_step(big.get()), -1);
    EXPECT_EQ(invariant_refine(big.get(), 0), VOREL_ERROR_MEMORY);
    EXPECT_EQ(invariants(big.get()), words);
    // Failure reads as 0 distinct values, the same answer given for null or empty molecules.
    EXPECT_EQ(invariant_count_distinct(big.get()), 0);
    EXPECT_EQ(invariant_to_ranks(big.get()), VOREL_ERROR_MEMORY);

    // Refining 300 atoms succeeds here and reaches 150 classes, one per mirror pair of the chain.
    // At this size only ranking and tie breaking report a memory error.
    EXPECT_EQ(invariant_refine(middle.get(), 0), VOREL_OK);
    EXPECT_EQ(invariant_count_distinct(middle.get()), 150);
    EXPECT_EQ(invariant_to_ranks(middle.get()), VOREL_ERROR_MEMORY);
    EXPECT_EQ(invariant_break_ties(middle.get()), VOREL_ERROR_MEMORY);
}

}  // namespace
