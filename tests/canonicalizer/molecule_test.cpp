// The molecule container: storage and growth, building, lookups, whole-molecule
// measures, deep copy and reset.
#include "canonicalizer/molecule_internal.hpp"
#include "vorel/molecule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Lets unique_ptr release molecules through molecule_free, so every test frees its molecules on
// any exit path, failed ASSERTs included.
struct MolDeleter {
    void operator()(molecule_t* mol) const { molecule_free(mol); }
};
using MolPtr = std::unique_ptr<molecule_t, MolDeleter>;

// Both capacities default to 0, which molecule_create_with_capacity turns into 64 each, as
// CapacitiesAndDoublingGrowth checks.
MolPtr make_mol(int atom_capacity = 0, int bond_capacity = 0) {
    MolPtr mol(molecule_create_with_capacity(atom_capacity, bond_capacity));
    EXPECT_NE(mol, nullptr);
    return mol;
}

// n atoms of the element, joined by single bonds (i-1, i).
MolPtr make_chain(int n, element_t element = ELEM_C) {
    MolPtr mol = make_mol();
    for (int i = 0; i < n; ++i) {
        // Atom indices follow insertion order, so the i-th add must return i; bond i-1 joins atoms
        // i-1 and i.
        EXPECT_EQ(molecule_add_atom(mol.get(), element), i);
        if (i > 0) {
            EXPECT_EQ(molecule_add_bond(mol.get(), i - 1, i, BOND_SINGLE), i - 1);
        }
    }
    return mol;
}

// n atoms and the given bonds.
MolPtr make_graph(int n, const std::vector<std::pair<int, int>>& bonds) {
    MolPtr mol = make_mol();
    for (int i = 0; i < n; ++i) EXPECT_EQ(molecule_add_atom(mol.get(), ELEM_C), i);
    // Only checks that each bond is accepted; the index it gets is not compared here.
    for (const auto& [a, b] : bonds) EXPECT_GE(molecule_add_bond(mol.get(), a, b, BOND_SINGLE), 0);
    return mol;
}

// Everything an add operation could touch, for "changes nothing" checks.
struct Snapshot {
    int num_atoms, num_bonds, atoms_capacity, bonds_capacity;
    bool rings_computed, is_canonical;
    // Only the live atoms, num_atoms of them; slots past the count are not compared.
    std::vector<atom_t> atoms;
    std::vector<std::vector<int>> bonds;  // atom1, atom2, type, aromatic, index

    // Copies counts, capacities, flags and the live part of both arrays; bonds are stored as int
    // vectors so two snapshots compare with ==.
    explicit Snapshot(const molecule_t* mol)
        : num_atoms(mol->num_atoms),
          num_bonds(mol->num_bonds),
          atoms_capacity(mol->atoms_capacity),
          bonds_capacity(mol->bonds_capacity),
          rings_computed(mol->rings_computed),
          is_canonical(mol->is_canonical),
          atoms(mol->atoms, mol->atoms + mol->num_atoms) {
        for (int j = 0; j < mol->num_bonds; ++j) {
            const bond_t& b = mol->bonds[j];
            bonds.push_back({b.atom1, b.atom2, b.type, b.aromatic, b.index});
        }
    }
};

// Takes a new snapshot and compares it with the old one; atoms are compared byte for byte with
// memcmp, so any changed field of atom_t fails.
void expect_unchanged(const molecule_t* mol, const Snapshot& before) {
    const Snapshot after(mol);
    EXPECT_EQ(after.num_atoms, before.num_atoms);
    EXPECT_EQ(after.num_bonds, before.num_bonds);
    EXPECT_EQ(after.atoms_capacity, before.atoms_capacity);
    EXPECT_EQ(after.bonds_capacity, before.bonds_capacity);
    EXPECT_EQ(after.rings_computed, before.rings_computed);
    EXPECT_EQ(after.is_canonical, before.is_canonical);
    EXPECT_EQ(after.bonds, before.bonds);
    ASSERT_EQ(after.atoms.size(), before.atoms.size());
    for (size_t i = 0; i < after.atoms.size(); ++i) {
        EXPECT_EQ(std::memcmp(&after.atoms[i], &before.atoms[i], sizeof(atom_t)), 0) << "atom " << i;
    }
}

// ---------------------------------------------------------------------------
// Creation and growth

TEST(MoleculeCreate, StartsEmpty) {
    MolPtr mol(molecule_create());
    ASSERT_NE(mol, nullptr);
    EXPECT_EQ(mol->num_atoms, 0);
    EXPECT_EQ(mol->num_bonds, 0);
    EXPECT_EQ(mol->num_rings, 0);
    EXPECT_EQ(mol->num_fragments, 0);
    // Default capacities: 64 atoms, 64 bonds and 16 rings.
    EXPECT_EQ(mol->atoms_capacity, 64);
    EXPECT_EQ(mol->bonds_capacity, 64);
    EXPECT_EQ(mol->rings_capacity, 16);
    EXPECT_FALSE(mol->rings_computed);
    EXPECT_FALSE(mol->is_canonical);
    EXPECT_EQ(mol->fragment_ids, nullptr);
    EXPECT_EQ(mol->canon_order, nullptr);
    EXPECT_EQ(mol->original_smiles, nullptr);
    EXPECT_EQ(mol->total_charge, 0);
    EXPECT_EQ(mol->molecular_weight, 0.0);
    // A new molecule has an empty message; a null molecule gets the fixed text "NULL molecule".
    EXPECT_STREQ(molecule_get_error(mol.get()), "");
    EXPECT_STREQ(molecule_get_error(nullptr), "NULL molecule");
    // Freeing null just returns.
    molecule_free(nullptr);
}

// Requests of 0 or less become 64, and an add that finds its array full doubles the current
// capacity. With 3 atoms and 1 bond requested, a chain of 7 atoms grows the atom array 3, 6, 12
// and its 6 bonds grow the bond array 1, 2, 4, 8. A chain of n atoms has n - 1 bonds, so 65 atoms
// grow only the atom array and 66 atoms grow both.
TEST(MoleculeCreate, CapacitiesAndDoublingGrowth) {
    const struct {
        int atom_capacity, bond_capacity;  // requested
        int initial_atoms, initial_bonds;  // expected after create
        int atoms_added;                   // a chain of this many atoms
        int final_atoms, final_bonds;      // expected capacities after the chain
    } cases[] = {
        {0, -5, 64, 64, 64, 64, 64},
        {-5, 0, 64, 64, 65, 128, 64},   // the 65th atom doubles the atom array
        {0, 0, 64, 64, 66, 128, 128},   // the 65th bond doubles the bond array
        {3, 1, 3, 1, 7, 12, 8},         // doubling from a capacity that is not a power of two
        {1, 1, 1, 1, 1, 1, 1},
        {200, 7, 200, 7, 9, 200, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.atom_capacity) + "," + std::to_string(c.bond_capacity));
        MolPtr mol(molecule_create_with_capacity(c.atom_capacity, c.bond_capacity));
        ASSERT_NE(mol, nullptr);
        EXPECT_EQ(mol->atoms_capacity, c.initial_atoms);
        EXPECT_EQ(mol->bonds_capacity, c.initial_bonds);
        EXPECT_EQ(mol->rings_capacity, 16);
        // Alternating C and N, so the check after growth can tell whether each atom kept its own
        // record.
        for (int i = 0; i < c.atoms_added; ++i) {
            ASSERT_EQ(molecule_add_atom(mol.get(), i % 2 ? ELEM_N : ELEM_C), i);
            if (i > 0) {
                ASSERT_EQ(molecule_add_bond(mol.get(), i - 1, i, BOND_SINGLE), i - 1);
            }
        }
        EXPECT_EQ(mol->atoms_capacity, c.final_atoms);
        EXPECT_EQ(mol->bonds_capacity, c.final_bonds);
        // Growth keeps what was there.
        for (int i = 0; i < c.atoms_added; ++i) {
            const atom_t* a = molecule_get_atom_const(mol.get(), i);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->element, i % 2 ? ELEM_N : ELEM_C);
            EXPECT_EQ(a->index, i);
            if (i > 0) {
                // The bond is looked up with its ends reversed, so the lookup must find it from
                // either atom.
                EXPECT_EQ(molecule_get_bond_index(mol.get(), i, i - 1), i - 1);
            }
        }
        // The grown molecule must still pass the index checks of molecule_validate.
        EXPECT_EQ(molecule_validate(mol.get()), VOREL_OK);
    }
}

