// Deleting atoms from a molecule and renumbering the survivors, keeping
// everything computed for them valid under the new numbering.
#include "canonicalizer/bond_internal.hpp"
#include "canonicalizer/molecule_internal.hpp"
#include "canonicalizer/sanitize_internal.hpp"
#include "utils/heap_array.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Lets unique_ptr release malloc'd blocks with free.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using MallocPtr = std::unique_ptr<T, FreeDeleter>;

template <typename T>
MallocPtr<T> allocate(int count) {
    // At least one element is allocated, so an empty result still gets a block and null means
    // failure.
    return MallocPtr<T>(static_cast<T*>(std::malloc(sizeof(T) * static_cast<size_t>(std::max(count, 1)))));
}

// Clamps a stored count into 0..limit so loops never run past a fixed-size array.
int clamp_count(int n, int limit) { return std::clamp(n, 0, limit); }

// The stored ring survives when every member and every recorded bond does.
bool ring_survives(const ring_t& ring, const molecule_t* mol, const int* atom_map, const int* bond_map) {
    const int size = clamp_count(ring.size, RING_MAX_SIZE);
    for (int k = 0; k < size; ++k) {
        const int a = ring.atoms[k];
        if (a < 0 || a >= mol->num_atoms || atom_map[a] < 0) return false;
        const int b = ring.bonds[k];
        // A negative bond entry is no recorded bond and does not decide; an entry at or past
        // num_bonds fails the ring.
        if (b >= mol->num_bonds || (b >= 0 && bond_map[b] < 0)) return false;
    }
    return true;
}

}  // namespace

namespace vorel {

// Keeps atoms whose keep entry is non-zero and rebuilds atoms, bonds and rings into new arrays in
// old order. A bond stays only if both ends stay. The molecule's arrays are replaced only after
// every new array exists, so an early memory error leaves it unchanged. For keep {1,0,1},
// old_to_new becomes {0,-1,1}.
vorel_status_t molecule_keep_atoms(molecule_t* mol, std::span<const unsigned char> keep, std::vector<int>* old_to_new) {
    if (mol == nullptr || keep.size() < static_cast<size_t>(mol->num_atoms)) return VOREL_ERROR_INVALID_INPUT;
    const int n = mol->num_atoms;
    HeapArray<int> atom_map(static_cast<size_t>(n));
    HeapArray<int> bond_map(static_cast<size_t>(mol->num_bonds));
    // Old rings count only when computed and stored, clamped to the capacity.
    const int old_rings = mol->rings_computed && mol->rings != nullptr ? clamp_count(mol->num_rings, mol->rings_capacity) : 0;
    HeapArray<int> ring_map(static_cast<size_t>(old_rings));
    if (!atom_map.ok() || !bond_map.ok() || !ring_map.ok()) return VOREL_ERROR_MEMORY;

    int kept_atoms = 0;
    for (int i = 0; i < n; ++i) atom_map[i] = keep[i] ? kept_atoms++ : -1;
    int kept_bonds = 0;
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& b = mol->bonds[j];
        const bool both = b.atom1 >= 0 && b.atom1 < n && b.atom2 >= 0 && b.atom2 < n && atom_map[b.atom1] >= 0 &&
                          atom_map[b.atom2] >= 0;
        bond_map[j] = both ? kept_bonds++ : -1;
    }
    int kept_rings = 0;
    for (int r = 0; r < old_rings; ++r) {
        ring_map[r] = ring_survives(mol->rings[r], mol, atom_map.get(), bond_map.get()) ? kept_rings++ : -1;
    }

    auto atoms = allocate<atom_t>(kept_atoms);
    auto bonds = allocate<bond_t>(kept_bonds);
    // Ring storage has a floor of 16 entries, recorded as the capacity below.
    auto rings = allocate<ring_t>(std::max(kept_rings, 16));
    if (!atoms || !bonds || !rings) return VOREL_ERROR_MEMORY;
    if (old_to_new != nullptr) {
        try {
            old_to_new->assign(atom_map.get(), atom_map.get() + n);
        } catch (...) {
            return VOREL_ERROR_MEMORY;
        }
    }

