// Ordered-partition refinement and the search over remaining ties.
#include "canonicalizer/canon_search.hpp"

#include "canonicalizer/canon_large.hpp"

#include "canonicalizer/invariant_internal.hpp"

#include "vorel/bond.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>

namespace vorel {
namespace {


template <typename T>
void insertion_sort(T* v, int n) {
    for (int i = 1; i < n; ++i) {
        const T x = v[i];
        int j = i - 1;
        for (; j >= 0 && x < v[j]; --j) v[j + 1] = v[j];
        v[j + 1] = x;
    }
}

int neighbor_count(const atom_t& atom) { return std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS); }

int bond_class_at(const molecule_t* mol, int bond_idx) { return search_bond_class(mol, bond_idx); }

struct AtomKeys {
    uint64_t invariant, neighbor_sig, extended_sig;
    int degree, isotope, charge, written_h, kind;
};

AtomKeys atom_keys(const molecule_t* mol, int a) {
    const atom_t& atom = mol->atoms[a];
    return AtomKeys{atom.invariant,
                    invariant_neighbor_signature(mol, a),
                    invariant_extended_signature(mol, a),
                    atom.num_neighbors,
                    atom.isotope,
                    atom.charge,
                    atom.h_count >= 0 ? 1 : 0,
                    (atom.element << 16) | (atom.aromatic ? 1 << 8 : 0) | std::clamp(atom.implicit_h_count, 0, 255)};
}

// Larger invariant and signatures first, then smaller degree, then the
// written-text keys.
bool keys_before(const AtomKeys& l, const AtomKeys& r) {
    if (l.invariant != r.invariant) return l.invariant > r.invariant;
    if (l.neighbor_sig != r.neighbor_sig) return l.neighbor_sig > r.neighbor_sig;
    if (l.extended_sig != r.extended_sig) return l.extended_sig > r.extended_sig;
    if (l.degree != r.degree) return l.degree < r.degree;
    if (l.isotope != r.isotope) return l.isotope < r.isotope;
    if (l.charge != r.charge) return l.charge < r.charge;
    if (l.written_h != r.written_h) return l.written_h < r.written_h;
    // Element, aromaticity and hydrogens once more: many rounds of hash
    // refinement can wash out the difference between two atoms (the C and
    // O of methanol beside a chain of 110 atoms end with one hash), and the
    // partition refinement can recover it only from the atoms' own kind.
    return l.kind < r.kind;
}

bool keys_equal(const AtomKeys& l, const AtomKeys& r) { return !keys_before(l, r) && !keys_before(r, l); }

// What an atom sees: its neighbours' cells with the bond classes, hashed.
uint64_t neighbourhood_signature(const molecule_t* mol, const OrderedPartition& p, int a) {
    const atom_t& atom = mol->atoms[a];
    const int n = neighbor_count(atom);
    uint64_t h[ATOM_MAX_NEIGHBORS];
    for (int j = 0; j < n; ++j) {
        h[j] = (static_cast<uint64_t>(p.cell_of[atom.neighbors[j]]) << 3) |
               static_cast<uint64_t>(bond_class_at(mol, atom.neighbor_bonds[j]));
    }
    insertion_sort(h, n);
    uint64_t sig = 0;
    for (int j = 0; j < n; ++j) sig = invariant_hash_combine(h[j], sig);
    return sig;
}

void queue_neighbour_cells(const molecule_t* mol, const OrderedPartition& p, int a, std::set<int>& work) {
    const atom_t& atom = mol->atoms[a];
    for (int j = 0; j < neighbor_count(atom); ++j) {
        const int c = p.cell_of[atom.neighbors[j]];
        if (p.cell_end[c] - c > 1) work.insert(c);
    }
}

// Refines the cells in `work` (and whatever their splits disturb), always
// taking the earliest cell first.
void refine_cells(const molecule_t* mol, OrderedPartition& p, std::set<int> work) {
    std::vector<std::pair<uint64_t, int>> members;
    while (!work.empty()) {
        const int s = *work.begin();
        work.erase(work.begin());
        const int e = p.cell_end[s];
        if (e - s <= 1) continue;
        members.clear();
        for (int pos = s; pos < e; ++pos) members.emplace_back(neighbourhood_signature(mol, p, p.order[pos]), p.order[pos]);
        std::sort(members.begin(), members.end());
        if (members.front().first == members.back().first) continue;
        int start = s;
        for (int k = 0; k < e - s; ++k) {
            const int pos = s + k;
            if (k > 0 && members[k].first != members[k - 1].first) {
                p.cell_end[start] = pos;
                start = pos;
            }
            p.order[pos] = members[k].second;
            p.cell_of[members[k].second] = start;
        }
        p.cell_end[start] = e;
        for (int pos = s; pos < e; ++pos) {
            if (p.cell_of[p.order[pos]] != s) queue_neighbour_cells(mol, p, p.order[pos], work);
        }
        // The first piece keeps its place; it may still split against the others.
        if (p.cell_end[s] - s > 1) work.insert(s);
    }
}

// Cells before the first tied cell are single atoms and stay so as the
// partition is refined further, so a search may resume from the last one found.
int first_tied_cell(const OrderedPartition& p, int from = 0) {
    const int n = static_cast<int>(p.order.size());
    for (int pos = from; pos < n; pos = p.cell_end[pos]) {
        if (p.cell_end[pos] - pos > 1) return pos;
    }
    return -1;
}

// Moves atom a to the front of its cell as a cell of its own.
void individualize(const molecule_t* mol, OrderedPartition& p, int a, std::set<int>& work) {
    const int s = p.cell_of[a];
    const int e = p.cell_end[s];
    const auto it = std::find(p.order.begin() + s, p.order.begin() + e, a);
    std::iter_swap(p.order.begin() + s, it);
    p.cell_end[s] = s + 1;
    p.cell_end[s + 1] = e;
    for (int pos = s + 1; pos < e; ++pos) p.cell_of[p.order[pos]] = s + 1;
    for (int pos = s + 1; pos < e; ++pos) queue_neighbour_cells(mol, p, p.order[pos], work);
    if (e - (s + 1) > 1) work.insert(s + 1);
}

int count_candidates(const molecule_t* mol, const OrderedPartition& p, int s) {
    return static_cast<int>(search_candidates(mol, p, s).size());
}

// A tied cell of atoms without neighbours: individualising its members one
// after another, lowest index first, leaves them in increasing index order,
// each a cell of its own, and refinement has nothing to split meanwhile.
bool isolated_cell(const molecule_t* mol, const OrderedPartition& p, int s) {
    for (int pos = s; pos < p.cell_end[s]; ++pos) {
        if (mol->atoms[p.order[pos]].num_neighbors != 0) return false;
    }
    return true;
}

void split_isolated_cell(OrderedPartition& p, int s) {
    const int e = p.cell_end[s];
    std::sort(p.order.begin() + s, p.order.begin() + e);
    for (int pos = s; pos < e; ++pos) {
        p.cell_end[pos] = pos + 1;
        p.cell_of[p.order[pos]] = pos;
    }
}

struct FirstPath {
    std::vector<int> order;
    // Fewest leaves the whole search tree can have (every candidate of every
    // cell on this path leads to at least one), counted up to a cap.
    long long leaves_at_least = 1;
};

// Follows the first candidate of every tied cell, refining in place.
FirstPath follow_first_path(const molecule_t* mol, OrderedPartition p, long long count_cap) {
    FirstPath out;
    std::set<int> work;
    int s = 0;
    for (;;) {
        refine_cells(mol, p, std::move(work));
        work.clear();
        s = first_tied_cell(p, s);
        if (s < 0) break;
        if (out.leaves_at_least <= count_cap) out.leaves_at_least += count_candidates(mol, p, s) - 1;
        if (isolated_cell(mol, p, s)) {
            split_isolated_cell(p, s);
            continue;
        }
        const int e = p.cell_end[s];
        individualize(mol, p, *std::min_element(p.order.begin() + s, p.order.begin() + e), work);
    }
    out.order = std::move(p.order);
    return out;
}

// Depth-first search over the candidate orderings, keeping the smallest
// certificate. The stack holds one frame per cell that still has candidates
// to try, with the partition as it was before the choice; cells with a single
// candidate are passed through without a copy.
struct Search {
    Search(const molecule_t* m, const LeafCertificate& c, int max) : mol(m), certify(c), max_leaves(max) {}

