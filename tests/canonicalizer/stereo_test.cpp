// Stereo perception: potential centres and double bonds, and chirality parity.
#include "failing_allocations.hpp"
#include "canonicalizer/stereo_internal.hpp"
#include "test_support.hpp"
#include "vorel/vorel.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

using vorel_test::MoleculePtr;
using vorel_test::parse;

// Lets unique_ptr release a stereo record through stereo_info_free, so a test that stops early on
// a failed ASSERT still frees the record it holds.
struct InfoDeleter {
    void operator()(stereo_info_t* info) const { stereo_info_free(info); }
};
using InfoPtr = std::unique_ptr<stereo_info_t, InfoDeleter>;

// Creates a record and runs full detection on it. Failures are only non-fatal expectations, so the
// pointer is always returned, and it is null if creation failed. Every caller asserts on it before
// reading any field.
InfoPtr detect(molecule_t* mol) {
    InfoPtr info(stereo_info_create());
    EXPECT_TRUE(info);
    if (info) {
        EXPECT_EQ(stereo_detect_centers(mol, info.get()), VOREL_OK);
    }
    return info;
}

// ---------------------------------------------------------------------------
// Detection

struct CenterCase {
    const char* smiles;
    // The index of the centre atom. The -1 cases check only that the record count is zero.
    int center;                // -1: no centre expected
    // The neighbour atoms in the order the record must list them. A trailing -1 marks the implicit
    // hydrogen, which the record puts last even when the SMILES writes it first, as in
    // [C@@H](F)(Cl)Br.
    std::vector<int> atoms;
    // The expected mark. CHIRALITY_NONE also means the record must report is_specified as false.
    chirality_t chirality;
};