TEST(MoleculeCreate, ImpossibleGrowthIsRefusedWithAMessage) {
    // Counts so large that doubling the capacity would leave the int range:
    // the add is refused before anything is allocated or written. The counts
    // are put back before the molecule is inspected.
    constexpr int kHuge = 0x40000000;
    MolPtr mol = make_graph(3, {{0, 1}});
    const Snapshot before(mol.get());
    // Array pointers are kept to prove the refused add neither reallocated nor moved the arrays.
    atom_t* const atoms = mol->atoms;
    bond_t* const bonds = mol->bonds;

    // kHuge is 2^30; doubling it gives 2^31, one past INT_MAX, so the growth step must refuse
    // instead of computing the new capacity.
    mol->num_atoms = mol->atoms_capacity = kHuge;
    // Returns -1 and leaves the count as it was: no atom is counted, since none could be stored.
    EXPECT_EQ(molecule_add_atom(mol.get(), ELEM_C), -1);
    EXPECT_EQ(mol->num_atoms, kHuge);
    EXPECT_EQ(mol->atoms_capacity, kHuge);
    EXPECT_EQ(mol->atoms, atoms);
    // Unlike bad bond ends, a refused growth writes a message.
    EXPECT_STREQ(molecule_get_error(mol.get()), "Failed to allocate memory for atom");
    // Real counts restored before the comparison, so the snapshot check sees the molecule as it
    // was built.
    mol->num_atoms = before.num_atoms;
    mol->atoms_capacity = before.atoms_capacity;
    expect_unchanged(mol.get(), before);

    // Atoms 1 and 2 are not yet bonded, so only the growth limit can refuse this bond.
    mol->num_bonds = mol->bonds_capacity = kHuge;
    EXPECT_EQ(molecule_add_bond(mol.get(), 1, 2, BOND_SINGLE), -1);
    EXPECT_EQ(mol->num_bonds, kHuge);
    EXPECT_EQ(mol->bonds_capacity, kHuge);
    EXPECT_EQ(mol->bonds, bonds);
    EXPECT_STREQ(molecule_get_error(mol.get()), "Failed to allocate memory for bond");
    mol->num_bonds = before.num_bonds;
    mol->bonds_capacity = before.bonds_capacity;
    expect_unchanged(mol.get(), before);  // neither atom lists the refused bond
}

// ---------------------------------------------------------------------------
// Building

TEST(MoleculeAddAtom, NumbersAtomsAndClearsTheCanonicalFlag) {
    MolPtr mol = make_mol();
    // Both flags start true so the test can see which one adding an atom clears.
    mol->is_canonical = true;
    mol->rings_computed = true;
    const element_t elements[] = {ELEM_C, ELEM_UNKNOWN, ELEM_Cl};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(molecule_add_atom(mol.get(), elements[i]), i);
        const atom_t* a = molecule_get_atom_const(mol.get(), i);
        EXPECT_EQ(a->element, elements[i]);
        EXPECT_EQ(a->index, i);
        EXPECT_EQ(a->input_order, i);
        // New atoms carry -1 for h_count and canon_rank and have no neighbours; their input order
        // equals their index.
        EXPECT_EQ(a->h_count, -1);
        EXPECT_EQ(a->canon_rank, -1);
        EXPECT_EQ(a->num_neighbors, 0);
    }
    EXPECT_EQ(mol->num_atoms, 3);
    EXPECT_FALSE(mol->is_canonical);
    EXPECT_TRUE(mol->rings_computed);  // a lone atom closes no ring
    // A null molecule is refused with -1.
    EXPECT_EQ(molecule_add_atom(nullptr, ELEM_C), -1);
}

TEST(MoleculeAddBond, NewBondIsRecordedOnBothAtoms) {
    const struct {
        bond_type_t type;
        int order;
        bool aromatic;
    } cases[] = {
        {BOND_SINGLE, 1, false},   {BOND_DOUBLE, 2, false},   {BOND_TRIPLE, 3, false}, {BOND_AROMATIC, 1, true},
        {BOND_RING_AROMATIC, 1, true}, {BOND_UP, 1, false}, {BOND_RING_SINGLE, 1, false}, {BOND_NONE, 0, false},
    };
    // Bond order counts 1 for single, aromatic, ring and directional types, 2 and 3 for double and
    // triple, and 0 for BOND_NONE. Aromatic and ring-aromatic bonds set the flag on the bond and
    // on both of its atoms.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // 0-1 exists; the new bond joins 2 and 1.
        MolPtr mol = make_graph(3, {{0, 1}});
        // Both flags set beforehand so the test sees that a new bond clears them.
        mol->is_canonical = true;
        mol->rings_computed = true;

        // The new bond gets index 1 because 0-1 came first; atom1 and atom2 keep the order given,
        // 2 then 1.
        ASSERT_EQ(molecule_add_bond(mol.get(), 2, 1, c.type), 1);
        EXPECT_EQ(mol->num_bonds, 2);
        const bond_t* b = molecule_get_bond_const(mol.get(), 1);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->atom1, 2);
        EXPECT_EQ(b->atom2, 1);
        EXPECT_EQ(b->type, c.type);
        EXPECT_EQ(b->aromatic, c.aromatic);
        EXPECT_EQ(b->index, 1);
        // New bonds start with no stereo atom, no canonical index and no rings.
        EXPECT_EQ(b->stereo_atom, -1);
        EXPECT_EQ(b->canon_idx, -1);
        EXPECT_EQ(b->num_rings, 0);

        const atom_t* a1 = molecule_get_atom_const(mol.get(), 1);
        const atom_t* a2 = molecule_get_atom_const(mol.get(), 2);
        ASSERT_EQ(a1->num_neighbors, 2);
        // Atom 1 already had neighbour 0, so the new neighbour and bond fill slot 1; atom 2 gets
        // slot 0.
        EXPECT_EQ(a1->neighbors[1], 2);
        EXPECT_EQ(a1->neighbor_bonds[1], 1);
        ASSERT_EQ(a2->num_neighbors, 1);
        EXPECT_EQ(a2->neighbors[0], 1);
        EXPECT_EQ(a2->neighbor_bonds[0], 1);
        // Atom 1 adds c.order to the 1 it already holds from bond 0-1.
        EXPECT_EQ(a1->total_bond_order, 1 + c.order);
        EXPECT_EQ(a2->total_bond_order, c.order);
        EXPECT_EQ(a1->aromatic, c.aromatic);
        EXPECT_EQ(a2->aromatic, c.aromatic);
        // Atom 0 lies only on the single bond 0-1, so it stays non-aromatic.
        EXPECT_FALSE(molecule_get_atom_const(mol.get(), 0)->aromatic);
        EXPECT_FALSE(mol->is_canonical);
        // A new bond clears the ring flag as well as the canonical one, unlike a new atom.
        EXPECT_FALSE(mol->rings_computed);
        EXPECT_EQ(molecule_validate(mol.get()), VOREL_OK);
    }
}

