// Relevant-cycle membership of every atom.
//
// Cycles live inside blocks (biconnected components), and the cycle space of
// a molecule is the direct sum of those of its blocks, so each block is
// handled on its own. A block with one independent cycle is that cycle: it
// adds 1 to each of its atoms when it has at most RING_MAX_SIZE of them. The
// other blocks go through Vismara's construction (P. Vismara, "Union of all
// the minimum cycle bases of a graph", Electronic Journal of Combinatorics 4,
// 1997):
//
//  - The block's vertices get an order. For each root r, a breadth-first
//    search runs in the block restricted to r and the vertices before it. A
//    relevant cycle is isometric (its shorter arcs are shortest paths of the
//    graph), so with r its last vertex both of its arcs from r to the far
//    edge (y, z) (odd length 2k+1) or to the two neighbours q1, q2 of the far
//    vertex p (even length 2k) are shortest paths of that search. Atoms with
//    two neighbours in the block come first in the order; every cycle passes
//    through an atom with more, so only those are roots.
//  - A family is one root with such a far edge, or far vertex and pair of
//    neighbours; its cycles are all pairs of shortest paths from r to the two
//    ends that meet only at r. Two cycles of a family differ by cycles
//    shorter than they are, so either all of them are relevant or none is.
//    The prototype of a family joins the two search-tree paths. When those
//    meet before r, no cycle of the family is relevant (each is a sum of
//    strictly shorter cycles), so only families with a simple prototype are
//    kept.
//  - Prototypes are tried shortest first. One of length L is relevant exactly
//    when it is independent over GF(2) of the prototypes shorter than L,
//    which span every cycle shorter than L. Cycles are vectors over the
//    bonds left out of a spanning tree of the block; a search carries the
//    vector of every tree path, so a prototype's vector costs a few word
//    operations. Once the shorter prototypes span the whole cycle space no
//    longer cycle can be relevant and the search stops.
//  - Each relevant cycle is in exactly one family (its last vertex is the
//    root, its far edge or vertex the ends), so counting the cycles of the
//    relevant families, atom by atom, counts every relevant cycle once. The
//    cycles are counted from numbers of shortest paths, not listed.
//
// The vertex order only decides which family a cycle falls in, never whether
// it is counted, so the result does not depend on atom or bond order. A block
// too large to count within the work or memory caps (only very large,
// densely bridged systems) counts one ring per atom instead.
#include "canonicalizer/ring_membership.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "vorel/ring_finder.h"

namespace {

using Word = std::uint64_t;

// Elementary steps (neighbour visits, word operations) allowed per molecule
// before giving up, some hundred milliseconds; drug-like molecules take a few
// thousand, fullerenes and nanotubes of thousands of atoms well under a tenth.
constexpr std::uint64_t kWorkBudget = std::uint64_t{1} << 26;

// Cycle vectors held at once (prototypes; also path parities plus held
// rows), in 64-bit words: 32 MB.
constexpr std::size_t kMaxPrototypeWords = std::size_t{1} << 22;

// Path counts saturate here, so that products of two counts cannot overflow.
constexpr std::uint64_t kCountCap = std::uint64_t{1} << 31;

// Prototypes are gathered in length bands, so that the searches for a band
// only go as deep as its longest cycle needs.
constexpr int kLengthBands[] = {6, 12, 24, 48, RING_MAX_SIZE};

// Thread-local storage above this many elements is released after the call.
constexpr std::size_t kKeepCapacity = std::size_t{1} << 16;

struct Prototype {
    int length;
    int root;
    int a;  // odd: one end of the far edge; even: one neighbour of the far vertex
    int b;  // the other end / the other neighbour
    int p;  // even: the far vertex; odd: -1
};

struct Adjacent {
    int to;
    int edge;
};

// The outcome of the search of one block or molecule.
enum class Outcome { kDone, kGiveUp };

class Counter {
public:
    // Writes the counts of every atom; kGiveUp when a budget ran out.
    Outcome run(const molecule_t* mol, std::span<int> counts) {
        mol_ = mol;
        n_ = mol->num_atoms;
        work_ = 0;
        cycles_ = 0;
        gave_up_ = false;
        std::fill_n(counts.begin(), n_, 0);
        build_graph();
        find_blocks(counts);
        return gave_up_ ? Outcome::kGiveUp : Outcome::kDone;
    }

