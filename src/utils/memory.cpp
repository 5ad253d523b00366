// The arena and the structure-of-arrays molecule summary.
#include "vorel/memory.h"
#include "utils/c_boundary.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Provides a bump arena and uses it to build a structure-of-arrays summary of a molecule.
// arena_create allocates one block. The internal arena_alloc hands out slices rounded to 8 bytes
// by advancing an offset. arena_reset rewinds that offset and records the peak, so slices are
// never freed one by one. mol_soa_init copies each atom's fields into per-attribute arrays carved
// from a caller's arena, narrowing them with saturation, and tallies element, aromatic, ring,
// charge, hydrogen and bond-type counts plus rotatable bonds. mol_soa_init_tl does the same with a
// per-thread arena that is created on first use and rewound on every call.
struct ArenaDeleter {
    void operator()(arena_t* arena) const { arena_free(arena); }
};

// The thread's arena; released by the deleter when the thread ends.
thread_local std::unique_ptr<arena_t, ArenaDeleter> tl_arena;

// Bump allocation: the request is rounded up to a multiple of 8 so each slice keeps 8-byte spacing
// from data. For example, 13 bytes takes 16 and moves offset from 0 to 16. When the rounded size
// does not fit, it returns nullptr and offset is unchanged.
void* arena_alloc(arena_t* arena, size_t bytes) {
    const size_t rounded = (bytes + 7u) & ~static_cast<size_t>(7u);
    // The first test catches wrap-around when bytes is within 7 of SIZE_MAX. The second keeps size
    // - offset from underflowing. The third is the fit check, written without adding to offset.
    if (rounded < bytes || arena->offset > arena->size || rounded > arena->size - arena->offset) return nullptr;
    void* out = arena->data + arena->offset;
    arena->offset += rounded;
    return out;
}

// Clamping before narrowing pins out-of-range values to the limits instead of letting them wrap:
// 300 gives 255, -5 gives 0, and -200 gives -128 in saturate_i8.
uint8_t saturate_u8(int value) { return static_cast<uint8_t>(std::clamp(value, 0, UCHAR_MAX)); }
int8_t saturate_i8(int value) { return static_cast<int8_t>(std::clamp(value, SCHAR_MIN, SCHAR_MAX)); }

// The add is done in long long, where two ints cannot overflow, and then clamped, so INT_MAX plus
// 1 stays INT_MAX.
int saturating_add(int total, int value) {
    const long long sum = static_cast<long long>(total) + value;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// An out-of-range index reads as not hydrogen here and as zero neighbours below, so a bond with a
// bad endpoint is never counted as rotatable.
bool is_hydrogen(const molecule_t* mol, int idx) {
    return idx >= 0 && idx < mol->num_atoms && mol->atoms[idx].element == ELEM_H;
}

int neighbor_count(const molecule_t* mol, int idx) {
    return idx >= 0 && idx < mol->num_atoms ? mol->atoms[idx].num_neighbors : 0;
}

// Elements outside these ten still count toward num_heavy_atoms in mol_soa_init, but they land in
// no per-element counter.
void count_element(mol_soa_t* soa, element_t element) {
    switch (element) {
        case ELEM_H: ++soa->count_H; break;
        case ELEM_C: ++soa->count_C; break;
        case ELEM_N: ++soa->count_N; break;
        case ELEM_O: ++soa->count_O; break;
        case ELEM_F: ++soa->count_F; break;
        case ELEM_P: ++soa->count_P; break;
        case ELEM_S: ++soa->count_S; break;
        case ELEM_Cl: ++soa->count_Cl; break;
        case ELEM_Br: ++soa->count_Br; break;
        case ELEM_I: ++soa->count_I; break;
        default: break;
    }
}

// mol_soa_init calls this before its empty-molecule return, so a molecule with no atoms yields
// all-zero counts and null arrays.
void clear_counts(mol_soa_t* soa) {
    soa->num_heavy_atoms = 0;
    soa->count_C = soa->count_N = soa->count_O = soa->count_S = soa->count_F = 0;
    soa->count_Cl = soa->count_Br = soa->count_I = soa->count_P = soa->count_H = 0;
    soa->count_aromatic = soa->count_in_ring = 0;
    soa->count_single_bonds = soa->count_double_bonds = soa->count_triple_bonds = soa->count_aromatic_bonds = 0;
    soa->count_rotatable_bonds = 0;
    soa->total_charge = soa->total_implicit_h = 0;
}

}  // namespace