TEST(MoleculeAddBond, InvalidEndsAreRefusedWithoutChange) {
    // Self-bonds, ends one past the last atom, negative ends and the int extremes.
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {0, 3}, {3, 0}, {-1, 1}, {1, -1}, {0, INT_MAX}, {INT_MIN, 0}};
    MolPtr mol = make_graph(3, {{0, 1}});
    mol->is_canonical = true;
    mol->rings_computed = true;
    // Snapshot taken after the flags are set, so a refused bond must not clear them either.
    const Snapshot before(mol.get());
    for (const auto& [a, b] : cases) {
        EXPECT_EQ(molecule_add_bond(mol.get(), a, b, BOND_SINGLE), -1) << a << "-" << b;
        expect_unchanged(mol.get(), before);
    }
    EXPECT_STREQ(molecule_get_error(mol.get()), "");  // no message for bad arguments
    EXPECT_EQ(molecule_add_bond(nullptr, 0, 1, BOND_SINGLE), -1);
}

TEST(MoleculeAddBond, ExistingBondIsRetypedInPlace) {
    MolPtr mol = make_graph(3, {{0, 1}, {1, 2}});
    mol->is_canonical = true;
    mol->rings_computed = true;
    const struct {
        int a, b;
        bond_type_t type;
        bool aromatic;
    } steps[] = {
        {0, 1, BOND_DOUBLE, false},
        {1, 0, BOND_TRIPLE, false},  // found from either end
        {0, 1, BOND_AROMATIC, true},
        {1, 0, BOND_SINGLE, false},  // the bond loses the flag, the atoms keep theirs
        {0, 1, BOND_RING_AROMATIC, true},
    };
    // Each step names the existing pair 0-1, so each call returns 0, the index of that bond, and
    // only its type and aromatic flag change.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.type);
        ASSERT_EQ(molecule_add_bond(mol.get(), s.a, s.b, s.type), 0);
        const bond_t* b = molecule_get_bond_const(mol.get(), 0);
        EXPECT_EQ(b->type, s.type);
        EXPECT_EQ(b->aromatic, s.aromatic);
        // The stored ends stay 0 then 1 even when the call names them 1, 0.
        EXPECT_EQ(b->atom1, 0);
        EXPECT_EQ(b->atom2, 1);
        EXPECT_EQ(mol->num_bonds, 2);
        EXPECT_EQ(molecule_get_atom_const(mol.get(), 0)->num_neighbors, 1);
        EXPECT_EQ(molecule_get_atom_const(mol.get(), 1)->num_neighbors, 2);
        // Bond orders recorded on the atoms stay those of the first insertion.
        EXPECT_EQ(molecule_get_atom_const(mol.get(), 0)->total_bond_order, 1);
        EXPECT_EQ(molecule_get_atom_const(mol.get(), 1)->total_bond_order, 2);
        // Retyping makes no new bond: derived state stays current.
        EXPECT_TRUE(mol->is_canonical);
        EXPECT_TRUE(mol->rings_computed);
    }
    // Atoms 0 and 1 keep the aromatic flag set by the earlier aromatic steps; atom 2 lies only on
    // the unchanged 1-2 bond.
    EXPECT_TRUE(molecule_get_atom_const(mol.get(), 0)->aromatic);
    EXPECT_TRUE(molecule_get_atom_const(mol.get(), 1)->aromatic);
    EXPECT_FALSE(molecule_get_atom_const(mol.get(), 2)->aromatic);
}

TEST(MoleculeAddBond, FullAtomRefusesNewBondsButCanBeRetyped) {
    // Atom 0 bonded to atoms 1..10; atom 11 is free.
    MolPtr mol = make_mol();
    // ATOM_MAX_NEIGHBORS + 2 atoms: atom 0, the atoms it will be bonded to, and one free atom.
    for (int i = 0; i <= ATOM_MAX_NEIGHBORS + 1; ++i) ASSERT_EQ(molecule_add_atom(mol.get(), ELEM_C), i);
    // The bond to atom i gets index i - 1.
    for (int i = 1; i <= ATOM_MAX_NEIGHBORS; ++i) ASSERT_EQ(molecule_add_bond(mol.get(), 0, i, BOND_SINGLE), i - 1);
    ASSERT_EQ(mol->atoms[0].num_neighbors, ATOM_MAX_NEIGHBORS);
    mol->is_canonical = true;
    mol->rings_computed = true;

    // Snapshot of the full state, so both refusals below must leave every record and flag as it
    // was.
    const Snapshot before(mol.get());
    const int free_atom = ATOM_MAX_NEIGHBORS + 1;
    EXPECT_EQ(molecule_add_bond(mol.get(), 0, free_atom, BOND_SINGLE), -1);  // full atom first
    expect_unchanged(mol.get(), before);
    EXPECT_EQ(molecule_add_bond(mol.get(), free_atom, 0, BOND_AROMATIC), -1);  // full atom second
    expect_unchanged(mol.get(), before);
    // Each of the ATOM_MAX_NEIGHBORS single bonds adds 1.
    EXPECT_EQ(mol->atoms[0].total_bond_order, ATOM_MAX_NEIGHBORS);
    EXPECT_EQ(mol->atoms[free_atom].num_neighbors, 0);
    EXPECT_EQ(mol->atoms[free_atom].total_bond_order, 0);
    // No half-made bond remains from the refused adds.
    EXPECT_EQ(molecule_get_bond_index(mol.get(), free_atom, 0), -1);

    // An existing bond of the full atom can still change type, from either end.
    EXPECT_EQ(molecule_add_bond(mol.get(), 0, 5, BOND_DOUBLE), 4);
    EXPECT_EQ(mol->bonds[4].type, BOND_DOUBLE);
    // Bond 0-7 has index 6, since the bond to atom i is i - 1; it is found with its ends reversed.
    EXPECT_EQ(molecule_add_bond(mol.get(), 7, 0, BOND_AROMATIC), 6);
    EXPECT_EQ(mol->bonds[6].type, BOND_AROMATIC);
    // Retyping to aromatic sets the full atom's flag, as for any retyped bond.
    EXPECT_TRUE(mol->atoms[0].aromatic);
    EXPECT_EQ(mol->num_bonds, ATOM_MAX_NEIGHBORS);
    EXPECT_EQ(mol->atoms[0].num_neighbors, ATOM_MAX_NEIGHBORS);

    // The free atom can still bond elsewhere.
    EXPECT_EQ(molecule_add_bond(mol.get(), free_atom, 1, BOND_SINGLE), ATOM_MAX_NEIGHBORS);
    // The molecule passes its index checks after all the refusals and retypes.
    EXPECT_EQ(molecule_validate(mol.get()), VOREL_OK);
}

