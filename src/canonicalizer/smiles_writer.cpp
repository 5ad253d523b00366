// The SMILES writer: two depth-first walks over the molecule with the same
// neighbour order. The first finds the ring-closure bonds and numbers them;
// the second writes atoms, bonds, ring-closure digits and branches.
//
// Both walks keep their own stack of frames instead of recursing, so chains
// of any length are written without exhausting the call stack. A frame
// resumes its atom's sorted neighbour list where it left off, which visits
// atoms exactly as the recursive formulation would.
#include "vorel/smiles_writer.h"
#include "utils/c_boundary.hpp"

#include "canonicalizer/bond_internal.hpp"
#include "canonicalizer/smiles_writer_internal.hpp"
#include "canonicalizer/stereo_internal.hpp"
#include "utils/text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// Default output, also used for a null options pointer.
extern "C" VOREL_API const smiles_output_options_t SMILES_OUTPUT_DEFAULT = {
    /*canonical=*/false,       /*kekulize=*/false,        /*show_explicit_h=*/false,
    /*show_stereo=*/true,      /*show_isotopes=*/true,    /*show_charges=*/true,
    /*show_atom_class=*/false, /*aromatic_symbols=*/true, /*use_brackets=*/false,
    /*max_ring_num=*/99,
};

// Canonical output: as the default, walking in the canonical order.
extern "C" VOREL_API const smiles_output_options_t SMILES_OUTPUT_CANONICAL = {
    /*canonical=*/true,        /*kekulize=*/false,        /*show_explicit_h=*/false,
    /*show_stereo=*/true,      /*show_isotopes=*/true,    /*show_charges=*/true,
    /*show_atom_class=*/false, /*aromatic_symbols=*/true, /*use_brackets=*/false,
    /*max_ring_num=*/99,
};

namespace {

// ---------------------------------------------------------------------------
// Element symbols with a lower-case first letter, for aromatic atoms.

// Symbols in atomic-number order, row 0 the wildcard; the element table holds
// the same list (a test compares the two for every element).
constexpr std::array<const char*, VOREL_NUM_ELEMENTS> kSymbols = {
    "*",  "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",
    "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As",
    "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn",
    "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho",
    "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po",
    "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md",
    "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og",
};

constexpr std::size_t kSymbolSize = 4;  // two letters at most, NUL, padding
using AromaticSymbolTable = std::array<std::array<char, kSymbolSize>, VOREL_NUM_ELEMENTS>;

constexpr AromaticSymbolTable make_aromatic_symbols() {
    AromaticSymbolTable table{};
    for (std::size_t z = 0; z < kSymbols.size(); ++z) {
        const char* s = kSymbols[z];
        for (std::size_t k = 0; s[k] != '\0' && k + 1 < kSymbolSize; ++k) table[z][k] = s[k];
        if (table[z][0] >= 'A' && table[z][0] <= 'Z') table[z][0] = static_cast<char>(table[z][0] - 'A' + 'a');
    }
    return table;
}

constexpr AromaticSymbolTable kAromaticSymbols = make_aromatic_symbols();

}  // namespace

namespace vorel {

bool has_aromatic_symbol(element_t e) {
    return e == ELEM_B || e == ELEM_C || e == ELEM_N || e == ELEM_O || e == ELEM_P || e == ELEM_S || e == ELEM_Se ||
           e == ELEM_As;
}

namespace {

// Valences a reader tries, smallest first, for an uncharged organic-subset atom.
struct ReaderValences {
    int ours[1];
    int opensmiles[3];
    int toolkit[3];
};

// Zero entries end a list.
ReaderValences reader_valences(element_t e) {
    switch (e) {
        case ELEM_B: return {{3}, {3}, {3}};
        case ELEM_C: return {{4}, {4}, {4}};
        case ELEM_N: return {{3}, {3, 5}, {3}};
        case ELEM_O: return {{2}, {2}, {2}};
        case ELEM_P: return {{3}, {3, 5}, {3, 5, 7}};
        case ELEM_S: return {{2}, {2, 4, 6}, {2, 4, 6}};
        case ELEM_I: return {{1}, {1}, {1, 3, 5}};
        default: return {{1}, {1}, {1}};  // F, Cl, Br
    }
}

// The smallest listed valence at least the bond sum, less the bond sum; 0
// past the largest.
template <std::size_t N>
long long derived_hydrogens(const int (&valences)[N], long long bond_sum) {
    for (int v : valences) {
        if (v > 0 && v >= bond_sum) return v - bond_sum;
    }
    return 0;
}

}  // namespace

bool unbracketed_reads_back(const molecule_t* mol, int atom_idx, int hydrogens) {
    const atom_t& a = mol->atoms[atom_idx];
    if (!element_is_organic_subset(a.element) || a.charge != 0) return false;
    long long bond_sum = 0;
    for (int k = 0; k < std::clamp(a.num_neighbors, 0, ATOM_MAX_NEIGHBORS); ++k) {
        const int b = a.neighbor_bonds[k];
        if (b < 0 || b >= mol->num_bonds) continue;
        const bond_type_t type = mol->bonds[b].type;
        bond_sum += bond_type_int_order(type);
    }
    const ReaderValences v = reader_valences(a.element);
    if (a.aromatic) {
        const long long first = v.ours[0];
        if (bond_sum > first) return false;
        return hydrogens == first - bond_sum - (first > bond_sum ? 1 : 0);
    }
    return hydrogens == derived_hydrogens(v.ours, bond_sum) && hydrogens == derived_hydrogens(v.opensmiles, bond_sum) &&
           hydrogens == derived_hydrogens(v.toolkit, bond_sum);
}

}  // namespace vorel

