/*
 * Splits an undirected graph in CSR form into blocks (two-connected components and bridges) and
 * uses that block tree to answer whole-graph distance questions with per-block work.
 * BlockDecomposition::build finds the blocks by an iterative depth-first search and lists each
 * block head first, emitting each block before the block that contains its head. BlockDistances
 * runs a down pass in that order and an up pass in reverse, combining per-block breadth-first
 * searches or closed-form arithmetic around cycles. From these passes it gives distance sums,
 * eccentricities, distances between vertex sets, girth, betweenness and an approximate
 * inverse-square weighted sum. Its scratch map local_ must be -1 everywhere except inside the one
 * block marked at a time.
 */
#include "descriptors/distance_blocks.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

namespace vorel::desc {

// Depth-first block search without recursion: frames_ is the call stack and stack_ holds vertices
// not yet placed in a block. Each connected piece gets a root, a size and ids in piece. A vertex
// closes a block when nothing below it reaches above its parent, and that block is emitted before
// any block containing its head. parent_block of a vertex is the block it belongs to as a non-head
// member, and stays -1 only for piece roots; an isolated vertex forms a piece with no blocks.
void BlockDecomposition::build(const CsrView& g) {
    n = g.n;
    const auto size = static_cast<std::size_t>(n);
    // member_offsets starts at {0} and gains one end offset per block, so block b's members lie
    // between entries b and b + 1.
    member_offsets.assign(1, 0);
    members.clear();
    edge_count.clear();
    parent_block.assign(size, -1);
    piece.assign(size, -1);
    piece_root.clear();
    piece_size.clear();
    disc_.assign(size, -1);
    low_.assign(size, 0);
    parent_.assign(size, -1);
    cursor_.assign(size, 0);
    stack_.clear();
    frames_.clear();
    int time = 0;
    for (int r = 0; r < n; ++r) {
        if (disc_[r] >= 0) continue;
        const int p = static_cast<int>(piece_root.size());
        piece_root.push_back(r);
        piece_size.push_back(1);
        disc_[r] = low_[r] = time++;
        piece[r] = p;
        // cursor_ is the next adjacency slot to visit for each vertex and takes the place of a
        // recursive loop position.
        cursor_[r] = g.offsets[r];
        stack_.push_back(r);
        frames_.push_back(r);
        while (!frames_.empty()) {
            const int v = frames_.back();
            if (cursor_[v] < g.offsets[v + 1]) {
                const int w = g.adjacency[cursor_[v]++];
                if (disc_[w] < 0) {
                    disc_[w] = low_[w] = time++;
                    parent_[w] = v;
                    piece[w] = p;
                    ++piece_size[p];
                    cursor_[w] = g.offsets[w];
                    stack_.push_back(w);
                    frames_.push_back(w);
                } else if (w != parent_[v]) {
                    low_[v] = std::min(low_[v], disc_[w]);
                }
                continue;
            }
            frames_.pop_back();
            // Popping the root ends the piece; the root closes no block itself but becomes the
            // head of every block found at its children.
            if (frames_.empty()) break;
            const int u = parent_[v];
            low_[u] = std::min(low_[u], low_[v]);
            // low_[v] < disc_[u] means v's subtree reaches above u, so u does not separate it and
            // the block stays open.
            if (low_[v] < disc_[u]) continue;
            // u heads a block: the vertices stacked since v, and u.
            const int b = static_cast<int>(edge_count.size());
            members.push_back(u);
            int x = -1;
            // Pops down to v and leaves u on the stack for its own parent block; for a bridge u-v
            // this yields the two-member block u, v.
            do {
                x = stack_.back();
                stack_.pop_back();
                members.push_back(x);
                parent_block[x] = b;
            } while (x != v);
            member_offsets.push_back(static_cast<int>(members.size()));
            edge_count.push_back(0);
        }
        // After the root is popped only the root is left on stack_.
        stack_.clear();
    }
    // Edges inside each block: both ends are members (two blocks share at
    // most one vertex, so such an edge belongs to the block).
    std::vector<int>& tag = cursor_;
    // cursor_ is free after the search and is reused as a block tag; each block overwrites its
    // members' tags, so heads shared between blocks need no reset.
    std::fill(tag.begin(), tag.end(), -1);
    for (int b = 0; b < num_blocks(); ++b) {
        const auto list = block(b);
        for (const int x : list) tag[x] = b;
        int ends = 0;
        for (const int x : list) {
            for (const int w : g.neighbors(x)) ends += tag[w] == b;
        }
        // Each internal edge is seen from both ends, hence the halving; a triangle block gives 6
        // ends and 3 edges.
        edge_count[b] = ends / 2;
    }
}

// Maps each member of block b to its position in the block; searches treat any vertex with local_
// >= 0 as inside, so only one block may be marked at a time.
void BlockDistances::mark(const BlockDecomposition& t, int b) {
    const auto list = t.block(b);
    for (std::size_t k = 0; k < list.size(); ++k) local_[list[k]] = static_cast<int>(k);
}

// Restores -1 for the block's members so the next block starts from a clear map.
void BlockDistances::unmark(const BlockDecomposition& t, int b) {
    for (const int x : t.block(b)) local_[x] = -1;
}

// Breadth-first search from a local index through marked vertices only; dist_ and order_ are
// indexed locally, and order_ keeps the visit order that betweenness relies on. Within a block
// these are true graph distances, since a shortest path between two members never leaves their
// block.
void BlockDistances::block_search(const CsrView& g, std::span<const int> members, int source) {
    const std::size_t s = members.size();
    dist_.assign(s, -1);
    order_.resize(s);
    int head = 0, tail = 0;
    dist_[source] = 0;
    order_[tail++] = source;
    while (head < tail) {
        const int u = order_[head++];
        for (const int w : g.neighbors(members[u])) {
            const int lw = local_[w];
            if (lw < 0 || dist_[lw] >= 0) continue;
            dist_[lw] = dist_[u] + 1;
            order_[tail++] = lw;
        }
    }
}

// Walks a cycle block from its head (local 0), stepping each time to a marked neighbour other than
// the one just left, and records local indices in cycle_. It relies on every member having exactly
// two neighbours in the block; the direction is whichever such neighbour comes first in the head's
// adjacency.
void BlockDistances::cycle_order(const CsrView& g, std::span<const int> members) {
    const int length = static_cast<int>(members.size());
    cycle_.resize(members.size());
    int previous = -1;
    int current = 0;  // local index of the head
    for (int k = 0; k < length; ++k) {
        cycle_[k] = current;
        int next = -1;
        for (const int w : g.neighbors(members[current])) {
            const int lw = local_[w];
            if (lw >= 0 && lw != previous) {
                next = lw;
                break;
            }
        }
        previous = current;
        current = next;
    }
}

// Multi-source breadth-first search seeded with every member of set x, so set_dist_ holds each
// block member's distance to the nearest vertex of the set. Every member of x must be marked,
// which set_distance_sums checks, and a repeated member is seeded once.
void BlockDistances::set_search(const CsrView& g, std::span<const int> members, const BlockSets& sets, int x) {
    const std::size_t s = members.size();
    set_dist_.assign(s, -1);
    order_.resize(s);
    int head = 0, tail = 0;
    for (int k = sets.member_offsets[x]; k < sets.member_offsets[x + 1]; ++k) {
        const int lv = local_[sets.members[k]];
        if (set_dist_[lv] >= 0) continue;
        set_dist_[lv] = 0;
        order_[tail++] = lv;
    }
    while (head < tail) {
        const int u = order_[head++];
        for (const int w : g.neighbors(members[u])) {
            const int lw = local_[w];
            if (lw < 0 || set_dist_[lw] >= 0) continue;
            set_dist_[lw] = set_dist_[u] + 1;
            order_[tail++] = lw;
        }
    }
}

// Accumulates subtree weights in block order: child blocks come first, so each non-head member's
// sub_w_ is already final when its block is reached. blk_w_[b] is the weight below block b without
// its head, and each set in the block adds 1. An empty weight means 1 per vertex; the path 0-1-2
// gives blk_w_ 1 and 2 for blocks {1,2} and {0,1}, and sub_w_ 3, 2, 1.
void BlockDistances::down_weights(const BlockDecomposition& t, std::span<const int64_t> weight,
                                  const BlockSets* sets) {
    const auto n = static_cast<std::size_t>(t.n);
    sub_w_.resize(n);
    for (std::size_t v = 0; v < n; ++v) sub_w_[v] = weight.empty() ? 1 : weight[v];
    blk_w_.assign(static_cast<std::size_t>(t.num_blocks()), 0);
    for (int b = 0; b < t.num_blocks(); ++b) {
        const auto list = t.block(b);
        int64_t below = sets != nullptr ? sets->block_offsets[b + 1] - sets->block_offsets[b] : 0;
        for (std::size_t k = 1; k < list.size(); ++k) below += sub_w_[list[k]];
        blk_w_[b] = below;
        sub_w_[list[0]] += below;
    }
}

namespace {

// Maxima of value(x) over windows [lo_i, lo_i + width) for i = 0, 1, ...,
// with lo_i = first + i: a monotone queue of positions.
template <class Value>
void sliding_max(int first, int width, int count, Value&& value, std::vector<int>& out, std::deque<int>& q) {
    // Each position enters once, and values are popped from the back while no larger than the
    // newcomer, so the front is always the window maximum and the whole run is linear. width must
    // be at least 1, since the front is read for every window.
    out.resize(static_cast<std::size_t>(count));
    q.clear();
    int next = first;  // next position to enter
    for (int i = 0; i < count; ++i) {
        const int lo = first + i;
        const int hi = lo + width;  // exclusive
        while (next < hi) {
            const int v = value(next);
            while (!q.empty() && value(q.back()) <= v) q.pop_back();
            q.push_back(next++);
        }
        while (q.front() < lo) q.pop_front();
        out[static_cast<std::size_t>(i)] = value(q.front());
    }
}

}  // namespace

// Shared engine for the distance queries. The down pass, in block order, gives each vertex
// down_d_, the weighted distance sum over the blocks it heads and everything below them, and
// down_h_, the greatest depth there. The up pass, in reverse order so a head is finished before
// its block, extends these to total_d_ over the whole piece and up_h_, the farthest reach outside
// the vertex's subtree. When sets are given, each acts as an extra target of weight 1 located at
// its nearest member.
void BlockDistances::run(const CsrView& g, const BlockDecomposition& t, std::span<const int64_t> weight,
                         std::vector<int64_t>* sum, std::vector<int>* ecc, const BlockSets* sets,
                         std::vector<int64_t>* set_sum) {
    const auto n = static_cast<std::size_t>(t.n);
    const int blocks = t.num_blocks();
    local_.assign(n, -1);
    down_weights(t, weight, sets);
    // Ids of the sets assigned to block b, read from block_offsets; empty when no sets were
    // passed.
    auto sets_of = [sets](int b) {
        if (sets == nullptr) return std::span<const int>();
        return std::span<const int>(sets->block_sets.data() + sets->block_offsets[b],
                                    static_cast<std::size_t>(sets->block_offsets[b + 1] - sets->block_offsets[b]));
    };
    // sub_w_ is final now; recompute the down sums and depths block by block.
    down_d_.assign(n, 0);
    down_h_.assign(n, 0);
    best1_.assign(n, -1);
    best2_.assign(n, -1);
    best1_block_.assign(n, -1);
    blk_d_.assign(static_cast<std::size_t>(blocks), 0);
    blk_h_.assign(static_cast<std::size_t>(blocks), 0);
    for (int b = 0; b < blocks; ++b) {
        const auto list = t.block(b);
        const int s = static_cast<int>(list.size());
        const int h = list[0];
        int64_t contribution = 0;
        int depth = 0;
        // A member y at distance d from the head adds d for each unit of weight below it, plus the
        // distances already summed inside its own subtree.
        auto take = [&](int y, int d) {
            contribution += d * sub_w_[y] + down_d_[y];
            depth = std::max(depth, d + down_h_[y]);
        };
        if (s == 2) {
            take(list[1], 1);
        } else if (t.is_cycle(b)) {
            mark(t, b);
            cycle_order(g, list);
            // Position k around a cycle of s is min(k, s - k) steps from the head; in a 6-cycle,
            // positions 1 to 5 lie 1, 2, 3, 2 and 1 away.
            for (int k = 1; k < s; ++k) take(list[cycle_[k]], std::min(k, s - k));
            unmark(t, b);
        } else {
            mark(t, b);
            block_search(g, list, 0);
            for (int k = 1; k < s; ++k) take(list[k], dist_[k]);
            unmark(t, b);
        }
        if (!sets_of(b).empty()) {
            mark(t, b);
            for (const int x : sets_of(b)) {
                set_search(g, list, *sets, x);
                // set_dist_[0] is the head's distance to the set, since the head is local 0.
                contribution += set_dist_[0];
            }
            unmark(t, b);
        }
        blk_d_[b] = contribution;
        blk_h_[b] = depth;
        down_d_[h] += contribution;
        down_h_[h] = std::max(down_h_[h], depth);
        // Keeping the two deepest child blocks per head, plus the block of the deepest, lets the
        // up pass find the deepest branch that avoids a given block in constant time; both start
        // at -1.
        if (depth > best1_[h]) {
            best2_[h] = best1_[h];
            best1_[h] = depth;
            best1_block_[h] = b;
        } else if (depth > best2_[h]) {
            best2_[h] = depth;
        }
    }

    // Up pass.
    total_d_.assign(n, 0);
    up_h_.assign(n, -1);
    // A piece root has nothing above it, so its down sum is already its total.
    for (const int r : t.piece_root) total_d_[r] = down_d_[r];
    std::deque<int> q;
    for (int b = blocks - 1; b >= 0; --b) {
        const auto list = t.block(b);
        const int s = static_cast<int>(list.size());
        const int h = list[0];
        const int64_t piece_weight = sub_w_[t.piece_root[t.piece[h]]];
        // head_w is the weight not below block b, head included, and head_d is the head's distance
        // sum to that same region.
        const int64_t head_w = piece_weight - blk_w_[b];
        const int64_t head_d = total_d_[h] - blk_d_[b];
        const int other_child = best1_block_[h] == b ? best2_[h] : best1_[h];
        // Height from the head that avoids b: its own up height, the deepest other child block, or
        // 0 for the head alone, since up_h_ is -1 at a root.
        const int head_h = std::max({0, up_h_[h], other_child});
        if (s == 2) {
            const int u = list[1];
            // Across a bridge, every vertex on the head's side is one step farther from u, and
            // everything below u keeps its distances.
            total_d_[u] = head_w + head_d + down_d_[u];
            up_h_[u] = 1 + head_h;
            continue;
        }
        mark(t, b);
        // Parts by local index: the head's part is everything outside the
        // subtrees of the other members.
        part_w_.resize(static_cast<std::size_t>(s));
        part_d_.resize(static_cast<std::size_t>(s));
        part_h_.resize(static_cast<std::size_t>(s));
        int64_t part_d_sum = 0;
        // Part k is the region that reaches the block through member k; part_d_sum adds each
        // part's internal distances from its member, and every member's total includes all of
        // them.
        for (int k = 0; k < s; ++k) {
            const int y = list[k];
            part_w_[k] = k == 0 ? head_w : sub_w_[y];
            part_d_[k] = k == 0 ? head_d : down_d_[y];
            part_h_[k] = k == 0 ? head_h : down_h_[y];
            part_d_sum += part_d_[k];
        }
        if (t.is_cycle(b)) {
            cycle_order(g, list);
            const int length = s;
            const int half = length / 2;
            // Doubled cycle: position x holds member cycle_[x mod L].
            auto member_at = [&](int x) { return cycle_[x % length]; };
            // Prefix sums over the doubled cycle, of weights in prefix_a_ and of position times
            // weight in prefix_b_, let any arc's distance-weighted sum be read in constant time.
            prefix_a_.assign(static_cast<std::size_t>(2 * length + 1), 0);
            prefix_b_.assign(static_cast<std::size_t>(2 * length + 1), 0);
            for (int x = 0; x < 2 * length; ++x) {
                const int64_t w = part_w_[member_at(x)];
                prefix_a_[x + 1] = prefix_a_[x] + w;
                prefix_b_[x + 1] = prefix_b_[x] + static_cast<int64_t>(x) * w;
            }
            auto range_a = [&](int lo, int hi) { return prefix_a_[hi + 1] - prefix_a_[lo]; };
            auto range_b = [&](int lo, int hi) { return prefix_b_[hi + 1] - prefix_b_[lo]; };
            for (int i = 1; i < length; ++i) {
                // The forward distance from position i to j is j - i up to half steps and i + L -
                // j beyond; for L = 5 and i = 1, positions 2 and 3 are 1 and 2 away, and positions
                // 4 and 5 (the head again) are 2 and 1 away.
                const int64_t near = range_b(i + 1, i + half) - static_cast<int64_t>(i) * range_a(i + 1, i + half);
                const int64_t far = static_cast<int64_t>(i + length) * range_a(i + half + 1, i + length - 1) -
                                    range_b(i + half + 1, i + length - 1);
                total_d_[list[cycle_[i]]] = near + far + part_d_sum;
            }
            // Farthest part: offsets 1..half ahead weigh k + H, offsets
            // half+1..L-1 ahead weigh L - k + H.
            sliding_max(1, half, length, [&](int x) { return part_h_[member_at(x)] + x; }, window_, q);
            sliding_max(half + 1, length - 1 - half, length,
                        [&](int x) { return part_h_[member_at(x)] - x; }, window2_, q);
            for (int i = 1; i < length; ++i) {
                // Subtracting i turns the first window's part_h + x into part_h + (x - i), and
                // adding i + L turns the second's part_h - x into part_h + (i + L - x); both are
                // distances from position i.
                up_h_[list[cycle_[i]]] = std::max(window_[i] - i, window2_[i] + i + length);
            }
        } else {
            for (int k = 1; k < s; ++k) {
                // A general block runs one search per non-head member, weighing every part by its
                // distance and taking the farthest part other than the member's own.
                block_search(g, list, k);
                int64_t total = part_d_sum;
                int farthest = -1;
                for (int y = 0; y < s; ++y) {
                    total += dist_[y] * part_w_[y];
                    if (y != k) farthest = std::max(farthest, dist_[y] + part_h_[y]);
                }
                total_d_[list[k]] = total;
                up_h_[list[k]] = farthest;
            }
        }
        // Sets of this block: each member's distance to them, and each set's
        // distances to the parts and to the other sets of the block.
        const auto block_sets = sets_of(b);
        for (std::size_t i = 0; i < block_sets.size(); ++i) {
            const int x = block_sets[i];
            set_search(g, list, *sets, x);
            // The set's total weighs every part by its distance from the set, and the part sums
            // carry on beyond each member.
            int64_t total = part_d_sum;
            for (int k = 0; k < s; ++k) {
                total += set_dist_[k] * part_w_[k];
                // Each non-head member also gains its distance to this set; the head's distance
                // already arrived through the down pass.
                if (k > 0) total_d_[list[k]] += set_dist_[k];
            }
            for (std::size_t j = 0; j < block_sets.size(); ++j) {
                if (j == i) continue;
                // The distance between two sets of the block is the smallest distance from x to
                // any member of y.
                int closest = -1;
                const int y = block_sets[j];
                for (int k = sets->member_offsets[y]; k < sets->member_offsets[y + 1]; ++k) {
                    const int d = set_dist_[local_[sets->members[k]]];
                    if (closest < 0 || d < closest) closest = d;
                }
                total += closest;
            }
            (*set_sum)[x] = total;
        }
        unmark(t, b);
    }
    // Outputs are copied only when requested; set_sum was already written in place above.
    if (sum != nullptr) sum->assign(total_d_.begin(), total_d_.end());
    if (ecc != nullptr) {
        ecc->resize(n);
        // Eccentricity is the larger of the depth below and the reach outside the subtree; an
        // isolated vertex gets max(0, -1) = 0.
        for (std::size_t v = 0; v < n; ++v) (*ecc)[v] = std::max(down_h_[v], up_h_[v]);
    }
}

void BlockDistances::sums(const CsrView& g, const BlockDecomposition& t, std::span<const int64_t> weight,
                          std::vector<int64_t>& sum) {
    run(g, t, weight, &sum, nullptr);
}

void BlockDistances::eccentricities(const CsrView& g, const BlockDecomposition& t, std::vector<int>& ecc) {
    // With no weights every vertex weighs 1; the sums are still computed by run but only the
    // eccentricities are kept.
    run(g, t, {}, nullptr, &ecc);
}

void BlockDistances::sums_and_eccentricities(const CsrView& g, const BlockDecomposition& t,
                                             std::span<const int64_t> weight, std::vector<int64_t>& sum,
                                             std::vector<int>& ecc) {
    run(g, t, weight, &sum, &ecc);
}

// For each set id 0..num_sets-1, where set_of[v] is a vertex's set or negative for none, sums its
// distances to every other set, a distance being that of the closest pair of members. Returns
// false and leaves set_sum untouched if any set has fewer than two members or its members do not
// all lie in one block.
bool BlockDistances::set_distance_sums(const CsrView& g, const BlockDecomposition& t, std::span<const int> set_of,
                                       int num_sets, std::vector<int64_t>& set_sum) {
    const int n = t.n;
    BlockSets sets;
    sets.member_offsets.assign(static_cast<std::size_t>(num_sets) + 1, 0);
    for (int v = 0; v < n; ++v) {
        // Counting sort: count each set's members, prefix the counts, then place the vertices, so
        // each set lists its members in increasing vertex order.
        if (set_of[v] >= 0) ++sets.member_offsets[static_cast<std::size_t>(set_of[v]) + 1];
    }
    for (int x = 0; x < num_sets; ++x) sets.member_offsets[x + 1] += sets.member_offsets[x];
    sets.members.resize(static_cast<std::size_t>(sets.member_offsets[num_sets]));
    {
        std::vector<int> fill(sets.member_offsets.begin(), sets.member_offsets.end() - 1);
        for (int v = 0; v < n; ++v) {
            if (set_of[v] >= 0) sets.members[fill[set_of[v]]++] = v;
        }
    }
    // The block of each set: of two members, one is not the block's head,
    // and its parent block is the set's block.
    local_.assign(static_cast<std::size_t>(n), -1);
    std::vector<int> block_of(static_cast<std::size_t>(num_sets), -1);
    for (int x = 0; x < num_sets; ++x) {
        const int first = sets.member_offsets[x];
        if (sets.member_offsets[x + 1] - first < 2) return false;
        // a and c are the set's two lowest-numbered members, and the three tests below try each
        // way they can share a block.
        const int a = sets.members[first], c = sets.members[first + 1];
        const int pa = t.parent_block[a], pc = t.parent_block[c];
        int b = -1;
        if (pa >= 0 && pa == pc) b = pa;
        else if (pa >= 0 && t.head(pa) == c) b = pa;
        else if (pc >= 0 && t.head(pc) == a) b = pc;
        if (b < 0) return false;
        mark(t, b);
        bool inside = true;
        // Every member must lie in b, not just the first two.
        for (int k = first; k < sets.member_offsets[x + 1]; ++k) inside &= local_[sets.members[k]] >= 0;
        unmark(t, b);
        if (!inside) return false;
        block_of[x] = b;
    }
    const int blocks = t.num_blocks();
    sets.block_offsets.assign(static_cast<std::size_t>(blocks) + 1, 0);
    // Sets are grouped by block with the same counting sort; run reads the groups back through
    // sets_of.
    for (int x = 0; x < num_sets; ++x) ++sets.block_offsets[static_cast<std::size_t>(block_of[x]) + 1];
    for (int b = 0; b < blocks; ++b) sets.block_offsets[b + 1] += sets.block_offsets[b];
    sets.block_sets.resize(static_cast<std::size_t>(num_sets));
    {
        std::vector<int> fill(sets.block_offsets.begin(), sets.block_offsets.end() - 1);
        for (int x = 0; x < num_sets; ++x) sets.block_sets[fill[block_of[x]]++] = x;
    }
    set_sum.assign(static_cast<std::size_t>(num_sets), 0);
    // Zero vertex weights leave only the sets as targets, and the per-vertex sums are computed and
    // dropped.
    const std::vector<int64_t> none(static_cast<std::size_t>(n), 0);
    std::vector<int64_t> unused;
    run(g, t, none, &unused, nullptr, &sets, &set_sum);
    return true;
}

// Length of the shortest cycle, or 0 when there is none. Bridges hold no cycle, a cycle block
// offers its own length, and a general block is searched from every member.
int BlockDistances::girth(const CsrView& g, const BlockDecomposition& t) {
    local_.assign(static_cast<std::size_t>(t.n), -1);
    int best = 0;
    auto offer = [&best](int length) {
        if (best == 0 || length < best) best = length;
    };
    for (int b = 0; b < t.num_blocks(); ++b) {
        const auto list = t.block(b);
        const int s = static_cast<int>(list.size());
        if (s == 2) continue;
        if (t.is_cycle(b)) {
            offer(s);
            continue;
        }
        // A general block: an edge inside layer l closes a cycle of 2l + 1,
        // a vertex of layer l with two neighbours in layer l - 1 one of 2l.
        mark(t, b);
        // Every shortest cycle through a source is closed by one of the two tests from that
        // source; in K4, searched from any member, the other three form layer 1 and their mutual
        // edges offer 3.
        for (int source = 0; source < s; ++source) {
            block_search(g, list, source);
            for (int u = 0; u < s; ++u) {
                const int l = dist_[u];
                int predecessors = 0;
                for (const int w : g.neighbors(list[u])) {
                    const int lw = local_[w];
                    if (lw < 0) continue;
                    if (dist_[lw] == l - 1) ++predecessors;
                    else if (dist_[lw] == l) offer(2 * l + 1);
                }
                if (predecessors >= 2) offer(2 * l);
            }
        }
        unmark(t, b);
    }
    return best;
}

// Betweenness of each vertex, counted over unordered pairs of its piece whose shortest paths pass
// through it, with a pair split evenly among its equal shortest paths. The first stage counts
// pairs the vertex separates, every path of which crosses it; the second adds pairs lying in
// different parts of one block that route through another member.
void BlockDistances::betweenness(const CsrView& g, const BlockDecomposition& t, std::vector<double>& bc) {
    const auto n = static_cast<std::size_t>(t.n);
    local_.assign(n, -1);
    down_weights(t, {});
    bc.assign(n, 0.0);
    // Pairs separated by v: the parts of v's piece without v are the side of
    // its parent block and the side of each block it heads.
    std::vector<int64_t> square_sum(n, 0);
    for (std::size_t v = 0; v < n; ++v) {
        if (t.parent_block[v] >= 0) {
            const int64_t side = t.piece_size[t.piece[v]] - sub_w_[v];
            square_sum[v] += side * side;
        }
    }
    for (int b = 0; b < t.num_blocks(); ++b) square_sum[t.head(b)] += blk_w_[b] * blk_w_[b];
    for (std::size_t v = 0; v < n; ++v) {
        const int64_t others = t.piece_size[t.piece[v]] - 1;
        // Pairs of other vertices minus pairs on the same side, halved for unordered pairs; the
        // middle of the path 0-1-2 has sides 1 and 1, giving (4 - 2) / 2 = 1, while an end vertex
        // has one side of 2 and gets 0.
        bc[v] = static_cast<double>((others * others - square_sum[v]) / 2);
    }
    // Pairs whose shortest paths cross a block between two other members:
    // each member stands for the vertices that reach the block through it.
    for (int b = 0; b < t.num_blocks(); ++b) {
        const auto list = t.block(b);
        const int s = static_cast<int>(list.size());
        if (s == 2) continue;
        const int h = list[0];
        part_w_.resize(static_cast<std::size_t>(s));
        for (int k = 0; k < s; ++k) {
            // Part weights count vertices: the head's part is its piece minus everything below the
            // block.
            part_w_[k] = k == 0 ? t.piece_size[t.piece[h]] - blk_w_[b] : sub_w_[list[k]];
        }
        mark(t, b);
        if (t.is_cycle(b)) {
            cycle_order(g, list);
            const int length = s;
            // Unrolled positions -L .. 2L-1 (index x + L); R(x) is the part of
            // the member at position x mod L.
            auto r_at = [&](int x) { return part_w_[cycle_[((x % length) + length) % length]]; };
            const int span = 3 * length;
            prefix_a_.assign(static_cast<std::size_t>(span + 1), 0);  // sums of R
            for (int x = 0; x < span; ++x) prefix_a_[x + 1] = prefix_a_[x] + r_at(x - length);
            auto pref = [&](int x) { return prefix_a_[x + length]; };  // sum of R over positions < x
            // In a cycle of L, offsets up to (L - 1) / 2 have a single shortest path; L = 6 gives
            // 2, and offset 3 has two paths.
            const int unique = (length - 1) / 2;  // largest offset with one shortest path
            // Q(a) = R(a) * (sum of R over a+1 .. a+unique), summed over a.
            prefix_b_.assign(static_cast<std::size_t>(span + 1), 0);
            for (int x = 0; x < span; ++x) {
                const int a = x - length;
                // pref reads prefix_a_ only up to position 2L, so terms whose bound would pass it
                // are left at 0.
                const int64_t q = (a + unique + 1 <= 2 * length) ? r_at(a) * pref(a + unique + 1) : 0;
                prefix_b_[x + 1] = prefix_b_[x] + q;
            }
            auto sum_q = [&](int lo, int hi) { return lo > hi ? 0 : prefix_b_[hi + 1 + length] - prefix_b_[lo + length]; };
            auto sum_r = [&](int lo, int hi) { return lo > hi ? 0 : pref(hi + 1) - pref(lo); };
            // Even cycles: opposite members have two shortest paths, each
            // member strictly inside either gets half of the pair.
            const bool even = length % 2 == 0;
            const int half = length / 2;
            prefix_c_.assign(static_cast<std::size_t>(span + 1), 0);
            if (even) {
                for (int x = 0; x < span; ++x) {
                    const int a = x - length;
                    prefix_c_[x + 1] = prefix_c_[x] + r_at(a) * r_at(a + half);
                }
            }
            auto sum_c = [&](int lo, int hi) { return lo > hi ? 0 : prefix_c_[hi + 1 + length] - prefix_c_[lo + length]; };
            for (int p = 0; p < length; ++p) {
                const int lo = p - unique + 1;
                // Subtracting pref(p + 1) leaves, for each a from lo to p - 1, R(a) times the R
                // sum over positions p + 1 .. a + unique: pairs with one end on each side of p and
                // at most unique apart, whose single shortest path crosses p.
                const int64_t near = sum_q(lo, p - 1) - pref(p + 1) * sum_r(lo, p - 1);
                // A pair a, a + half with p strictly between them sends one of its two paths
                // through p, hence the factor 0.5.
                const int64_t antipodal = even ? sum_c(p - half + 1, p - 1) : 0;
                bc[list[cycle_[p]]] += static_cast<double>(near) + 0.5 * static_cast<double>(antipodal);
            }
        } else {
            // Dependency accumulation inside the block: sigma_ counts shortest paths from the
            // source in breadth-first order, and the reverse order pushes dependencies back toward
            // the source, each target member carrying its part's weight.
            sigma_.assign(static_cast<std::size_t>(s), 0.0);
            delta_.assign(static_cast<std::size_t>(s), 0.0);
            acc_.assign(static_cast<std::size_t>(s), 0.0);
            for (int source = 0; source < s; ++source) {
                block_search(g, list, source);
                std::fill(sigma_.begin(), sigma_.end(), 0.0);
                std::fill(delta_.begin(), delta_.end(), 0.0);
                sigma_[source] = 1.0;
                for (int k = 0; k < s; ++k) {
                    const int v = order_[k];
                    for (const int w : g.neighbors(list[v])) {
                        const int lw = local_[w];
                        if (lw >= 0 && dist_[lw] == dist_[v] + 1) sigma_[lw] += sigma_[v];
                    }
                }
                // Stops before k = 0, the source itself, so the source gains no dependency.
                for (int k = s - 1; k >= 1; --k) {
                    const int w = order_[k];
                    const double share = (static_cast<double>(part_w_[w]) + delta_[w]) / sigma_[w];
                    for (const int x : g.neighbors(list[w])) {
                        const int lx = local_[x];
                        if (lx >= 0 && dist_[lx] == dist_[w] - 1) delta_[lx] += sigma_[lx] * share;
                    }
                }
                const double rs = static_cast<double>(part_w_[source]);
                for (int v = 0; v < s; ++v) {
                    // Scaled by the source's part weight, since every vertex of that part starts
                    // its paths at this member.
                    if (v != source) acc_[v] += rs * delta_[v];
                }
            }
            // Every unordered pair was counted once from each end.
            for (int v = 0; v < s; ++v) bc[list[v]] += 0.5 * acc_[v];
        }
        unmark(t, b);
    }
}

// Approximates, for each vertex v, the sum over other vertices u of its piece of weight1[u] /
// (d(u, v) + 1)^2, and the same for weight2. It writes 1 / y^2 as a sum over s of step * e^(2s) *
// e^(-y e^s) and evaluates each term as a geometric sum of q^d with one down and one up pass.
// Returns false before touching the outputs when a non-cycle block with more than two members
// exceeds max_general_block members, since such blocks store an s by s distance table.
bool BlockDistances::inverse_square_sums(const CsrView& g, const BlockDecomposition& t, int max_distance,
                                         std::span<const double> weight1, std::span<const double> weight2,
                                         std::vector<double>& sum1, std::vector<double>& sum2, int max_general_block) {
    const int n = t.n;
    const int blocks = t.num_blocks();
    const auto un = static_cast<std::size_t>(n);
    local_.assign(un, -1);
    // Each block's members in working order (cycle order around a cycle,
    // head first either way) and, for a general block, its distance table.
    std::vector<int> offsets(static_cast<std::size_t>(blocks) + 1, 0), ordered;
    std::vector<int> table_at(static_cast<std::size_t>(blocks), -1), table;
    ordered.reserve(t.members.size());
    int inner = 1;  // the largest distance inside a block
    for (int b = 0; b < blocks; ++b) {
        const auto list = t.block(b);
        const int s = static_cast<int>(list.size());
        if (s == 2) {
            ordered.insert(ordered.end(), list.begin(), list.end());
        } else if (t.is_cycle(b)) {
            mark(t, b);
            cycle_order(g, list);
            for (int k = 0; k < s; ++k) ordered.push_back(list[cycle_[k]]);
            inner = std::max(inner, s / 2);
            unmark(t, b);
        } else {
            if (s > max_general_block) return false;
            mark(t, b);
            ordered.insert(ordered.end(), list.begin(), list.end());
            // table_at[b] is the offset of the block's s by s distance table, whose row i holds
            // distances from local member i.
            table_at[b] = static_cast<int>(table.size());
            for (int source = 0; source < s; ++source) {
                block_search(g, list, source);
                table.insert(table.end(), dist_.begin(), dist_.end());
                for (const int d : dist_) inner = std::max(inner, d);
            }
            unmark(t, b);
        }
        offsets[b + 1] = static_cast<int>(ordered.size());
    }

    sum1.assign(un, 0.0);
    sum2.assign(un, 0.0);
    std::vector<double> down1(un), down2(un), up1(un), up2(un);
    std::vector<double> block1(static_cast<std::size_t>(blocks)), block2(static_cast<std::size_t>(blocks));
    // power must reach the largest in-block distance plus one, the index drop_ahead reads, since
    // ahead_span = L / 2 never exceeds inner.
    std::vector<double> power(static_cast<std::size_t>(inner) + 2);
    std::vector<double> part1, part2, near1, near2, far1, far2;
    constexpr double kStep = 0.2;
    const double y_max = std::max(2.0, static_cast<double>(max_distance) + 1.0);
    // The lower cut bounds the neglected part of the integral, e^(2 s_low) / 2, by 1e-17 of 1 /
    // y^2 for y up to y_max, so this bound holds only up to max_distance; past the upper cut the
    // integrand decays like e^(-24 y).
    const double s_low = (std::log(2e-17) - 2.0 * std::log(y_max)) / 2.0;
    const double s_high = std::log(24.0);
    const int terms = static_cast<int>(std::ceil((s_high - s_low) / kStep));
    for (int term = 0; term <= terms; ++term) {
        const double sv = s_low + term * kStep;
        const double rate = std::exp(sv);
        // Weight of q^d in 1 / (d + 1)^2: step * e^(2s) * e^(-rate).
        const double coefficient = kStep * std::exp(2.0 * sv - rate);
        // q is the factor for each step of distance, so power[d] below is q^d.
        const double q = std::exp(-rate);
        for (std::size_t d = 0; d < power.size(); ++d) power[d] = std::exp(-rate * static_cast<double>(d));

        // Down: sums over each vertex's subtree, the vertex itself left out.
        std::fill(down1.begin(), down1.end(), 0.0);
        std::fill(down2.begin(), down2.end(), 0.0);
        for (int b = 0; b < blocks; ++b) {
            const int* m = ordered.data() + offsets[b];
            const int s = offsets[b + 1] - offsets[b];
            double c1 = 0.0, c2 = 0.0;
            // Uses q^d times the member's own weight plus its subtree sum, because every vertex
            // below u is d steps farther from the head than from u.
            auto take = [&](int u, int d) {
                c1 += power[d] * (weight1[u] + down1[u]);
                c2 += power[d] * (weight2[u] + down2[u]);
            };
            if (s == 2) {
                take(m[1], 1);
            } else if (table_at[b] < 0) {
                for (int k = 1; k < s; ++k) take(m[k], std::min(k, s - k));
            } else {
                const int* row = table.data() + table_at[b];
                for (int k = 1; k < s; ++k) take(m[k], row[k]);
            }
            block1[b] = c1;
            block2[b] = c2;
            down1[m[0]] += c1;
            down2[m[0]] += c2;
        }
        // Up: sums over everything outside each vertex's subtree.
        std::fill(up1.begin(), up1.end(), 0.0);
        std::fill(up2.begin(), up2.end(), 0.0);
        for (int b = blocks - 1; b >= 0; --b) {
            const int* m = ordered.data() + offsets[b];
            const int s = offsets[b + 1] - offsets[b];
            const int h = m[0];
            // The head's part as seen from block b: the head itself, everything above it, and its
            // other child blocks.
            const double head1 = weight1[h] + up1[h] + (down1[h] - block1[b]);
            const double head2 = weight2[h] + up2[h] + (down2[h] - block2[b]);
            if (s == 2) {
                // Across a bridge, everything on the head's side is one step farther.
                up1[m[1]] = q * head1;
                up2[m[1]] = q * head2;
                continue;
            }
            part1.resize(static_cast<std::size_t>(s));
            part2.resize(static_cast<std::size_t>(s));
            part1[0] = head1;
            part2[0] = head2;
            for (int k = 1; k < s; ++k) {
                part1[k] = weight1[m[k]] + down1[m[k]];
                part2[k] = weight2[m[k]] + down2[m[k]];
            }
            if (table_at[b] >= 0) {
                for (int i = 1; i < s; ++i) {
                    const int* row = table.data() + table_at[b] + static_cast<std::size_t>(i) * s;
                    double u1 = 0.0, u2 = 0.0;
                    for (int k = 0; k < s; ++k) {
                        if (k == i) continue;
                        u1 += power[row[k]] * part1[k];
                        u2 += power[row[k]] * part2[k];
                    }
                    up1[m[i]] = u1;
                    up2[m[i]] = u2;
                }
                continue;
            }
            // Around a cycle of L: ahead(i) = sum_{j=1..K} q^j P(i+j) and
            // behind(i) = sum_{j=1..L-1-K} q^j P(i-j), K = L/2, by running
            // sums that add the next member and drop the one leaving the window.
            const int length = s;
            const int ahead_span = length / 2;
            const int behind_span = length - 1 - ahead_span;
            auto at = [length](int x) { return ((x % length) + length) % length; };
            near1.assign(static_cast<std::size_t>(length), 0.0);
            near2.assign(static_cast<std::size_t>(length), 0.0);
            far1.assign(static_cast<std::size_t>(length), 0.0);
            far2.assign(static_cast<std::size_t>(length), 0.0);
            for (int j = 1; j <= ahead_span; ++j) {
                near1[0] += power[j] * part1[at(j)];
                near2[0] += power[j] * part2[at(j)];
            }
            const double drop_ahead = power[ahead_span + 1];
            // Runs from L - 1 down to 1 so near[i + 1] is ready; at i = L - 1 the next member is
            // the head at position 0, whose window was summed directly above. Each step shifts the
            // window by one, multiplies by q, adds the newly near member and drops the one now K +
            // 1 away.
            for (int i = length - 1; i >= 1; --i) {
                const int next = at(i + 1);
                const int leaving = at(i + 1 + ahead_span);
                near1[i] = q * part1[next] + q * near1[next] - drop_ahead * part1[leaving];
                near2[i] = q * part2[next] + q * near2[next] - drop_ahead * part2[leaving];
            }
            for (int j = 1; j <= behind_span; ++j) {
                far1[0] += power[j] * part1[at(-j)];
                far2[0] += power[j] * part2[at(-j)];
            }
            const double drop_behind = power[behind_span + 1];
            // Same recurrence in the other direction, ascending so far[i - 1] is ready, starting
            // from far[0] summed directly above.
            for (int i = 1; i < length; ++i) {
                const int previous = i - 1;
                const int leaving = at(i - 1 - behind_span);
                far1[i] = q * part1[previous] + q * far1[previous] - drop_behind * part1[leaving];
                far2[i] = q * part2[previous] + q * far2[previous] - drop_behind * part2[leaving];
            }
            // Ahead covers offsets 1..L/2 and behind the remaining L - 1 - L/2, so every other
            // member is counted once at its true distance; L = 6 takes offsets 1, 2, 3 ahead and
            // 1, 2 behind.
            for (int i = 1; i < length; ++i) {
                up1[m[i]] = near1[i] + far1[i];
                up2[m[i]] = near2[i] + far2[i];
            }
        }
        for (std::size_t v = 0; v < un; ++v) {
            // Each term adds its coefficient times the geometric sums; vertices in other pieces
            // never contribute.
            sum1[v] += coefficient * (down1[v] + up1[v]);
            sum2[v] += coefficient * (down2[v] + up2[v]);
        }
    }
    return true;
}

}  // namespace vorel::desc