    // Releases storage left large by a big molecule.
    void trim() {
        auto shrink = [](auto& v) {
            if (v.capacity() > kKeepCapacity) std::decay_t<decltype(v)>().swap(v);
        };
        shrink(adj_start_), shrink(adj_), shrink(disc_), shrink(low_), shrink(frames_), shrink(edge_stack_);
        shrink(local_of_), shrink(block_atoms_), shrink(renumbered_), shrink(lstart_), shrink(ladj_), shrink(column_);
        shrink(dist_), shrink(top_), shrink(touched_), shrink(path_count_), shrink(parity_), shrink(rows_);
        shrink(pivot_row_), shrink(protos_), shrink(proto_vecs_), shrink(order_), shrink(relevant_);
        shrink(vec_), shrink(local_count_), shrink(scratch_), shrink(path_to_end_);
        shrink(preds_), shrink(relevant_records_);
    }

private:
    bool over_budget() const { return work_ > kWorkBudget; }

    // ---------------------------------------------------------------------
    // The molecule as a graph: neighbour lists built from the bonds, sorted,
    // without self bonds, bonds to missing atoms or repeated bonds.

    void build_graph() {
        adj_start_.assign(static_cast<std::size_t>(n_) + 1, 0);
        const int m = mol_->num_bonds;
        for (int j = 0; j < m; ++j) {
            int a, b;
            if (!bond_ends(j, a, b)) continue;
            ++adj_start_[a + 1];
            ++adj_start_[b + 1];
        }
        for (int v = 0; v < n_; ++v) adj_start_[v + 1] += adj_start_[v];
        adj_.resize(adj_start_[n_]);
        std::vector<int>& fill = disc_;  // borrowed; reset by find_blocks
        fill.assign(adj_start_.begin(), adj_start_.end() - 1);
        for (int j = 0; j < m; ++j) {
            int a, b;
            if (!bond_ends(j, a, b)) continue;
            adj_[fill[a]++] = {b, j};
            adj_[fill[b]++] = {a, j};
        }
        // Sort each list and keep the lowest-numbered bond of repeated pairs;
        // both ends see the same bonds, so they keep the same one.
        int w = 0;
        for (int v = 0; v < n_; ++v) {
            const int begin = adj_start_[v];
            const int end = adj_start_[v + 1];
            sort_neighbours(begin, end);
            adj_start_[v] = w;
            for (int k = begin; k < end; ++k) {
                if (k > begin && adj_[k].to == adj_[k - 1].to) continue;
                adj_[w++] = adj_[k];
            }
        }
        adj_start_[n_] = w;
        work_ += static_cast<std::uint64_t>(m) + static_cast<std::uint64_t>(n_);
    }

    void sort_neighbours(int begin, int end) {
        const auto before = [](const Adjacent& x, const Adjacent& y) {
            return x.to != y.to ? x.to < y.to : x.edge < y.edge;
        };
        if (end - begin > 16) {
            std::sort(adj_.begin() + begin, adj_.begin() + end, before);
            return;
        }
        for (int k = begin + 1; k < end; ++k) {
            const Adjacent x = adj_[k];
            int t = k;
            for (; t > begin && before(x, adj_[t - 1]); --t) adj_[t] = adj_[t - 1];
            adj_[t] = x;
        }
    }

    bool bond_ends(int j, int& a, int& b) const {
        a = mol_->bonds[j].atom1;
        b = mol_->bonds[j].atom2;
        return a >= 0 && a < n_ && b >= 0 && b < n_ && a != b;
    }

    // ---------------------------------------------------------------------
    // Blocks: Tarjan's depth-first search, without recursion.

    struct Frame {
        int v;
        int parent_edge;
        int next;  // next position in v's neighbour list
    };

