// Aromaticity perception entry points.
//
// molecule_perceive_aromaticity is the routine the library uses; its model is
// in aromatic_model.cpp. The ring_finder_* routines below it are a simpler
// public rule set over the stored rings that the library itself does not use.
#include "canonicalizer/molecule_internal.hpp"
#include "utils/c_boundary.hpp"
#include "canonicalizer/ring_finder_internal.hpp"

#include "canonicalizer/aromaticity_internal.hpp"

#include <algorithm>
#include <new>

namespace {

// Guards every index taken from a ring's atom list before it is used on mol->atoms; negative or
// past-the-end entries are skipped, not reported.
inline bool valid_atom(const molecule_t* mol, int idx) { return idx >= 0 && idx < mol->num_atoms; }

// Clamps a stored size to [0, RING_MAX_SIZE] so loops over ring.atoms and ring.bonds stay inside
// those arrays even when the size is out of range.
inline int ring_size(const ring_t& ring) { return std::clamp(ring.size, 0, RING_MAX_SIZE); }

// Hückel's 4n+2 rule: 2, 6 and 10 pass; 0, 4 and 8 fail. For 6, (6-2)%4 is 0.
inline bool huckel(int pi_electrons) { return pi_electrons >= 2 && (pi_electrons - 2) % 4 == 0; }

// Runs the given finder only when no rings are stored yet; rings already computed, by either
// finder, are reused as they are.
vorel_status_t ensure_rings(molecule_t* mol, vorel_status_t (*find_rings)(molecule_t*)) {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    if (!mol->rings_computed) return find_rings(mol);
    return VOREL_OK;
}

// Rings in use that the ring array really holds.
int rings_in_use(const molecule_t* mol) {
    return mol->rings == nullptr ? 0 : std::clamp(mol->num_rings, 0, std::max(mol->rings_capacity, 0));
}

}  // namespace

extern "C" {

// Rings are found first because perception sets flags on the stored rings; std::bad_alloc becomes
// VOREL_ERROR_MEMORY, and any other exception reaches the outer handler.
VOREL_API vorel_status_t molecule_perceive_aromaticity(molecule_t* mol) try {
    const vorel_status_t status = ensure_rings(mol, molecule_find_rings);
    if (status != VOREL_OK) return status;
    vorel::molecule_touch(mol);
    try {
        vorel::perceive_aromaticity(mol);
    } catch (const std::bad_alloc&) {
        return VOREL_ERROR_MEMORY;
    }
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

// Sums contributions over the ring's valid atoms. Carbon adds one only if it is already flagged
// aromatic, so carbons on an unperceived molecule add nothing; O and S add two, and other elements
// add zero. Example: four aromatic C and one O give 4 + 2 = 6.
VOREL_API int ring_finder_count_pi_electrons(const molecule_t* mol, const ring_t* ring) {
    if (mol == nullptr || ring == nullptr) return 0;
    int total = 0;
    const int size = ring_size(*ring);
    for (int k = 0; k < size; ++k) {
        if (!valid_atom(mol, ring->atoms[k])) continue;
        const atom_t& atom = mol->atoms[ring->atoms[k]];
        switch (atom.element) {
            case ELEM_C:
                total += atom.aromatic ? 1 : 0;
                break;
            case ELEM_N:
                // Charge +1 gives 1 whatever the degree; otherwise two neighbours give 2 and any
                // other degree gives 1.
                total += atom.charge == 1 ? 1 : (atom.num_neighbors == 2 ? 2 : 1);
                break;
            case ELEM_O:
            case ELEM_S:
                total += 2;
                break;
            default:
                break;
        }
    }
    return total;
}

VOREL_API bool ring_finder_is_aromatic_ring(const molecule_t* mol, const ring_t* ring) {
    if (mol == nullptr || ring == nullptr) return false;
    return huckel(ring_finder_count_pi_electrons(mol, ring));
}

// Works in two passes: every ring is judged before any atom flag changes, so within one call no
// ring's result feeds another ring's count. Flags are only set here, never cleared.
VOREL_API vorel_status_t ring_finder_perceive_aromaticity(molecule_t* mol) try {
    const vorel_status_t status = ensure_rings(mol, ring_finder_sssr);
    if (status != VOREL_OK) return status;

    const int num_rings = rings_in_use(mol);
    for (int r = 0; r < num_rings; ++r) {
        mol->rings[r].aromatic = ring_finder_is_aromatic_ring(mol, &mol->rings[r]);
    }
    for (int r = 0; r < num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        if (!ring.aromatic) continue;
        const int size = ring_size(ring);
        for (int k = 0; k < size; ++k) {
            if (valid_atom(mol, ring.atoms[k])) mol->atoms[ring.atoms[k]].aromatic = true;
        }
        for (int k = 0; k < size; ++k) {
            const int b = ring.bonds[k];
            // Reads as many bond slots as ring atoms, one per ring edge; bond indices out of range
            // are skipped.
            if (b < 0 || b >= mol->num_bonds) continue;
            mol->bonds[b].aromatic = true;
            mol->bonds[b].type = BOND_AROMATIC;
        }
    }
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

}  // extern "C"