namespace {
static_assert(kAromaticSymbols[ELEM_C][0] == 'c' && kAromaticSymbols[ELEM_Se][1] == 'e');

// ---------------------------------------------------------------------------
// The writer's private state, kept after the public record.

// Ring numbers 1..99 come from the public free-number stack in the order the
// closures are found. A record found after those 99 are taken gets its number
// when its opening digit is written (kUnassigned until then).
constexpr int kRingNumberPool = SMILES_WRITER_MAX_RINGS - 1;
constexpr int kUnassigned = -1;

struct Neighbor {
    int atom;
    int bond;  // -1 when the stored bond index is not a bond of the molecule
};

struct Frame {
    int atom;
    int parent;
    int next;       // next entry of the atom's sorted neighbour list
    int remaining;  // children still to write (second walk)
    bool in_branch; // a child written as a branch is open: ")" on return
};

struct Record {
    ring_closure_info_t info;
    int next_open;  // next record opened at the same atom, -1 at the end
};

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

struct Writer final : smiles_writer_t {
    // One block holds every per-atom array and the sorted adjacency; it is
    // allocated with the writer and grown only if the molecule grows.
    std::unique_ptr<std::byte, FreeDeleter> arena;
    int capacity = 0;      // atoms the per-atom arrays hold
    int adj_capacity = 0;  // entries `adj` holds
    int* canon_pos = nullptr;   // position in the canonical order, or the index
    int* open_head = nullptr;   // first ring record opened at the atom, -1 if none
    int* open_tail = nullptr;   // last ring record opened at the atom
    int* adj_offset = nullptr;  // start of the atom's entries in adj (one more entry at the end)
    Frame* frames = nullptr;    // walk stack, at most one frame per atom
    Neighbor* adj = nullptr;    // every atom's neighbours in walk order
    // visited and ring_closures (first record closed at each atom) live in
    // the public record and point into the block as well.
    bool canon_order_used = false;  // canon_pos comes from the molecule's canonical order

    std::vector<Record> records;

