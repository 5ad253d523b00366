// The molecule container: storage, building, lookups and whole-molecule measures.
#include "canonicalizer/bond_internal.hpp"
#include "utils/c_boundary.hpp"
#include "canonicalizer/molecule_internal.hpp"
#include "utils/heap_array.hpp"
#include "utils/text.hpp"
#include "vorel/molecule.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// Default starting size for both the atom and the bond arrays, used when a caller asks for a
// capacity of zero or less.
constexpr int kDefaultCapacity = 64;
constexpr int kInitialRingCapacity = 16;
constexpr int kFragQueueSize = 1024;

// Breadth-first queue for molecule_find_fragments. Each atom is queued at most once, so this
// per-thread buffer covers any molecule of up to kFragQueueSize atoms without allocating.
thread_local int tl_frag_queue[kFragQueueSize];

// The smallest doubling of capacity that holds `needed`, or -1 when that
// would not fit an int.
int grown_capacity(int capacity, int needed) {
    // The arithmetic is done in long long so the doubling cannot overflow before the INT_MAX
    // check. For example, capacity 64 with needed 65 gives 128, and capacity 0 with needed 5 goes
    // 1, 2, 4, 8 and gives 8.
    long long cap = capacity > 0 ? capacity : 1;
    while (cap < needed) cap *= 2;
    return cap > INT_MAX ? -1 : static_cast<int>(cap);
}

// Grows a per-atom side array to `capacity` entries, filling new entries with
// -1. Null arrays stay null. Returns false (array unchanged) on failure.
bool grow_side_array(int*& array, int old_capacity, int capacity) {
    // A null side array means it has not been computed yet, so there is nothing to grow.
    if (array == nullptr) return true;
    auto* grown = static_cast<int*>(std::realloc(array, sizeof(int) * static_cast<size_t>(capacity)));
    if (grown == nullptr) return false;
    // Slots from old_capacity up are new; -1 marks them as unassigned.
    for (int i = old_capacity; i < capacity; ++i) grown[i] = -1;
    array = grown;
    return true;
}

// Grows the atom array together with its per-atom side arrays, so fragment_ids and canon_order
// always span at least atoms_capacity. On failure it writes error_msg and leaves the counts alone.
bool ensure_atom_capacity(molecule_t* mol, int needed) {
    if (needed <= mol->atoms_capacity) return true;
    const int capacity = grown_capacity(mol->atoms_capacity, needed);
    // Side arrays first: if the atom array then fails, larger side arrays are harmless.
    if (capacity < 0 || !grow_side_array(mol->fragment_ids, mol->atoms_capacity, capacity) ||
        !grow_side_array(mol->canon_order, mol->atoms_capacity, capacity)) {
        // One message covers both an int overflow of the capacity and a failed allocation.
        vorel::copy_message(mol->error_msg, sizeof(mol->error_msg), "Failed to allocate memory for atom");
        return false;
    }
    // The atom array is reallocated last. If this fails, atoms_capacity stays at its old value, so
    // later code never indexes past the real atom block.
    auto* atoms = static_cast<atom_t*>(std::realloc(mol->atoms, sizeof(atom_t) * static_cast<size_t>(capacity)));
    if (atoms == nullptr) {
        vorel::copy_message(mol->error_msg, sizeof(mol->error_msg), "Failed to allocate memory for atom");
        return false;
    }
    mol->atoms = atoms;
    mol->atoms_capacity = capacity;
    return true;
}

// Same doubling policy as for atoms; bonds have no side arrays to keep in step.
bool ensure_bond_capacity(molecule_t* mol, int needed) {
    if (needed <= mol->bonds_capacity) return true;
    const int capacity = grown_capacity(mol->bonds_capacity, needed);
    bond_t* bonds = capacity < 0 ? nullptr
                                 : static_cast<bond_t*>(std::realloc(mol->bonds, sizeof(bond_t) * static_cast<size_t>(capacity)));
    if (bonds == nullptr) {
        vorel::copy_message(mol->error_msg, sizeof(mol->error_msg), "Failed to allocate memory for bond");
        return false;
    }
    mol->bonds = bonds;
    mol->bonds_capacity = capacity;
    return true;
}