    Outcome find_blocks(std::span<int> counts) {
        disc_.assign(n_, -1);
        low_.assign(n_, 0);
        local_of_.assign(n_, -1);
        int time = 0;
        for (int s = 0; s < n_; ++s) {
            if (disc_[s] >= 0 || adj_start_[s] == adj_start_[s + 1]) continue;
            disc_[s] = low_[s] = time++;
            frames_.clear();
            edge_stack_.clear();
            frames_.push_back({s, -1, adj_start_[s]});
            while (!frames_.empty()) {
                Frame& f = frames_.back();
                const int v = f.v;
                if (f.next < adj_start_[v + 1]) {
                    const Adjacent nb = adj_[f.next++];
                    if (nb.edge == f.parent_edge) continue;
                    if (disc_[nb.to] < 0) {
                        edge_stack_.push_back(nb.edge);
                        disc_[nb.to] = low_[nb.to] = time++;
                        frames_.push_back({nb.to, nb.edge, adj_start_[nb.to]});
                    } else if (disc_[nb.to] < disc_[v]) {
                        edge_stack_.push_back(nb.edge);
                        low_[v] = std::min(low_[v], disc_[nb.to]);
                    }
                    continue;
                }
                const int parent_edge = f.parent_edge;
                frames_.pop_back();
                if (frames_.empty()) break;
                const int u = frames_.back().v;
                low_[u] = std::min(low_[u], low_[v]);
                if (low_[v] < disc_[u]) continue;
                // u separates the edges above parent_edge on the stack.
                std::size_t first = edge_stack_.size();
                while (first > 0 && edge_stack_[first - 1] != parent_edge) --first;
                if (first > 0) --first;
                const Outcome outcome = block(first, counts);
                edge_stack_.resize(first);
                if (outcome == Outcome::kGiveUp) return outcome;
            }
        }
        return Outcome::kDone;
    }

    // The block made of edge_stack_[first..].
    Outcome block(std::size_t first, std::span<int> counts) {
        const int eb = static_cast<int>(edge_stack_.size() - first);
        if (eb < 3) return Outcome::kDone;  // a bridge
        block_atoms_.clear();
        for (std::size_t k = first; k < edge_stack_.size(); ++k) {
            const bond_t& bond = mol_->bonds[edge_stack_[k]];
            for (int end : {bond.atom1, bond.atom2}) {
                if (local_of_[end] >= 0) continue;
                local_of_[end] = static_cast<int>(block_atoms_.size());
                block_atoms_.push_back(end);
            }
        }
        const int nb = static_cast<int>(block_atoms_.size());
        const int rank = eb - nb + 1;
        Outcome outcome = Outcome::kDone;
        if (rank == 1) {
            if (nb <= RING_MAX_SIZE) {
                for (int atom : block_atoms_) ++counts[atom];
            }
        } else {
            // Each block has the whole budget, so whether one is counted
            // does not depend on the blocks met before it.
            work_ = 0;
            cycles_ = 0;
            outcome = relevant_cycles(first, nb, eb, rank);
            if (outcome == Outcome::kDone) {
                for (int v = 0; v < nb; ++v) counts[block_atoms_[v]] += local_count_[v];
            } else {
                // Too large to count: every atom of the block counts as in
                // one ring, the same whatever the atom order.
                for (int atom : block_atoms_) ++counts[atom];
                gave_up_ = true;
                outcome = Outcome::kDone;
            }
        }
        for (int atom : block_atoms_) local_of_[atom] = -1;
        return outcome;
    }

    // ---------------------------------------------------------------------
    // Vismara's construction on one block with `rank` independent cycles.
    // Local vertices 0..nb-1 (their order is the vertex order), local edges
    // 0..eb-1; each edge outside a spanning tree is a column of the cycle
    // vectors.

