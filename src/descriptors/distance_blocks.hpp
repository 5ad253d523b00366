// Distance aggregates of a graph through its blocks (biconnected components):
// per-vertex distance sums (plain or weighted), eccentricities, the girth and
// betweenness, exact and without one breadth-first search per vertex of the
// whole graph.
//
// Every shortest path between two vertices of different blocks passes through
// the cut vertices that join the blocks on the way, so a distance is a sum of
// distances inside blocks. Rooting each connected piece at its lowest vertex
// (depth-first search from the lowest unvisited vertex, Tarjan's biconnected
// components), every block has a head (its vertex nearest the root) and every
// other vertex v has one parent block, the block that holds v and its
// depth-first parent. Below v hangs the subtree of v: v and everything reached
// through the blocks headed by v. Two passes over the blocks then give every
// per-vertex aggregate:
//  - down, children before parents: the aggregate of each vertex over its
//    subtree, from the subtrees of the other vertices of each block it heads
//    and the distances inside those blocks;
//  - up, parents before children: each vertex's aggregate over the whole
//    piece, from the parts seen from its parent block (the subtrees of the
//    other members, and for the head everything outside the block's subtrees).
// Distances inside a block: a bridge has distance 1; a simple cycle of L
// vertices has the closed form min(k, L - k) and its sums and maxima over all
// members take O(L) (prefix sums and sliding-window maxima); any other block
// takes one breadth-first search inside the block per member. The cost is
// linear for trees, chains and molecules of small rings; a fused polycyclic
// block of b atoms and m_b bonds still costs O(b m_b) inside that block.
// Memory is linear.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vorel::desc {

// A graph as compressed adjacency lists: the neighbours of v are
// adjacency[offsets[v] .. offsets[v + 1]). No self loops, no repeated edges.
struct CsrView {
    int n = 0;
    const int* offsets = nullptr;
    const int* adjacency = nullptr;

    std::span<const int> neighbors(int v) const {
        return {adjacency + offsets[v], static_cast<std::size_t>(offsets[v + 1] - offsets[v])};
    }
};

// The blocks of a graph and its rooted block-cut structure.
struct BlockDecomposition {
    int n = 0;
    // Blocks in the order Tarjan's search closes them (every block after the
    // blocks below it). Members of block b are
    // members[member_offsets[b] .. member_offsets[b + 1]), its head first.
    std::vector<int> member_offsets;
    std::vector<int> members;
    std::vector<int> edge_count;     // per block: edges between its members
    std::vector<int> parent_block;   // per vertex: -1 for the root of its piece
    std::vector<int> piece;          // per vertex: its connected piece
    std::vector<int> piece_root;     // per piece: its lowest vertex
    std::vector<int> piece_size;     // per piece: its vertex count

    void build(const CsrView& g);

    int num_blocks() const { return static_cast<int>(edge_count.size()); }
    std::span<const int> block(int b) const {
        return {members.data() + member_offsets[b], static_cast<std::size_t>(member_offsets[b + 1] - member_offsets[b])};
    }
    int head(int b) const { return members[member_offsets[b]]; }
    bool is_cycle(int b) const {
        const int size = member_offsets[b + 1] - member_offsets[b];
        return size >= 3 && edge_count[b] == size;
    }

private:
    std::vector<int> disc_, low_, parent_, stack_, frames_, cursor_;
};

// Aggregates over one decomposition. The scratch buffers are kept between
// calls; the object is not shared between threads.
class BlockDistances {
public:
    // sum[v]: sum over every vertex x of v's piece of weight[x] * d(v, x)
    // (weight 1 for every vertex when `weight` is empty).
    void sums(const CsrView& g, const BlockDecomposition& t, std::span<const int64_t> weight,
              std::vector<int64_t>& sum);
    // ecc[v]: the largest distance from v to a vertex of its piece (0 alone).
    void eccentricities(const CsrView& g, const BlockDecomposition& t, std::vector<int>& ecc);
    // Both at once (one search per member of each general block).
    void sums_and_eccentricities(const CsrView& g, const BlockDecomposition& t, std::span<const int64_t> weight,
                                 std::vector<int64_t>& sum, std::vector<int>& ecc);
    // Length of the shortest cycle, 0 when there is none.
    int girth(const CsrView& g, const BlockDecomposition& t);
    // Betweenness: bc[v] = sum over unordered pairs {s, t} of other vertices
    // of the share of shortest s-t paths through v.
    void betweenness(const CsrView& g, const BlockDecomposition& t, std::vector<double>& bc);