TEST(MoleculeAddAtomFull, CopiesChemistryButNotAdjacency) {
    // Source record: a charged, labelled nitrogen with three bonds, parser
    // stereo bookkeeping and ring-open records.
    MolPtr src = make_mol();
    // Nitrogen at 0 and three carbons, so atom 0 gets three single bonds below.
    for (int i = 0; i < 4; ++i) molecule_add_atom(src.get(), i == 0 ? ELEM_N : ELEM_C);
    for (int i = 1; i < 4; ++i) ASSERT_GE(molecule_add_bond(src.get(), 0, i, BOND_SINGLE), 0);
    // A copy of atom 0 after its three bonds, so the record carries neighbours and a bond order of
    // 3 that the add must not take over.
    atom_t record = src->atoms[0];
    record.charge = 1;
    record.isotope = 15;
    record.h_count = 1;
    record.aromatic = true;
    record.chirality = CHIRALITY_CCW;
    record.atom_class = 7;
    record.implicit_h_count = 1;
    record.ring_count = 2;
    record.num_stereo_neighbors = 3;
    record.stereo_neighbors[0] = 1;
    record.num_ring_opens = 2;
    record.ring_open_nums[0] = 12;
    ASSERT_EQ(record.num_neighbors, 3);
    ASSERT_EQ(record.total_bond_order, 3);

    const struct {
        int input_order;
        int expected;  // -1: the new index
    } cases[] = {{5, 5}, {0, 0}, {-1, -1}, {-42, -1}};
    // A non-negative input order is kept as given; any negative one is replaced by the new atom's
    // index, 2 here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input_order);
        MolPtr mol = make_chain(2);
        mol->is_canonical = true;
        record.input_order = c.input_order;
        // Index 2, after the two atoms of the chain.
        ASSERT_EQ(molecule_add_atom_full(mol.get(), &record), 2);
        const atom_t* a = molecule_get_atom_const(mol.get(), 2);
        EXPECT_EQ(a->index, 2);
        EXPECT_EQ(a->input_order, c.expected < 0 ? 2 : c.expected);
        // Neighbours, stereo neighbours, ring opens and bond order all start empty, whatever the
        // record held.
        EXPECT_EQ(a->num_neighbors, 0);
        EXPECT_EQ(a->num_stereo_neighbors, 0);
        EXPECT_EQ(a->num_ring_opens, 0);
        EXPECT_EQ(a->total_bond_order, 0);
        EXPECT_EQ(a->element, ELEM_N);
        EXPECT_EQ(a->charge, 1);
        EXPECT_EQ(a->isotope, 15);
        EXPECT_EQ(a->h_count, 1);
        EXPECT_TRUE(a->aromatic);
        EXPECT_EQ(a->chirality, CHIRALITY_CCW);
        EXPECT_EQ(a->atom_class, 7);
        EXPECT_EQ(a->implicit_h_count, 1);
        EXPECT_FALSE(mol->is_canonical);

        // Stale neighbours of the source must not leak into the new molecule.
        EXPECT_FALSE(atom_is_bonded_to(a, 1));
        // After one real bond to atom 1 the counts are 1, not 3 + 1, so nothing of the source's
        // adjacency remained.
        ASSERT_EQ(molecule_add_bond(mol.get(), 2, 1, BOND_SINGLE), 1);
        EXPECT_EQ(mol->atoms[2].num_neighbors, 1);
        EXPECT_EQ(mol->atoms[2].total_bond_order, 1);
        EXPECT_EQ(molecule_validate(mol.get()), VOREL_OK);
    }

    MolPtr mol = make_chain(1);
    // A null record is refused and adds nothing.
    EXPECT_EQ(molecule_add_atom_full(mol.get(), nullptr), -1);
    EXPECT_EQ(mol->num_atoms, 1);
    EXPECT_EQ(molecule_add_atom_full(nullptr, &record), -1);
}

// ---------------------------------------------------------------------------
// Lookups

TEST(MoleculeLookup, BoundsCheckedAccess) {
    // Atom 1 is the middle of 0-1 and 2-1, so bond 0 joins 0 and 1, and bond 1 joins 2 and 1.
    MolPtr mol = make_graph(3, {{0, 1}, {2, 1}});
    molecule_t* m = mol.get();
    const molecule_t* cm = m;
    // Out-of-range indices on either side, the int extremes included, return null from the mutable
    // and const getters alike.
    for (int idx : {-1, 3, INT_MAX, INT_MIN}) {
        EXPECT_EQ(molecule_get_atom(m, idx), nullptr) << idx;
        EXPECT_EQ(molecule_get_atom_const(cm, idx), nullptr) << idx;
    }
    // Only two bonds exist, so 2 is the first index past the end.
    for (int idx : {-1, 2, INT_MAX}) {
        EXPECT_EQ(molecule_get_bond(m, idx), nullptr) << idx;
        EXPECT_EQ(molecule_get_bond_const(cm, idx), nullptr) << idx;
    }
    for (int idx = 0; idx < 3; ++idx) {
        // In-range getters return the record's own address in the array, not a copy.
        EXPECT_EQ(molecule_get_atom(m, idx), &m->atoms[idx]);
        EXPECT_EQ(molecule_get_atom_const(cm, idx), &m->atoms[idx]);
    }
    EXPECT_EQ(molecule_get_bond(m, 1), &m->bonds[1]);
    EXPECT_EQ(molecule_get_bond_const(cm, 0), &m->bonds[0]);

    const struct {
        int a, b, bond;
    } pairs[] = {{0, 1, 0}, {1, 0, 0}, {1, 2, 1}, {2, 1, 1}, {0, 2, -1}, {0, 0, -1}, {-1, 0, -1}, {3, 1, -1}, {1, 3, -1}};
    // The index lookup and both pointer lookups agree: the bond's index and address when the pair
    // is bonded in either order, and -1 or null for unbonded, self and out-of-range pairs.
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::to_string(p.a) + "-" + std::to_string(p.b));
        EXPECT_EQ(molecule_get_bond_index(cm, p.a, p.b), p.bond);
        const bond_t* expected = p.bond < 0 ? nullptr : &m->bonds[p.bond];
        EXPECT_EQ(molecule_get_bond_between(m, p.a, p.b), expected);
        EXPECT_EQ(molecule_get_bond_between_const(cm, p.a, p.b), expected);
    }

    EXPECT_EQ(molecule_get_atom(nullptr, 0), nullptr);
    EXPECT_EQ(molecule_get_atom_const(nullptr, 0), nullptr);
    EXPECT_EQ(molecule_get_bond(nullptr, 0), nullptr);
    EXPECT_EQ(molecule_get_bond_const(nullptr, 0), nullptr);
    EXPECT_EQ(molecule_get_bond_index(nullptr, 0, 1), -1);
    EXPECT_EQ(molecule_get_bond_between(nullptr, 0, 1), nullptr);
    EXPECT_EQ(molecule_get_bond_between_const(nullptr, 0, 1), nullptr);
}

// ---------------------------------------------------------------------------
// Fragments and connectivity

struct GraphCase {
    const char* name;
    int atoms;
    std::vector<std::pair<int, int>> bonds;
    // Expected fragment of each atom; the number of fragments is one more than the largest id.
    std::vector<int> fragment_ids;
    // Expected answer of molecule_is_connected, which counts a molecule with no atoms as
    // connected.
    bool connected;
};