// Each case expects exactly one tetrahedral record or none. C[N+](C)(C)C and CS(=O)(=O)C still
// count as potential centres with can_be_stereo set, although their substituents repeat, so
// detection is judged here by element and neighbour count alone. Boron, germanium, a
// five-neighbour carbon and the sp2 carbon of CC=O give no record.
TEST(StereoDetect, TetrahedralCentres) {
    const CenterCase cases[] = {
        {"[C@@H](F)(Cl)Br", 0, {1, 2, 3, -1}, CHIRALITY_CCW},
        {"C(F)(Cl)Br", 0, {1, 2, 3, -1}, CHIRALITY_NONE},
        {"F[C@](Cl)(Br)I", 1, {0, 2, 3, 4}, CHIRALITY_CW},
        {"CC(F)Cl", 1, {0, 2, 3, -1}, CHIRALITY_NONE},
        {"C[N+](C)(C)C", 1, {0, 2, 3, 4}, CHIRALITY_NONE},
        {"CS(=O)(=O)C", 1, {0, 2, 3, 4}, CHIRALITY_NONE},
        {"C[Si](C)(F)Cl", 1, {0, 2, 3, 4}, CHIRALITY_NONE},
        {"C(F)Cl", -1, {}, CHIRALITY_NONE},            // two neighbours and two hydrogens
        {"[B-](F)(Cl)(Br)I", -1, {}, CHIRALITY_NONE},  // boron is not a centre element
        {"[Ge](F)(Cl)(Br)I", -1, {}, CHIRALITY_NONE},
        {"[C@](F)(Cl)(Br)(I)N", -1, {}, CHIRALITY_NONE},  // five neighbours
        {"CC=O", -1, {}, CHIRALITY_NONE},
    };
    for (const CenterCase& c : cases) {
        // Read leniently: some cases give a carbon five neighbours.
        MoleculePtr mol = vorel_test::parse_lenient(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        InfoPtr info = detect(mol.get());
        ASSERT_TRUE(info);
        // For a case with no centre, only the count is checked. The record's arrays are not read.
        if (c.center < 0) {
            EXPECT_EQ(info->num_centers, 0) << c.smiles;
            continue;
        }
        ASSERT_EQ(info->num_centers, 1) << c.smiles;
        const stereo_center_t& s = info->centers[0];
        EXPECT_EQ(s.type, STEREO_CENTER_TETRAHEDRAL);
        EXPECT_EQ(s.center_atom, c.center) << c.smiles;
        // Comparing as vectors checks num_atoms and the order of the atoms in one assertion.
        EXPECT_EQ(std::vector<int>(s.atoms, s.atoms + s.num_atoms), c.atoms) << c.smiles;
        EXPECT_EQ(s.chirality, c.chirality) << c.smiles;
        // is_specified follows only from whether the input wrote a mark, even for F[C@](Cl)(Br)I,
        // where the mark is CW.
        EXPECT_EQ(s.is_specified, c.chirality != CHIRALITY_NONE) << c.smiles;
        EXPECT_TRUE(s.can_be_stereo);
    }
}

struct DoubleBondCase {
    const char* smiles;
    int bond;  // -1: no record expected
    // These are the two ends of the double bond and one reference neighbour on each end. In
    // CC(C)=C(F)Cl the bond is index 2, the third bond written. Atom 1 has neighbours 0 and 2, and
    // the test expects reference 0. Atom 3 has neighbours 4 and 5, and the test expects reference
    // 4.
    int atom1, atom2, ref1, ref2;
};

// A double bond gets a record only if each end has another neighbour, it is not in a ring, and it
// joins two carbons. C=CC, the ring in C1=CCCC1, the triple bond in CC#CC and the C=O in CC=O all
// give none.
TEST(StereoDetect, DoubleBonds) {
    const DoubleBondCase cases[] = {
        {"CC=CC", 1, 1, 2, 0, 3},
        {"CC(C)=C(F)Cl", 2, 1, 3, 0, 4},
        {"F/C=C/F", 1, 1, 2, 0, 3},
        {"C=CC", -1, 0, 0, 0, 0},     // the first carbon has no other neighbour
        {"C1=CCCC1", -1, 0, 0, 0, 0},  // in a ring
        {"CC#CC", -1, 0, 0, 0, 0},
        {"CC=O", -1, 0, 0, 0, 0},
    };
    for (const DoubleBondCase& c : cases) {
        // Read leniently: some cases give a carbon five neighbours.
        MoleculePtr mol = vorel_test::parse_lenient(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        InfoPtr info = detect(mol.get());
        ASSERT_TRUE(info);
        if (c.bond < 0) {
            EXPECT_EQ(info->num_double_bonds, 0) << c.smiles;
            continue;
        }
        ASSERT_EQ(info->num_double_bonds, 1) << c.smiles;
        const stereo_double_bond_t& d = info->double_bonds[0];
        EXPECT_EQ(d.bond_idx, c.bond) << c.smiles;
        EXPECT_EQ(d.atom1, c.atom1) << c.smiles;
        EXPECT_EQ(d.atom2, c.atom2) << c.smiles;
        EXPECT_EQ(d.ref_atom1, c.ref1) << c.smiles;
        EXPECT_EQ(d.ref_atom2, c.ref2) << c.smiles;
        // Direction marks sit on the neighbouring single bonds; the record
        // reports only the double bond's own fields.
        EXPECT_EQ(d.stereo, STEREO_NONE);
        // Even F/C=C/F reports is_specified as false, because its '/' marks sit on bonds 0 and 2,
        // not on bond 1.
        EXPECT_FALSE(d.is_specified) << c.smiles;
    }
}

// Either of the double bond's own fields makes the record specified: a stereo value, or a
// stereo_type with stereo left at STEREO_NONE.
TEST(StereoDetect, DoubleBondIsSpecifiedByItsOwnStereoFields) {
    MoleculePtr mol = parse("CC=CC");
    ASSERT_TRUE(mol);
    // Bond 1 is the C=C of CC=CC, set here directly, without any marks on the neighbouring bonds.
    mol->bonds[1].stereo = STEREO_TRANS;
    InfoPtr info = detect(mol.get());
    ASSERT_TRUE(info);
    ASSERT_EQ(info->num_double_bonds, 1);
    EXPECT_EQ(info->double_bonds[0].stereo, STEREO_TRANS);
    EXPECT_TRUE(info->double_bonds[0].is_specified);

    mol->bonds[1].stereo = STEREO_NONE;
    mol->bonds[1].stereo_type = BOND_UP;
    // Assigning the new pointer frees the first record through InfoDeleter before the second one
    // is checked.
    info = detect(mol.get());
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->double_bonds[0].is_specified);
}

// In CC(F)Cl, atom 4 and bond 3 are one past the last atom and the last bond. Out-of-range indices
// and null molecules give false. Null molecules or records given to the detectors give
// VOREL_ERROR_INVALID_INPUT.
TEST(StereoDetect, PotentialTestsCheckTheirArguments) {
    MoleculePtr mol = parse("CC(F)Cl");
    ASSERT_TRUE(mol);
    EXPECT_TRUE(stereo_is_potential_center(mol.get(), 1));
    EXPECT_FALSE(stereo_is_potential_center(mol.get(), 4));
    EXPECT_FALSE(stereo_is_potential_center(mol.get(), -1));
    EXPECT_FALSE(stereo_is_potential_center(nullptr, 0));
    EXPECT_FALSE(stereo_is_potential_double_bond(mol.get(), 0));  // a single bond
    EXPECT_FALSE(stereo_is_potential_double_bond(mol.get(), 3));
    EXPECT_FALSE(stereo_is_potential_double_bond(mol.get(), -1));
    EXPECT_FALSE(stereo_is_potential_double_bond(nullptr, 0));

    InfoPtr info(stereo_info_create());
    ASSERT_TRUE(info);
    EXPECT_EQ(stereo_detect_centers(nullptr, info.get()), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(stereo_detect_centers(mol.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(stereo_detect_tetrahedral(nullptr, info.get()), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(stereo_detect_double_bonds(mol.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
    // A null third argument is accepted, and canonicalisation still succeeds.
    EXPECT_EQ(stereo_canonicalize(mol.get(), info.get(), nullptr), VOREL_OK);
    EXPECT_EQ(stereo_canonicalize(nullptr, info.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(stereo_canonicalize(mol.get(), nullptr, nullptr), VOREL_ERROR_INVALID_INPUT);
    // The test pins CHIRALITY_CW as the answer for a null, empty neighbour list.
    EXPECT_EQ(stereo_calc_chirality(nullptr, 0, nullptr, 0), CHIRALITY_CW);
    // Freeing a null record must do nothing.
    stereo_info_free(nullptr);
}

// Written neighbours naming no atom of the molecule are left out of a centre.
TEST(StereoDetect, IgnoresStereoNeighboursOutsideTheMolecule) {
    // The written neighbours of atom 1 are 0, 2, 3 and 4. After slot 2 is set to 99 and the later
    // slots to -5, only 0, 2 and 4 name real atoms. The -5 entries are dropped rather than read as
    // the -1 hydrogen marker, so the record has three atoms.
    MoleculePtr mol = parse("F[C@](Cl)(Br)I");
    ASSERT_TRUE(mol);
    atom_t& atom = mol->atoms[1];
    // Starts at slot 4, so the four parsed entries keep their values until slot 2 is overwritten
    // below.
    for (int k = 4; k < ATOM_MAX_NEIGHBORS; ++k) atom.stereo_neighbors[k] = -5;
    atom.stereo_neighbors[2] = 99;
    atom.num_stereo_neighbors = 40;  // read as the whole array
    InfoPtr info = detect(mol.get());
    ASSERT_TRUE(info);
    ASSERT_EQ(info->num_centers, 1);
    const stereo_center_t& s = info->centers[0];
    EXPECT_EQ(std::vector<int>(s.atoms, s.atoms + s.num_atoms), (std::vector<int>{0, 2, 4}));
}

// 40 centres and 40 double bonds: both lists grow past their first 32 slots;
// a full detection empties them first, the single detections append.
TEST(StereoDetect, ListsGrowAndAreEmptiedByAFullRun) {
    // The string is F followed by 40 C(Cl) units. Each unit's carbon, at atom 2i+1, has a previous
    // neighbour, a Cl, a next neighbour and one hydrogen, which makes 40 centres at atoms 1, 3, …,
    // 79. The C=C units and the end carbons then give 40 chain double bonds, each end having a
    // further neighbour.
    std::string smiles = "F";
    for (int i = 0; i < 40; ++i) smiles += "C(Cl)";
    smiles += "C";
    for (int i = 0; i < 40; ++i) smiles += "C=C";
    smiles += "C";
    MoleculePtr mol = parse(smiles);
    ASSERT_TRUE(mol);
    InfoPtr info(stereo_info_create());
    ASSERT_TRUE(info);
    // A new record starts with 32 slots in each list.
    EXPECT_EQ(info->centers_capacity, 32);
    EXPECT_EQ(info->double_bonds_capacity, 32);
    // Running full detection twice must still give 40 and 40, not 80, so each full run resets both
    // counts before it fills the lists.
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(stereo_detect_centers(mol.get(), info.get()), VOREL_OK);
        EXPECT_EQ(info->num_centers, 40);
        EXPECT_EQ(info->num_double_bonds, 40);
    }
    EXPECT_EQ(info->centers_capacity, 64);
    // The single detectors append without clearing. Each count reaches 80, and entries 40–79
    // repeat entries 0–39 in the same order.
    ASSERT_EQ(stereo_detect_tetrahedral(mol.get(), info.get()), VOREL_OK);
    ASSERT_EQ(stereo_detect_double_bonds(mol.get(), info.get()), VOREL_OK);
    EXPECT_EQ(info->num_centers, 80);
    EXPECT_EQ(info->num_double_bonds, 80);
    for (int k = 0; k < 40; ++k) {
        EXPECT_EQ(info->centers[k].center_atom, info->centers[k + 40].center_atom);
        EXPECT_EQ(info->double_bonds[k].bond_idx, info->double_bonds[k + 40].bond_idx);
    }
}

TEST(StereoDetect, AllocationFailuresAreReported) {
    {
        vorel_test::FailAllocations fail;
        // With every allocation refused, creation returns null.
        EXPECT_EQ(stereo_info_create(), nullptr);
    }
    {
        vorel_test::FailAllocations fail(1);  // the record, then no arrays
        // When only the first allocation succeeds, creation still returns null rather than a
        // record without arrays.
        EXPECT_EQ(stereo_info_create(), nullptr);
    }
    // The input is 40 centres, at atoms 2i+1, with one more centre than the 32 preallocated slots
    // can hold once growth is refused.
    std::string smiles = "F";
    for (int i = 0; i < 40; ++i) smiles += "C(Cl)";
    MoleculePtr mol = parse(smiles + "F");
    InfoPtr info(stereo_info_create());
    ASSERT_TRUE(mol && info);
    // Allocations are refused only after the record exists, so detection fills the 32 existing
    // slots and then fails when it tries to grow.
    vorel_test::FailAllocations fail;
    EXPECT_EQ(stereo_detect_centers(mol.get(), info.get()), VOREL_ERROR_MEMORY);
    EXPECT_EQ(info->num_centers, 32);  // the records found so far are kept
    EXPECT_EQ(info->centers_capacity, 32);
    // Slot 31 is the 32nd centre, atom 2·31+1 = 63, which shows the kept records are the first
    // ones in atom order.
    EXPECT_EQ(info->centers[31].center_atom, 63);
}

// ---------------------------------------------------------------------------
// Parity

TEST(StereoParity, InvertSwapsThePairedClasses) {
    // Only the CW/CCW and TH1/TH2 pairs swap. AL1, SP2 and NONE map to themselves.
    const std::pair<chirality_t, chirality_t> cases[] = {
        {CHIRALITY_CW, CHIRALITY_CCW}, {CHIRALITY_CCW, CHIRALITY_CW}, {CHIRALITY_TH1, CHIRALITY_TH2},
        {CHIRALITY_TH2, CHIRALITY_TH1}, {CHIRALITY_AL1, CHIRALITY_AL1}, {CHIRALITY_SP2, CHIRALITY_SP2},
        {CHIRALITY_NONE, CHIRALITY_NONE},
    };
    for (const auto& [from, to] : cases) {
        atom_t atom;
        atom_init(&atom, ELEM_C);
        atom.chirality = from;
        stereo_invert_chirality(&atom);
        EXPECT_EQ(atom.chirality, to) << from;
    }
    // A null atom is ignored.
    stereo_invert_chirality(nullptr);
}

struct PermuteCase {
    // Two lists with the same entries, and whether turning the first into the second takes an odd
    // number of swaps.
    std::vector<int> old_order, new_order;
    bool odd;
};

// Trace of the cases. One swap (11,10,…) is odd. The 3-cycle 11,12,10 is two swaps, even.
// Reversing four entries is two swaps, even. The 4-cycle 11,12,13,10 is three swaps, odd. A -1
// entry is matched like any other value.
TEST(StereoParity, ReorderingsKeepOrSwapTheMark) {
    const PermuteCase cases[] = {
        {{10, 11, 12, 13}, {10, 11, 12, 13}, false},
        {{10, 11, 12, 13}, {11, 10, 12, 13}, true},
        {{10, 11, 12, 13}, {11, 12, 10, 13}, false},
        {{10, 11, 12, 13}, {13, 12, 11, 10}, false},
        {{10, 11, 12, 13}, {11, 12, 13, 10}, true},
        {{-1, 10, 11, 12}, {10, -1, 11, 12}, true},  // -1 stands for a hydrogen
        {{1, 2, 3, 4, 5}, {2, 1, 3, 4, 5}, true},
    };
    const std::pair<chirality_t, chirality_t> swapped[] = {
        {CHIRALITY_CW, CHIRALITY_CCW}, {CHIRALITY_CCW, CHIRALITY_CW},
        {CHIRALITY_TH1, CHIRALITY_TH2}, {CHIRALITY_TH2, CHIRALITY_TH1},
        {CHIRALITY_AL1, CHIRALITY_AL1}, {CHIRALITY_OH1, CHIRALITY_OH1},
        {CHIRALITY_NONE, CHIRALITY_NONE},
    };
    for (const PermuteCase& c : cases) {
        const int n = static_cast<int>(c.old_order.size());
        // Starts odd at the opposite of the answer, so a call that never writes it fails the
        // check.
        bool odd = !c.odd;
        EXPECT_TRUE(vorel::permutation_parity(c.old_order.data(), c.new_order.data(), n, &odd));
        EXPECT_EQ(odd, c.odd) << ::testing::PrintToString(c.new_order);
        // An odd reordering inverts CW/CCW and TH1/TH2. An even one, or any mark with no partner,
        // keeps its value.
        for (const auto& [mark, inverse] : swapped) {
            EXPECT_EQ(stereo_permute_chirality(mark, c.old_order.data(), c.new_order.data(), n),
                      c.odd ? inverse : mark)
                << ::testing::PrintToString(c.new_order) << " mark " << mark;
        }
    }
}

// Lists that are not reorderings of each other: no parity, the mark stays.
// (Following the first match of each entry would make the first case loop.)
TEST(StereoParity, MismatchedListsLeaveTheMarkUnchanged) {
    // Parity needs each entry to be matched once. Missing values, duplicates or disjoint lists
    // make permutation_parity return false and leave odd unwritten.
    const PermuteCase cases[] = {
        {{10, 11, 12, 13}, {11, 10, 12, 99}, false},  // 13 missing
        {{10, 11, 12, 13}, {11, 11, 12, 13}, false},  // 10 missing, 11 twice
        {{10, 10, 12, 13}, {10, 12, 13, 10}, false},  // repeated in both
        {{10, 11, 12, 13}, {14, 15, 16, 17}, false},
    };
    for (const PermuteCase& c : cases) {
        const int n = static_cast<int>(c.old_order.size());
        bool odd = true;
        EXPECT_FALSE(vorel::permutation_parity(c.old_order.data(), c.new_order.data(), n, &odd))
            << ::testing::PrintToString(c.new_order);
        EXPECT_TRUE(odd);  // untouched
        EXPECT_EQ(stereo_permute_chirality(CHIRALITY_CW, c.old_order.data(), c.new_order.data(), n), CHIRALITY_CW);
        EXPECT_EQ(stereo_permute_chirality(CHIRALITY_TH2, c.old_order.data(), c.new_order.data(), n),
                  CHIRALITY_TH2);
    }
    const int order[] = {1, 2};
    bool odd = true;
    // An empty list is the identity, so parity succeeds and reports even.
    EXPECT_TRUE(vorel::permutation_parity(nullptr, nullptr, 0, &odd));
    EXPECT_FALSE(odd);
    // A null second list or a negative length fails.
    EXPECT_FALSE(vorel::permutation_parity(order, nullptr, 2, &odd));
    EXPECT_FALSE(vorel::permutation_parity(order, order, -1, &odd));
    // A null first list leaves the mark as it is.
    EXPECT_EQ(stereo_permute_chirality(CHIRALITY_CW, nullptr, order, 2), CHIRALITY_CW);
}

// Reversing n entries takes n/2 swaps; long lists use heap storage, and a
// failed allocation leaves the mark unchanged.
TEST(StereoParity, LongListsAndAllocationFailure) {
    // Reversal parity follows n/2. For example, n = 18 takes 9 swaps, which is odd, and n = 20
    // takes 10, which is even.
    for (int n : {16, 17, 18, 19, 20, 200}) {
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        const std::vector<int> reversed(order.rbegin(), order.rend());
        bool odd = false;
        ASSERT_TRUE(vorel::permutation_parity(order.data(), reversed.data(), n, &odd)) << n;
        EXPECT_EQ(odd, (n / 2) % 2 == 1) << n;
    }
    // The two lists differ only in their first two entries, one swap.
    const std::vector<int> order = {5, 4, 3, 2, 1, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    const std::vector<int> swapped = {4, 5, 3, 2, 1, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    vorel_test::FailAllocations fail;
    // Over all 20 entries the parity needs an allocation that is refused, so CW comes back
    // unchanged.
    EXPECT_EQ(stereo_permute_chirality(CHIRALITY_CW, order.data(), swapped.data(), 20), CHIRALITY_CW);
    // Over the first four entries, 5,4,3,2 against 4,5,3,2, the parity is found without
    // allocating. The one swap turns CW into CCW.
    EXPECT_EQ(stereo_permute_chirality(CHIRALITY_CW, order.data(), swapped.data(), 4), CHIRALITY_CCW);
}

// ---------------------------------------------------------------------------
// Canonical chirality of one atom

struct CanonicalCase {
    const char* smiles;
    int atom;
    // canon_rank for each atom in index order. The count must equal the molecule's atom count.
    std::vector<int> ranks;  // canon_rank of every atom
    // The neighbour the output reaches the centre from, or -1 for none.
    int from_atom;
    // Atoms already written in the output. An empty set passes a null visited array.
    std::set<int> visited;
    chirality_t expected;
};

// The mark is re-expressed for the neighbour order the output will use. Take F[C@H](Cl)Br with
// ranks 0,1,3,2, reached from atom 0: Br now ranks before Cl. The written order F, H, Cl, Br
// becomes F, H, Br, Cl, one swap, so CW becomes CCW. Five neighbours, a from_atom that is not a
// neighbour, or no mark each return the mark unchanged.
TEST(StereoCanonical, ReexpressesTheMarkForTheOutputOrder) {
    const CanonicalCase cases[] = {
        // Hydrogen written first: input order H, F, Cl, Br.
        {"[C@@H](F)(Cl)Br", 0, {0, 1, 2, 3}, -1, {}, CHIRALITY_CCW},
        {"[C@@H](F)(Cl)Br", 0, {0, 2, 1, 3}, -1, {}, CHIRALITY_CW},
        {"[C@@H](F)(Cl)Br", 0, {0, 2, 1, 3}, -1, {1}, CHIRALITY_CCW},  // visited F comes first
        // A preceding atom: input order F, H, Cl, Br.
        {"F[C@H](Cl)Br", 1, {0, 1, 2, 3}, 0, {}, CHIRALITY_CW},
        {"F[C@H](Cl)Br", 1, {0, 1, 3, 2}, 0, {}, CHIRALITY_CCW},
        {"F[C@H](Cl)Br", 1, {0, 1, 2, 3}, 0, {3}, CHIRALITY_CCW},
        {"F[C@H](Cl)Br", 1, {0, 1, 2, 3}, 2, {}, CHIRALITY_CCW},  // Cl, H, F, Br
        // No hydrogen: input order F, Cl, Br, I.
        {"F[C@](Cl)(Br)I", 1, {0, 1, 2, 3, 4}, 0, {}, CHIRALITY_CW},
        {"F[C@](Cl)(Br)I", 1, {0, 1, 2, 3, 4}, -1, {}, CHIRALITY_CW},
        {"F[C@](Cl)(Br)I", 1, {0, 1, 2, 3, 4}, 3, {}, CHIRALITY_CW},   // Br, F, Cl, I
        {"F[C@](Cl)(Br)I", 1, {0, 1, 2, 3, 4}, 2, {}, CHIRALITY_CCW},  // Cl, F, Br, I
        {"F[C@@](Cl)(Br)I", 1, {0, 1, 2, 3, 4}, 2, {}, CHIRALITY_CW},
        // Marks that cannot be re-expressed are returned as they are.
        {"[C@](F)(Cl)(Br)(I)N", 0, {0, 2, 3, 4, 5, 1}, -1, {}, CHIRALITY_CW},  // five neighbours
        {"F[C@H](Cl)Br", 1, {0, 1, 3, 2}, 7, {}, CHIRALITY_CW},             // from_atom not a neighbour
        {"F[C@TH1](Cl)(Br)I", 1, {0, 1, 2, 3, 4}, 2, {}, CHIRALITY_TH2},
        {"CC(F)Cl", 1, {0, 1, 2, 3}, -1, {}, CHIRALITY_NONE},
    };
    for (const CanonicalCase& c : cases) {
        // Read leniently: some cases give a carbon five neighbours.
        MoleculePtr mol = vorel_test::parse_lenient(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        // Guards the rank loop below against a case table that does not match the parsed atoms.
        ASSERT_EQ(mol->num_atoms, static_cast<int>(c.ranks.size())) << c.smiles;
        for (int i = 0; i < mol->num_atoms; ++i) mol->atoms[i].canon_rank = c.ranks[static_cast<size_t>(i)];
        std::vector<char> visited(static_cast<size_t>(mol->num_atoms), 0);
        for (int v : c.visited) visited[static_cast<size_t>(v)] = 1;
        // The flags are stored as char because std::vector<bool> has no data(). The static_assert
        // guards the reinterpret_cast to const bool*.
        static_assert(sizeof(bool) == sizeof(char));
        const bool* visited_ptr = c.visited.empty() ? nullptr : reinterpret_cast<const bool*>(visited.data());
        EXPECT_EQ(stereo_get_canonical_chirality(mol.get(), c.atom, c.from_atom, visited_ptr), c.expected)
            << c.smiles << " from " << c.from_atom;
    }
}

// A hydrogen atom bonded to a centre after parsing is not among the written
// neighbours: the mark is kept rather than guessed, whether or not the
// implicit hydrogen count was lowered to match.
TEST(StereoCanonical, ExplicitHydrogenAddedAfterParsingKeepsTheMark) {
    // Each pass adds a hydrogen atom, index 4, bonded to the centre.
    for (int implicit_h : {1, 0}) {
        MoleculePtr mol = parse("F[C@H](Cl)Br");
        ASSERT_TRUE(mol);
        const int h = molecule_add_atom(mol.get(), ELEM_H);
        ASSERT_GE(molecule_add_bond(mol.get(), 1, h, BOND_SINGLE), 0);
        mol->atoms[1].implicit_h_count = implicit_h;
        // The ranks are for F, C, Cl, Br and the added hydrogen, in index order. Whatever the
        // ranks and the entry atom, the CW mark is expected back.
        const int ranks[] = {1, 0, 3, 4, 2};
        for (int i = 0; i < mol->num_atoms; ++i) mol->atoms[i].canon_rank = ranks[i];
        for (int from : {-1, 0, 2}) {
            EXPECT_EQ(stereo_get_canonical_chirality(mol.get(), 1, from, nullptr), CHIRALITY_CW)
                << implicit_h << " from " << from;
        }
    }
}

// A null molecule or an out-of-range centre index yields CHIRALITY_NONE.
TEST(StereoCanonical, MissingAtomsGiveNoMark) {
    MoleculePtr mol = parse("F[C@H](Cl)Br");
    ASSERT_TRUE(mol);
    EXPECT_EQ(stereo_get_canonical_chirality(nullptr, 1, -1, nullptr), CHIRALITY_NONE);
    EXPECT_EQ(stereo_get_canonical_chirality(mol.get(), 4, -1, nullptr), CHIRALITY_NONE);
    EXPECT_EQ(stereo_get_canonical_chirality(mol.get(), -1, -1, nullptr), CHIRALITY_NONE);
    // Neighbour entries naming no atom are never used as array indices.
    mol->atoms[1].neighbors[2] = 1000;
    const bool visited[4] = {false, false, false, false};
    EXPECT_EQ(stereo_get_canonical_chirality(mol.get(), 1, 0, visited), CHIRALITY_CW);
}

}  // namespace
