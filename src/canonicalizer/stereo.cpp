// Stereo perception: the atoms and double bonds that can carry stereo, with
// the marks the input gave them, and the parity arithmetic that re-expresses
// a tetrahedral mark for another order of the atom's neighbours.
#include "canonicalizer/stereo_internal.hpp"
#include "utils/c_boundary.hpp"
#include "utils/heap_array.hpp"
#include "vorel/stereo.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

constexpr int kInitialCapacity = 32;
// Orders up to this length are checked in stack storage.
constexpr int kStackOrder = 16;
// Entries of a tetrahedral neighbour order.
constexpr int kTetrahedral = 4;
// Stands for an implicit hydrogen in neighbour orders.
constexpr int kImplicitH = -1;

inline bool valid_atom(const molecule_t* mol, int idx) { return idx >= 0 && idx < mol->num_atoms; }

inline int clamped(int count) { return std::clamp(count, 0, ATOM_MAX_NEIGHBORS); }


// Room for one more record at the end of `array`, growing it by doubling
// (32 to start). Null, with the array unchanged, when growing fails.
template <typename T>
T* next_slot(T*& array, int& count, int& capacity) {
    if (array == nullptr || count < 0) count = 0;
    if (array == nullptr || count >= capacity) {
        long long grown = capacity > 0 ? capacity : kInitialCapacity;
        while (grown <= count) grown *= 2;
        if (grown > INT_MAX) return nullptr;
        T* bigger = new (std::nothrow) T[static_cast<std::size_t>(grown)];
        if (bigger == nullptr) return nullptr;
        if (array != nullptr) std::copy_n(array, count, bigger);
        delete[] array;
        array = bigger;
        capacity = static_cast<int>(grown);
    }
    return &array[count++];
}

// The first neighbour of `atom_idx` in slot order other than `other`, or -1.
int first_other_neighbor(const molecule_t* mol, int atom_idx, int other) {
    const atom_t& atom = mol->atoms[atom_idx];
    const int slots = clamped(atom.num_neighbors);
    for (int j = 0; j < slots; ++j) {
        if (atom.neighbors[j] != other) return atom.neighbors[j];
    }
    return -1;
}

// Appends the neighbours of `atom` other than `from_atom` to `order`, at most
// `room` of them, by ascending canon_rank (slot order among equal ranks).
// With `visited`, those marked visited come first. Returns the count appended.
int append_by_rank(const molecule_t* mol, const atom_t& atom, int from_atom, const bool* visited, int* order,
                   int room) {
    int picked[ATOM_MAX_NEIGHBORS];
    int ranks[ATOM_MAX_NEIGHBORS];
    int count = 0;
    const int slots = clamped(atom.num_neighbors);
    // Pass 0 takes the visited neighbours, pass 1 the rest.
    for (int pass = visited != nullptr ? 0 : 1; pass < 2; ++pass) {
        const int start = count;
        for (int j = 0; j < slots; ++j) {
            const int nb = atom.neighbors[j];
            if (nb == from_atom || !valid_atom(mol, nb)) continue;
            const bool seen = visited != nullptr && visited[nb];
            if (pass == 0 ? !seen : seen) continue;
            // Insertion by rank, stable for equal ranks.
            const int rank = mol->atoms[nb].canon_rank;
            int k = count++;
            while (k > start && ranks[k - 1] > rank) {
                picked[k] = picked[k - 1];
                ranks[k] = ranks[k - 1];
                --k;
            }
            picked[k] = nb;
            ranks[k] = rank;
        }
    }
    count = std::min(count, room);
    std::copy_n(picked, count, order);
    return count;
}

}  // namespace

namespace vorel {

bool permutation_parity(const int* old_order, const int* new_order, int n, bool* odd) {
    if (n < 0 || (n > 0 && (old_order == nullptr || new_order == nullptr))) return false;
    int stack_perm[kStackOrder];
    bool stack_taken[kStackOrder];
    HeapArray<int> heap_perm;
    HeapArray<bool> heap_taken;
    int* perm = stack_perm;
    bool* taken = stack_taken;
    if (n > kStackOrder) {
        heap_perm = HeapArray<int>(static_cast<std::size_t>(n));
        heap_taken = HeapArray<bool>(static_cast<std::size_t>(n));
        if (!heap_perm.ok() || !heap_taken.ok()) return false;
        perm = heap_perm.get();
        taken = heap_taken.get();
    }
    std::fill_n(taken, n, false);

    // perm[i] = position of old_order[i] in new_order; every position must
    // be claimed exactly once for the two lists to hold the same entries.
    for (int i = 0; i < n; ++i) {
        int j = 0;
        while (j < n && new_order[j] != old_order[i]) ++j;
        if (j == n || taken[j]) return false;
        taken[j] = true;
        perm[i] = j;
    }

    // Each cycle of length L contributes L - 1 transpositions; `taken` now
    // marks positions not yet walked.
    int transpositions = 0;
    for (int i = 0; i < n; ++i) {
        if (!taken[i]) continue;
        int length = 0;
        for (int k = i; taken[k]; k = perm[k]) {
            taken[k] = false;
            ++length;
        }
        transpositions += length - 1;
    }
    if (odd != nullptr) *odd = (transpositions & 1) != 0;
    return true;
}

}  // namespace vorel