const GraphCase kGraphs[] = {
    {"empty", 0, {}, {}, true},
    {"single_atom", 1, {}, {0}, true},
    {"two_loose_atoms", 2, {}, {0, 1}, false},
    {"ethane", 2, {{0, 1}}, {0, 0}, true},
    {"two_ethanes", 4, {{0, 1}, {2, 3}}, {0, 0, 1, 1}, false},
    {"interleaved", 4, {{0, 3}, {2, 1}}, {0, 1, 1, 0}, false},  // numbered by lowest atom index
    {"three_loose_atoms", 3, {}, {0, 1, 2}, false},
    {"branched_with_ring", 6, {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 5}}, {0, 0, 0, 0, 0, 0}, true},
    {"isolated_middle", 3, {{0, 2}}, {0, 1, 0}, false},
};

// Fragments are numbered in the order of their lowest atom, so in "interleaved" atom 0 opens
// fragment 0 and atom 1, the lowest atom not yet reached, opens fragment 1.
TEST(MoleculeFragments, NumbersComponentsByLowestAtom) {
    for (const GraphCase& c : kGraphs) {
        SCOPED_TRACE(c.name);
        MolPtr mol = make_graph(c.atoms, c.bonds);
        ASSERT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
        int expected_count = 0;
        // Empty id lists leave the expected count at 0.
        for (int id : c.fragment_ids) expected_count = std::max(expected_count, id + 1);
        EXPECT_EQ(mol->num_fragments, expected_count);
        for (int i = 0; i < c.atoms; ++i) {
            ASSERT_NE(mol->fragment_ids, nullptr);
            EXPECT_EQ(mol->fragment_ids[i], c.fragment_ids[i]) << "atom " << i;
        }
    }
    // A null molecule is refused with an error status.
    EXPECT_EQ(molecule_find_fragments(nullptr), VOREL_ERROR_INVALID_INPUT);
}

TEST(MoleculeFragments, LargeMoleculesPastTheSharedQueue) {
    // Chains of 1024 atoms fill the thread-local queue exactly; larger ones
    // need a queue of their own.
    const struct {
        int chains;
        int chain_length;
    } cases[] = {{1, 1024}, {1, 1025}, {1, 2000}, {3, 700}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.chains) + "x" + std::to_string(c.chain_length));
        MolPtr mol = make_mol();
        for (int k = 0; k < c.chains; ++k) {
            for (int i = 0; i < c.chain_length; ++i) {
                // Atoms of all chains share one index sequence, so idx - 1 is the previous atom of
                // the same chain.
                const int idx = molecule_add_atom(mol.get(), ELEM_C);
                // Bond each atom to its predecessor in the chain, written
                // backwards so the search has to follow neighbours both ways.
                if (i > 0) {
                    ASSERT_GE(molecule_add_bond(mol.get(), idx, idx - 1, BOND_SINGLE), 0);
                }
            }
        }
        ASSERT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
        EXPECT_EQ(mol->num_fragments, c.chains);
        int wrong = 0;
        // Atoms of chain k are numbered k × length to (k + 1) × length - 1, so their fragment is i
        // / chain_length; mismatches are counted, not reported one by one.
        for (int i = 0; i < mol->num_atoms; ++i) wrong += mol->fragment_ids[i] != i / c.chain_length;
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(molecule_is_connected(mol.get()), c.chains == 1);
    }
}

TEST(MoleculeFragments, RecomputedAfterTheGraphChanges) {
    MolPtr mol = make_graph(4, {{0, 1}, {2, 3}});
    ASSERT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
    ASSERT_EQ(mol->num_fragments, 2);
    // Joins the two fragments into one.
    ASSERT_GE(molecule_add_bond(mol.get(), 1, 2, BOND_SINGLE), 0);
    // Stored ids are not invalidated by edits and the connectivity answer
    // trusts them until they are recomputed.
    EXPECT_FALSE(molecule_is_connected(mol.get()));
    ASSERT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
    EXPECT_EQ(mol->num_fragments, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mol->fragment_ids[i], 0);
    // The recomputed ids now say one fragment.
    EXPECT_TRUE(molecule_is_connected(mol.get()));
}

TEST(MoleculeConnectivity, SearchesWhenNoFragmentsAreStored) {
    for (const GraphCase& c : kGraphs) {
        SCOPED_TRACE(c.name);
        MolPtr mol = make_graph(c.atoms, c.bonds);
        // Connectivity is answered by a search of its own when no fragment ids were stored.
        EXPECT_EQ(molecule_is_connected(mol.get()), c.connected);
        EXPECT_EQ(mol->fragment_ids, nullptr);  // a question, not a computation
    }
    // A null molecule is not connected.
    EXPECT_FALSE(molecule_is_connected(nullptr));
}

// ---------------------------------------------------------------------------
// Whole-molecule measures

TEST(MoleculeMeasures, ImplicitHydrogensForEveryAtom) {
    // C-C-O, a bracket-like atom with a written count, and a metal.
    MolPtr mol = make_graph(3, {{0, 1}, {1, 2}});
    // Overwrites atom 2's element directly, leaving its bond as it was.
    mol->atoms[2].element = ELEM_O;
    ASSERT_EQ(molecule_add_atom(mol.get(), ELEM_N), 3);
    mol->atoms[3].h_count = 2;
    ASSERT_EQ(molecule_add_atom(mol.get(), ELEM_Na), 4);
    ASSERT_EQ(molecule_add_bond(mol.get(), 1, 3, BOND_DOUBLE), 2);
    molecule_calc_implicit_h(mol.get());
    // Atom 0 has one single bond, 4 - 1 = 3; atom 1 has single, single and double, 1 + 1 + 2 = 4,
    // so 0; oxygen with one bond, 2 - 1 = 1; atom 3 takes its written count 2 despite its double
    // bond; sodium gets 0.
    const int expected[] = {3, 0, 1, 2, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mol->atoms[i].implicit_h_count, expected[i]) << "atom " << i;
    // A null molecule is ignored.
    molecule_calc_implicit_h(nullptr);
}

TEST(MoleculeMeasures, WeightAddsIsotopesMassesAndHydrogens) {
    struct AtomSetup {
        element_t element;
        int isotope;
        int implicit_h;
    };
    const struct {
        const char* name;
        std::vector<AtomSetup> atoms;
        double expected;
    } cases[] = {
        {"empty", {}, 0.0},
        {"methane", {{ELEM_C, 0, 4}}, 16.042},
        {"13C_methane", {{ELEM_C, 13, 4}}, 17.032},
        {"negative_isotope_uses_mass", {{ELEM_C, -1, 0}}, 12.01},
        {"explicit_hydrogens", {{ELEM_C, 0, 2}, {ELEM_H, 0, 0}, {ELEM_H, 2, 0}}, 12.01 + 2 * 1.008 + 1.008 + 2.0},
        {"wildcard", {{ELEM_UNKNOWN, 0, 0}}, 0.0},
        {"water_and_salt", {{ELEM_O, 0, 2}, {ELEM_Na, 0, 0}, {ELEM_Cl, 0, 0}}, 16.0 + 2.016 + 22.99 + 35.45},
    };
    // An isotope above 0 replaces the element mass: methane is 12.01 + 4 × 1.008 = 16.042, its 13C
    // form 13 + 4.032 = 17.032. A negative isotope falls back to the element mass, the wildcard
    // weighs nothing, and explicit H atoms count by element or isotope like any other atom.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MolPtr mol = make_mol();
        for (const AtomSetup& s : c.atoms) {
            // Adds the atom, then sets through its index the two fields the weight reads.
            atom_t* a = molecule_get_atom(mol.get(), molecule_add_atom(mol.get(), s.element));
            a->isotope = s.isotope;
            a->implicit_h_count = s.implicit_h;
        }
        EXPECT_NEAR(molecule_calc_weight(mol.get()), c.expected, 1e-9);
        EXPECT_EQ(mol->molecular_weight, 0.0);  // not stored
    }
    // A null molecule weighs 0.
    EXPECT_EQ(molecule_calc_weight(nullptr), 0.0);
}

