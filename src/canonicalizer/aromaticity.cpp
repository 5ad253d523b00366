// Aromaticity perception over the rings found by the ring finder.
//
// molecule_perceive_aromaticity is the routine the library uses: a Hueckel
// 4n+2 test over rings of C, N, O, P and S atoms, repeated in passes so that a
// fused system written in Kekule form becomes aromatic ring by ring. The
// ring_finder_* routines below it are a simpler public rule set that the
// library itself does not use. Both only ever add aromaticity to atoms and
// bonds.
#include "canonicalizer/molecule_internal.hpp"
#include "utils/c_boundary.hpp"
#include "canonicalizer/ring_finder_internal.hpp"

#include <algorithm>

namespace {

inline bool valid_atom(const molecule_t* mol, int idx) { return idx >= 0 && idx < mol->num_atoms; }

inline int ring_size(const ring_t& ring) { return std::clamp(ring.size, 0, RING_MAX_SIZE); }

// Members are trusted only when they are atoms of the molecule.
bool ring_members_valid(const molecule_t* mol, const ring_t& ring) {
    const int size = ring_size(ring);
    for (int k = 0; k < size; ++k) {
        if (!valid_atom(mol, ring.atoms[k])) return false;
    }
    return true;
}

bool ring_contains(const ring_t& ring, int atom) {
    const int size = ring_size(ring);
    for (int k = 0; k < size; ++k) {
        if (ring.atoms[k] == atom) return true;
    }
    return false;
}

bool element_can_be_aromatic(element_t element) {
    return element == ELEM_C || element == ELEM_N || element == ELEM_O || element == ELEM_P || element == ELEM_S;
}

// True when the atom has a neighbour in the ring joined by a double or
// aromatic bond: the atom takes part in the ring's pi system.
bool has_ring_pi_bond(const molecule_t* mol, int atom_idx, const ring_t& ring) {
    const atom_t& atom = mol->atoms[atom_idx];
    const int count = std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS);
    for (int j = 0; j < count; ++j) {
        const int b = atom.neighbor_bonds[j];
        if (b < 0 || b >= mol->num_bonds) continue;
        const bond_type_t type = mol->bonds[b].type;
        if ((type == BOND_DOUBLE || type == BOND_AROMATIC) && ring_contains(ring, atom.neighbors[j])) return true;
    }
    return false;
}

// The atom's pi-electron contribution to the ring. Charge and hydrogens are
// not consulted.
int count_pi_electrons(const molecule_t* mol, int atom_idx, const ring_t& ring) {
    const atom_t& atom = mol->atoms[atom_idx];
    switch (atom.element) {
        case ELEM_C:
            return atom.aromatic || has_ring_pi_bond(mol, atom_idx, ring) ? 1 : 0;
        case ELEM_N:
            return atom.aromatic || has_ring_pi_bond(mol, atom_idx, ring) ? 1 : 2;
        case ELEM_O:
        case ELEM_S:
            return 2;
        default:
            return 0;
    }
}

inline bool huckel(int pi_electrons) { return pi_electrons >= 2 && (pi_electrons - 2) % 4 == 0; }

// All members can be aromatic, every member other than N, O, S that is not
// already aromatic has a double or aromatic bond inside the ring, and the
// members' pi electrons number 4n+2.
bool ring_is_aromatic(const ring_t& ring, const molecule_t* mol) {
    const int size = ring_size(ring);
    for (int k = 0; k < size; ++k) {
        if (!element_can_be_aromatic(mol->atoms[ring.atoms[k]].element)) return false;
    }
    for (int k = 0; k < size; ++k) {
        const int a = ring.atoms[k];
        const atom_t& atom = mol->atoms[a];
        const bool lone_pair_donor = atom.element == ELEM_N || atom.element == ELEM_O || atom.element == ELEM_S;
        if (!lone_pair_donor && !atom.aromatic && !has_ring_pi_bond(mol, a, ring)) return false;
    }
    int pi_electrons = 0;
    for (int k = 0; k < size; ++k) pi_electrons += count_pi_electrons(mol, ring.atoms[k], ring);
    return huckel(pi_electrons);
}

// Records the contribution of every member that has none yet.
void assign_pi_electrons(molecule_t* mol, const ring_t& ring) {
    const int size = ring_size(ring);
    for (int k = 0; k < size; ++k) {
        atom_t& atom = mol->atoms[ring.atoms[k]];
        if (atom.pi_electrons == 0) atom.pi_electrons = count_pi_electrons(mol, ring.atoms[k], ring);
    }
}

void make_aromatic(molecule_t* mol, ring_t& ring) {
    ring.aromatic = true;
    assign_pi_electrons(mol, ring);
    const int size = ring_size(ring);
    for (int k = 0; k < size; ++k) mol->atoms[ring.atoms[k]].aromatic = true;
    for (int k = 0; k < size; ++k) {
        const int b = vorel::ring_finder_bond_between(mol, ring.atoms[k], ring.atoms[(k + 1) % size]);
        if (b < 0) continue;
        // The bond's aromatic flag records how it was written and is kept.
        mol->bonds[b].type = BOND_AROMATIC;
        mol->bonds[b].in_ring = true;
    }
}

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

VOREL_API vorel_status_t molecule_perceive_aromaticity(molecule_t* mol) try {
    const vorel_status_t status = ensure_rings(mol, molecule_find_rings);
    if (status != VOREL_OK) return status;
    vorel::molecule_touch(mol);

    // A ring made aromatic can unlock a fused neighbour, which may come
    // earlier in the list; each extra pass needs a change in the one before.
    const int num_rings = rings_in_use(mol);
    for (int pass = 0; pass < num_rings + 1; ++pass) {
        bool changed = false;
        for (int r = 0; r < num_rings; ++r) {
            ring_t& ring = mol->rings[r];
            if (!ring_members_valid(mol, ring)) continue;
            if (ring.aromatic) {
                assign_pi_electrons(mol, ring);
            } else if (ring_size(ring) > 0 && ring_is_aromatic(ring, mol)) {
                make_aromatic(mol, ring);
                changed = true;
            }
        }
        if (!changed) break;
    }
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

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
