// Atom records: initialisation, neighbour lists, degrees and the hydrogen rule.
#include "vorel/molecule.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Lets unique_ptr release molecules through molecule_free, so every exit from a test, including a
// failed ASSERT, frees them.
struct MolDeleter {
    void operator()(molecule_t* mol) const { molecule_free(mol); }
};
using MolPtr = std::unique_ptr<molecule_t, MolDeleter>;

// A record whose every byte is set, so that initialisation has to touch
// every field to pass.
atom_t garbage_atom(element_t element) {
    // memset fills the whole record, padding included, with one nonzero byte. The element and the
    // two flags are then set, so an initialiser that skips any field leaves a value expect_fresh
    // rejects.
    atom_t atom;
    std::memset(&atom, 0x5A, sizeof(atom));
    atom.element = element;
    atom.aromatic = true;
    atom.visited = true;
    return atom;
}

// Lists the state every fresh record must have: zero for counts, arrays, the invariant and
// atom_class, false for both flags, and -1 for h_count, index, canon_rank and input_order. It also
// requires CHIRALITY_NONE and the given element.
void expect_fresh(const atom_t& a, element_t element) {
    EXPECT_EQ(a.element, element);
    EXPECT_EQ(a.isotope, 0);
    EXPECT_EQ(a.charge, 0);
    EXPECT_EQ(a.h_count, -1);
    EXPECT_FALSE(a.aromatic);
    EXPECT_EQ(a.chirality, CHIRALITY_NONE);
    EXPECT_EQ(a.chirality_class, 0);
    EXPECT_EQ(a.index, -1);
    for (int k = 0; k < ATOM_MAX_NEIGHBORS; ++k) {
        EXPECT_EQ(a.neighbors[k], 0);
        EXPECT_EQ(a.neighbor_bonds[k], 0);
        EXPECT_EQ(a.stereo_neighbors[k], 0);
        EXPECT_EQ(a.ring_open_slots[k], 0);
        EXPECT_EQ(a.ring_open_nums[k], 0);
    }
    EXPECT_EQ(a.num_neighbors, 0);
    EXPECT_EQ(a.ring_count, 0);
    EXPECT_EQ(a.implicit_h_count, 0);
    EXPECT_EQ(a.total_bond_order, 0);
    EXPECT_EQ(a.pi_electrons, 0);
    EXPECT_EQ(a.invariant, 0u);
    EXPECT_EQ(a.canon_rank, -1);
    EXPECT_FALSE(a.visited);
    EXPECT_EQ(a.atom_class, 0);
    EXPECT_EQ(a.input_order, -1);
    EXPECT_EQ(a.num_stereo_neighbors, 0);
    EXPECT_EQ(a.num_ring_opens, 0);
}

// ---------------------------------------------------------------------------
// Life cycle

TEST(AtomLifecycle, InitCreateAndResetGiveAFreshRecord) {
    // atom_init must overwrite the filled record completely, including the element, which goes
    // from O to N.
    atom_t a = garbage_atom(ELEM_O);
    atom_init(&a, ELEM_N);
    expect_fresh(a, ELEM_N);

    atom_t* created = atom_create(ELEM_Cl);
    ASSERT_NE(created, nullptr);
    expect_fresh(*created, ELEM_Cl);
    atom_free(created);
    // Freeing null must do nothing.
    atom_free(nullptr);

    atom_t r = garbage_atom(ELEM_Br);
    atom_reset(&r);
    expect_fresh(r, ELEM_Br);  // only the element survives

    // Null records must be ignored without a crash.
    atom_init(nullptr, ELEM_C);
    atom_reset(nullptr);
}