    const molecule_t* mol;
    const LeafCertificate& certify;
    int max_leaves;
    int leaves = 0;
    bool exceeded = false;
    std::vector<int64_t> best_certificate;
    std::vector<int> best_order;
    std::vector<int64_t> certificate;

    struct Frame {
        OrderedPartition saved;
        std::vector<int> candidates;
        size_t next = 1;
        int cell = 0;
    };

    void run(OrderedPartition p) {
        std::vector<Frame> stack;
        std::set<int> work;
        int from = 0;
        for (;;) {
            refine_cells(mol, p, std::move(work));
            work.clear();
            const int s = first_tied_cell(p, from);
            if (s >= 0) {
                std::vector<int> cands = search_candidates(mol, p, s);
                const int a = cands.front();
                if (cands.size() > 1) stack.push_back(Frame{p, std::move(cands), 1, s});
                individualize(mol, p, a, work);
                from = s;
                continue;
            }
            leaf(p);
            while (!stack.empty() && stack.back().next >= stack.back().candidates.size()) stack.pop_back();
            if (exceeded || stack.empty()) return;
            Frame& frame = stack.back();
            const int a = frame.candidates[frame.next++];
            from = frame.cell;
            if (frame.next == frame.candidates.size()) {
                p = std::move(frame.saved);
                stack.pop_back();
            } else {
                p = frame.saved;
            }
            individualize(mol, p, a, work);
        }
    }