    // Ring numbers handed out while writing, needed only past 99 closures:
    // for each number, the records holding it that are not closed yet.
    bool late_numbering = false;
    std::vector<int> holders;
    bool numbering_overflow = false;
};

Writer* impl(smiles_writer_t* w) { return static_cast<Writer*>(w); }

Record& record(Writer& w, int r) { return w.records[static_cast<std::size_t>(r)]; }
const Record& record(const Writer& w, int r) { return w.records[static_cast<std::size_t>(r)]; }

const smiles_output_options_t& options_or_default(const smiles_output_options_t* options) {
    return options != nullptr ? *options : SMILES_OUTPUT_DEFAULT;
}

bool valid_atom(const molecule_t* mol, int idx) { return idx >= 0 && idx < mol->num_atoms && mol->atoms != nullptr; }
bool valid_bond(const molecule_t* mol, int idx) { return idx >= 0 && idx < mol->num_bonds && mol->bonds != nullptr; }

int clamp_count(int count) { return std::clamp(count, 0, ATOM_MAX_NEIGHBORS); }

bool is_direction(bond_type_t type) { return type == BOND_UP || type == BOND_DOWN; }

bond_type_t opposite_direction(bond_type_t type) {
    if (type == BOND_UP) return BOND_DOWN;
    if (type == BOND_DOWN) return BOND_UP;
    return type;
}

char direction_char(bond_type_t type) { return type == BOND_UP ? '/' : '\\'; }

// ---------------------------------------------------------------------------
// Text buffer. The buffer always ends with NUL; a piece that does not fit and
// cannot be made to fit is dropped.

bool reserve_text(smiles_writer_t* w, std::size_t k) {
    if (w->buffer != nullptr && w->buffer_pos + k + 1 < w->buffer_size) return true;
    std::size_t size = w->buffer_size > 0 ? w->buffer_size : 1;
    while (w->buffer_pos + k + 1 >= size) size *= 2;
    auto* grown = static_cast<char*>(std::realloc(w->buffer, size));
    if (grown == nullptr) return false;
    w->buffer = grown;
    w->buffer_size = size;
    return true;
}

void append_text(smiles_writer_t* w, const char* text, std::size_t k) {
    if (k == 0 || !reserve_text(w, k)) return;
    std::memcpy(w->buffer + w->buffer_pos, text, k);
    w->buffer_pos += k;
    w->buffer[w->buffer_pos] = '\0';
}

void append_text(smiles_writer_t* w, const char* text) { append_text(w, text, std::strlen(text)); }

void append_char(smiles_writer_t* w, char c) {
    if (!reserve_text(w, 1)) return;
    w->buffer[w->buffer_pos++] = c;
    w->buffer[w->buffer_pos] = '\0';
}

void append_int(smiles_writer_t* w, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    append_text(w, digits, static_cast<std::size_t>(end - digits));
}

void clear_text(smiles_writer_t* w) {
    w->buffer_pos = 0;
    if (w->buffer != nullptr) w->buffer[0] = '\0';
}

// ---------------------------------------------------------------------------
// Per-atom state.

// Entries of the sorted adjacency the molecule needs.
int adjacency_size(const molecule_t* mol) {
    int total = 0;
    for (int i = 0; i < mol->num_atoms && mol->atoms != nullptr; ++i) total += clamp_count(mol->atoms[i].num_neighbors);
    return total;
}

// Carves the next array of `count` T out of the block at `offset`.
template <typename T>
T* carve(std::byte* base, std::size_t& offset, std::size_t count) {
    offset = (offset + alignof(T) - 1) / alignof(T) * alignof(T);
    T* p = base != nullptr ? reinterpret_cast<T*>(base + offset) : nullptr;
    offset += sizeof(T) * count;
    return p;
}

// Lays out the per-atom arrays and the adjacency in `base` (sizes only when
// base is null); returns the bytes needed.
std::size_t lay_out(Writer& w, std::byte* base, int atoms, int adj_entries) {
    const auto n = static_cast<std::size_t>(atoms);
    std::size_t offset = 0;
    int* canon_pos = carve<int>(base, offset, n);
    int* open_head = carve<int>(base, offset, n);
    int* open_tail = carve<int>(base, offset, n);
    int* ring_closures = carve<int>(base, offset, n);
    int* adj_offset = carve<int>(base, offset, n + 1);
    Frame* frames = carve<Frame>(base, offset, n);
    Neighbor* adj = carve<Neighbor>(base, offset, static_cast<std::size_t>(adj_entries));
    bool* visited = carve<bool>(base, offset, n);
    if (base != nullptr) {
        w.canon_pos = canon_pos;
        w.open_head = open_head;
        w.open_tail = open_tail;
        w.ring_closures = ring_closures;
        w.adj_offset = adj_offset;
        w.frames = frames;
        w.adj = adj;
        w.visited = visited;
    }
    return offset;
}

// Sizes the block for the molecule as it is now. Contents are not kept: every
// write recomputes them. Throws std::bad_alloc.
void ensure_capacity(Writer& w) {
    const int atoms = std::max(w.mol->num_atoms, 1);
    const int adj_entries = std::max(adjacency_size(w.mol), 1);
    if (atoms <= w.capacity && adj_entries <= w.adj_capacity) return;
    const int new_atoms = std::max(atoms, w.capacity);
    const int new_adj = std::max(adj_entries, w.adj_capacity);
    std::unique_ptr<std::byte, FreeDeleter> block(static_cast<std::byte*>(std::malloc(lay_out(w, nullptr, new_atoms, new_adj))));
    if (!block) throw std::bad_alloc();
    lay_out(w, block.get(), new_atoms, new_adj);
    w.arena = std::move(block);
    w.capacity = new_atoms;
    w.adj_capacity = new_adj;
    std::fill_n(w.open_head, new_atoms, -1);
    std::fill_n(w.open_tail, new_atoms, -1);
    std::fill_n(w.ring_closures, new_atoms, -1);
    std::fill_n(w.visited, new_atoms, false);
}

// Each atom's position in the molecule's canonical order when that order is
// current and a permutation of the atoms; otherwise its own index.
void compute_canon_positions(Writer& w) {
    const molecule_t* mol = w.mol;
    const int n = std::min(mol->num_atoms, w.capacity);
    int* pos = w.canon_pos;
    bool usable = mol->is_canonical && mol->canon_order != nullptr && n == mol->num_atoms;
    if (usable) {
        std::fill_n(pos, n, -1);
        for (int k = 0; k < n && usable; ++k) {
            const int a = mol->canon_order[k];
            usable = a >= 0 && a < n && pos[a] < 0;
            if (usable) pos[a] = k;
        }
    }
    if (!usable) {
        for (int i = 0; i < n; ++i) pos[i] = i;
    }
    w.canon_order_used = usable;
}

int canon_pos_of(const Writer& w, int atom) { return atom < w.capacity ? w.canon_pos[atom] : atom; }

// Neighbour order of both walks: canonical rank, then canonical position.
bool comes_before(const Writer& w, int a, int b) {
    const int ra = w.mol->atoms[a].canon_rank;
    const int rb = w.mol->atoms[b].canon_rank;
    if (ra != rb) return ra < rb;
    return canon_pos_of(w, a) < canon_pos_of(w, b);
}

// The atom's usable neighbours (valid, not itself) sorted for the walks;
// at most ATOM_MAX_NEIGHBORS entries. Returns the count.
int sorted_neighbors(const Writer& w, int atom, Neighbor* out) {
    const molecule_t* mol = w.mol;
    const atom_t& a = mol->atoms[atom];
    const int count = clamp_count(a.num_neighbors);
    int n = 0;
    for (int j = 0; j < count; ++j) {
        const int nb = a.neighbors[j];
        if (!valid_atom(mol, nb) || nb == atom) continue;
        const int bond = valid_bond(mol, a.neighbor_bonds[j]) ? a.neighbor_bonds[j] : -1;
        int k = n++;
        for (; k > 0 && comes_before(w, nb, out[k - 1].atom); --k) out[k] = out[k - 1];
        out[k] = {nb, bond};
    }
    return n;
}

// Sorted adjacency of every atom, shared by both walks.
void build_adjacency(Writer& w) {
    const int n = w.mol->num_atoms;
    int offset = 0;
    for (int i = 0; i < n; ++i) {
        w.adj_offset[i] = offset;
        offset += sorted_neighbors(w, i, w.adj + offset);
    }
    w.adj_offset[n] = offset;
}

// ---------------------------------------------------------------------------
// Ring-closure records.

void reset_ring_numbers(smiles_writer_t* w) {
    for (int k = 0; k < kRingNumberPool; ++k) w->ring_num_stack[k] = kRingNumberPool - k;  // 1 on top
    w->ring_num_stack_top = kRingNumberPool;
    w->next_ring_num = 1;
}

// A ring-closure bond from an atom already visited (`from`) to the atom being
// entered (`to`). Throws std::bad_alloc.
void add_record(Writer& w, int from, int to, int bond) {
    const molecule_t* mol = w.mol;
    ring_closure_info_t info{};
    info.atom_from = from;
    info.atom_to = to;
    info.ring_num = w.ring_num_stack_top > 0 ? w.ring_num_stack[--w.ring_num_stack_top] : kUnassigned;
    info.bond_type = BOND_SINGLE;
    info.stereo_type = BOND_NONE;
    info.stereo_atom = -1;
    if (bond >= 0) {
        const bond_t& b = mol->bonds[bond];
        info.bond_type = b.type;
        info.stereo_type = b.stereo_type;
        info.stereo_atom = b.stereo_atom;
    }
    const int r = static_cast<int>(w.records.size());
    w.records.push_back({info, -1});
    int& tail = w.open_tail[from];
    if (tail < 0) {
        w.open_head[from] = r;
    } else {
        record(w, tail).next_open = r;
    }
    tail = r;
    if (w.ring_closures[to] < 0) w.ring_closures[to] = r;
}

// Is `partner` the far end of a ring record opened at `atom`?
bool is_open_partner(const Writer& w, int atom, int partner) {
    for (int r = w.open_head[atom]; r >= 0; r = record(w, r).next_open) {
        if (record(w, r).info.atom_to == partner) return true;
    }
    return false;
}

// The number for a record past the first 99, taken when its opening digit is
// written: the lowest number whose earlier holders are all closed by now.
int take_ring_number(Writer& w) {
    std::size_t n = 1;
    while (n < w.holders.size() && w.holders[n] > 0) ++n;
    if (n >= w.holders.size()) w.holders.resize(n + 1, 0);
    ++w.holders[n];
    if (n > static_cast<std::size_t>(kRingNumberPool)) w.numbering_overflow = true;
    return static_cast<int>(n);
}

void release_ring_number(Writer& w, int num) {
    if (w.late_numbering && num > 0 && static_cast<std::size_t>(num) < w.holders.size()) --w.holders[num];
}

// ---------------------------------------------------------------------------
// First walk: ring-closure bonds.

void enter_first(Writer& w, int atom, int parent) {
    w.visited[atom] = true;
    const int end = w.adj_offset[atom + 1];
    for (int e = w.adj_offset[atom]; e < end; ++e) {
        const Neighbor nb = w.adj[e];
        if (nb.atom != parent && w.visited[nb.atom]) add_record(w, nb.atom, atom, nb.bond);
    }
}

void find_ring_closures(Writer& w, int start) {
    int top = 0;
    w.frames[0] = {start, -1, w.adj_offset[start], 0, false};
    enter_first(w, start, -1);
    ++top;
    while (top > 0) {
        Frame& f = w.frames[top - 1];
        const int end = w.adj_offset[f.atom + 1];
        int child = -1;
        while (f.next < end) {
            const Neighbor nb = w.adj[f.next++];
            if (nb.atom != f.parent && !w.visited[nb.atom]) {
                child = nb.atom;
                break;
            }
        }
        if (child < 0) {
            --top;
            continue;
        }
        w.frames[top] = {child, f.atom, w.adj_offset[child], 0, false};
        ++top;
        enter_first(w, child, f.atom);
    }
}

// ---------------------------------------------------------------------------
// Second walk: the text.

// The bond type handed to a child: the stored type, or the direction seen
// from this atom when the bond carries a direction mark.
bond_type_t bond_to_child(const Writer& w, int atom, int bond) {
    if (bond < 0) return BOND_SINGLE;
    const bond_t& b = w.mol->bonds[bond];
    if (b.stereo_type != BOND_NONE && w.options.show_stereo) {
        return b.stereo_atom == atom ? b.stereo_type : opposite_direction(b.stereo_type);
    }
    return b.type;
}

void write_ring_openings(Writer& w, int atom) {
    for (int r = w.open_head[atom]; r >= 0; r = record(w, r).next_open) {
        ring_closure_info_t& rec = record(w, r).info;
        if (rec.written_from) continue;
        if (rec.ring_num == kUnassigned) rec.ring_num = take_ring_number(w);
        smiles_write_ring_closure(&w, rec.ring_num, BOND_SINGLE);
        rec.written_from = true;
    }
}

void write_ring_closings(Writer& w, int atom) {
    const molecule_t* mol = w.mol;
    const std::size_t count = w.records.size();
    for (int r = w.ring_closures[atom]; r >= 0 && static_cast<std::size_t>(r) < count; ++r) {
        ring_closure_info_t& rec = record(w, r).info;
        if (rec.atom_to != atom) break;  // the records closed at one atom are consecutive
        if (rec.written_to) continue;
        bool has_symbol = true;
        if (rec.bond_type == BOND_DOUBLE) {
            append_char(&w, '=');
        } else if (rec.bond_type == BOND_TRIPLE) {
            append_char(&w, '#');
        } else {
            has_symbol = false;
        }
        if (rec.stereo_type != BOND_NONE && w.options.show_stereo) {
            const bond_type_t dir = rec.stereo_atom == atom ? rec.stereo_type : opposite_direction(rec.stereo_type);
            append_char(&w, direction_char(dir));
            has_symbol = true;
        }
        // A bare digit between two aromatic atoms reads back as an aromatic
        // bond; a single bond there must say so.
        const bool single = rec.bond_type == BOND_SINGLE || rec.bond_type == BOND_RING_SINGLE || is_direction(rec.bond_type);
        if (!has_symbol && single && mol->atoms[atom].aromatic && valid_atom(mol, rec.atom_from) &&
            mol->atoms[rec.atom_from].aromatic) {
            append_char(&w, '-');
        }
        if (rec.ring_num != kUnassigned) {
            smiles_write_ring_closure(&w, rec.ring_num, BOND_SINGLE);
            release_ring_number(w, rec.ring_num);
        }
        rec.written_to = true;
    }
}

// Writes the atom, its bond from the parent and its ring digits; returns the
// number of children that follow it.
int enter_write(Writer& w, int atom, int parent, bond_type_t bond_type) {
    const molecule_t* mol = w.mol;
    w.visited[atom] = true;
    if (parent >= 0) {
        if (is_direction(bond_type) && w.options.show_stereo) {
            append_char(&w, direction_char(bond_type));
        } else {
            smiles_write_bond(&w, bond_type, mol->atoms[atom].aromatic && mol->atoms[parent].aromatic);
        }
    }
    smiles_write_atom(&w, atom, parent);
    write_ring_openings(w, atom);
    write_ring_closings(w, atom);

    int children = 0;
    const int end = w.adj_offset[atom + 1];
    for (int e = w.adj_offset[atom]; e < end; ++e) {
        const int nb = w.adj[e].atom;
        if (nb != parent && !w.visited[nb] && !is_open_partner(w, atom, nb)) ++children;
    }
    return children;
}

void write_component(Writer& w, int start) {
    int top = 0;
    w.frames[0] = {start, -1, w.adj_offset[start], 0, false};
    w.frames[0].remaining = enter_write(w, start, -1, BOND_NONE);
    ++top;
    while (top > 0) {
        Frame& f = w.frames[top - 1];
        if (f.in_branch) {
            append_char(&w, ')');
            f.in_branch = false;
        }
        const int end = w.adj_offset[f.atom + 1];
        Neighbor child{-1, -1};
        while (f.remaining > 0 && f.next < end) {
            const Neighbor nb = w.adj[f.next++];
            if (nb.atom != f.parent && !w.visited[nb.atom]) {
                child = nb;
                break;
            }
        }
        if (child.atom < 0) {
            --top;
            continue;
        }
        // Every child but the last is a branch; the last continues the chain.
        if (f.remaining > 1) {
            append_char(&w, '(');
            f.in_branch = true;
        }
        --f.remaining;
        const int atom = f.atom;
        Frame& c = w.frames[top];
        c = {child.atom, atom, w.adj_offset[child.atom], 0, false};
        ++top;
        c.remaining = enter_write(w, child.atom, atom, bond_to_child(w, atom, child.bond));
    }
}

bool is_tetrahedral_mark(chirality_t c);

// A tetrahedral centre with three neighbours and hydrogens (a sulfoxide, a
// phosphine, an ammonium without hydrogen): readers disagree on where its
// lone pair stands when it begins a text, so no text begins with one when
// another start exists.
bool poor_start(const Writer& w, int atom) {
    const atom_t& a = w.mol->atoms[atom];
    if (!w.options.show_stereo || !is_tetrahedral_mark(a.chirality)) return false;
    const int hydrogens = a.h_count >= 0 ? a.h_count : std::max(a.implicit_h_count, 0);
    return clamp_count(a.num_neighbors) + hydrogens == 3;
}

// The start for the component of `start`: `start` itself, or else the first
// atom of the order (then by index) in its component that is no poor start.
int component_start(const Writer& w, int start) {
    if (!poor_start(w, start)) return start;
    const int n = w.mol->num_atoms;
    std::vector<unsigned char> in_component(static_cast<std::size_t>(n), 0);
    std::vector<int> queue{start};
    in_component[start] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        for (int e = w.adj_offset[queue[head]]; e < w.adj_offset[queue[head] + 1]; ++e) {
            const int nb = w.adj[e].atom;
            if (!in_component[nb]) {
                in_component[nb] = 1;
                queue.push_back(nb);
            }
        }
    }
    if (w.atom_order != nullptr) {
        for (int k = 0; k < n; ++k) {
            const int a = w.atom_order[k];
            if (a >= 0 && a < n && in_component[a] && !poor_start(w, a)) return a;
        }
    }
    for (int a = 0; a < n; ++a) {
        if (in_component[a] && !poor_start(w, a)) return a;
    }
    return start;
}