TEST(AtomLifecycle, CopyTakesTheWholeRecord) {
    atom_t src = garbage_atom(ELEM_S);
    for (int k = 0; k < ATOM_MAX_NEIGHBORS; ++k) {
        src.neighbors[k] = k + 1;
        src.neighbor_bonds[k] = 100 + k;
        src.stereo_neighbors[k] = 200 + k;
        src.ring_open_slots[k] = 300 + k;
        src.ring_open_nums[k] = 400 + k;
    }
    // A value using the upper bits of the 64-bit invariant shows the copy keeps the whole field.
    src.invariant = 0x0123456789abcdefULL;
    atom_t dest;
    atom_init(&dest, ELEM_C);
    atom_copy(&dest, &src);
    // memcmp over sizeof(atom_t) also compares padding, so the copy must reproduce every byte of
    // the source.
    EXPECT_EQ(std::memcmp(&dest, &src, sizeof(atom_t)), 0);

    // Null on either side: nothing happens.
    atom_t before = dest;
    atom_copy(&dest, nullptr);
    atom_copy(nullptr, &src);
    EXPECT_EQ(std::memcmp(&dest, &before, sizeof(atom_t)), 0);
}

// ---------------------------------------------------------------------------
// Neighbour lists

TEST(AtomNeighbors, DuplicatesAreIgnoredAndTheEleventhIsRefused) {
    // Fills every slot, re-adding each neighbour with bond 999. A duplicate returns VOREL_OK and
    // keeps its first bond index.
    atom_t a;
    atom_init(&a, ELEM_C);
    for (int k = 0; k < ATOM_MAX_NEIGHBORS; ++k) {
        ASSERT_EQ(atom_add_neighbor(&a, 100 + k, 200 + k), VOREL_OK);
        // Adding the same neighbour again, with another bond, changes nothing.
        ASSERT_EQ(atom_add_neighbor(&a, 100 + k, 999), VOREL_OK);
        ASSERT_EQ(a.num_neighbors, k + 1);
    }
    for (int k = 0; k < ATOM_MAX_NEIGHBORS; ++k) {
        EXPECT_EQ(a.neighbors[k], 100 + k);
        EXPECT_EQ(a.neighbor_bonds[k], 200 + k);
        EXPECT_EQ(atom_get_bond_to(&a, 100 + k), 200 + k);
        EXPECT_TRUE(atom_is_bonded_to(&a, 100 + k));
    }

    // This snapshot lets the memcmp checks below prove that a refused add and a duplicate add
    // write nothing.
    const atom_t full = a;
    // 150 is not yet a neighbour, so the full list refuses it with an error rather than dropping
    // an entry.
    EXPECT_EQ(atom_add_neighbor(&a, 150, 250), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(std::memcmp(&a, &full, sizeof(atom_t)), 0);
    EXPECT_FALSE(atom_is_bonded_to(&a, 150));
    // An existing neighbour of a full atom is still "already there".
    EXPECT_EQ(atom_add_neighbor(&a, 104, 999), VOREL_OK);
    EXPECT_EQ(std::memcmp(&a, &full, sizeof(atom_t)), 0);
}

// Removal shifts the later entries down one place and keeps neighbors and neighbor_bonds paired.
// Removing 8 from 7, 8, 9 leaves 7, 9 with bonds 70, 90.
TEST(AtomNeighbors, RemovalKeepsTheOrderOfTheRest) {
    const struct {
        int removed;
        std::vector<int> neighbors;
        std::vector<int> bonds;
    } cases[] = {
        {7, {8, 9}, {80, 90}},
        {8, {7, 9}, {70, 90}},
        {9, {7, 8}, {70, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        atom_t a;
        atom_init(&a, ELEM_C);
        // A nonzero total_bond_order that removal must leave unchanged.
        a.total_bond_order = 5;
        for (int n : {7, 8, 9}) ASSERT_EQ(atom_add_neighbor(&a, n, n * 10), VOREL_OK);
        ASSERT_EQ(atom_remove_neighbor(&a, c.removed), VOREL_OK);
        ASSERT_EQ(a.num_neighbors, 2);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(a.neighbors[k], c.neighbors[k]);
            EXPECT_EQ(a.neighbor_bonds[k], c.bonds[k]);
        }
        EXPECT_FALSE(atom_is_bonded_to(&a, c.removed));
        EXPECT_EQ(atom_get_bond_to(&a, c.removed), -1);
        EXPECT_EQ(a.total_bond_order, 5);  // bookkeeping is the caller's
    }
}

TEST(AtomNeighbors, RemovingWhatIsNotThereFails) {
    atom_t a;
    atom_init(&a, ELEM_C);
    EXPECT_EQ(atom_remove_neighbor(&a, 0), VOREL_ERROR_INVALID_INPUT);  // no neighbours at all
    ASSERT_EQ(atom_add_neighbor(&a, 3, 1), VOREL_OK);
    // before is taken after the add, so each failed removal below must leave the record
    // byte-identical.
    const atom_t before = a;
    EXPECT_EQ(atom_remove_neighbor(&a, 1), VOREL_ERROR_INVALID_INPUT);  // a bond index, not a neighbour
    EXPECT_EQ(atom_remove_neighbor(&a, -1), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(std::memcmp(&a, &before, sizeof(atom_t)), 0);
    EXPECT_EQ(atom_remove_neighbor(&a, 3), VOREL_OK);
    EXPECT_EQ(atom_remove_neighbor(&a, 3), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(a.num_neighbors, 0);
}

TEST(AtomNeighbors, NullAtomIsAnswered) {
    EXPECT_EQ(atom_add_neighbor(nullptr, 1, 0), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(atom_remove_neighbor(nullptr, 1), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(atom_get_bond_to(nullptr, 1), -1);
    EXPECT_FALSE(atom_is_bonded_to(nullptr, 1));
}

// ---------------------------------------------------------------------------
// Degrees

TEST(AtomDegree, CountsNeighboursAndHydrogensWithoutOverflow) {
    // degree is neighbours plus implicit hydrogens, heavy_degree is neighbours alone, and in_ring
    // means ring_count > 0. For example, 3 neighbours and 1 hydrogen give 4 and 3.
    const struct {
        int neighbors;
        int implicit_h;
        int ring_count;
        int degree;
        int heavy_degree;
        bool in_ring;
    } cases[] = {
        {0, 0, 0, 0, 0, false},
        {3, 1, 0, 4, 3, false},
        {2, 2, 1, 4, 2, true},
        {10, 0, 3, 10, 10, true},
        {2, INT_MAX, 0, INT_MAX, 2, false},  // a written count may be huge: saturate
    };
    for (const auto& c : cases) {
        atom_t a;
        atom_init(&a, ELEM_C);
        // Neighbours 1..n are added with bond indices 0..n-1.
        for (int k = 0; k < c.neighbors; ++k) ASSERT_EQ(atom_add_neighbor(&a, k + 1, k), VOREL_OK);
        a.implicit_h_count = c.implicit_h;
        a.ring_count = c.ring_count;
        EXPECT_EQ(atom_get_degree(&a), c.degree) << c.neighbors << "+" << c.implicit_h;
        EXPECT_EQ(atom_get_heavy_degree(&a), c.heavy_degree);
        EXPECT_EQ(atom_in_ring(&a), c.in_ring);
    }
    EXPECT_EQ(atom_get_degree(nullptr), 0);
    EXPECT_EQ(atom_get_heavy_degree(nullptr), 0);
    EXPECT_FALSE(atom_in_ring(nullptr));
}

// ---------------------------------------------------------------------------
// Hydrogen count

struct ImplicitHCase {
    const char* name;
    element_t element;
    int charge;
    // -1 means no count was written, so the valence rule applies. Any other value is returned as
    // is: 3 on a carbon with two double bonds, or 2 on iron.
    int h_count;
    bool aromatic;
    // Set on the centre atom, but per the aromatic_carbon_whatever_pi case it does not change the
    // answer.
    int pi_electrons;
    std::vector<bond_type_t> bonds;  // to carbon neighbours
    int expected;
};

// gtest uses this to print a failing parameter by its name instead of its raw bytes.
void PrintTo(const ImplicitHCase& c, std::ostream* os) { *os << c.name; }

class AtomImplicitH : public ::testing::TestWithParam<ImplicitHCase> {};

TEST_P(AtomImplicitH, FollowsTheFirstValenceRule) {
    const ImplicitHCase& c = GetParam();
    MolPtr mol(molecule_create());
    ASSERT_NE(mol, nullptr);
    // One new carbon is added per listed bond type, so every explicit neighbour of the centre is a
    // carbon.
    const int center = molecule_add_atom(mol.get(), c.element);
    for (bond_type_t type : c.bonds) {
        const int nb = molecule_add_atom(mol.get(), ELEM_C);
        ASSERT_GE(molecule_add_bond(mol.get(), center, nb, type), 0);
    }
    // Charge, h_count and the flags are set after the bonds exist, so the case's values are the
    // ones the rule sees.
    atom_t* atom = molecule_get_atom(mol.get(), center);
    atom->charge = c.charge;
    atom->h_count = c.h_count;
    atom->aromatic = c.aromatic;
    atom->pi_electrons = c.pi_electrons;
    EXPECT_EQ(atom_calc_implicit_h(atom, mol.get()), c.expected);
}

// In these rows the charge is added to the first valence before bond orders are subtracted. A
// carbon with +1 expects 5 and with -1 expects 3. Oxygen with +1 expects 3 and with -1 expects 1.
// Ammonium expects 4+... no: it expects 3 + 1 - 3 = 1. A charge of INT_MAX less one single bond
// expects INT_MAX - 1. INT_MIN clamps to 0, as does sulfone, whose bond orders of 6 exceed the
// first valence of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtomImplicitH,
    ::testing::Values(
        ImplicitHCase{"methane", ELEM_C, 0, -1, false, 0, {}, 4},
        ImplicitHCase{"ethane_carbon", ELEM_C, 0, -1, false, 0, {BOND_SINGLE}, 3},
        ImplicitHCase{"carbonyl_oxygen", ELEM_O, 0, -1, false, 0, {BOND_DOUBLE}, 0},
        ImplicitHCase{"alkyne_carbon", ELEM_C, 0, -1, false, 0, {BOND_TRIPLE}, 1},
        ImplicitHCase{"nitrile_nitrogen", ELEM_N, 0, -1, false, 0, {BOND_TRIPLE}, 0},
        ImplicitHCase{"direction_bonds_count_one", ELEM_C, 0, -1, false, 0, {BOND_UP, BOND_DOWN}, 2},
        ImplicitHCase{"ring_single_counts_one", ELEM_C, 0, -1, false, 0, {BOND_RING_SINGLE, BOND_SINGLE}, 2},
        ImplicitHCase{"benzene_carbon", ELEM_C, 0, -1, true, 1, {BOND_AROMATIC, BOND_AROMATIC}, 1},
        ImplicitHCase{"pyridine_nitrogen", ELEM_N, 0, -1, true, 1, {BOND_AROMATIC, BOND_RING_AROMATIC}, 0},
        // Unbracketed, an aromatic nitrogen with two ring bonds takes the
        // double bond; pyrrole's hydrogen is written ("[nH]").
        ImplicitHCase{"aromatic_nitrogen_two_bonds", ELEM_N, 0, -1, true, 2, {BOND_AROMATIC, BOND_AROMATIC}, 0},
        ImplicitHCase{"furan_oxygen", ELEM_O, 0, -1, true, 2, {BOND_AROMATIC, BOND_AROMATIC}, 0},
        // The count follows the valence, not the recorded pi electrons.
        ImplicitHCase{"aromatic_carbon_whatever_pi", ELEM_C, 0, -1, true, 0, {BOND_AROMATIC, BOND_AROMATIC}, 1},
        ImplicitHCase{"ammonium", ELEM_N, +1, -1, false, 0, {BOND_SINGLE, BOND_SINGLE, BOND_SINGLE}, 1},
        ImplicitHCase{"sulfone_first_valence_only", ELEM_S, 0, -1, false, 0,
                      {BOND_DOUBLE, BOND_DOUBLE, BOND_SINGLE, BOND_SINGLE}, 0},
        ImplicitHCase{"thioether", ELEM_S, 0, -1, false, 0, {BOND_SINGLE, BOND_SINGLE}, 0},
        ImplicitHCase{"written_zero_on_bare_carbon", ELEM_C, 0, 0, false, 0, {}, 0},
        ImplicitHCase{"written_count_beats_valence", ELEM_C, 0, 3, false, 0, {BOND_DOUBLE, BOND_DOUBLE}, 3},
        ImplicitHCase{"written_count_on_metal", ELEM_Fe, 0, 2, false, 0, {}, 2},
        ImplicitHCase{"sodium", ELEM_Na, 0, -1, false, 0, {}, 0},
        ImplicitHCase{"wildcard", ELEM_UNKNOWN, 0, -1, false, 0, {}, 0},
        ImplicitHCase{"bare_hydrogen", ELEM_H, 0, -1, false, 0, {}, 1},
        ImplicitHCase{"bonded_hydrogen", ELEM_H, 0, -1, false, 0, {BOND_SINGLE}, 0},
        ImplicitHCase{"water", ELEM_O, 0, -1, false, 0, {}, 2},
        ImplicitHCase{"hydroxide", ELEM_O, -1, -1, false, 0, {}, 1},
        ImplicitHCase{"oxonium", ELEM_O, +1, -1, false, 0, {}, 3},
        ImplicitHCase{"carbanion", ELEM_C, -1, -1, false, 0, {}, 3},
        ImplicitHCase{"carbocation_adds_charge", ELEM_C, +1, -1, false, 0, {}, 5},
        ImplicitHCase{"bromine", ELEM_Br, 0, -1, false, 0, {}, 1},
        ImplicitHCase{"huge_charge", ELEM_C, INT_MAX, -1, false, 0, {BOND_SINGLE}, INT_MAX - 1},
        ImplicitHCase{"huge_negative_charge", ELEM_C, INT_MIN, -1, false, 0, {}, 0}),
    [](const ::testing::TestParamInfo<ImplicitHCase>& info) { return std::string(info.param.name); });

// A bond index counts only when it lies in 0..num_bonds-1 of the given molecule.
TEST(AtomImplicitHRule, SkipsBondIndicesTheMoleculeDoesNotHave) {
    MolPtr mol(molecule_create());
    ASSERT_NE(mol, nullptr);
    for (int i = 0; i < 4; ++i) molecule_add_atom(mol.get(), ELEM_C);
    ASSERT_EQ(molecule_add_bond(mol.get(), 0, 1, BOND_SINGLE), 0);
    ASSERT_EQ(molecule_add_bond(mol.get(), 1, 2, BOND_DOUBLE), 1);
    ASSERT_EQ(molecule_add_bond(mol.get(), 2, 3, BOND_TRIPLE), 2);
    // The triple bond stays in the array but is no longer one of the
    // molecule's bonds.
    mol->num_bonds = 2;

    // A carbon record listing the double bond beside a negative index, the
    // hidden triple bond and an index past the bond array: only the double
    // bond counts.
    atom_t a;
    atom_init(&a, ELEM_C);
    ASSERT_EQ(atom_add_neighbor(&a, 0, -1), VOREL_OK);
    ASSERT_EQ(atom_add_neighbor(&a, 1, 1), VOREL_OK);
    ASSERT_EQ(atom_add_neighbor(&a, 2, 2), VOREL_OK);
    // bonds_capacity is one past the last slot of the bond array, so this index reads nothing.
    ASSERT_EQ(atom_add_neighbor(&a, 3, mol->bonds_capacity), VOREL_OK);
    // Only bond 1, the double bond, remains, so the carbon's valence of 4 minus 2 leaves 2.
    EXPECT_EQ(atom_calc_implicit_h(&a, mol.get()), 2);

    // A null atom or a null molecule gives 0.
    EXPECT_EQ(atom_calc_implicit_h(nullptr, mol.get()), 0);
    EXPECT_EQ(atom_calc_implicit_h(&a, nullptr), 0);
}

}  // namespace