TEST(MoleculeMeasures, ChargeIsSummedWithoutOverflow) {
    const struct {
        std::vector<int> charges;
        int expected;
    } cases[] = {
        {{}, 0},
        {{1, -1, 2}, 2},
        {{-2, -3}, -5},
        {{INT_MAX, INT_MAX}, INT_MAX},
        {{INT_MIN, INT_MIN}, INT_MIN},
        {{INT_MAX, 1, -5}, INT_MAX - 4},  // passes the limit on the way only
        {{INT_MIN, -1, 3}, INT_MIN + 2},
    };
    // The expected sums are those of adding in a wider range and clamping once at the end: INT_MAX
    // + 1 - 5 gives INT_MAX - 4, not INT_MAX, and INT_MAX + INT_MAX clamps to INT_MAX.
    for (const auto& c : cases) {
        MolPtr mol = make_mol();
        // Sets each new atom's charge through the index molecule_add_atom returns.
        for (int q : c.charges) mol->atoms[molecule_add_atom(mol.get(), ELEM_C)].charge = q;
        EXPECT_EQ(molecule_calc_charge(mol.get()), c.expected) << testing::PrintToString(c.charges);
        EXPECT_EQ(mol->total_charge, 0);  // not stored
    }
    EXPECT_EQ(molecule_calc_charge(nullptr), 0);
}

TEST(MoleculeMeasures, HeavyAtomsCountWildcardsNotHydrogens) {
    const struct {
        std::vector<element_t> elements;
        int expected;
    } cases[] = {
        {{}, 0},
        {{ELEM_H, ELEM_H}, 0},
        {{ELEM_UNKNOWN, ELEM_H, ELEM_C, ELEM_H, ELEM_O, ELEM_Cl}, 4},
        {{ELEM_He, ELEM_Og}, 2},
    };
    // Every element but hydrogen counts, the wildcard ELEM_UNKNOWN included; {*, H, C, H, O, Cl}
    // gives 4.
    for (const auto& c : cases) {
        MolPtr mol = make_mol();
        for (element_t e : c.elements) molecule_add_atom(mol.get(), e);
        EXPECT_EQ(molecule_num_heavy_atoms(mol.get()), c.expected);
    }
    EXPECT_EQ(molecule_num_heavy_atoms(nullptr), 0);
}

TEST(MoleculeValidate, FindsBrokenIndices) {
    const struct {
        const char* name;
        std::function<void(molecule_t*)> corrupt;
        vorel_status_t expected;
    } cases[] = {
        {"intact", [](molecule_t*) {}, VOREL_OK},
        {"atom_3_has_index_2", [](molecule_t* m) { m->atoms[3].index = 2; }, VOREL_ERROR_INVALID_INPUT},
        {"neighbour_past_the_end", [](molecule_t* m) { m->atoms[1].neighbors[1] = 4; }, VOREL_ERROR_INVALID_INPUT},
        {"negative_neighbour", [](molecule_t* m) { m->atoms[0].neighbors[0] = -1; }, VOREL_ERROR_INVALID_INPUT},
        {"bond_end_past_the_end", [](molecule_t* m) { m->bonds[2].atom2 = 4; }, VOREL_ERROR_INVALID_INPUT},
        {"negative_bond_end", [](molecule_t* m) { m->bonds[0].atom1 = -1; }, VOREL_ERROR_INVALID_INPUT},
        {"neighbour_bond_not_checked", [](molecule_t* m) { m->atoms[0].neighbor_bonds[0] = 99; }, VOREL_OK},
    };
    // Each case breaks one index in a chain of 4 atoms and 3 bonds; an atom's index must equal its
    // slot, and neighbours and bond ends must lie in 0 to 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MolPtr mol = make_chain(4);
        c.corrupt(mol.get());
        EXPECT_EQ(molecule_validate(mol.get()), c.expected);
        EXPECT_STREQ(molecule_get_error(mol.get()), "");  // writes no message
    }
    EXPECT_EQ(molecule_validate(nullptr), VOREL_ERROR_INVALID_INPUT);
    // An empty molecule passes the checks.
    MolPtr empty = make_mol();
    EXPECT_EQ(molecule_validate(empty.get()), VOREL_OK);
}

// ---------------------------------------------------------------------------
// Deep copy

// Builds C-[15N+]:o with ring memberships, 20 rings (more than the initial
// ring array), fragments, a canonical order, the SMILES text, carried totals
// and a message.
MolPtr make_rich_molecule() {
    MolPtr mol = make_mol();
    molecule_add_atom(mol.get(), ELEM_C);
    molecule_add_atom(mol.get(), ELEM_N);
    molecule_add_atom(mol.get(), ELEM_O);
    mol->atoms[1].charge = 1;
    mol->atoms[1].isotope = 15;
    // Stereo neighbour data set by hand so the copy can be checked to carry it; molecule_add_atom
    // leaves it empty.
    mol->atoms[1].stereo_neighbors[0] = 2;
    mol->atoms[1].num_stereo_neighbors = 1;
    EXPECT_EQ(molecule_add_bond(mol.get(), 0, 1, BOND_SINGLE), 0);
    EXPECT_EQ(molecule_add_bond(mol.get(), 1, 2, BOND_AROMATIC), 1);
    mol->bonds[1].in_ring = true;

    constexpr int kRings = 20;
    // Enlarges the ring array from its 16 default slots to 20, so the copy has to hold more rings
    // than a new molecule does.
    auto* rings = static_cast<ring_t*>(std::realloc(mol->rings, sizeof(ring_t) * kRings));
    EXPECT_NE(rings, nullptr);
    mol->rings = rings;
    mol->rings_capacity = kRings;
    for (int k = 0; k < kRings; ++k) {
        ring_t& r = mol->rings[k];
        // Zeroes each ring before filling it, so the byte-for-byte ring comparison in the clone
        // test sees no stray bytes.
        std::memset(&r, 0, sizeof(r));
        r.size = 3;
        r.atoms[0] = 0;
        r.atoms[1] = 1;
        r.atoms[2] = k % 3;
        // Bond 1 lies in rings 4, 7 and 19, bond 0 in every ring.
        r.bonds[0] = 0;
        // Rings with -1 here do not list bond 1, so its ring list holds only 4, 7 and 19.
        r.bonds[1] = k == 4 || k == 7 || k == 19 ? 1 : -1;
        r.bonds[2] = -1;
        // Odd-numbered rings are aromatic, so the flag differs from ring to ring.
        r.aromatic = k % 2 == 1;
        r.index = k;
    }
    mol->num_rings = kRings;
    mol->rings_computed = true;
    // Builds the per-bond ring lists from the rings just written; the clone test reads them back
    // through molecule_get_bond_ring_ids.
    EXPECT_EQ(vorel::molecule_index_bond_rings(mol.get()), VOREL_OK);

    // All three atoms are bonded, so this sets one fragment.
    EXPECT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
    // Sized by atom capacity; the three entries written give an order the copy must reproduce.
    mol->canon_order = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(mol->atoms_capacity)));
    mol->canon_order[0] = 2;
    mol->canon_order[1] = 0;
    mol->canon_order[2] = 1;
    mol->is_canonical = true;
    mol->original_smiles = strdup("C[15N+]:o");
    mol->total_charge = 1;
    mol->molecular_weight = 45.5;
    // A message the copy must not carry over.
    std::snprintf(mol->error_msg, sizeof(mol->error_msg), "%s", "an old message");
    return mol;
}

