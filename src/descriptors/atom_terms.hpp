// Small per-atom terms read straight from the molecule: hydrogen counts and
// heavy neighbours, with neighbour indices range-checked. In a namespace of
// their own: other families have helpers of the same names.
#pragma once

#include "vorel/molecule.h"

#include <algorithm>

namespace vorel::desc::terms {

inline int neighbor_count(const atom_t& atom) { return std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS); }

inline int implicit_hydrogens(const atom_t& atom) { return std::max(atom.implicit_h_count, 0); }

// Implicit hydrogens plus neighbours that are hydrogen atoms.
inline int total_hydrogens(const molecule_t* mol, const atom_t& atom) {
    int h = implicit_hydrogens(atom);
    for (int k = 0; k < neighbor_count(atom); ++k) {
        const int nb = atom.neighbors[k];
        if (nb >= 0 && nb < mol->num_atoms && mol->atoms[nb].element == ELEM_H) ++h;
    }
    return h;
}

// Neighbours whose element is not hydrogen.
inline int heavy_neighbor_count(const molecule_t* mol, const atom_t& atom) {
    int heavy = 0;
    for (int k = 0; k < neighbor_count(atom); ++k) {
        const int nb = atom.neighbors[k];
        if (nb >= 0 && nb < mol->num_atoms && mol->atoms[nb].element != ELEM_H) ++heavy;
    }
    return heavy;
}

// The bond stored beside the k-th neighbour, or null when its index is bad.
inline const bond_t* neighbor_bond(const molecule_t* mol, const atom_t& atom, int k) {
    const int b = atom.neighbor_bonds[k];
    return b >= 0 && b < mol->num_bonds ? &mol->bonds[b] : nullptr;
}

// Both ends of the bond are atoms of the molecule.
inline bool bond_ends_valid(const molecule_t* mol, const bond_t& bond) {
    return bond.atom1 >= 0 && bond.atom1 < mol->num_atoms && bond.atom2 >= 0 && bond.atom2 < mol->num_atoms;
}

}  // namespace vorel::desc::terms