// Start atoms: the given order (entries that are not atoms are skipped), then
// any atom it left out, in index order; each component from its start.
template <typename Visit>
void for_each_start(Writer& w, Visit visit) {
    const int n = w.mol->num_atoms;
    if (w.atom_order != nullptr) {
        for (int k = 0; k < n; ++k) {
            const int a = w.atom_order[k];
            if (a >= 0 && a < n && !w.visited[a]) visit(component_start(w, a));
        }
    }
    for (int a = 0; a < n; ++a) {
        if (!w.visited[a]) visit(component_start(w, a));
    }
}

void write_text(Writer& w) {
    clear_text(&w);
    std::fill_n(w.visited, w.mol->num_atoms, false);
    bool first = true;
    for_each_start(w, [&](int start) {
        if (!first) append_char(&w, '.');
        first = false;
        write_component(w, start);
    });
}

vorel_status_t write_molecule(Writer& w) {
    const molecule_t* mol = w.mol;
    const int n = mol->num_atoms;
    clear_text(&w);
    w.num_ring_info = 0;
    w.num_pending = 0;
    reset_ring_numbers(&w);
    w.records.clear();
    w.late_numbering = false;
    w.numbering_overflow = false;
    if (n <= 0 || mol->atoms == nullptr) return VOREL_OK;

    ensure_capacity(w);
    compute_canon_positions(w);
    build_adjacency(w);
    std::fill_n(w.open_head, n, -1);
    std::fill_n(w.open_tail, n, -1);
    std::fill_n(w.ring_closures, n, -1);
    const int cycle_rank = mol->num_bonds - n + 1;
    if (cycle_rank > 0) w.records.reserve(static_cast<std::size_t>(cycle_rank));

    std::fill_n(w.visited, n, false);
    for_each_start(w, [&](int start) { find_ring_closures(w, start); });

    // Past 99 closures the later records take numbers as they are opened.
    // Should every number be held at some opening, write again with every
    // number taken at its opening: the fewest numbers any order allows.
    if (w.records.size() > static_cast<std::size_t>(kRingNumberPool)) {
        w.late_numbering = true;
        w.holders.assign(static_cast<std::size_t>(kRingNumberPool) + 1, 0);
        for (int r = 0; r < kRingNumberPool; ++r) ++w.holders[static_cast<std::size_t>(record(w, r).info.ring_num)];
    }
    write_text(w);
    if (w.numbering_overflow) {
        for (Record& rec : w.records) {
            rec.info.ring_num = kUnassigned;
            rec.info.written_from = rec.info.written_to = false;
        }
        w.holders.assign(static_cast<std::size_t>(kRingNumberPool) + 1, 0);
        w.numbering_overflow = false;
        write_text(w);
    }

    w.num_ring_info = static_cast<int>(std::min<std::size_t>(w.records.size(), SMILES_WRITER_MAX_RINGS));
    for (int r = 0; r < w.num_ring_info; ++r) w.ring_info[r] = record(w, r).info;
    return VOREL_OK;
}