// A new array of `capacity` ints holding the first `count` of `src` (null when
// count is 0) and -1 after them; null on failure.
int* copy_side_array(const int* src, int count, int capacity) {
    // Allocates at least one int, so a zero capacity still gives a non-null result that callers
    // can tell apart from failure.
    auto* out = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(capacity > 0 ? capacity : 1)));
    if (out == nullptr) return nullptr;
    if (count > 0) std::memcpy(out, src, sizeof(int) * static_cast<size_t>(count));
    for (int i = count; i < capacity; ++i) out[i] = -1;
    return out;
}

// An index is usable only below num_atoms; slots between the count and the capacity hold no
// initialised record.
bool valid_atom(const molecule_t* mol, int idx) { return mol != nullptr && idx >= 0 && idx < mol->num_atoms; }

// Operations that renumber atoms leave an old canonical order behind; it is
// worth copying only while it is current and names every atom once.
bool has_valid_canon_order(const molecule_t* mol) {
    // The check runs over all atoms, so an order such as {2, 0, 2} is rejected at the repeated 2.
    if (mol->canon_order == nullptr || !mol->is_canonical) return false;
    std::vector<char> seen(static_cast<size_t>(mol->num_atoms), 0);
    for (int i = 0; i < mol->num_atoms; ++i) {
        const int a = mol->canon_order[i];
        if (a < 0 || a >= mol->num_atoms || seen[a]) return false;
        seen[a] = 1;
    }
    return true;
}

}  // namespace