    // For every vertex v and each of two weight channels: the sum over the
    // other vertices x of v's piece of weight[x] / (d(v, x) + 1)^2. The kernel
    // is written as an exponential sum, 1 / y^2 = integral over s of
    // e^(2s) exp(-y e^s), by the trapezoidal rule in s (step 0.2, from where
    // the terms fall below 1e-17 of 1 / (max_distance + 1)^2 up to e^s = 24),
    // which is exact to about 1e-15 relative for every y in 2 .. max_distance
    // + 1. Each term's kernel q^d is multiplicative across cut vertices, so
    // each costs one down and one up pass over the blocks: inside a bridge
    // q, around a cycle two running sums, inside any other block its stored
    // distance table. Returns false (and computes nothing) when a block that
    // is neither a bridge nor a simple cycle has more than max_general_block
    // vertices.
    bool inverse_square_sums(const CsrView& g, const BlockDecomposition& t, int max_distance,
                             std::span<const double> weight1, std::span<const double> weight2,
                             std::vector<double>& sum1, std::vector<double>& sum2, int max_general_block);

    // Sets of vertices (set_of[v]: the set of v, or -1), each inside one
    // block with at least two vertices (ring systems are). set_sum[X]: the sum
    // over the other sets Y of X's piece of d(X, Y), the least distance
    // between a vertex of X and one of Y. Each set is an extra member of its
    // block that paths end at but never cross, with distances from a search
    // out of all its vertices. False (nothing computed) when a set does not
    // qualify.
    bool set_distance_sums(const CsrView& g, const BlockDecomposition& t, std::span<const int> set_of, int num_sets,
                           std::vector<int64_t>& set_sum);

private:
    // Sets as extra block members: per block its sets, per set its vertices.
    struct BlockSets {
        std::vector<int> block_offsets, block_sets;   // sets of block b
        std::vector<int> member_offsets, members;     // vertices of set x
    };

    void run(const CsrView& g, const BlockDecomposition& t, std::span<const int64_t> weight,
             std::vector<int64_t>* sum, std::vector<int>* ecc, const BlockSets* sets = nullptr,
             std::vector<int64_t>* set_sum = nullptr);
    // Distances inside the marked block from the vertices of set x (local
    // numbering) into set_dist_.
    void set_search(const CsrView& g, std::span<const int> members, const BlockSets& sets, int x);
    void mark(const BlockDecomposition& t, int b);
    void unmark(const BlockDecomposition& t, int b);
    // Breadth-first search inside the marked block from local vertex `source`
    // into dist_ (local numbering); fills order_ with the visit order.
    void block_search(const CsrView& g, std::span<const int> members, int source);
    // The members of the marked cycle block in cycle order, head first.
    void cycle_order(const CsrView& g, std::span<const int> members);

    std::vector<int> local_;                 // per vertex: index in the marked block, -1 outside
    std::vector<int> dist_, order_, cycle_;  // per block member
    std::vector<int> set_dist_;              // per block member: distance from a set
    // Sizes (or weights) below each vertex and the down pass per block.
    void down_weights(const BlockDecomposition& t, std::span<const int64_t> weight, const BlockSets* sets = nullptr);

    std::vector<int64_t> part_w_, part_d_, prefix_a_, prefix_b_, prefix_c_;  // per block member
    std::vector<int> part_h_, window_, window2_;
    std::vector<double> sigma_, delta_, acc_;
    std::vector<int64_t> sub_w_, down_d_, total_d_;  // per vertex
    std::vector<int> down_h_, best1_, best2_, best1_block_, up_h_;
    std::vector<int64_t> blk_w_, blk_d_;  // per block: weight below the head, sum contribution to the head
    std::vector<int> blk_h_;              // per block: depth contribution to the head
};

}  // namespace vorel::desc