TEST(MoleculeClone, CopiesEverythingButTheMessage) {
    MolPtr src = make_rich_molecule();
    MolPtr copy(molecule_clone(src.get()));
    ASSERT_NE(copy, nullptr);

    // Sized to the source's counts.
    EXPECT_EQ(copy->atoms_capacity, 3);
    EXPECT_EQ(copy->bonds_capacity, 2);

    ASSERT_EQ(copy->num_atoms, 3);
    // Separate arrays with equal contents: each atom and bond record is compared byte for byte.
    EXPECT_NE(copy->atoms, src->atoms);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(&copy->atoms[i], &src->atoms[i], sizeof(atom_t)), 0) << i;

    ASSERT_EQ(copy->num_bonds, 2);
    EXPECT_NE(copy->bonds, src->bonds);
    for (int j = 0; j < 2; ++j) {
        const bond_t& c = copy->bonds[j];
        const bond_t& s = src->bonds[j];
        EXPECT_EQ(std::memcmp(&c, &s, sizeof(bond_t)), 0) << j;
    }
    int count = 0;
    // Bond 1's ring list in the copy lists 4, 7 and 19 from storage of its own, not the source's.
    const int* ids = molecule_get_bond_ring_ids(copy.get(), 1, &count);
    EXPECT_EQ(std::vector<int>(ids, ids + count), (std::vector<int>{4, 7, 19}));
    EXPECT_NE(ids, molecule_get_bond_ring_ids(src.get(), 1, nullptr));
    // Bond 0 is listed in all 20 rings.
    EXPECT_EQ(copy->bonds[0].num_rings, 20);

    ASSERT_EQ(copy->num_rings, 20);
    ASSERT_GE(copy->rings_capacity, 20);
    EXPECT_NE(copy->rings, src->rings);
    EXPECT_EQ(std::memcmp(copy->rings, src->rings, sizeof(ring_t) * 20), 0);
    EXPECT_TRUE(copy->rings_computed);

    ASSERT_NE(copy->fragment_ids, nullptr);
    EXPECT_NE(copy->fragment_ids, src->fragment_ids);
    EXPECT_EQ(copy->num_fragments, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(copy->fragment_ids[i], 0);

    ASSERT_NE(copy->canon_order, nullptr);
    EXPECT_NE(copy->canon_order, src->canon_order);
    EXPECT_EQ(copy->canon_order[0], 2);
    EXPECT_EQ(copy->canon_order[1], 0);
    EXPECT_EQ(copy->canon_order[2], 1);
    EXPECT_TRUE(copy->is_canonical);

    ASSERT_NE(copy->original_smiles, nullptr);
    EXPECT_NE(copy->original_smiles, src->original_smiles);
    EXPECT_STREQ(copy->original_smiles, "C[15N+]:o");
    EXPECT_EQ(copy->total_charge, 1);
    EXPECT_EQ(copy->molecular_weight, 45.5);
    // The copy starts with an empty message, while the source keeps its own, checked at the end.
    EXPECT_STREQ(molecule_get_error(copy.get()), "");
    EXPECT_EQ(molecule_validate(copy.get()), VOREL_OK);

    // Editing the copy leaves the source alone.
    copy->atoms[0].charge = -3;
    // Writes into the copy's ring list at bond 1's offset, its first entry, which the source must
    // still read as 4.
    copy->bond_ring_ids[copy->bond_ring_offsets[1]] = 99;
    copy->rings[0].size = 5;
    copy->fragment_ids[0] = 9;
    copy->canon_order[0] = 1;
    copy->original_smiles[0] = 'X';
    // Adding an atom and a bond may grow the copy's arrays; the source's counts and atom 0's
    // adjacency must stay as they were.
    ASSERT_EQ(molecule_add_atom(copy.get(), ELEM_S), 3);
    ASSERT_EQ(molecule_add_bond(copy.get(), 3, 0, BOND_DOUBLE), 2);

    EXPECT_EQ(src->num_atoms, 3);
    EXPECT_EQ(src->num_bonds, 2);
    EXPECT_EQ(src->atoms[0].charge, 0);
    EXPECT_EQ(src->atoms[0].num_neighbors, 1);
    EXPECT_EQ(src->atoms[0].total_bond_order, 1);
    EXPECT_EQ(molecule_get_bond_ring_id(src.get(), 1, 0), 4);
    EXPECT_EQ(src->rings[0].size, 3);
    EXPECT_EQ(src->fragment_ids[0], 0);
    EXPECT_EQ(src->canon_order[0], 2);
    EXPECT_STREQ(src->original_smiles, "C[15N+]:o");
    EXPECT_TRUE(src->is_canonical);
    EXPECT_TRUE(src->rings_computed);
    EXPECT_STREQ(molecule_get_error(src.get()), "an old message");
}

TEST(MoleculeClone, RingsComputedOnlyWithRings) {
    const struct {
        bool computed;
        int rings;
        bool expected;
    } cases[] = {{true, 0, false}, {true, 2, true}, {false, 2, false}, {false, 0, false}};
    // rings_computed is true in the copy only when the source had it set and holds at least one
    // ring; a set flag over zero rings is dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.computed) + "/" + std::to_string(c.rings));
        MolPtr src = make_graph(3, {{0, 1}, {1, 2}, {2, 0}});
        // Fills ring slots the molecule already has, 16 by default, which is enough for 2.
        for (int k = 0; k < c.rings; ++k) {
            std::memset(&src->rings[k], 0, sizeof(ring_t));
            src->rings[k].size = 3;
            src->rings[k].index = k;
        }
        src->num_rings = c.rings;
        src->rings_computed = c.computed;
        MolPtr copy(molecule_clone(src.get()));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->num_rings, c.rings);
        EXPECT_EQ(copy->rings_computed, c.expected);
    }
}