    Outcome relevant_cycles(std::size_t first, int nb, int eb, int rank) {
        nb_ = nb;
        // Vertex order: atoms with two neighbours in the block first. Each
        // cycle of a block with more than one independent cycle passes
        // through an atom with more, so only those atoms are roots.
        // lstart_[v + 1] = degree of local vertex v.
        const auto count_degrees = [&] {
            lstart_.assign(static_cast<std::size_t>(nb) + 1, 0);
            for (std::size_t k = first; k < edge_stack_.size(); ++k) {
                const bond_t& bond = mol_->bonds[edge_stack_[k]];
                ++lstart_[local_of_[bond.atom1] + 1];
                ++lstart_[local_of_[bond.atom2] + 1];
            }
        };
        count_degrees();
        renumbered_.clear();
        for (int v = 0; v < nb; ++v) {
            if (lstart_[v + 1] <= 2) renumbered_.push_back(block_atoms_[v]);
        }
        first_root_ = static_cast<int>(renumbered_.size());
        for (int v = 0; v < nb; ++v) {
            if (lstart_[v + 1] > 2) renumbered_.push_back(block_atoms_[v]);
        }
        block_atoms_.swap(renumbered_);
        for (int v = 0; v < nb; ++v) local_of_[block_atoms_[v]] = v;
        count_degrees();
        for (int v = 0; v < nb; ++v) lstart_[v + 1] += lstart_[v];
        ladj_.resize(lstart_[nb]);
        std::vector<int>& fill = scratch_;
        fill.assign(lstart_.begin(), lstart_.end() - 1);
        for (int e = 0; e < eb; ++e) {
            const bond_t& bond = mol_->bonds[edge_stack_[first + e]];
            const int a = local_of_[bond.atom1];
            const int b = local_of_[bond.atom2];
            ladj_[fill[a]++] = {b, e};
            ladj_[fill[b]++] = {a, e};
        }

        words_ = (static_cast<std::size_t>(rank) + 63) / 64;
        if ((static_cast<std::size_t>(nb) + static_cast<std::size_t>(rank)) * words_ > kMaxPrototypeWords) {
            return Outcome::kGiveUp;  // path parities and held rows would not fit either
        }
        dist_.assign(nb, -1);
        top_.assign(nb, -1);
        path_count_.assign(nb, 0);
        parity_.assign(static_cast<std::size_t>(nb) * words_, 0);
        touched_.clear();
        number_columns(eb, rank);

        rows_.assign(static_cast<std::size_t>(rank) * words_, 0);
        pivot_row_.assign(rank, -1);
        vec_.assign(words_, 0);
        relevant_.clear();
        relevant_records_.clear();
        held_ = 0;
        rank_ = rank;

        int lo = 3;
        for (int hi : kLengthBands) {
            if (held_ == rank_) break;
            protos_.clear();
            proto_vecs_.clear();
            for (int r = first_root_; r < nb && !over_budget(); ++r) {
                search(r, hi / 2, true);
                collect_prototypes(r, lo, hi);
            }
            if (over_budget()) return Outcome::kGiveUp;
            test_prototypes();
            if (over_budget()) return Outcome::kGiveUp;
            lo = hi + 1;
        }
        return count_cycles();
    }

    // Columns: the edges outside a breadth-first spanning tree from vertex 0.
    void number_columns(int eb, int rank) {
        column_.assign(eb, -1);
        std::vector<int>& in_tree = scratch_;
        in_tree.assign(eb, 0);
        search(0, nb_ - 1, nb_, false);
        // Tree edges: the first edge found into each vertex, recovered by
        // scanning for a neighbour one step closer.
        for (std::size_t k = 1; k < touched_.size(); ++k) {
            const int v = touched_[k];
            for (int s = lstart_[v]; s < lstart_[v + 1]; ++s) {
                if (dist_[ladj_[s].to] == dist_[v] - 1) {
                    in_tree[ladj_[s].edge] = 1;
                    break;
                }
            }
        }
        int next = 0;
        for (int e = 0; e < eb && next < rank; ++e) {
            if (!in_tree[e]) column_[e] = next++;
        }
    }

    Word* parity(int v) { return parity_.data() + static_cast<std::size_t>(v) * words_; }

    void xor_column(Word* v, int edge) const {
        const int col = column_[edge];
        if (col >= 0) v[col >> 6] ^= Word{1} << (col & 63);
    }

    // Breadth-first search from r through r and the vertices before it (all
    // vertices up to `last`), up to depth max_depth. Sets dist_, top_ (the
    // root's neighbour each tree path starts with), path_count_ (shortest
    // paths, saturating) and, when asked, the cycle-vector parity of each
    // tree path.
    void search(int r, int max_depth, bool with_parity) { search(r, r, max_depth, with_parity); }