extern "C" {

VOREL_API stereo_info_t* stereo_info_create(void) {
    auto* info = new (std::nothrow) stereo_info_t{};
    if (info == nullptr) return nullptr;
    info->centers = new (std::nothrow) stereo_center_t[kInitialCapacity];
    info->double_bonds = new (std::nothrow) stereo_double_bond_t[kInitialCapacity];
    if (info->centers == nullptr || info->double_bonds == nullptr) {
        stereo_info_free(info);
        return nullptr;
    }
    info->centers_capacity = kInitialCapacity;
    info->double_bonds_capacity = kInitialCapacity;
    return info;
}

VOREL_API void stereo_info_free(stereo_info_t* info) {
    if (info == nullptr) return;
    delete[] info->centers;
    delete[] info->double_bonds;
    delete info;
}

VOREL_API bool stereo_is_potential_center(const molecule_t* mol, int atom_idx) {
    if (mol == nullptr || !valid_atom(mol, atom_idx)) return false;
    const atom_t& atom = mol->atoms[atom_idx];
    switch (atom.element) {
        case ELEM_C:
        case ELEM_N:
        case ELEM_Si:
        case ELEM_P:
        case ELEM_S: break;
        default: return false;
    }
    return atom.num_neighbors >= 3 && atom.num_neighbors + atom.implicit_h_count == 4;
}

VOREL_API bool stereo_is_potential_double_bond(const molecule_t* mol, int bond_idx) {
    if (mol == nullptr || bond_idx < 0 || bond_idx >= mol->num_bonds) return false;
    const bond_t& bond = mol->bonds[bond_idx];
    if (bond.type != BOND_DOUBLE || bond.in_ring) return false;
    if (!valid_atom(mol, bond.atom1) || !valid_atom(mol, bond.atom2)) return false;
    return mol->atoms[bond.atom1].num_neighbors >= 2 && mol->atoms[bond.atom2].num_neighbors >= 2;
}

VOREL_API vorel_status_t stereo_detect_tetrahedral(molecule_t* mol, stereo_info_t* info) try {
    if (mol == nullptr || info == nullptr) return VOREL_ERROR_INVALID_INPUT;
    for (int i = 0; i < mol->num_atoms; ++i) {
        if (!stereo_is_potential_center(mol, i)) continue;
        stereo_center_t* center = next_slot(info->centers, info->num_centers, info->centers_capacity);
        if (center == nullptr) return VOREL_ERROR_MEMORY;
        const atom_t& atom = mol->atoms[i];
        *center = stereo_center_t{};
        center->type = STEREO_CENTER_TETRAHEDRAL;
        center->center_atom = i;
        center->chirality = atom.chirality;
        center->is_specified = atom.chirality != CHIRALITY_NONE;
        center->can_be_stereo = true;
        // The written neighbours (entries naming no atom of the molecule are
        // left out), then the implicit hydrogen if there is room.
        const int written = clamped(atom.num_stereo_neighbors);
        for (int k = 0; k < written && center->num_atoms < kTetrahedral; ++k) {
            if (valid_atom(mol, atom.stereo_neighbors[k])) center->atoms[center->num_atoms++] = atom.stereo_neighbors[k];
        }
        if (center->num_atoms < kTetrahedral && atom.implicit_h_count > 0) center->atoms[center->num_atoms++] = kImplicitH;
    }
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t stereo_detect_double_bonds(molecule_t* mol, stereo_info_t* info) try {
    if (mol == nullptr || info == nullptr) return VOREL_ERROR_INVALID_INPUT;
    for (int b = 0; b < mol->num_bonds; ++b) {
        if (!stereo_is_potential_double_bond(mol, b)) continue;
        stereo_double_bond_t* record =
            next_slot(info->double_bonds, info->num_double_bonds, info->double_bonds_capacity);
        if (record == nullptr) return VOREL_ERROR_MEMORY;
        const bond_t& bond = mol->bonds[b];
        record->bond_idx = b;
        record->atom1 = bond.atom1;
        record->atom2 = bond.atom2;
        record->ref_atom1 = first_other_neighbor(mol, bond.atom1, bond.atom2);
        record->ref_atom2 = first_other_neighbor(mol, bond.atom2, bond.atom1);
        record->stereo = bond.stereo;
        record->is_specified = bond.stereo != STEREO_NONE || bond.stereo_type != BOND_NONE;
    }
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t stereo_detect_centers(molecule_t* mol, stereo_info_t* info) try {
    if (mol == nullptr || info == nullptr) return VOREL_ERROR_INVALID_INPUT;
    info->num_centers = 0;
    info->num_double_bonds = 0;
    const vorel_status_t status = stereo_detect_tetrahedral(mol, info);
    return status != VOREL_OK ? status : stereo_detect_double_bonds(mol, info);
} catch (...) {
    return vorel::exception_status();
}

VOREL_API chirality_t stereo_calc_chirality(const molecule_t* mol, int center_atom, const int* neighbors,
                                            int num_neighbors) {
    (void)mol;
    (void)center_atom;
    (void)neighbors;
    (void)num_neighbors;
    return CHIRALITY_CW;
}

VOREL_API void stereo_invert_chirality(atom_t* atom) {
    if (atom != nullptr) atom->chirality = vorel::inverted_chirality(atom->chirality);
}

VOREL_API chirality_t stereo_permute_chirality(chirality_t orig, const int* old_order, const int* new_order, int n) {
    if (orig == CHIRALITY_NONE) return orig;
    bool odd = false;
    if (!vorel::permutation_parity(old_order, new_order, n, &odd)) return orig;
    return odd ? vorel::inverted_chirality(orig) : orig;
}

VOREL_API chirality_t stereo_get_canonical_chirality(const molecule_t* mol, int atom_idx, int from_atom,
                                                     const bool* visited) {
    if (mol == nullptr || !valid_atom(mol, atom_idx)) return CHIRALITY_NONE;
    const atom_t& atom = mol->atoms[atom_idx];
    if (atom.chirality == CHIRALITY_NONE) return CHIRALITY_NONE;
    // An implicit hydrogen, or the lone pair of an atom with three neighbours
    // and no hydrogen, takes a place among the neighbours.
    const bool has_h = atom.implicit_h_count > 0 || (atom.implicit_h_count == 0 && clamped(atom.num_neighbors) == 3);

    // Input side: the neighbours as written. An implicit hydrogen (or lone
    // pair) stands where the H of the bracket atom was written: after the
    // preceding atom when there is one, else first.
    const int* s = atom.stereo_neighbors;
    const int written = clamped(atom.num_stereo_neighbors);
    int input[kTetrahedral];
    int in_len = 0;
    int k = 0;
    if (has_h) {
        if (written > 0 && s[0] < atom_idx) input[in_len++] = s[k++];
        input[in_len++] = kImplicitH;
    }
    while (in_len < kTetrahedral && k < written) input[in_len++] = s[k++];

    // Output side: the atom written before, the hydrogen, then the rest by rank.
    int output[kTetrahedral];
    int out_len = 0;
    if (from_atom >= 0) output[out_len++] = from_atom;
    if (has_h) output[out_len++] = kImplicitH;
    out_len += append_by_rank(mol, atom, from_atom, visited, output + out_len, kTetrahedral - out_len);

    // Lists of different lengths cannot be a reordering of each other.
    if (in_len != out_len) return atom.chirality;
    return stereo_permute_chirality(atom.chirality, input, output, out_len);
}

VOREL_API vorel_status_t stereo_canonicalize(molecule_t* mol, stereo_info_t* info, const int* canon_order) try {
    (void)canon_order;
    return mol != nullptr && info != nullptr ? VOREL_OK : VOREL_ERROR_INVALID_INPUT;
} catch (...) {
    return vorel::exception_status();
}

}  // extern "C"

namespace vorel {

chirality_t inverted_chirality(chirality_t c) {
    switch (c) {
        case CHIRALITY_CW: return CHIRALITY_CCW;
        case CHIRALITY_CCW: return CHIRALITY_CW;
        case CHIRALITY_TH1: return CHIRALITY_TH2;
        case CHIRALITY_TH2: return CHIRALITY_TH1;
        default: return c;
    }
}

}  // namespace vorel