namespace vorel {

void molecule_touch(molecule_t* mol) {
    // Process-wide and never reused, so a new molecule at the address of a
    // freed one, or an edited molecule, never matches an earlier cache key.
    static std::atomic<uint64_t> next_serial{1};
    // Relaxed ordering is enough because only the uniqueness of each serial matters, and fetch_add
    // supplies that on its own.
    if (mol != nullptr) mol->serial = next_serial.fetch_add(1, std::memory_order_relaxed);
}

// Trims each array to its count, keeping at least one slot. The per-atom side arrays are then
// resized to whatever atoms_capacity ends up as.
void molecule_shrink_to_fit(molecule_t* mol) {
    auto shrink = [](auto*& array, int count, int& capacity) {
        const int wanted = std::max(count, 1);
        // There is nothing to do when the array is absent or already no larger than needed.
        if (array == nullptr || capacity <= wanted) return;
        using Record = std::remove_reference_t<decltype(*array)>;
        // A fresh block rather than realloc: shrinking in place leaves the
        // record behind a hole the size of the freed tail, and a molecule
        // kept for long would hold those holes with it.
        if (void* smaller = std::malloc(sizeof(Record) * static_cast<size_t>(wanted))) {
            std::memcpy(smaller, array, sizeof(Record) * static_cast<size_t>(wanted));
            std::free(array);
            array = static_cast<Record*>(smaller);
            capacity = wanted;
        }
    };
    shrink(mol->atoms, mol->num_atoms, mol->atoms_capacity);
    shrink(mol->bonds, mol->num_bonds, mol->bonds_capacity);
    shrink(mol->rings, mol->num_rings, mol->rings_capacity);
    // The side arrays hold one entry per atom slot and shrink with the atoms;
    // one that cannot shrink stays larger, which is harmless.
    for (int** side : {&mol->fragment_ids, &mol->canon_order}) {
        if (*side == nullptr) continue;
        // Uses the atom capacity after shrinking, so the side arrays keep spanning every atom
        // slot.
        if (void* smaller = std::realloc(*side, sizeof(int) * static_cast<size_t>(mol->atoms_capacity))) {
            *side = static_cast<int*>(smaller);
        }
    }
}

// Also called before rebuilding and on free; after it runs, the lookup functions return null for
// every bond.
void molecule_clear_bond_rings(molecule_t* mol) {
    std::free(mol->bond_ring_offsets);
    std::free(mol->bond_ring_ids);
    mol->bond_ring_offsets = nullptr;
    mol->bond_ring_ids = nullptr;
    mol->bond_ring_bonds = 0;
}

// Builds a compressed index from each bond to the rings that contain it. For each bond j,
// bond_ring_offsets[j] up to bond_ring_offsets[j+1] is a span of ring ids inside bond_ring_ids.
// Each bond's num_rings ends equal to the length of its span.
vorel_status_t molecule_index_bond_rings(molecule_t* mol) {
    molecule_clear_bond_rings(mol);
    const int num_bonds = std::max(mol->num_bonds, 0);
    for (int j = 0; j < num_bonds; ++j) mol->bonds[j].num_rings = 0;
    // The ring count is clamped to the allocated capacity, and out-of-range bond ids inside a ring
    // are skipped, so malformed ring records cannot make this read or write outside the arrays.
    const int num_rings = mol->rings != nullptr ? std::clamp(mol->num_rings, 0, mol->rings_capacity) : 0;
    // Each ring lists its bonds once; a bond's rings are listed in ring order.
    auto ring_bonds = [&](int r, auto&& visit) {
        const ring_t& ring = mol->rings[r];
        for (int k = 0; k < std::clamp(ring.size, 0, RING_MAX_SIZE); ++k) {
            const int b = ring.bonds[k];
            if (b >= 0 && b < num_bonds) visit(b);
        }
    };
    std::size_t total = 0;
    // This first pass counts rings per bond in num_rings and the overall total, using the comma
    // expression to do both increments.
    for (int r = 0; r < num_rings; ++r) ring_bonds(r, [&](int b) { ++mol->bonds[b].num_rings, ++total; });
    if (total == 0) return VOREL_OK;
    // Offsets are ints, so a total above INT_MAX could not be indexed.
    if (total > static_cast<std::size_t>(INT_MAX)) return VOREL_ERROR_MEMORY;
    auto* offsets = static_cast<int*>(std::malloc(sizeof(int) * (static_cast<std::size_t>(num_bonds) + 1)));
    auto* ids = static_cast<int*>(std::malloc(sizeof(int) * total));
    if (offsets == nullptr || ids == nullptr) {
        std::free(offsets);
        std::free(ids);
        // Counts are cleared so that no bond claims rings that the index does not hold.
        for (int j = 0; j < num_bonds; ++j) mol->bonds[j].num_rings = 0;
        return VOREL_ERROR_MEMORY;
    }
    // Prefix sum of the counts. The counts are then zeroed to serve as per-bond fill cursors in
    // the second pass. Example: ring 0 = bonds {0,1} and ring 1 = bonds {1,2} give counts 1, 2, 1,
    // offsets 0, 1, 3, 4 and ids [0, 0, 1, 1].
    offsets[0] = 0;
    for (int j = 0; j < num_bonds; ++j) {
        offsets[j + 1] = offsets[j] + mol->bonds[j].num_rings;
        mol->bonds[j].num_rings = 0;
    }
    for (int r = 0; r < num_rings; ++r) {
        ring_bonds(r, [&](int b) { ids[offsets[b] + mol->bonds[b].num_rings++] = r; });
    }
    mol->bond_ring_offsets = offsets;
    mol->bond_ring_ids = ids;
    // Records how many bonds the index covers; bonds added later fall outside it and report no
    // rings.
    mol->bond_ring_bonds = num_bonds;
    return VOREL_OK;
}

}  // namespace vorel