// ---------------------------------------------------------------------------
// Chirality.

bool is_tetrahedral_mark(chirality_t c) {
    return c == CHIRALITY_CW || c == CHIRALITY_CCW || c == CHIRALITY_TH1 || c == CHIRALITY_TH2;
}


constexpr int kImplicitSlot = -1;  // implicit hydrogen or lone pair in a neighbour order
constexpr int kMaxOrder = ATOM_MAX_NEIGHBORS + 2;
constexpr int kTetrahedral = 4;

struct NeighborOrder {
    int items[kMaxOrder];
    int size = 0;
    bool overflow = false;

    bool contains(int v) const { return std::find(items, items + size, v) != items + size; }
    void add(int v) {
        if (size < kMaxOrder) {
            items[size++] = v;
        } else {
            overflow = true;
        }
    }
    void add_new(int v) {
        if (!contains(v)) add(v);
    }
};

// The mark re-expressed for the order in which the atom's neighbours are
// written. An implicit hydrogen, or the lone pair of an atom with three
// neighbours and no hydrogen, stands right after the preceding atom (first
// when there is none) in both orders. CHIRALITY_NONE when the two orders do
// not list the same four neighbours: no mark is better than a wrong one.
chirality_t canonical_chirality(const Writer& w, int atom, int from_atom) {
    const molecule_t* mol = w.mol;
    const atom_t& a = mol->atoms[atom];
    const int num_stereo = clamp_count(a.num_stereo_neighbors);
    if (num_stereo == 0) return CHIRALITY_NONE;
    const bool slot = a.implicit_h_count > 0 || (a.implicit_h_count == 0 && clamp_count(a.num_neighbors) == 3);

    // Input side: the neighbours as the input listed them.
    NeighborOrder in;
    const bool had_from = a.stereo_neighbors[0] < atom;
    if (slot && !had_from) in.add(kImplicitSlot);
    for (int k = 0; k < num_stereo; ++k) {
        const int s = a.stereo_neighbors[k];
        if (!valid_atom(mol, s)) return CHIRALITY_NONE;
        in.add(s);
        if (k == 0 && slot && had_from) in.add(kImplicitSlot);
    }

    // Output side: parent, hydrogen, ring digits as written (openings, then
    // closings), any other neighbour already written, then the children.
    NeighborOrder out;
    if (from_atom >= 0) out.add(from_atom);
    if (slot) out.add(kImplicitSlot);
    const bool in_walk = atom < w.capacity && atom < mol->num_atoms;
    if (in_walk) {
        for (int r = w.open_head[atom]; r >= 0; r = record(w, r).next_open) {
            const ring_closure_info_t& rec = record(w, r).info;
            if (!rec.written_from && rec.atom_to != from_atom) out.add_new(rec.atom_to);
        }
        for (int r = w.ring_closures[atom]; r >= 0 && static_cast<std::size_t>(r) < w.records.size(); ++r) {
            const ring_closure_info_t& rec = record(w, r).info;
            if (rec.atom_to != atom) break;
            if (!rec.written_to && rec.atom_from != from_atom) out.add_new(rec.atom_from);
        }
    }
    Neighbor sorted[ATOM_MAX_NEIGHBORS];
    const int count = sorted_neighbors(w, atom, sorted);
    auto written = [&](int nb) { return nb < w.capacity && w.visited[nb]; };
    for (int k = 0; k < count; ++k) {
        if (sorted[k].atom != from_atom && written(sorted[k].atom)) out.add_new(sorted[k].atom);
    }
    for (int k = 0; k < count; ++k) {
        if (sorted[k].atom != from_atom && !written(sorted[k].atom)) out.add_new(sorted[k].atom);
    }

    if (in.overflow || out.overflow || in.size != out.size || in.size > kTetrahedral) return CHIRALITY_NONE;
    bool odd = false;
    if (!vorel::permutation_parity(in.items, out.items, in.size, &odd)) return CHIRALITY_NONE;
    return odd ? vorel::inverted_chirality(a.chirality) : a.chirality;
}