    void search(int r, int last, int max_depth, bool with_parity) {
        for (int v : touched_) dist_[v] = -1;
        touched_.clear();
        dist_[r] = 0;
        top_[r] = r;
        path_count_[r] = 1;
        if (with_parity) std::fill_n(parity(r), words_, 0);
        touched_.push_back(r);
        for (std::size_t head = 0; head < touched_.size(); ++head) {
            const int u = touched_[head];
            const int du = dist_[u];
            if (du >= max_depth) continue;
            work_ += static_cast<std::uint64_t>(lstart_[u + 1] - lstart_[u]);
            for (int s = lstart_[u]; s < lstart_[u + 1]; ++s) {
                const int w = ladj_[s].to;
                if (w > last) continue;
                if (dist_[w] < 0) {
                    dist_[w] = du + 1;
                    top_[w] = u == r ? w : top_[u];
                    path_count_[w] = path_count_[u];
                    if (with_parity) {
                        const Word* pu = parity(u);
                        Word* pw = parity(w);
                        for (std::size_t k = 0; k < words_; ++k) pw[k] = pu[k];
                        xor_column(pw, ladj_[s].edge);
                        work_ += words_;
                    }
                    touched_.push_back(w);
                } else if (dist_[w] == du + 1) {
                    path_count_[w] = std::min(path_count_[w] + path_count_[u], kCountCap);
                }
            }
        }
    }

    // The prototypes of root r with length in [lo, hi], from its search.
    void collect_prototypes(int r, int lo, int hi) {
        for (int y : touched_) {
            const int k = dist_[y];
            const int odd = 2 * k + 1;
            if (k >= 1 && odd >= lo && odd <= hi) {
                for (int s = lstart_[y]; s < lstart_[y + 1]; ++s) {
                    const int z = ladj_[s].to;
                    if (z <= y || dist_[z] != k || top_[z] == top_[y]) continue;
                    add_prototype({odd, r, y, z, -1}, ladj_[s].edge, -1);
                }
            }
            const int even = 2 * k;
            if (k >= 2 && even >= lo && even <= hi) {
                preds_.clear();
                for (int s = lstart_[y]; s < lstart_[y + 1]; ++s) {
                    if (dist_[ladj_[s].to] == k - 1) preds_.push_back(ladj_[s]);
                }
                for (std::size_t i = 0; i < preds_.size(); ++i) {
                    for (std::size_t j = i + 1; j < preds_.size(); ++j) {
                        if (top_[preds_[i].to] == top_[preds_[j].to]) continue;
                        add_prototype({even, r, preds_[i].to, preds_[j].to, y}, preds_[i].edge, preds_[j].edge);
                    }
                }
            }
            work_ += static_cast<std::uint64_t>(lstart_[y + 1] - lstart_[y]);
        }
    }

    // Stores a prototype with its cycle vector: the two tree paths and the
    // closing edge(s).
    void add_prototype(const Prototype& proto, int edge1, int edge2) {
        if (proto_vecs_.size() + words_ > kMaxPrototypeWords) {
            work_ = kWorkBudget + 1;
            return;
        }
        protos_.push_back(proto);
        const std::size_t at = proto_vecs_.size();
        proto_vecs_.resize(at + words_);
        Word* v = proto_vecs_.data() + at;
        const Word* pa = parity(proto.a);
        const Word* pb = parity(proto.b);
        for (std::size_t w = 0; w < words_; ++w) v[w] = pa[w] ^ pb[w];
        xor_column(v, edge1);
        if (edge2 >= 0) xor_column(v, edge2);
        work_ += words_;
    }

    // Reduces v by the held rows; true when something is left.
    bool reduce(Word* v) {
        for (std::size_t w = 0; w < words_; ++w) {
            Word pending = v[w];
            while (pending != 0) {
                const int bit = std::countr_zero(pending);
                const int row = pivot_row_[static_cast<std::size_t>(w) * 64 + static_cast<std::size_t>(bit)];
                if (row < 0) {
                    pending &= pending - 1;
                    continue;
                }
                const Word* src = rows_.data() + static_cast<std::size_t>(row) * words_;
                for (std::size_t k = w; k < words_; ++k) v[k] ^= src[k];
                work_ += words_ - w;
                pending = bit == 63 ? 0 : v[w] & ~((Word{2} << bit) - 1);
            }
        }
        return std::any_of(v, v + words_, [](Word x) { return x != 0; });
    }

