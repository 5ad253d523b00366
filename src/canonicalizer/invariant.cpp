// Atom invariants: a packed word of local properties per atom, refined by
// hashing in the neighbours' words until the number of distinct values stops
// growing, then turned into a total order by further signatures.
//
// Every function here reads the neighbour lists defensively: at most
// ATOM_MAX_NEIGHBORS slots, neighbour atoms outside the molecule are skipped,
// and a bond index outside the molecule counts as a single bond.
#include "canonicalizer/bond_internal.hpp"
#include "utils/c_boundary.hpp"
#include "canonicalizer/invariant_internal.hpp"
#include "utils/heap_array.hpp"
#include "vorel/invariant.h"
#include "vorel/ring_finder.h"

#include <algorithm>
#include <cstdint>

namespace {

// Refinement and distinct counts of molecules up to this size use the
// per-thread buffers below; larger ones allocate for the call.
constexpr int kScratchAtoms = 1024;
// Tie breaking (and ranking by invariant) keeps this many records on the stack.
constexpr int kStackRecords = 256;
// Entries of the extended signature list.
constexpr int kExtendedEntries = 64;

thread_local uint64_t tl_new_invariants[kScratchAtoms];  // one refinement step's results
thread_local uint64_t tl_inv_scratch[kScratchAtoms];     // sorted copy for distinct counts

inline uint64_t hash_combine(uint64_t value, uint64_t seed) {
    return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

inline uint64_t fold(const uint64_t* values, int count, uint64_t seed) {
    for (int i = 0; i < count; ++i) seed = hash_combine(values[i], seed);
    return seed;
}

// Ascending; the lists sorted here hold at most 64 entries.
inline void insertion_sort(uint64_t* values, int count) {
    for (int i = 1; i < count; ++i) {
        const uint64_t v = values[i];
        int j = i - 1;
        while (j >= 0 && values[j] > v) {
            values[j + 1] = values[j];
            --j;
        }
        values[j + 1] = v;
    }
}

inline int slot_count(const atom_t& atom) {
    return std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS);
}

inline bool valid_atom(const molecule_t* mol, int idx) { return idx >= 0 && idx < mol->num_atoms; }

inline int slot_bond_order(const molecule_t* mol, int bond_idx) {
    return bond_idx >= 0 && bond_idx < mol->num_bonds ? vorel::bond_type_int_order(mol->bonds[bond_idx].type) : 1;
}

// hash_combine(bond order, neighbour invariant) for every valid neighbour
// slot, sorted ascending; returns how many were written (at most 10).
inline int neighbor_hashes(const molecule_t* mol, const atom_t& atom, uint64_t* out) {
    const int slots = slot_count(atom);
    int count = 0;
    for (int j = 0; j < slots; ++j) {
        const int nb = atom.neighbors[j];
        if (!valid_atom(mol, nb)) continue;
        const auto order = static_cast<uint64_t>(slot_bond_order(mol, atom.neighbor_bonds[j]));
        out[count++] = hash_combine(order, mol->atoms[nb].invariant);
    }
    insertion_sort(out, count);
    return count;
}

inline uint64_t compute_neighbor_signature(const molecule_t* mol, const atom_t& atom) {
    uint64_t hashes[ATOM_MAX_NEIGHBORS];
    const int count = neighbor_hashes(mol, atom, hashes);
    return fold(hashes, count, 0);
}

// The atom's invariant, then each neighbour's followed by that neighbour's
// own neighbours' (the atom itself left out), at most 64 entries, sorted and
// folded from seed 0.
inline uint64_t compute_extended_signature(const molecule_t* mol, int atom_idx) {
    const atom_t& atom = mol->atoms[atom_idx];
    uint64_t list[kExtendedEntries];
    int count = 0;
    list[count++] = atom.invariant;
    const int slots = slot_count(atom);
    for (int j = 0; j < slots && count < kExtendedEntries; ++j) {
        const int nb = atom.neighbors[j];
        if (!valid_atom(mol, nb)) continue;
        const atom_t& neighbor = mol->atoms[nb];
        list[count++] = neighbor.invariant;
        const int nb_slots = slot_count(neighbor);
        for (int k = 0; k < nb_slots && count < kExtendedEntries; ++k) {
            const int second = neighbor.neighbors[k];
            if (second == atom_idx || !valid_atom(mol, second)) continue;
            list[count++] = mol->atoms[second].invariant;
        }
    }
    insertion_sort(list, count);
    return fold(list, count, 0);
}

// Three-way comparisons of the sorts, on unsigned 64-bit values.
template <typename T>
inline int three_way(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

int inv_pair_compare_desc(const void* a, const void* b) {
    const auto* x = static_cast<const inv_pair_t*>(a);
    const auto* y = static_cast<const inv_pair_t*>(b);
    return three_way(y->invariant, x->invariant);
}

int uint64_compare(const void* a, const void* b) {
    return three_way(*static_cast<const uint64_t*>(a), *static_cast<const uint64_t*>(b));
}

// Invariant, neighbour signature and extended signature larger first, then
// degree and index smaller first. The index makes every record distinct, so
// the order does not depend on the sort's stability.
int tie_pair_compare(const void* a, const void* b) {
    const auto* x = static_cast<const tie_pair_t*>(a);
    const auto* y = static_cast<const tie_pair_t*>(b);
    if (int c = three_way(y->invariant, x->invariant)) return c;
    if (int c = three_way(y->neighbor_sig, x->neighbor_sig)) return c;
    if (int c = three_way(y->extended_sig, x->extended_sig)) return c;
    if (int c = three_way(x->degree, y->degree)) return c;
    return three_way(x->index, y->index);
}

// Adapts a three-way comparison to std::sort, which inlines it.
template <int (*Compare)(const void*, const void*)>
struct Less {
    template <typename T>
    bool operator()(const T& a, const T& b) const {
        return Compare(&a, &b) < 0;
    }
};

// Working storage of `count` records: `inline_count` on the stack, or the
// heap for more. ok() is false when the heap allocation failed.
template <typename T, int inline_count>
class RecordBuffer {
public:
    explicit RecordBuffer(int count) {
        if (count > inline_count) {
            heap_ = vorel::HeapArray<T>(static_cast<std::size_t>(count));
            data_ = heap_.get();
        } else {
            data_ = local_;
        }
    }
    bool ok() const { return data_ != nullptr; }
    T* get() { return data_; }

private:
    T local_[inline_count];
    vorel::HeapArray<T> heap_;
    T* data_ = nullptr;
};

// The two word buffers of refinement: the per-thread ones for up to 1024
// atoms, otherwise both allocated together so that a step either gets all
// it needs or fails before changing anything.
class RefineBuffers {
public:
    explicit RefineBuffers(int n) {
        if (n <= kScratchAtoms) {
            fresh_ = tl_new_invariants;
            sorted_ = tl_inv_scratch;
            return;
        }
        fresh_heap_ = vorel::HeapArray<uint64_t>(static_cast<std::size_t>(n));
        sorted_heap_ = vorel::HeapArray<uint64_t>(static_cast<std::size_t>(n));
        if (fresh_heap_.ok() && sorted_heap_.ok()) {
            fresh_ = fresh_heap_.get();
            sorted_ = sorted_heap_.get();
        }
    }
    bool ok() const { return fresh_ != nullptr; }
    uint64_t* fresh() { return fresh_; }
    uint64_t* sorted() { return sorted_; }

private:
    vorel::HeapArray<uint64_t> fresh_heap_, sorted_heap_;
    uint64_t* fresh_ = nullptr;
    uint64_t* sorted_ = nullptr;
};

// Number of distinct atom invariants, using `sorted` (one entry per atom).
int count_distinct_with(const molecule_t* mol, uint64_t* sorted) {
    const int n = mol->num_atoms;
    for (int i = 0; i < n; ++i) sorted[i] = mol->atoms[i].invariant;
    std::sort(sorted, sorted + n, Less<uint64_compare>{});
    int distinct = 1;
    for (int i = 1; i < n; ++i) distinct += sorted[i] != sorted[i - 1] ? 1 : 0;
    return distinct;
}

// One refinement step over all atoms (n > 0); returns the distinct count after it.
int refine_step_with(molecule_t* mol, RefineBuffers& buffers) {
    const int n = mol->num_atoms;
    uint64_t* fresh = buffers.fresh();
    uint64_t hashes[ATOM_MAX_NEIGHBORS];
    for (int a = 0; a < n; ++a) {
        const atom_t& atom = mol->atoms[a];
        const int count = neighbor_hashes(mol, atom, hashes);
        fresh[a] = fold(hashes, count, atom.invariant);
    }
    for (int a = 0; a < n; ++a) mol->atoms[a].invariant = fresh[a];
    return count_distinct_with(mol, buffers.sorted());
}

// Fills `pairs` (one per atom, n > 0) sorted by invariant, larger first, and
// sets canon_rank to the position of the first atom of each run of equal
// invariants. Tells whether all invariants differ.
bool rank_by_invariant(molecule_t* mol, inv_pair_t* pairs) {
    const int n = mol->num_atoms;
    for (int i = 0; i < n; ++i) pairs[i] = inv_pair_t{i, mol->atoms[i].invariant};
    std::sort(pairs, pairs + n, Less<inv_pair_compare_desc>{});
    bool all_distinct = true;
    int rank = 0;
    for (int pos = 0; pos < n; ++pos) {
        if (pos > 0) {
            if (pairs[pos].invariant != pairs[pos - 1].invariant) {
                rank = pos;
            } else {
                all_distinct = false;
            }
        }
        mol->atoms[pairs[pos].index].canon_rank = rank;
    }
    return all_distinct;
}

// Orders the atoms of one run of equal invariants (pairs[0..count)) by the
// remaining tie-breaking keys and ranks them from `first_rank` on.
void break_run(molecule_t* mol, const inv_pair_t* pairs, int count, int first_rank, tie_pair_t* records) {
    for (int k = 0; k < count; ++k) {
        const int i = pairs[k].index;
        const atom_t& atom = mol->atoms[i];
        records[k].index = i;
        records[k].invariant = atom.invariant;
        records[k].neighbor_sig = compute_neighbor_signature(mol, atom);
        records[k].extended_sig = compute_extended_signature(mol, i);
        records[k].degree = atom.num_neighbors;
    }
    std::sort(records, records + count, Less<tie_pair_compare>{});
    for (int k = 0; k < count; ++k) mol->atoms[records[k].index].canon_rank = first_rank + k;
}

}  // namespace

namespace vorel {

uint64_t invariant_hash_combine(uint64_t value, uint64_t seed) { return hash_combine(value, seed); }

uint64_t invariant_neighbor_signature(const molecule_t* mol, int atom_idx) {
    return compute_neighbor_signature(mol, mol->atoms[atom_idx]);
}

uint64_t invariant_extended_signature(const molecule_t* mol, int atom_idx) {
    return compute_extended_signature(mol, atom_idx);
}

}  // namespace vorel

extern "C" {

VOREL_API uint64_t invariant_pack(const invariant_components_t* comp) {
    if (comp == nullptr) return 0;
    const auto charge_byte = static_cast<uint8_t>(static_cast<int>(comp->charge) + 128);
    return (static_cast<uint64_t>(comp->num_connections) << 56) | (static_cast<uint64_t>(comp->num_h) << 48) |
           (static_cast<uint64_t>(charge_byte) << 40) | (static_cast<uint64_t>(comp->atomic_num) << 32) |
           (static_cast<uint64_t>(comp->mass) << 24) | (static_cast<uint64_t>(comp->num_rings) << 16) |
           (comp->aromatic ? uint64_t{0x100} : uint64_t{0});
}

VOREL_API void invariant_unpack(uint64_t inv, invariant_components_t* comp) {
    if (comp == nullptr) return;
    comp->num_connections = static_cast<uint8_t>(inv >> 56);
    comp->num_h = static_cast<uint8_t>(inv >> 48);
    comp->charge = static_cast<int8_t>(static_cast<int>((inv >> 40) & 0xFF) - 128);
    comp->atomic_num = static_cast<uint8_t>(inv >> 32);
    comp->mass = static_cast<uint8_t>(inv >> 24);
    comp->num_rings = static_cast<uint8_t>(inv >> 16);
    comp->aromatic = ((inv >> 8) & 0xFF) != 0;
}

VOREL_API uint64_t invariant_calc_atom(const molecule_t* mol, int atom_idx) {
    if (mol == nullptr || !valid_atom(mol, atom_idx)) return 0;
    const atom_t& atom = mol->atoms[atom_idx];
    // Each property keeps the low bits that fit its byte.
    invariant_components_t comp;
    comp.num_connections = static_cast<uint8_t>(atom.num_neighbors);
    comp.num_h = static_cast<uint8_t>(atom.implicit_h_count < 0 ? 0 : atom.implicit_h_count);
    comp.charge = static_cast<int8_t>(atom.charge);
    comp.atomic_num = static_cast<uint8_t>(atom.element);
    comp.mass = static_cast<uint8_t>(atom.isotope < 0 ? 0 : atom.isotope);
    comp.num_rings = static_cast<uint8_t>(atom.ring_count);
    comp.aromatic = atom.aromatic;
    return invariant_pack(&comp);
}

VOREL_API vorel_status_t invariant_calc_initial(molecule_t* mol) try {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    if (!mol->rings_computed) {
        const vorel_status_t status = molecule_find_rings(mol);
        if (status != VOREL_OK) return status;
    }
    for (int i = 0; i < mol->num_atoms; ++i) mol->atoms[i].invariant = invariant_calc_atom(mol, i);
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t invariant_to_ranks(molecule_t* mol) try {
    if (mol == nullptr || mol->num_atoms <= 0) return VOREL_ERROR_INVALID_INPUT;
    RecordBuffer<inv_pair_t, kStackRecords> pairs(mol->num_atoms);
    if (!pairs.ok()) return VOREL_ERROR_MEMORY;
    rank_by_invariant(mol, pairs.get());
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API int invariant_count_distinct(const molecule_t* mol) try {
    if (mol == nullptr || mol->num_atoms <= 0) return 0;
    const int n = mol->num_atoms;
    if (n <= kScratchAtoms) return count_distinct_with(mol, tl_inv_scratch);
    vorel::HeapArray<uint64_t> sorted(static_cast<std::size_t>(n));
    return sorted.ok() ? count_distinct_with(mol, sorted.get()) : 0;
} catch (...) {
    return -1;
}

VOREL_API bool invariant_all_unique(const molecule_t* mol) {
    return mol != nullptr && mol->num_atoms > 0 && invariant_count_distinct(mol) == mol->num_atoms;
}

VOREL_API int invariant_refine_step(molecule_t* mol) try {
    if (mol == nullptr || mol->num_atoms <= 0) return 0;
    RefineBuffers buffers(mol->num_atoms);
    if (!buffers.ok()) return -1;
    const int before = count_distinct_with(mol, buffers.sorted());
    return refine_step_with(mol, buffers) - before;
} catch (...) {
    return -1;
}

VOREL_API vorel_status_t invariant_refine(molecule_t* mol, int max_iterations) try {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const int n = mol->num_atoms;
    if (max_iterations <= 0) max_iterations = n;
    if (max_iterations <= 0) return VOREL_OK;
    RefineBuffers buffers(n);
    if (!buffers.ok()) return VOREL_ERROR_MEMORY;
    // The distinct count after one step is the count before the next.
    int distinct = count_distinct_with(mol, buffers.sorted());
    for (int step = 0; step < max_iterations; ++step) {
        const int after = refine_step_with(mol, buffers);
        const int gained = after - distinct;
        distinct = after;
        // A loss could only come from a 64-bit hash collision; stop then too.
        if (gained <= 0 || distinct == n) break;
    }
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

// The tie-breaking order sorts all atoms by invariant first, so each run of
// equal invariants from the ranking keeps its positions and only the atoms of
// runs longer than one need the further keys.
VOREL_API vorel_status_t invariant_break_ties(molecule_t* mol) try {
    if (mol == nullptr || mol->num_atoms <= 0) return VOREL_ERROR_INVALID_INPUT;
    const int n = mol->num_atoms;
    RecordBuffer<inv_pair_t, kStackRecords> pairs(n);
    if (!pairs.ok()) return VOREL_ERROR_MEMORY;
    if (rank_by_invariant(mol, pairs.get())) return VOREL_OK;  // all distinct: final

    RecordBuffer<tie_pair_t, kStackRecords> records(n);
    if (!records.ok()) return VOREL_ERROR_MEMORY;
    const inv_pair_t* sorted = pairs.get();
    for (int start = 0; start < n;) {
        int end = start + 1;
        while (end < n && sorted[end].invariant == sorted[start].invariant) ++end;
        if (end - start > 1) break_run(mol, sorted + start, end - start, start, records.get());
        start = end;
    }
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

}  // extern "C"