TEST(MoleculeClone, EmptyAndNull) {
    EXPECT_EQ(molecule_clone(nullptr), nullptr);
    MolPtr src = make_mol();
    MolPtr copy(molecule_clone(src.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->num_atoms, 0);
    EXPECT_EQ(copy->num_bonds, 0);
    // An empty source still gets the default capacities of 64, unlike a non-empty one, whose copy
    // is sized to its counts.
    EXPECT_EQ(copy->atoms_capacity, 64);
    EXPECT_EQ(copy->bonds_capacity, 64);
    EXPECT_EQ(copy->fragment_ids, nullptr);
    EXPECT_EQ(copy->canon_order, nullptr);
    EXPECT_EQ(copy->original_smiles, nullptr);
    EXPECT_FALSE(copy->is_canonical);
    // The empty copy can still take atoms.
    ASSERT_EQ(molecule_add_atom(copy.get(), ELEM_C), 0);
}

// The fragment ids span the atom array and grow with it: atoms added after
// the last search read as -1 until the search runs again, in the molecule and
// in its copies.
TEST(MoleculeSideArrays, FragmentIdsGrowWithTheAtomArray) {
    MolPtr mol = make_chain(1);
    // The search runs with one atom, so only fragment_ids[0] is set.
    ASSERT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
    const int first_capacity = mol->atoms_capacity;
    // 100 more atoms push the count past the first capacity, so the atom array grows while
    // fragment ids exist.
    for (int i = 1; i <= 100; ++i) {
        ASSERT_EQ(molecule_add_atom(mol.get(), ELEM_C), i);
        ASSERT_EQ(molecule_add_bond(mol.get(), i - 1, i, BOND_SINGLE), i - 1);
    }
    ASSERT_GT(mol->atoms_capacity, first_capacity);

    MolPtr copy(molecule_clone(mol.get()));
    ASSERT_NE(copy, nullptr);
    // Both the molecule and its copy must show one fragment with its id at 0 and -1 for every
    // later atom.
    for (const molecule_t* m : {static_cast<const molecule_t*>(mol.get()), static_cast<const molecule_t*>(copy.get())}) {
        SCOPED_TRACE(m == mol.get() ? "source" : "clone");
        ASSERT_NE(m->fragment_ids, nullptr);
        EXPECT_EQ(m->num_fragments, 1);
        EXPECT_EQ(m->fragment_ids[0], 0);
        int stale = 0;
        for (int i = 1; i < m->num_atoms; ++i) stale += m->fragment_ids[i] != -1;
        EXPECT_EQ(stale, 0) << "atoms added after the search must read -1";
    }

    // The copy's own array grows with its atoms too, then a new search
    // numbers every atom.
    const int n = copy->num_atoms;
    ASSERT_EQ(molecule_add_atom(copy.get(), ELEM_O), n);
    // The new atom's slot lies within the grown array, and its fragment id reads -1 until the next
    // search.
    ASSERT_GT(copy->atoms_capacity, n);
    EXPECT_EQ(copy->fragment_ids[n], -1);
    ASSERT_EQ(molecule_find_fragments(copy.get()), VOREL_OK);
    EXPECT_EQ(copy->num_fragments, 2);
    for (int i = 0; i < n; ++i) EXPECT_EQ(copy->fragment_ids[i], 0);
    // The new oxygen is unbonded, so it becomes fragment 1.
    EXPECT_EQ(copy->fragment_ids[n], 1);
}

// ---------------------------------------------------------------------------
// Reset

TEST(MoleculeReset, EmptiesButKeepsTheArrays) {
    MolPtr mol = make_chain(70);  // grows both arrays to 128
    ASSERT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
    // Sized by atom capacity; reset must clear it along with the other side data.
    mol->canon_order = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(mol->atoms_capacity)));
    mol->is_canonical = true;
    mol->original_smiles = strdup("CCC");
    // A ring count set without filling rings, so reset must zero it.
    mol->num_rings = 1;
    mol->rings_computed = true;
    mol->total_charge = 2;
    mol->molecular_weight = 12.5;
    std::snprintf(mol->error_msg, sizeof(mol->error_msg), "%s", "Failed to allocate memory for atom");
    // Pointers kept to show that reset reuses the same arrays.
    atom_t* const atoms = mol->atoms;
    bond_t* const bonds = mol->bonds;
    ring_t* const rings = mol->rings;

    molecule_reset(mol.get());
    EXPECT_EQ(mol->atoms, atoms);
    EXPECT_EQ(mol->bonds, bonds);
    EXPECT_EQ(mol->rings, rings);
    // Capacities survive reset: 128 from the 70-atom chain and its 69 bonds.
    EXPECT_EQ(mol->atoms_capacity, 128);
    EXPECT_EQ(mol->bonds_capacity, 128);
    EXPECT_EQ(mol->rings_capacity, 16);
    EXPECT_EQ(mol->num_atoms, 0);
    EXPECT_EQ(mol->num_bonds, 0);
    EXPECT_EQ(mol->num_rings, 0);
    EXPECT_EQ(mol->num_fragments, 0);
    EXPECT_FALSE(mol->rings_computed);
    EXPECT_FALSE(mol->is_canonical);
    EXPECT_EQ(mol->fragment_ids, nullptr);
    EXPECT_EQ(mol->canon_order, nullptr);
    EXPECT_EQ(mol->original_smiles, nullptr);
    EXPECT_EQ(mol->total_charge, 0);
    EXPECT_EQ(mol->molecular_weight, 0.0);
    EXPECT_STREQ(molecule_get_error(mol.get()), "");
    // An empty molecule counts as connected.
    EXPECT_TRUE(molecule_is_connected(mol.get()));

    // Refill: fresh records, fresh numbering, no trace of the old graph.
    ASSERT_EQ(molecule_add_atom(mol.get(), ELEM_N), 0);
    ASSERT_EQ(molecule_add_atom(mol.get(), ELEM_O), 1);
    ASSERT_EQ(molecule_add_atom(mol.get(), ELEM_C), 2);
    EXPECT_EQ(mol->atoms[1].num_neighbors, 0);
    EXPECT_EQ(mol->atoms[1].total_bond_order, 0);
    // No bond between the new atoms 1 and 2 is left from the old chain.
    EXPECT_EQ(molecule_get_bond_index(mol.get(), 1, 2), -1);
    ASSERT_EQ(molecule_add_bond(mol.get(), 0, 1, BOND_DOUBLE), 0);
    EXPECT_EQ(mol->atoms[1].num_neighbors, 1);
    // N=O is bonded and the carbon is alone: two fragments.
    ASSERT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
    EXPECT_EQ(mol->num_fragments, 2);
    EXPECT_FALSE(molecule_is_connected(mol.get()));
    EXPECT_EQ(molecule_validate(mol.get()), VOREL_OK);

    // Reset of a null molecule just returns.
    molecule_reset(nullptr);
}

// ---------------------------------------------------------------------------
// Copying an atom of the same molecule

// Duplicating an atom with a record that lives in the molecule itself must
// work even when the atom array has to grow to take the copy.
TEST(MoleculeAddAtomFull, RecordFromTheSameMoleculeAcrossGrowth) {
    // Capacity 1 for atoms, so adding the second atom forces growth.
    MolPtr mol = make_mol(1, 1);
    ASSERT_EQ(molecule_add_atom(mol.get(), ELEM_N), 0);
    mol->atoms[0].charge = 1;
    mol->atoms[0].isotope = 15;
    mol->atoms[0].h_count = 3;
    ASSERT_EQ(mol->num_atoms, mol->atoms_capacity);  // the next atom grows the array

    // The record points into the atom array that this add has to grow; the new atom must still
    // carry atom 0's fields.
    ASSERT_EQ(molecule_add_atom_full(mol.get(), molecule_get_atom_const(mol.get(), 0)), 1);
    const atom_t* copy = molecule_get_atom_const(mol.get(), 1);
    EXPECT_EQ(copy->element, ELEM_N);
    EXPECT_EQ(copy->charge, 1);
    EXPECT_EQ(copy->isotope, 15);
    EXPECT_EQ(copy->h_count, 3);
    EXPECT_EQ(copy->index, 1);
    // Atom 0's input order 0 is non-negative, so it is kept rather than replaced by the new index
    // 1.
    EXPECT_EQ(copy->input_order, 0);
}

}  // namespace