    // Holds a reduced, non-zero vector; its lowest bit is its pivot.
    void hold(const Word* v) {
        std::size_t w = 0;
        while (v[w] == 0) ++w;
        const std::size_t pivot = w * 64 + static_cast<std::size_t>(std::countr_zero(v[w]));
        std::copy_n(v, words_, rows_.data() + static_cast<std::size_t>(held_) * words_);
        pivot_row_[pivot] = held_++;
    }

    // Tests the band's prototypes length by length against the cycles held,
    // all shorter; the relevant ones join the held cycles (when independent
    // of the others of their length) after their whole length is tested.
    void test_prototypes() {
        order_.resize(protos_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
        std::sort(order_.begin(), order_.end(), [this](int x, int y) {
            return protos_[x].length != protos_[y].length ? protos_[x].length < protos_[y].length : x < y;
        });
        const std::size_t total = order_.size();
        for (std::size_t i = 0; i < total && held_ < rank_ && !over_budget();) {
            const int length = protos_[order_[i]].length;
            std::size_t j = i;
            while (j < total && protos_[order_[j]].length == length) ++j;
            const std::size_t first_relevant = relevant_.size();
            for (std::size_t t = i; t < j; ++t) {
                const Word* v = proto_vecs_.data() + static_cast<std::size_t>(order_[t]) * words_;
                std::copy_n(v, words_, vec_.data());
                if (reduce(vec_.data())) relevant_.push_back(order_[t]);
            }
            for (std::size_t t = first_relevant; t < relevant_.size() && held_ < rank_; ++t) {
                const Word* v = proto_vecs_.data() + static_cast<std::size_t>(relevant_[t]) * words_;
                std::copy_n(v, words_, vec_.data());
                if (reduce(vec_.data())) hold(vec_.data());
            }
            // Keep the records, not indices into this band's storage.
            for (std::size_t t = first_relevant; t < relevant_.size(); ++t) {
                relevant_records_.push_back(protos_[relevant_[t]]);
            }
            relevant_.resize(first_relevant);
            i = j;
        }
    }

    // Counts, atom by atom, the cycles of every relevant family: pairs of
    // shortest paths from the root to the two ends that meet only at the root.
    //
    // In a relevant family no two such paths meet elsewhere: paths to the two
    // ends through a common vertex w would close, with the far edge or
    // vertex, a cycle shorter than the family's, and every cycle of the
    // family would be the sum of that cycle and others shorter still. So the
    // family has ca * cb cycles (ca, cb: shortest paths to each end), and an
    // atom on n of the ca paths to the first end lies in n * cb of them; no
    // cycle needs to be listed.
    Outcome count_cycles() {
        local_count_.assign(nb_, 0);
        path_to_end_.assign(nb_, 0);
        std::vector<Prototype>& families = relevant_records_;
        std::sort(families.begin(), families.end(), [](const Prototype& x, const Prototype& y) {
            if (x.root != y.root) return x.root < y.root;
            if (x.length != y.length) return x.length < y.length;
            if (x.a != y.a) return x.a < y.a;
            return x.b != y.b ? x.b < y.b : x.p < y.p;
        });
        for (std::size_t i = 0; i < families.size();) {
            const int r = families[i].root;
            std::size_t j = i;
            int max_depth = 0;
            for (; j < families.size() && families[j].root == r; ++j) {
                max_depth = std::max(max_depth, families[j].length / 2);
            }
            search(r, max_depth, false);
            for (std::size_t t = i; t < j; ++t) {
                const Prototype& f = families[t];
                const std::uint64_t ca = path_count_[f.a];
                const std::uint64_t cb = path_count_[f.b];
                const std::uint64_t cycles = ca * cb;  // counts are capped, no overflow
                if (cycles > static_cast<std::uint64_t>(vorel::kRingMembershipMaxCycles - cycles_)) {
                    return Outcome::kGiveUp;
                }
                cycles_ += static_cast<int>(cycles);
                add_path_members(f.a, cb);
                add_path_members(f.b, ca);
                local_count_[r] -= static_cast<int>(cycles);  // counted from both ends
                if (f.p >= 0) local_count_[f.p] += static_cast<int>(cycles);
            }
            if (over_budget()) return Outcome::kGiveUp;
            i = j;
        }
        return Outcome::kDone;
    }

    // Adds times * (number of shortest paths from the root to t through v)
    // to every v, root and t included. Walks the current search backwards
    // from t, counting the paths from each vertex down to t.
    void add_path_members(int t, std::uint64_t times) {
        const int depth = dist_[t];
        path_to_end_[t] = 1;
        std::size_t k = touched_.size();
        while (k > 0 && dist_[touched_[k - 1]] > depth) --k;
        for (; k > 0; --k) {
            const int v = touched_[k - 1];
            const std::uint64_t down = path_to_end_[v];
            if (down == 0) continue;
            path_to_end_[v] = 0;
            local_count_[v] += static_cast<int>(down * path_count_[v] * times);
            if (dist_[v] == 0) break;  // the root
            for (int s = lstart_[v]; s < lstart_[v + 1]; ++s) {
                const int u = ladj_[s].to;
                if (dist_[u] == dist_[v] - 1) path_to_end_[u] += down;
            }
            work_ += static_cast<std::uint64_t>(lstart_[v + 1] - lstart_[v]);
        }
    }

    const molecule_t* mol_ = nullptr;
    int n_ = 0;
    std::uint64_t work_ = 0;
    int cycles_ = 0;
    bool gave_up_ = false;  // some block was too large to count

    std::vector<int> adj_start_;
    std::vector<Adjacent> adj_;
    std::vector<int> disc_, low_;
    std::vector<Frame> frames_;
    std::vector<int> edge_stack_;

    std::vector<int> local_of_;     // atom -> local vertex of the current block, or -1
    std::vector<int> block_atoms_;  // local vertex -> atom
    std::vector<int> renumbered_;
    int nb_ = 0;
    int first_root_ = 0;            // local vertices before it are never roots
    std::vector<int> lstart_;
    std::vector<Adjacent> ladj_;    // local neighbours and local edges
    std::vector<int> column_;       // local edge -> column, or -1 for tree edges

    std::vector<int> dist_, top_, touched_;
    std::vector<std::uint64_t> path_count_;
    std::size_t words_ = 0;
    std::vector<Word> parity_;

    std::vector<Word> rows_;        // held cycles, reduced, one per pivot
    std::vector<int> pivot_row_;
    int held_ = 0;
    int rank_ = 0;

    std::vector<Prototype> protos_;
    std::vector<Word> proto_vecs_;
    std::vector<int> order_;
    std::vector<int> relevant_;
    std::vector<Prototype> relevant_records_;
    std::vector<Word> vec_;
    std::vector<Adjacent> preds_;

    std::vector<int> local_count_;
    std::vector<int> scratch_;
    std::vector<std::uint64_t> path_to_end_;  // per vertex: shortest paths from it down to a family end
};

thread_local Counter tl_counter;

}  // namespace

namespace vorel {

vorel_status_t ring_membership_counts(const molecule_t* mol, std::span<int> counts) {
    if (mol == nullptr || mol->num_atoms < 0 || mol->num_bonds < 0) return VOREL_ERROR_INVALID_INPUT;
    if ((mol->num_atoms > 0 && mol->atoms == nullptr) || (mol->num_bonds > 0 && mol->bonds == nullptr)) {
        return VOREL_ERROR_INVALID_INPUT;
    }
    if (counts.size() < static_cast<std::size_t>(mol->num_atoms)) return VOREL_ERROR_INVALID_INPUT;
    const std::span<int> out = counts.first(static_cast<std::size_t>(mol->num_atoms));

    vorel_status_t status = VOREL_OK;
    try {
        Counter& counter = tl_counter;
        const Outcome outcome = counter.run(mol, out);
        counter.trim();
        if (outcome == Outcome::kGiveUp) status = vorel::kRingMembershipFallback;
    } catch (...) {
        tl_counter.trim();
        status = VOREL_ERROR_MEMORY;
    }
    if (status < 0) std::fill(out.begin(), out.end(), 0);
    return status;
}

}  // namespace vorel
