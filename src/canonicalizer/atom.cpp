// Atom records and the hydrogen-count rule.
#include "canonicalizer/bond_internal.hpp"
#include "vorel/molecule.h"

#include <cstdlib>
#include <cstring>

extern "C" {

// Zeroes the record, then sets -1 in h_count, index, canon_rank and input_order. With h_count at
// -1, atom_calc_implicit_h derives hydrogens from valence instead of returning a written count.
VOREL_API void atom_init(atom_t* atom, element_t element) {
    if (atom == nullptr) return;
    std::memset(atom, 0, sizeof(*atom));
    atom->element = element;
    atom->h_count = -1;
    atom->index = -1;
    atom->canon_rank = -1;
    atom->input_order = -1;
}

// Returns nullptr when allocation fails; release the atom with atom_free.
VOREL_API atom_t* atom_create(element_t element) {
    auto* atom = static_cast<atom_t*>(std::calloc(1, sizeof(atom_t)));
    if (atom != nullptr) atom_init(atom, element);
    return atom;
}

VOREL_API void atom_free(atom_t* atom) { std::free(atom); }

// Keeps only the element; neighbours, charge and every other field go back to the values atom_init
// sets.
VOREL_API void atom_reset(atom_t* atom) {
    if (atom == nullptr) return;
    atom_init(atom, atom->element);
}

VOREL_API void atom_copy(atom_t* dest, const atom_t* src) {
    // A call with the same pointer returns early, since memcpy does not allow its source and
    // destination to overlap.
    if (dest == nullptr || src == nullptr || dest == src) return;
    std::memcpy(dest, src, sizeof(*dest));
}

VOREL_API vorel_status_t atom_add_neighbor(atom_t* atom, int neighbor_idx, int bond_idx) {
    if (atom == nullptr) return VOREL_ERROR_INVALID_INPUT;
    // Adding an existing neighbour again succeeds without a second entry, even when bond_idx
    // differs; a full list is an error.
    if (atom_is_bonded_to(atom, neighbor_idx)) return VOREL_OK;
    if (atom->num_neighbors >= ATOM_MAX_NEIGHBORS) return VOREL_ERROR_INVALID_INPUT;
    atom->neighbors[atom->num_neighbors] = neighbor_idx;
    atom->neighbor_bonds[atom->num_neighbors] = bond_idx;
    ++atom->num_neighbors;
    return VOREL_OK;
}

VOREL_API vorel_status_t atom_remove_neighbor(atom_t* atom, int neighbor_idx) {
    if (atom == nullptr || atom->num_neighbors <= 0) return VOREL_ERROR_INVALID_INPUT;
    // The count is capped at ATOM_MAX_NEIGHBORS so the shift stays inside the arrays. Later
    // entries move down one to keep the neighbour and bond lists aligned and in order, and only
    // the first match is removed.
    const int n = atom->num_neighbors < ATOM_MAX_NEIGHBORS ? atom->num_neighbors : ATOM_MAX_NEIGHBORS;
    for (int i = 0; i < n; ++i) {
        if (atom->neighbors[i] != neighbor_idx) continue;
        for (int j = i; j + 1 < n; ++j) {
            atom->neighbors[j] = atom->neighbors[j + 1];
            atom->neighbor_bonds[j] = atom->neighbor_bonds[j + 1];
        }
        atom->num_neighbors = n - 1;
        return VOREL_OK;
    }
    return VOREL_ERROR_INVALID_INPUT;
}

VOREL_API int atom_get_bond_to(const atom_t* atom, int neighbor_idx) {
    if (atom == nullptr) return -1;
    // Returns -1 when neighbor_idx is not listed; the loop also stops at ATOM_MAX_NEIGHBORS, so an
    // oversized count cannot read past the arrays.
    for (int i = 0; i < atom->num_neighbors && i < ATOM_MAX_NEIGHBORS; ++i) {
        if (atom->neighbors[i] == neighbor_idx) return atom->neighbor_bonds[i];
    }
    return -1;
}

VOREL_API bool atom_is_bonded_to(const atom_t* atom, int other_idx) {
    if (atom == nullptr) return false;
    for (int i = 0; i < atom->num_neighbors && i < ATOM_MAX_NEIGHBORS; ++i) {
        if (atom->neighbors[i] == other_idx) return true;
    }
    return false;
}

VOREL_API int atom_calc_implicit_h(const atom_t* atom, const molecule_t* mol) {
    if (atom == nullptr || mol == nullptr) return 0;
    // A written count of zero or more always wins; only a negative value leads to the valence
    // rule.
    if (atom->h_count >= 0) return atom->h_count;
    // Elements outside the organic subset, other than H, get no implicit hydrogens.
    if (atom->element != ELEM_H && !element_is_organic_subset(atom->element)) return 0;

    const int target = element_default_valence(atom->element, atom->charge);
    int bond_sum = 0;
    for (int i = 0; i < atom->num_neighbors && i < ATOM_MAX_NEIGHBORS; ++i) {
        const int b = atom->neighbor_bonds[i];
        if (b < 0 || b >= mol->num_bonds) continue;
        // Orders come from the bond-type table, where aromatic counts as one; bond indices out of
        // range are skipped.
        bond_sum += vorel::bond_type_int_order(mol->bonds[b].type);
    }
    // An aromatic atom with a free valence carries one double bond in the
    // Kekule form (aromatic bonds count one each above).
    if (atom->aromatic && target > bond_sum) ++bond_sum;
    // Example: an aromatic carbon with two aromatic bonds and a target of 4 has bond_sum 2, raised
    // to 3 above, so it gets one hydrogen.
    if (target >= bond_sum) return target - bond_sum;
    // Past its lowest valence, an uncharged atom takes the lowest of its
    // higher valences that holds its bonds (P with four bond orders has one
    // hydrogen, S with three has one), as other SMILES readers do.
    if (atom->charge == 0 && atom->element != ELEM_N && atom->element > 0 && atom->element < VOREL_NUM_ELEMENTS) {
        // Scans the listed valences in order, stopping at the first non-positive entry, and
        // returns the first that holds bond_sum; nitrogen and charged atoms skip this scan and get
        // zero.
        for (int32_t v : ELEMENT_DATA[atom->element].default_valences) {
            if (v <= 0) break;
            if (v >= bond_sum) return v - bond_sum;
        }
    }
    return 0;
}

VOREL_API int atom_get_degree(const atom_t* atom) {
    if (atom == nullptr) return 0;
    // A written hydrogen count may be any int; saturate rather than overflow.
    const long long degree = static_cast<long long>(atom->num_neighbors) + atom->implicit_h_count;
    return degree > 0x7fffffffLL ? 0x7fffffff : static_cast<int>(degree);
}

// Counts explicit neighbours only; implicit hydrogens are left out, unlike atom_get_degree.
VOREL_API int atom_get_heavy_degree(const atom_t* atom) { return atom == nullptr ? 0 : atom->num_neighbors; }

VOREL_API bool atom_in_ring(const atom_t* atom) { return atom != nullptr && atom->ring_count > 0; }

}  // extern "C"
