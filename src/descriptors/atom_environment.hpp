// What each atom's immediate neighbourhood holds (hydrogens, neighbours by
// element and bond type), gathered once per molecule state so that the
// hand-written group tests of the functional-group and acid/base families
// read counters instead of rescanning neighbour lists.
#pragma once

#include "descriptors/family.hpp"

#include <vector>

namespace vorel::desc {

inline bool is_single_type_bond(bond_type_t type) {
    return type == BOND_SINGLE || type == BOND_UP || type == BOND_DOWN;
}

inline bool is_halogen_element(int z) { return z == ELEM_F || z == ELEM_Cl || z == ELEM_Br || z == ELEM_I; }

// Neighbour counters of one atom. "single" means a single-type bond
// (BOND_SINGLE, BOND_UP, BOND_DOWN); "double" and "triple" the exact types.
struct AtomEnv {
    int total_h = 0;          // implicit hydrogens plus hydrogen-atom neighbours
    int heavy = 0;            // neighbours that are not hydrogen
    int carbon = 0;           // neighbours by element, any bond
    int nitrogen = 0;
    int oxygen = 0;
    int fluorine = 0;
    int halogen = 0;          // F, Cl, Br, I
    int single_carbon = 0;    // neighbours by element over single-type bonds
    int single_nitrogen = 0;
    int single_oxygen = 0;
    int single_halogen = 0;
    int double_bonds = 0;     // bonds of type BOND_DOUBLE
    int double_carbon = 0;
    int double_nitrogen = 0;
    int double_oxygen = 0;
    int double_sulfur = 0;
    int triple_bonds = 0;     // bonds of type BOND_TRIPLE
    int triple_carbon = 0;
    int triple_nitrogen = 0;
    int single_type_bonds = 0;
    bool aromatic_neighbor = false;
};

struct AtomEnvironments {
    std::vector<AtomEnv> atoms;  // one per atom of the molecule

    bool compute(const molecule_t* mol);
};

// True when the ring lists the atom among its first `size` members.
bool ring_contains(const ring_t& ring, int atom);

// The ring's member count, kept within the member array.
int ring_size(const ring_t& ring);

}  // namespace vorel::desc