    void leaf(const OrderedPartition& p) {
        if (++leaves > max_leaves) {
            exceeded = true;
            return;
        }
        certificate.clear();
        certify(p.order, certificate);
        if (best_order.empty() || certificate < best_certificate) {
            best_certificate.swap(certificate);
            best_order = p.order;
        }
    }
};


uint64_t mix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Per atom, a key of its connected component: atom and bond counts and the
// order-free sum of the atoms' refined invariants. Refinement never tells
// apart atoms of two regular components (rings of 700 and 705 atoms), so a
// tied cell can span components that are not alike, and the first path
// would then depend on the input order.
std::vector<uint64_t> component_keys(const molecule_t* mol) {
    const int n = mol->num_atoms;
    std::vector<int> component(static_cast<size_t>(n), -1);
    std::vector<int> stack;
    std::vector<uint64_t> keys;
    for (int root = 0; root < n; ++root) {
        if (component[root] >= 0) continue;
        const int id = static_cast<int>(keys.size());
        uint64_t atoms = 0, degrees = 0, sum = 0;
        component[root] = id;
        stack.assign(1, root);
        while (!stack.empty()) {
            const int a = stack.back();
            stack.pop_back();
            const atom_t& atom = mol->atoms[a];
            ++atoms;
            sum += mix64(atom.invariant);
            for (int j = 0; j < neighbor_count(atom); ++j) {
                const int b = atom.neighbors[j];
                ++degrees;
                if (b >= 0 && b < n && component[b] < 0) {
                    component[b] = id;
                    stack.push_back(b);
                }
            }
        }
        keys.push_back(mix64(atoms) ^ mix64(mix64(degrees) + sum));
    }
    std::vector<uint64_t> out(static_cast<size_t>(n));
    for (int a = 0; a < n; ++a) out[a] = keys[component[a]];
    return out;
}

bool has_stereo(const molecule_t* mol, const std::vector<DoubleBondConfig>* stereo) {
    if (stereo == nullptr) return false;
    if (!stereo->empty()) return true;
    for (int a = 0; a < mol->num_atoms; ++a) {
        if (mol->atoms[a].chirality != CHIRALITY_NONE) return true;
    }
    return false;
}

}  // namespace

int search_bond_class(const molecule_t* mol, int bond_idx) {
    if (bond_idx < 0 || bond_idx >= mol->num_bonds) return 1;
    switch (mol->bonds[bond_idx].type) {
        case BOND_DOUBLE: return 2;
        case BOND_TRIPLE: return 3;
        case BOND_AROMATIC:
        case BOND_RING_AROMATIC: return 4;
        case BOND_NONE: return 0;
        default: return 1;
    }
}

// Members of a tied cell worth trying, in increasing atom index: terminal
// atoms hanging on the same atom by the same kind of bond are
// interchangeable, so the lowest-numbered of them stands for all.
std::vector<int> search_candidates(const molecule_t* mol, const OrderedPartition& p, int s) {
    std::vector<int> out(p.order.begin() + s, p.order.begin() + p.cell_end[s]);
    std::sort(out.begin(), out.end());
    struct Terminal {
        int anchor, bond_class, atom;
        auto operator<=>(const Terminal&) const = default;
    };
    std::vector<Terminal> terminals;
    for (int a : out) {
        const atom_t& atom = mol->atoms[a];
        if (atom.num_neighbors == 1) terminals.push_back({atom.neighbors[0], bond_class_at(mol, atom.neighbor_bonds[0]), a});
    }
    if (terminals.size() < 2) return out;
    std::sort(terminals.begin(), terminals.end());
    std::vector<int> dropped;
    for (size_t k = 1; k < terminals.size(); ++k) {
        if (terminals[k].anchor == terminals[k - 1].anchor && terminals[k].bond_class == terminals[k - 1].bond_class) {
            dropped.push_back(terminals[k].atom);
        }
    }
    if (dropped.empty()) return out;
    std::sort(dropped.begin(), dropped.end());
    std::vector<int> kept;
    kept.reserve(out.size() - dropped.size());
    std::set_difference(out.begin(), out.end(), dropped.begin(), dropped.end(), std::back_inserter(kept));
    return kept;
}

