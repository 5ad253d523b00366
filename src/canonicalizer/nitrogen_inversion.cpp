// Stereo marks on nitrogen that inverts.
#include "canonicalizer/nitrogen_inversion.hpp"

#include "vorel/molecule.h"
#include "vorel/ring_finder.h"

#include <span>

namespace vorel {
namespace {

bool ring_has(const ring_t& ring, int atom) {
    for (int k = 0; k < ring.size; ++k) {
        if (ring.atoms[k] == atom) return true;
    }
    return false;
}

int shared_atoms(const ring_t& a, const ring_t& b) {
    int shared = 0;
    for (int k = 0; k < a.size; ++k) shared += ring_has(b, a.atoms[k]);
    return shared;
}

// Two rings through the atom that share a path of at least two bonds: the
// rings of a bridged system (norbornane, 1,5-diazabicyclo[3.3.1]nonane).
// Rings fused on one bond (quinolizidine) share only two atoms, and there the
// nitrogen still inverts, swapping cis and trans ring fusion. The atom must
// end the shared path: a nitrogen inside a one-atom bridge (7-azanorbornane)
// inverts between the two faces.
bool is_bridgehead(const molecule_t* mol, int atom) {
    const std::span<const ring_t> rings(mol->rings, static_cast<size_t>(mol->num_rings));
    for (size_t i = 0; i < rings.size(); ++i) {
        if (!ring_has(rings[i], atom)) continue;
        for (size_t j = i + 1; j < rings.size(); ++j) {
            if (!ring_has(rings[j], atom) || shared_atoms(rings[i], rings[j]) < 3) continue;
            const atom_t& a = mol->atoms[atom];
            int shared_neighbours = 0;
            for (int k = 0; k < a.num_neighbors; ++k) {
                const int nb = a.neighbors[k];
                shared_neighbours += ring_has(rings[i], nb) && ring_has(rings[j], nb);
            }
            if (shared_neighbours == 1) return true;
        }
    }
    return false;
}

bool in_three_membered_ring(const molecule_t* mol, int atom) {
    for (int r = 0; r < mol->num_rings; ++r) {
        if (mol->rings[r].size == 3 && ring_has(mol->rings[r], atom)) return true;
    }
    return false;
}

}  // namespace

bool nitrogen_inverts(const molecule_t* mol, int atom) {
    const atom_t& a = mol->atoms[atom];
    if (a.element != ELEM_N || a.num_neighbors != 3 || a.implicit_h_count > 0) return false;
    if (a.ring_count == 0) return true;
    return !in_three_membered_ring(mol, atom) && !is_bridgehead(mol, atom);
}

int clear_invertible_nitrogen_stereo(molecule_t* mol) {
    bool any = false;
    for (int i = 0; i < mol->num_atoms && !any; ++i) {
        any = mol->atoms[i].element == ELEM_N && mol->atoms[i].chirality != CHIRALITY_NONE;
    }
    if (!any) return 0;
    if (!mol->rings_computed && molecule_find_rings(mol) != VOREL_OK) return -1;
    molecule_calc_implicit_h(mol);  // steps before may have moved hydrogens
    int cleared = 0;
    for (int i = 0; i < mol->num_atoms; ++i) {
        atom_t& a = mol->atoms[i];
        if (a.chirality == CHIRALITY_NONE || !nitrogen_inverts(mol, i)) continue;
        a.chirality = CHIRALITY_NONE;
        a.chirality_class = 0;
        ++cleared;
    }
    return cleared;
}

}  // namespace vorel