extern "C" {

// The header comes from calloc, so offset and peak start at zero. A zero size still mallocs one
// byte so data is non-null, but size stays 0 and any nonzero request then fails. If the data block
// cannot be allocated, the header is freed as well.
VOREL_API arena_t* arena_create(size_t size) {
    auto* arena = static_cast<arena_t*>(std::calloc(1, sizeof(arena_t)));
    if (arena == nullptr) return nullptr;
    arena->data = static_cast<unsigned char*>(std::malloc(size > 0 ? size : 1));
    if (arena->data == nullptr) {
        std::free(arena);
        return nullptr;
    }
    arena->size = size;
    return arena;
}

VOREL_API arena_t* arena_create_default(void) { return arena_create(ARENA_DEFAULT_SIZE); }

VOREL_API void arena_free(arena_t* arena) {
    if (arena == nullptr) return;
    std::free(arena->data);
    std::free(arena);
}

// This rewinds without freeing or clearing memory, and peak keeps the largest offset seen at any
// reset. Slices handed out earlier become free space, so their pointers must not be used after a
// reset.
VOREL_API void arena_reset(arena_t* arena) {
    if (arena == nullptr) return;
    arena->peak = std::max(arena->peak, arena->offset);
    arena->offset = 0;
}

// The arena is created lazily on each thread's first call. If creation fails, nullptr is returned
// and tl_arena stays empty, so the next call tries again.
VOREL_API arena_t* arena_get_thread_local(void) {
    if (!tl_arena) tl_arena.reset(arena_create_default());
    return tl_arena.get();
}

// The function-try-block turns any exception into false so that none crosses the C boundary.
// Sizes, array pointers and counts are reset before the empty check, so a molecule with zero or
// negative num_atoms gives true with null arrays.
VOREL_API bool mol_soa_init(mol_soa_t* soa, const molecule_t* mol, arena_t* arena) try {
    if (soa == nullptr || mol == nullptr || arena == nullptr) return false;
    soa->num_atoms = mol->num_atoms;
    soa->num_bonds = mol->num_bonds;
    soa->num_rings = mol->num_rings;
    soa->elements = nullptr;
    soa->charges = nullptr;
    soa->num_neighbors = soa->implicit_h = soa->ring_count = soa->aromatic = soa->is_heavy = nullptr;
    clear_counts(soa);
    const int n = mol->num_atoms;
    if (n <= 0) return true;

    const size_t atoms = static_cast<size_t>(n);
    // Each array is taken in turn; the first that does not fit ends the fill.
    if ((soa->elements = static_cast<element_t*>(arena_alloc(arena, atoms * sizeof(element_t)))) == nullptr ||
        (soa->charges = static_cast<int8_t*>(arena_alloc(arena, atoms))) == nullptr ||
        (soa->num_neighbors = static_cast<uint8_t*>(arena_alloc(arena, atoms))) == nullptr ||
        (soa->implicit_h = static_cast<uint8_t*>(arena_alloc(arena, atoms))) == nullptr ||
        (soa->ring_count = static_cast<uint8_t*>(arena_alloc(arena, atoms))) == nullptr ||
        (soa->aromatic = static_cast<uint8_t*>(arena_alloc(arena, atoms))) == nullptr ||
        (soa->is_heavy = static_cast<uint8_t*>(arena_alloc(arena, atoms))) == nullptr) {
        return false;
    }

    for (int i = 0; i < n; ++i) {
        const atom_t& atom = mol->atoms[i];
        // A negative implicit_h_count is treated as 0, both in the array and in total_implicit_h.
        const int implicit_h = atom.implicit_h_count > 0 ? atom.implicit_h_count : 0;
        const bool heavy = atom.element != ELEM_H;
        soa->elements[i] = atom.element;
        soa->charges[i] = saturate_i8(atom.charge);
        soa->num_neighbors[i] = saturate_u8(atom.num_neighbors);
        soa->implicit_h[i] = saturate_u8(implicit_h);
        soa->ring_count[i] = saturate_u8(atom.ring_count);
        soa->aromatic[i] = atom.aromatic ? 1 : 0;
        soa->is_heavy[i] = heavy ? 1 : 0;
        // The totals use the raw charge, not the saturated byte, so a charge of 200 stores 127 in
        // charges but adds 200 to total_charge.
        soa->total_charge = saturating_add(soa->total_charge, atom.charge);
        soa->total_implicit_h = saturating_add(soa->total_implicit_h, implicit_h);
        if (heavy) ++soa->num_heavy_atoms;
        if (atom.aromatic) ++soa->count_aromatic;
        if (atom.ring_count > 0) ++soa->count_in_ring;
        count_element(soa, atom.element);
    }
    for (int b = 0; b < mol->num_bonds; ++b) {
        const bond_t& bond = mol->bonds[b];
        switch (bond.type) {
            case BOND_SINGLE:
                ++soa->count_single_bonds;
                // A bond counts as rotatable when it is a non-ring single bond between two
                // non-hydrogen atoms that each have more than one explicit neighbour. In butane
                // only the middle C-C bond qualifies, because each end bond touches a carbon with
                // a single neighbour.
                if (!bond.in_ring && !is_hydrogen(mol, bond.atom1) && !is_hydrogen(mol, bond.atom2) &&
                    neighbor_count(mol, bond.atom1) > 1 && neighbor_count(mol, bond.atom2) > 1) {
                    ++soa->count_rotatable_bonds;
                }
                break;
            case BOND_DOUBLE: ++soa->count_double_bonds; break;
            case BOND_TRIPLE: ++soa->count_triple_bonds; break;
            case BOND_AROMATIC: ++soa->count_aromatic_bonds; break;
            default: break;
        }
    }
    return true;
} catch (...) {
    return false;
}

// The thread arena is rewound first, so arrays from this thread's previous call are overwritten by
// this one.
VOREL_API bool mol_soa_init_tl(mol_soa_t* soa, const molecule_t* mol) try {
    arena_t* arena = arena_get_thread_local();
    if (arena == nullptr) return false;
    arena_reset(arena);
    return mol_soa_init(soa, mol, arena);
} catch (...) {
    return false;
}

}  // extern "C"