    for (int j = 0; j < mol->num_bonds; ++j) {
        if (bond_map[j] < 0) continue;
        const bond_t& src = mol->bonds[j];
        bond_t& dst = bonds.get()[bond_map[j]];
        bond_copy_used(&dst, &src);
        dst.atom1 = atom_map[src.atom1];
        dst.atom2 = atom_map[src.atom2];
        dst.index = bond_map[j];
        dst.stereo_atom = src.stereo_atom >= 0 && src.stereo_atom < n ? atom_map[src.stereo_atom] : -1;
        int used = 0;
        const int* ring_ids = molecule_get_bond_ring_ids(mol, j, &used);
        // Counts only ring ids whose rings survive; membership is indexed again under the new
        // numbering at the end.
        used = static_cast<int>(std::count_if(ring_ids, ring_ids + used, [&](int r) {
            return r >= 0 && r < old_rings && ring_map[r] >= 0;
        }));
        dst.num_rings = used;
        // in_ring is recomputed only when ring data existed; otherwise the copied value stays.
        if (old_rings > 0 || mol->rings_computed) dst.in_ring = used > 0;
    }

    for (int r = 0; r < old_rings; ++r) {
        if (ring_map[r] < 0) continue;
        ring_t& dst = rings.get()[ring_map[r]];
        dst = mol->rings[r];
        for (int k = 0; k < clamp_count(dst.size, RING_MAX_SIZE); ++k) {
            // Each member maps to a kept atom, since ring_survives checked it.
            dst.atoms[k] = atom_map[dst.atoms[k]];
            if (dst.bonds[k] >= 0) dst.bonds[k] = bond_map[dst.bonds[k]];
        }
        dst.index = ring_map[r];
    }

    for (int i = 0; i < n; ++i) {
        if (atom_map[i] < 0) continue;
        const atom_t& src = mol->atoms[i];
        atom_t& dst = atoms.get()[atom_map[i]];
        dst = src;
        dst.index = atom_map[i];
        dst.num_neighbors = 0;
        // Neighbours and total bond order are rebuilt from kept bonds only, using the old bond's
        // type.
        dst.total_bond_order = 0;
        for (int k = 0; k < clamp_count(src.num_neighbors, ATOM_MAX_NEIGHBORS); ++k) {
            const int nb = src.neighbors[k];
            const int b = src.neighbor_bonds[k];
            if (nb < 0 || nb >= n || atom_map[nb] < 0 || b < 0 || b >= mol->num_bonds || bond_map[b] < 0) continue;
            dst.neighbors[dst.num_neighbors] = atom_map[nb];
            dst.neighbor_bonds[dst.num_neighbors] = bond_map[b];
            ++dst.num_neighbors;
            dst.total_bond_order += bond_type_int_order(mol->bonds[b].type);
        }
        dst.num_stereo_neighbors = 0;
        for (int k = 0; k < clamp_count(src.num_stereo_neighbors, ATOM_MAX_NEIGHBORS); ++k) {
            const int s = src.stereo_neighbors[k];
            if (s >= 0 && s < n && atom_map[s] >= 0) dst.stereo_neighbors[dst.num_stereo_neighbors++] = atom_map[s];
        }
        dst.num_ring_opens = 0;
        // Ring counts are reset only when rings existed, and recounted below from surviving rings.
        if (old_rings > 0) dst.ring_count = 0;
    }
    for (int r = 0; r < kept_rings; ++r) {
        const ring_t& ring = rings.get()[r];
        for (int k = 0; k < clamp_count(ring.size, RING_MAX_SIZE); ++k) ++atoms.get()[ring.atoms[k]].ring_count;
    }

    // Fragment ids and canonical order refer to the old numbering, so they are dropped with the
    // old arrays.
    std::free(mol->atoms);
    std::free(mol->bonds);
    std::free(mol->rings);
    std::free(mol->fragment_ids);
    std::free(mol->canon_order);
    mol->atoms = atoms.release();
    mol->num_atoms = kept_atoms;
    mol->atoms_capacity = std::max(kept_atoms, 1);
    mol->bonds = bonds.release();
    mol->num_bonds = kept_bonds;
    mol->bonds_capacity = std::max(kept_bonds, 1);
    mol->rings = rings.release();
    mol->num_rings = kept_rings;
    mol->rings_capacity = std::max(kept_rings, 16);
    mol->fragment_ids = nullptr;
    mol->num_fragments = 0;
    mol->canon_order = nullptr;
    mol->is_canonical = false;
    for (int i = 0; i < kept_atoms; ++i) mol->atoms[i].canon_rank = -1;
    molecule_touch(mol);
    // The result is the status of re-indexing bond ring membership.
    return molecule_index_bond_rings(mol);
}

}  // namespace vorel