OrderedPartition initial_partition(const molecule_t* mol) {
    const int n = mol->num_atoms;
    std::vector<AtomKeys> keys(static_cast<size_t>(n));
    for (int a = 0; a < n; ++a) keys[a] = atom_keys(mol, a);
    OrderedPartition p;
    p.order.resize(static_cast<size_t>(n));
    p.cell_of.resize(static_cast<size_t>(n));
    p.cell_end.assign(static_cast<size_t>(n) + 1, 0);
    for (int a = 0; a < n; ++a) p.order[a] = a;
    std::stable_sort(p.order.begin(), p.order.end(), [&](int l, int r) { return keys_before(keys[l], keys[r]); });
    int start = 0;
    for (int pos = 0; pos < n; ++pos) {
        if (pos > 0 && !keys_equal(keys[p.order[pos]], keys[p.order[pos - 1]])) {
            p.cell_end[start] = pos;
            start = pos;
        }
        p.cell_of[p.order[pos]] = start;
    }
    if (n > 0) p.cell_end[start] = n;
    return p;
}

bool split_by_component(const molecule_t* mol, OrderedPartition& p) {
    const std::vector<uint64_t> keys = component_keys(mol);
    const int n = static_cast<int>(p.order.size());
    bool split = false;
    for (int s = 0; s < n;) {
        const int e = p.cell_end[s];
        if (e - s > 1) {
            std::stable_sort(p.order.begin() + s, p.order.begin() + e, [&](int l, int r) { return keys[l] < keys[r]; });
            for (int pos = s + 1, start = s; pos <= e; ++pos) {
                if (pos < e && keys[p.order[pos]] == keys[p.order[pos - 1]]) continue;
                p.cell_end[start] = pos;
                for (int k = start; k < pos; ++k) p.cell_of[p.order[k]] = start;
                split = split || pos < e;
                start = pos;
            }
        }
        s = e;
    }
    return split;
}

void refine_partition(const molecule_t* mol, OrderedPartition& p) {
    if (mol->num_atoms > kLargeMoleculeAtoms) {
        refine_large_partition(mol, p);
        return;
    }
    std::set<int> work;
    const int n = static_cast<int>(p.order.size());
    for (int pos = 0; pos < n; pos = p.cell_end[pos]) {
        if (p.cell_end[pos] - pos > 1) work.insert(pos);
    }
    refine_cells(mol, p, std::move(work));
}

void append_graph_certificate(const molecule_t* mol, std::span<const int> order, std::vector<int64_t>& out) {
    for (int a : order) {
        const atom_t& atom = mol->atoms[a];
        out.push_back((static_cast<int64_t>(atom.element) << 16) | (static_cast<int64_t>(atom.aromatic) << 8) |
                      (atom.h_count >= 0 ? 1 : 0));
        out.push_back(atom.charge);
        out.push_back(atom.isotope);
        out.push_back(atom.implicit_h_count);
        const int n = neighbor_count(atom);
        int64_t nbs[ATOM_MAX_NEIGHBORS];
        for (int j = 0; j < n; ++j) {
            nbs[j] = (static_cast<int64_t>(mol->atoms[atom.neighbors[j]].canon_rank) << 3) |
                     bond_class_at(mol, atom.neighbor_bonds[j]);
        }
        insertion_sort(nbs, n);
        out.push_back(-n - 1);  // separates the variable-length neighbour lists
        out.insert(out.end(), nbs, nbs + n);
    }
}

void complete_canonical_order(const molecule_t* mol, OrderedPartition& p, const LeafCertificate& certify, int max_leaves,
                              std::vector<int>& order_out, const std::vector<DoubleBondConfig>* stereo) {
    if (mol->num_atoms > kLargeMoleculeAtoms) {
        complete_large_canonical_order(mol, p, certify, std::min(max_leaves, kLargeMaxLeaves), order_out, stereo);
        return;
    }
    if (first_tied_cell(p) < 0) {
        order_out = p.order;
        return;
    }
    // Too many orderings to compare: follow the first candidate of every tied
    // cell, which is canonical wherever the tied atoms are symmetric. The
    // first path tells whether the search could stay within the limit.
    FirstPath first = follow_first_path(mol, p, max_leaves);
    if (first.leaves_at_least > max_leaves) {
        if (split_by_component(mol, p)) {
            refine_partition(mol, p);
            first = follow_first_path(mol, p, max_leaves);
        }
        // The first path is canonical only where tied atoms are symmetric;
        // stereo can make mirror-image atoms differ, and the large-molecule
        // search splits cells by stereo first.
        if (has_stereo(mol, stereo)) {
            complete_large_canonical_order(mol, p, certify, kLargeMaxLeaves, order_out, stereo);
            return;
        }
        order_out = std::move(first.order);
        return;
    }
    Search search(mol, certify, max_leaves);
    search.run(p);
    if (search.exceeded && has_stereo(mol, stereo)) {
        complete_large_canonical_order(mol, p, certify, kLargeMaxLeaves, order_out, stereo);
        return;
    }
    order_out = search.exceeded ? std::move(first.order) : std::move(search.best_order);
}

}  // namespace vorel