void write_chirality_mark(smiles_writer_t* w, chirality_t c) {
    switch (c) {
        case CHIRALITY_CW: append_text(w, "@", 1); break;
        case CHIRALITY_CCW: append_text(w, "@@", 2); break;
        case CHIRALITY_TH1: append_text(w, "@TH1", 4); break;
        case CHIRALITY_TH2: append_text(w, "@TH2", 4); break;
        default: break;
    }
}

bool needs_brackets(const molecule_t* mol, int idx, const smiles_output_options_t& o) {
    const atom_t& a = mol->atoms[idx];
    if (o.use_brackets || !element_is_organic_subset(a.element)) return true;
    if (a.isotope > 0 && o.show_isotopes) return true;
    if (a.charge != 0 && o.show_charges) return true;
    if (a.h_count >= 0) return true;
    if (!vorel::unbracketed_reads_back(mol, idx, a.implicit_h_count)) return true;
    if (a.chirality != CHIRALITY_NONE && o.show_stereo) return true;
    return a.atom_class > 0 && o.show_atom_class;
}

}  // namespace

extern "C" {

VOREL_API smiles_writer_t* smiles_writer_create(const molecule_t* mol, const smiles_output_options_t* options) try {
    if (mol == nullptr) return nullptr;
    try {
        std::unique_ptr<Writer, void (*)(Writer*)> w(new Writer(), [](Writer* p) { smiles_writer_free(p); });
        w->mol = mol;
        w->atom_order = nullptr;
        w->options = options_or_default(options);
        w->buffer_size = 1024;
        w->buffer = static_cast<char*>(std::malloc(w->buffer_size));
        if (w->buffer == nullptr) return nullptr;
        clear_text(w.get());
        reset_ring_numbers(w.get());
        ensure_capacity(*w);
        compute_canon_positions(*w);
        return w.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
} catch (...) {
    return nullptr;
}

VOREL_API void smiles_writer_free(smiles_writer_t* writer) {
    if (writer == nullptr) return;
    Writer* w = impl(writer);
    std::free(w->buffer);
    delete w;
}

VOREL_API void smiles_writer_set_order(smiles_writer_t* writer, const int* order) {
    if (writer != nullptr) writer->atom_order = order;
}

VOREL_API vorel_status_t smiles_writer_write(smiles_writer_t* writer) try {
    if (writer == nullptr || writer->mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    try {
        return write_molecule(*impl(writer));
    } catch (const std::bad_alloc&) {
        clear_text(writer);
        return VOREL_ERROR_MEMORY;
    }
} catch (...) {
    return vorel::exception_status();
}

VOREL_API const char* smiles_writer_get_smiles(const smiles_writer_t* writer) {
    return writer != nullptr ? writer->buffer : nullptr;
}

VOREL_API char* smiles_writer_get_smiles_copy(const smiles_writer_t* writer) {
    if (writer == nullptr || writer->buffer == nullptr) return nullptr;
    auto* copy = static_cast<char*>(std::malloc(writer->buffer_pos + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, writer->buffer, writer->buffer_pos + 1);
    return copy;
}

VOREL_API const char* smiles_writer_get_error(const smiles_writer_t* writer) {
    return writer != nullptr ? writer->error_msg : "NULL writer";
}

VOREL_API bool smiles_atom_needs_brackets(const molecule_t* mol, int atom_idx, const smiles_output_options_t* options) {
    if (mol == nullptr || !valid_atom(mol, atom_idx)) return true;
    return needs_brackets(mol, atom_idx, options_or_default(options));
}

VOREL_API const char* smiles_get_element_symbol(element_t elem, bool aromatic) {
    // Only these elements have a lower-case form a SMILES reader accepts; any
    // other aromatic atom keeps its ordinary symbol so the text stays valid.
    if (!aromatic || !vorel::has_aromatic_symbol(elem)) return element_to_symbol(elem);
    const auto z = static_cast<unsigned>(elem);
    return z < kAromaticSymbols.size() ? kAromaticSymbols[z].data() : "*";
}

VOREL_API void smiles_format_charge(int charge, char* buf, size_t buf_size) {
    if (buf == nullptr || buf_size == 0) return;
    buf[0] = '\0';
    if (charge == 1) {
        vorel::format_message(buf, buf_size, "+");
    } else if (charge == -1) {
        vorel::format_message(buf, buf_size, "-");
    } else if (charge > 1) {
        vorel::format_message(buf, buf_size, "+%d", charge);
    } else if (charge < -1) {
        vorel::format_message(buf, buf_size, "%d", charge);
    }
}

VOREL_API void smiles_format_h_count(int h_count, char* buf, size_t buf_size) {
    if (buf == nullptr || buf_size == 0) return;
    buf[0] = '\0';
    if (h_count == 1) {
        vorel::format_message(buf, buf_size, "H");
    } else if (h_count > 1) {
        vorel::format_message(buf, buf_size, "H%d", h_count);
    }
}

VOREL_API vorel_status_t smiles_write_atom(smiles_writer_t* writer, int atom_idx, int from_atom) try {
    if (writer == nullptr || writer->mol == nullptr || !valid_atom(writer->mol, atom_idx)) {
        return VOREL_ERROR_INVALID_INPUT;
    }
    const Writer& w = *impl(writer);
    const molecule_t* mol = w.mol;
    const atom_t& a = mol->atoms[atom_idx];
    const smiles_output_options_t& o = w.options;
    const char* symbol = smiles_get_element_symbol(a.element, a.aromatic && o.aromatic_symbols);
    if (!needs_brackets(mol, atom_idx, o)) {
        append_text(writer, symbol);
        return VOREL_OK;
    }
    append_char(writer, '[');
    if (a.isotope > 0 && o.show_isotopes) append_int(writer, a.isotope);
    append_text(writer, symbol);
    if (o.show_stereo && is_tetrahedral_mark(a.chirality)) {
        write_chirality_mark(writer, mol->is_canonical ? canonical_chirality(w, atom_idx, from_atom) : a.chirality);
    }
    char text[16];
    smiles_format_h_count(a.h_count >= 0 ? a.h_count : a.implicit_h_count, text, sizeof text);
    append_text(writer, text);
    if (a.charge != 0 && o.show_charges) {
        smiles_format_charge(a.charge, text, sizeof text);
        append_text(writer, text);
    }
    if (a.atom_class > 0 && o.show_atom_class) {
        append_char(writer, ':');
        append_int(writer, a.atom_class);
    }
    append_char(writer, ']');
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API void smiles_write_bond(smiles_writer_t* writer, bond_type_t type, bool aromatic_context) {
    if (writer == nullptr) return;
    if (type == BOND_SINGLE && !aromatic_context) return;
    if (type == BOND_AROMATIC && aromatic_context) return;
    const char c = bond_to_smiles_char(type);
    if (c != '\0') append_char(writer, c);
}

VOREL_API void smiles_write_ring_closure(smiles_writer_t* writer, int ring_num, bond_type_t bond_type) {
    if (writer == nullptr) return;
    if (bond_type == BOND_DOUBLE) append_char(writer, '=');
    if (bond_type == BOND_TRIPLE) append_char(writer, '#');
    if (ring_num < 0) return;
    if (ring_num <= 9) {
        append_char(writer, static_cast<char>('0' + ring_num));
    } else if (ring_num <= 99) {
        const char text[3] = {'%', static_cast<char>('0' + ring_num / 10), static_cast<char>('0' + ring_num % 10)};
        append_text(writer, text, 3);
    } else {
        // More ring bonds open at once than two digits can number.
        append_text(writer, "%(", 2);
        append_int(writer, ring_num);
        append_char(writer, ')');
    }
}

VOREL_API char* molecule_to_smiles(const molecule_t* mol, const smiles_output_options_t* options) try {
    if (mol == nullptr) return nullptr;
    smiles_writer_t* writer = smiles_writer_create(mol, options);
    if (writer == nullptr) return nullptr;
    // The writer accepted the canonical order only if it is current and a
    // permutation of the atoms.
    if (options != nullptr && options->canonical && impl(writer)->canon_order_used) {
        smiles_writer_set_order(writer, mol->canon_order);
    }
    char* text = smiles_writer_write(writer) == VOREL_OK ? smiles_writer_get_smiles_copy(writer) : nullptr;
    smiles_writer_free(writer);
    return text;
} catch (...) {
    return nullptr;
}

VOREL_API char* molecule_to_canonical_smiles_str(const molecule_t* mol) {
    return molecule_to_smiles(mol, &SMILES_OUTPUT_CANONICAL);
}

}  // extern "C"