extern "C" {

VOREL_API molecule_t* molecule_create(void) { return molecule_create_with_capacity(kDefaultCapacity, kDefaultCapacity); }

VOREL_API molecule_t* molecule_create_with_capacity(int atom_capacity, int bond_capacity) {
    // A non-positive request, such as a clone of an empty molecule, falls back to the default
    // size.
    if (atom_capacity <= 0) atom_capacity = kDefaultCapacity;
    if (bond_capacity <= 0) bond_capacity = kDefaultCapacity;
    // calloc leaves every pointer and count zero, so molecule_free can release a half-built
    // molecule below.
    auto* mol = static_cast<molecule_t*>(std::calloc(1, sizeof(molecule_t)));
    if (mol == nullptr) return nullptr;
    // The arrays are not zero-filled: every record below a count is fully
    // initialised when it is added, and nothing beyond a count is meaningful.
    // Skipping the fill matters: 64 bonds are a quarter of a megabyte.
    mol->atoms = static_cast<atom_t*>(std::malloc(sizeof(atom_t) * static_cast<size_t>(atom_capacity)));
    mol->bonds = static_cast<bond_t*>(std::malloc(sizeof(bond_t) * static_cast<size_t>(bond_capacity)));
    mol->rings = static_cast<ring_t*>(std::malloc(sizeof(ring_t) * kInitialRingCapacity));
    if (mol->atoms == nullptr || mol->bonds == nullptr || mol->rings == nullptr) {
        molecule_free(mol);
        return nullptr;
    }
    mol->atoms_capacity = atom_capacity;
    mol->bonds_capacity = bond_capacity;
    mol->rings_capacity = kInitialRingCapacity;
    // Every new molecule gets a fresh serial, so it cannot collide with any earlier cache key.
    vorel::molecule_touch(mol);
    return mol;
}

// Releases every owned buffer; freeing null pointers is a no-op, so partly built molecules are
// handled too.
VOREL_API void molecule_free(molecule_t* mol) {
    if (mol == nullptr) return;
    std::free(mol->atoms);
    std::free(mol->bonds);
    std::free(mol->rings);
    std::free(mol->fragment_ids);
    std::free(mol->canon_order);
    std::free(mol->original_smiles);
    vorel::molecule_clear_bond_rings(mol);
    std::free(mol);
}

// Empties the molecule but keeps the atom, bond and ring arrays and their capacities for reuse.
// Derived data such as fragments, canonical order, ring index and the stored input text are
// dropped.
VOREL_API void molecule_reset(molecule_t* mol) {
    if (mol == nullptr) return;
    // Records past the counts are meaningless and are initialised again when
    // reused, so they are not cleared one by one here.
    mol->num_atoms = 0;
    mol->num_bonds = 0;
    mol->num_rings = 0;
    vorel::molecule_clear_bond_rings(mol);
    mol->num_fragments = 0;
    mol->rings_computed = false;
    mol->is_canonical = false;
    std::free(mol->fragment_ids);
    mol->fragment_ids = nullptr;
    std::free(mol->canon_order);
    mol->canon_order = nullptr;
    std::free(mol->original_smiles);
    mol->original_smiles = nullptr;
    mol->total_charge = 0;
    mol->molecular_weight = 0.0;
    mol->error_msg[0] = '\0';
    vorel::molecule_touch(mol);
}

// The try/catch keeps any C++ exception from crossing this C entry point; any failure yields null.
// Each allocation failure below frees the partial copy, so callers get either a complete clone or
// nothing.
VOREL_API molecule_t* molecule_clone(const molecule_t* src) try {
    if (src == nullptr) return nullptr;
    molecule_t* mol = molecule_create_with_capacity(src->num_atoms, src->num_bonds);
    if (mol == nullptr) return nullptr;

    // Atoms are copied whole; bonds go through bond_copy_used one by one.
    if (src->num_atoms > 0) std::memcpy(mol->atoms, src->atoms, sizeof(atom_t) * static_cast<size_t>(src->num_atoms));
    mol->num_atoms = src->num_atoms;
    for (int i = 0; i < src->num_bonds; ++i) vorel::bond_copy_used(&mol->bonds[i], &src->bonds[i]);
    mol->num_bonds = src->num_bonds;

    if (src->num_rings > mol->rings_capacity) {
        auto* rings = static_cast<ring_t*>(std::realloc(mol->rings, sizeof(ring_t) * static_cast<size_t>(src->num_rings)));
        if (rings == nullptr) {  // no room for the ring list: no partial copy
            molecule_free(mol);
            return nullptr;
        }
        mol->rings = rings;
        mol->rings_capacity = src->num_rings;
    }
    if (src->num_rings > 0) std::memcpy(mol->rings, src->rings, sizeof(ring_t) * static_cast<size_t>(src->num_rings));
    mol->num_rings = src->num_rings;
    // A ring-computed flag is carried over only when there are rings to go with it.
    mol->rings_computed = src->rings_computed && src->num_rings > 0;
    if (src->bond_ring_offsets != nullptr && src->bond_ring_bonds <= src->num_bonds) {
        // The last offset is the total number of ring ids, so copying bond_ring_bonds + 1 offsets
        // and that many ids reproduces the whole index.
        const int total = src->bond_ring_offsets[src->bond_ring_bonds];
        mol->bond_ring_offsets = copy_side_array(src->bond_ring_offsets, src->bond_ring_bonds + 1, src->bond_ring_bonds + 1);
        mol->bond_ring_ids = copy_side_array(src->bond_ring_ids, total, total);
        if (mol->bond_ring_offsets == nullptr || mol->bond_ring_ids == nullptr) {
            molecule_free(mol);
            return nullptr;
        }
        mol->bond_ring_bonds = src->bond_ring_bonds;
    }

    if (src->fragment_ids != nullptr) {
        // The copy is sized to the clone's own atom capacity, keeping the rule that side arrays
        // span every atom slot.
        mol->fragment_ids = copy_side_array(src->fragment_ids, src->num_atoms, mol->atoms_capacity);
        if (mol->fragment_ids == nullptr) {
            molecule_free(mol);
            return nullptr;
        }
        mol->num_fragments = src->num_fragments;
    }
    // A stale or malformed order is not copied; in that case the clone stays non-canonical.
    if (has_valid_canon_order(src)) {
        mol->canon_order = copy_side_array(src->canon_order, src->num_atoms, mol->atoms_capacity);
        if (mol->canon_order == nullptr) {
            molecule_free(mol);
            return nullptr;
        }
        mol->is_canonical = src->is_canonical;
    }
    if (src->original_smiles != nullptr) {
        mol->original_smiles = strdup(src->original_smiles);
        if (mol->original_smiles == nullptr) {
            molecule_free(mol);
            return nullptr;
        }
    }
    mol->total_charge = src->total_charge;
    mol->molecular_weight = src->molecular_weight;
    return mol;
} catch (...) {
    return nullptr;
}

VOREL_API int molecule_add_atom(molecule_t* mol, element_t element) {
    // Appends an atom initialised by atom_init and returns its index, or -1 on a null molecule or
    // failed growth. Any addition clears the canonical flag and bumps the serial.
    if (mol == nullptr || !ensure_atom_capacity(mol, mol->num_atoms + 1)) return -1;
    const int idx = mol->num_atoms;
    atom_t* atom = &mol->atoms[idx];
    atom_init(atom, element);
    atom->index = idx;
    // By default, input_order records insertion position, which is the same as the new index.
    atom->input_order = idx;
    mol->num_atoms = idx + 1;
    mol->is_canonical = false;
    vorel::molecule_touch(mol);
    return idx;
}

VOREL_API int molecule_add_atom_full(molecule_t* mol, const atom_t* record) {
    if (mol == nullptr || record == nullptr) return -1;
    // The record may live in this molecule's own array, which growth moves.
    const atom_t copy = *record;
    if (!ensure_atom_capacity(mol, mol->num_atoms + 1)) return -1;
    const int idx = mol->num_atoms;
    atom_t* atom = &mol->atoms[idx];
    *atom = copy;
    // Indices in the record belong to wherever it came from; bonds are made
    // only through molecule_add_bond.
    atom->num_neighbors = 0;
    atom->total_bond_order = 0;
    atom->num_stereo_neighbors = 0;
    atom->num_ring_opens = 0;
    atom->index = idx;
    // A negative input_order in the record means none was given, so insertion position is used.
    if (atom->input_order < 0) atom->input_order = idx;
    mol->num_atoms = idx + 1;
    mol->is_canonical = false;
    vorel::molecule_touch(mol);
    return idx;
}

// Links two distinct existing atoms. An existing bond between them is retyped in place and its
// index returned instead of adding a duplicate.
VOREL_API int molecule_add_bond(molecule_t* mol, int atom1, int atom2, bond_type_t type) {
    if (!valid_atom(mol, atom1) || !valid_atom(mol, atom2) || atom1 == atom2) return -1;
    atom_t* a1 = &mol->atoms[atom1];
    atom_t* a2 = &mol->atoms[atom2];
    const bool aromatic = vorel::bond_type_is_aromatic(type);

    const int existing = atom_get_bond_to(a1, atom2);
    // The range check guards against a neighbour entry that names a bond index beyond the bond
    // count.
    if (existing >= 0 && existing < mol->num_bonds) {
        bond_t* bond = &mol->bonds[existing];
        bond->type = type;
        bond->aromatic = aromatic;
        if (aromatic) a1->aromatic = a2->aromatic = true;
        vorel::molecule_touch(mol);
        return existing;
    }
    // A full atom cannot list another neighbour: refuse rather than store a
    // bond that only one side knows about.
    if (a1->num_neighbors >= ATOM_MAX_NEIGHBORS || a2->num_neighbors >= ATOM_MAX_NEIGHBORS) return -1;
    // On failure, error_msg is set and the molecule is left unchanged.
    if (!ensure_bond_capacity(mol, mol->num_bonds + 1)) return -1;
    a1 = &mol->atoms[atom1];
    a2 = &mol->atoms[atom2];

    const int idx = mol->num_bonds;
    bond_t* bond = &mol->bonds[idx];
    // bond_init_header fills the new record; the slot held no valid data before this.
    vorel::bond_init_header(bond, atom1, atom2, type);
    bond->index = idx;
    mol->num_bonds = idx + 1;
    if (aromatic) a1->aromatic = a2->aromatic = true;
    // Both atoms record the neighbour and the bond index, keeping the adjacency symmetric.
    atom_add_neighbor(a1, atom2, idx);
    atom_add_neighbor(a2, atom1, idx);
    // The integer order from bond_type_int_order is added to both atoms' running totals.
    const int order = vorel::bond_type_int_order(type);
    a1->total_bond_order += order;
    a2->total_bond_order += order;
    mol->is_canonical = false;
    // A new bond can close a ring, so ring results are marked stale.
    mol->rings_computed = false;
    vorel::molecule_touch(mol);
    return idx;
}

VOREL_API atom_t* molecule_get_atom(molecule_t* mol, int idx) {
    if (!valid_atom(mol, idx)) return nullptr;
    // A writable pointer allows the atom to be edited, so the serial is bumped in advance to keep
    // cache keys from matching.
    vorel::molecule_touch(mol);
    return &mol->atoms[idx];
}

VOREL_API const atom_t* molecule_get_atom_const(const molecule_t* mol, int idx) {
    // Read-only access leaves the serial alone.
    return valid_atom(mol, idx) ? &mol->atoms[idx] : nullptr;
}

VOREL_API bond_t* molecule_get_bond(molecule_t* mol, int idx) {
    if (mol == nullptr || idx < 0 || idx >= mol->num_bonds) return nullptr;
    vorel::molecule_touch(mol);
    return &mol->bonds[idx];
}

VOREL_API const bond_t* molecule_get_bond_const(const molecule_t* mol, int idx) {
    return mol != nullptr && idx >= 0 && idx < mol->num_bonds ? &mol->bonds[idx] : nullptr;
}

VOREL_API int molecule_get_bond_index(const molecule_t* mol, int atom1, int atom2) {
    if (!valid_atom(mol, atom1)) return -1;
    // A missing bond gives -1; the getters below turn that into null through their own range
    // checks.
    return atom_get_bond_to(&mol->atoms[atom1], atom2);
}

VOREL_API bond_t* molecule_get_bond_between(molecule_t* mol, int atom1, int atom2) {
    return molecule_get_bond(mol, molecule_get_bond_index(mol, atom1, atom2));
}

VOREL_API const bond_t* molecule_get_bond_between_const(const molecule_t* mol, int atom1, int atom2) {
    return molecule_get_bond_const(mol, molecule_get_bond_index(mol, atom1, atom2));
}

// Gives a bond's rings from the index built by molecule_index_bond_rings. It returns null with
// count 0 when there is no index, the bond lies outside it, or the bond is in no ring.
VOREL_API const int* molecule_get_bond_ring_ids(const molecule_t* mol, int bond_idx, int* count) {
    // Count is cleared first so callers see 0 on every null return.
    if (count != nullptr) *count = 0;
    if (mol == nullptr || mol->bond_ring_offsets == nullptr || bond_idx < 0 || bond_idx >= mol->bond_ring_bonds ||
        bond_idx >= mol->num_bonds) {
        return nullptr;
    }
    const int first = mol->bond_ring_offsets[bond_idx];
    const int n = mol->bond_ring_offsets[bond_idx + 1] - first;
    if (n <= 0) return nullptr;
    if (count != nullptr) *count = n;
    return mol->bond_ring_ids + first;
}

VOREL_API int molecule_get_bond_ring_id(const molecule_t* mol, int bond_idx, int k) {
    int count = 0;
    const int* ids = molecule_get_bond_ring_ids(mol, bond_idx, &count);
    // An out-of-range k, or a bond with no rings, gives -1.
    return k >= 0 && k < count ? ids[k] : -1;
}

VOREL_API const char* molecule_get_error(const molecule_t* mol) {
    return mol == nullptr ? "NULL molecule" : mol->error_msg;
}

VOREL_API void molecule_calc_implicit_h(molecule_t* mol) {
    if (mol == nullptr) return;
    for (int i = 0; i < mol->num_atoms; ++i) {
        // The whole molecule is passed so the count can depend on the atom's bonds.
        mol->atoms[i].implicit_h_count = atom_calc_implicit_h(&mol->atoms[i], mol);
    }
    vorel::molecule_touch(mol);
}

// Labels atoms by connected component, using a breadth-first search from each atom not yet
// labelled. Ids are numbered in order of each component's lowest atom. Example: bonds 0-2 and 1-3
// give ids [0, 1, 0, 1] and two fragments.
VOREL_API vorel_status_t molecule_find_fragments(molecule_t* mol) try {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    // The serial is bumped before any return because the id array is rewritten, even on failure.
    vorel::molecule_touch(mol);
    const int n = mol->num_atoms;
    // The id array always spans the atom array's capacity, so it grows with it.
    if (mol->fragment_ids == nullptr) {
        // Passing a null source with count 0 allocates an array filled with -1.
        mol->fragment_ids = copy_side_array(nullptr, 0, mol->atoms_capacity);
        if (mol->fragment_ids == nullptr) return VOREL_ERROR_MEMORY;
    }
    mol->num_fragments = 0;
    if (n == 0) return VOREL_OK;

    int* ids = mol->fragment_ids;
    for (int i = 0; i < n; ++i) ids[i] = -1;

    vorel::HeapArray<int> large_queue;
    int* queue = tl_frag_queue;
    // Larger molecules allocate a queue of n entries; the thread-local buffer only covers up to
    // kFragQueueSize.
    if (n > kFragQueueSize) {
        large_queue = vorel::HeapArray<int>(static_cast<size_t>(n));
        if (!large_queue.ok()) {
            // On failure, the ids are dropped rather than left half-filled, so num_fragments 0 and
            // null ids agree.
            std::free(mol->fragment_ids);
            mol->fragment_ids = nullptr;
            return VOREL_ERROR_MEMORY;
        }
        queue = large_queue.get();
    }

    for (int start = 0; start < n; ++start) {
        if (ids[start] != -1) continue;
        const int frag = mol->num_fragments;
        int head = 0, tail = 0;
        ids[start] = frag;
        queue[tail++] = start;
        while (head < tail) {
            const atom_t& atom = mol->atoms[queue[head++]];
            for (int k = 0; k < atom.num_neighbors; ++k) {
                const int nb = atom.neighbors[k];
                // Only unlabelled atoms are queued, so each atom enters the queue once and tail
                // never exceeds n.
                if (nb < 0 || nb >= n || ids[nb] != -1) continue;
                ids[nb] = frag;
                queue[tail++] = nb;
            }
        }
        mol->num_fragments = frag + 1;
    }
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

// A molecule with fewer than two atoms counts as connected. A non-zero fragment count from
// molecule_find_fragments is trusted as is; otherwise a search from atom 0 checks that it reaches
// all n atoms.
VOREL_API bool molecule_is_connected(const molecule_t* mol) try {
    if (mol == nullptr) return false;
    const int n = mol->num_atoms;
    if (n < 2) return true;
    if (mol->fragment_ids != nullptr && mol->num_fragments > 0) return mol->num_fragments == 1;

    vorel::HeapArray<bool> visited(static_cast<size_t>(n));
    vorel::HeapArray<int> queue(static_cast<size_t>(n));
    // A failed allocation reports not connected.
    if (!visited.ok() || !queue.ok()) return false;
    for (int i = 0; i < n; ++i) visited[i] = false;
    int head = 0, tail = 0;
    visited[0] = true;
    queue[tail++] = 0;
    while (head < tail) {
        const atom_t& atom = mol->atoms[queue[head++]];
        for (int k = 0; k < atom.num_neighbors; ++k) {
            const int nb = atom.neighbors[k];
            if (nb < 0 || nb >= n || visited[nb]) continue;
            visited[nb] = true;
            queue[tail++] = nb;
        }
    }
    return tail == n;
} catch (...) {
    return false;
}

VOREL_API double molecule_calc_weight(const molecule_t* mol) {
    if (mol == nullptr) return 0.0;
    constexpr double kHydrogenMass = 1.008;
    double weight = 0.0;
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        // A set isotope is used as the atom's mass in place of the element's average mass. For
        // example, isotope 13 with three implicit hydrogens gives 13 + 3 × 1.008 = 16.024.
        weight += atom.isotope > 0 ? static_cast<double>(atom.isotope) : element_atomic_mass(atom.element);
        weight += kHydrogenMass * atom.implicit_h_count;
    }
    return weight;
}

VOREL_API int molecule_calc_charge(const molecule_t* mol) {
    if (mol == nullptr) return 0;
    long long charge = 0;
    // The sum is taken in long long so that adding many int charges cannot overflow before the
    // clamp.
    for (int i = 0; i < mol->num_atoms; ++i) charge += mol->atoms[i].charge;
    // Written charges may be any int; saturate instead of overflowing.
    if (charge > INT_MAX) return INT_MAX;
    if (charge < INT_MIN) return INT_MIN;
    return static_cast<int>(charge);
}

VOREL_API int molecule_num_heavy_atoms(const molecule_t* mol) {
    if (mol == nullptr) return 0;
    int count = 0;
    // The comparison adds 1 for every atom that is not hydrogen.
    for (int i = 0; i < mol->num_atoms; ++i) count += mol->atoms[i].element != ELEM_H;
    return count;
}

// Checks structural consistency: each atom's index matches its slot, neighbour counts and
// neighbour ids are in range, and every bond's ends are existing atoms. It does not check that
// adjacency agrees with the bond list.
VOREL_API vorel_status_t molecule_validate(const molecule_t* mol) {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const int n = mol->num_atoms;
    for (int i = 0; i < n; ++i) {
        const atom_t& atom = mol->atoms[i];
        if (atom.index != i || atom.num_neighbors < 0 || atom.num_neighbors > ATOM_MAX_NEIGHBORS) {
            return VOREL_ERROR_INVALID_INPUT;
        }
        for (int k = 0; k < atom.num_neighbors; ++k) {
            if (atom.neighbors[k] < 0 || atom.neighbors[k] >= n) return VOREL_ERROR_INVALID_INPUT;
        }
    }
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& bond = mol->bonds[j];
        if (bond.atom1 < 0 || bond.atom1 >= n || bond.atom2 < 0 || bond.atom2 >= n) return VOREL_ERROR_INVALID_INPUT;
    }
    return VOREL_OK;
}

}  // extern "C"
