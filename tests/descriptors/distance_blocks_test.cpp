// The block-based distance aggregates (distance_blocks.hpp) against plain
// breadth-first searches from every vertex: table-driven shapes that reach
// every fast path (bridges, simple cycles of odd and even length, fused and
// bridged blocks, spiro joins, branched trees, isolated vertices, several
// pieces) and seeded random graphs.
#include "descriptors/distance_blocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using vorel::desc::BlockDecomposition;
using vorel::desc::BlockDistances;
using vorel::desc::CsrView;

struct Graph {
    int n = 0;
    std::vector<int> offsets, adjacency;

    // Builds a compressed-row adjacency: each edge is stored in both directions, so vertex v's
    // neighbours sit in adjacency[offsets[v]] up to adjacency[offsets[v+1]], and offsets has n+1
    // entries. For example, n = 3 with edges {0,1} and {1,2} gives offsets 0,1,3,4 and adjacency
    // 1,0,2,1. Endpoints must lie in [0, n), and a repeated edge would be stored twice.
    static Graph from_edges(int n, const std::vector<std::pair<int, int>>& edges) {
        std::vector<std::vector<int>> lists(static_cast<std::size_t>(n));
        for (const auto& [a, b] : edges) {
            lists[a].push_back(b);
            lists[b].push_back(a);
        }
        Graph g;
        g.n = n;
        g.offsets.push_back(0);
        for (const auto& l : lists) {
            g.adjacency.insert(g.adjacency.end(), l.begin(), l.end());
            g.offsets.push_back(static_cast<int>(g.adjacency.size()));
        }
        return g;
    }
    // The view holds pointers into this Graph's vectors, so it is valid only while the Graph lives
    // unchanged.
    CsrView view() const { return {n, offsets.data(), adjacency.data()}; }
};

// Plain results: one breadth-first search per vertex, Brandes' betweenness.
struct Plain {
    // Per source vertex: the sum of distances to reachable vertices, the same sum with each
    // distance times the target's weight, the largest distance within its piece, and betweenness;
    // girth stays 0 when no cycle is seen.
    std::vector<int64_t> sum, weighted;
    std::vector<int> ecc;
    std::vector<double> bc;
    int girth = 0;
};

// Runs one breadth-first search per source, counting shortest paths in sigma and spotting cycles,
// then accumulates Brandes dependencies in reverse search order; weight must have n entries.
Plain plain(const Graph& g, const std::vector<int64_t>& weight) {
    const int n = g.n;
    Plain out;
    out.sum.assign(n, 0);
    out.weighted.assign(n, 0);
    out.ecc.assign(n, 0);
    out.bc.assign(n, 0.0);
    const CsrView v = g.view();
    for (int s = 0; s < n; ++s) {
        std::vector<int> dist(n, -1), order;
        std::vector<double> sigma(n, 0.0), delta(n, 0.0);
        dist[s] = 0;
        sigma[s] = 1;
        order.push_back(s);
        for (std::size_t head = 0; head < order.size(); ++head) {
            const int u = order[head];
            int preds = 0;
            for (const int w : v.neighbors(u)) {
                if (dist[w] < 0) {
                    dist[w] = dist[u] + 1;
                    order.push_back(w);
                }
                // Checked after a first discovery sets dist, so every edge into the next level
                // adds u's path count, including the edge that discovered w.
                if (dist[w] == dist[u] + 1) sigma[w] += sigma[u];
                else if (dist[w] == dist[u] - 1) ++preds;
                else if (dist[w] == dist[u] && (out.girth == 0 || 2 * dist[u] + 1 < out.girth)) out.girth = 2 * dist[u] + 1;
            }
            // Two or more neighbours one level closer close an even cycle of length 2*dist[u], and
            // a same-level neighbour closes an odd one of length 2*dist[u]+1. The minimum is kept
            // over all sources. From vertex 0 of a square, vertex 2 has two predecessors, giving
            // 4; in a triangle, vertices 1 and 2 share level 1, giving 3.
            if (preds >= 2 && (out.girth == 0 || 2 * dist[u] < out.girth)) out.girth = 2 * dist[u];
        }
        // Vertices in other pieces never enter order, so they add nothing. An isolated vertex ends
        // with sum 0 and eccentricity 0.
        for (const int u : order) {
            out.sum[s] += dist[u];
            out.weighted[s] += dist[u] * weight[u];
            out.ecc[s] = std::max(out.ecc[s], dist[u]);
        }
        // Walks backwards and stops before index 0, so the source earns no credit. Each unordered
        // pair is counted from both ends, hence the 0.5. On the path 0-1-2, vertex 1 gets 0.5 from
        // source 0 and 0.5 from source 2, a total of 1.
        for (std::size_t k = order.size(); k-- > 1;) {
            const int w = order[k];
            for (const int x : v.neighbors(w)) {
                if (dist[x] == dist[w] - 1) delta[x] += sigma[x] / sigma[w] * (1.0 + delta[w]);
            }
            out.bc[w] += 0.5 * delta[w];
        }
    }
    return out;
}

// Returns the all-pairs distance matrix, with -1 between vertices in different pieces.
std::vector<std::vector<int>> distances(const Graph& g) {
    std::vector<std::vector<int>> d(g.n, std::vector<int>(g.n, -1));
    const CsrView v = g.view();
    for (int s = 0; s < g.n; ++s) {
        std::vector<int> queue{s};
        d[s][s] = 0;
        for (std::size_t k = 0; k < queue.size(); ++k) {
            for (const int w : v.neighbors(queue[k])) {
                if (d[s][w] < 0) {
                    d[s][w] = d[s][queue[k]] + 1;
                    queue.push_back(w);
                }
            }
        }
    }
    return d;
}

void expect_same(const Graph& g, const std::string& what) {
    std::vector<int64_t> weight(g.n);
    // Weights are 3,0,2,4,1 for v = 0 to 4, then repeat with period 5. Vertex 1 gets weight 0.
    for (int v = 0; v < g.n; ++v) weight[v] = (v * 7 + 3) % 5;  // includes zero weights
    const Plain want = plain(g, weight);
    // build must run before any engine call, since each call reads the decomposition t.
    BlockDecomposition t;
    t.build(g.view());
    BlockDistances engine;
    std::vector<int64_t> sum, weighted;
    std::vector<int> ecc;
    std::vector<double> bc;
    // Called with an empty braced argument in third place; its sums are compared with the
    // unweighted plain sums.
    engine.sums_and_eccentricities(g.view(), t, {}, sum, ecc);
    engine.sums(g.view(), t, weight, weighted);
    engine.betweenness(g.view(), t, bc);
    EXPECT_EQ(sum, want.sum) << what;
    EXPECT_EQ(weighted, want.weighted) << what;
    EXPECT_EQ(ecc, want.ecc) << what;
    EXPECT_EQ(engine.girth(g.view(), t), want.girth) << what;
    ASSERT_EQ(bc.size(), want.bc.size());
    // The relative tolerance covers the different order in which the two methods add up
    // floating-point betweenness.
    for (int v = 0; v < g.n; ++v) EXPECT_NEAR(bc[v], want.bc[v], 1e-9 * (1.0 + want.bc[v])) << what << " vertex " << v;
    // Inverse-square sums against the plain distances (exponential-sum
    // kernel, so equal to rounding).
    std::vector<double> w1(g.n), w2(g.n), s1, s2;
    // w1 is all ones. w2 cycles through 0.5, 1.25, and so on up to 5.0, with period 7.
    for (int v = 0; v < g.n; ++v) {
        w1[v] = 1.0;
        w2[v] = 0.5 + (v % 7) * 0.75;
    }
    // The third argument is the largest eccentricity over all vertices; every graph here has at
    // least one vertex.
    ASSERT_TRUE(engine.inverse_square_sums(g.view(), t, *std::max_element(want.ecc.begin(), want.ecc.end()), w1, w2,
                                           s1, s2, 64))
        << what;
    const std::vector<std::vector<int>> d = distances(g);
    for (int v = 0; v < g.n; ++v) {
        double e1 = 0.0, e2 = 0.0;
        for (int x = 0; x < g.n; ++x) {
            if (x == v || d[v][x] < 0) continue;
            // A neighbour at distance 1 contributes 1/4 of its weight, and one at distance 2
            // contributes 1/9. The vertex itself and vertices in other pieces are skipped.
            const double f = 1.0 / ((d[v][x] + 1.0) * (d[v][x] + 1.0));
            e1 += w1[x] * f;
            e2 += w2[x] * f;
        }
        EXPECT_NEAR(s1[v], e1, 1e-13 * (1.0 + e1)) << what << " vertex " << v;
        EXPECT_NEAR(s2[v], e2, 1e-13 * (1.0 + e2)) << what << " vertex " << v;
    }
    // Sets inside blocks (the even and the odd members of each block of three
    // or more, each kept when it has two free vertices): distances between
    // sets against searches from each set.
    std::vector<int> set_of(g.n, -1);
    int num_sets = 0;
    // Each block of three or more vertices gives up to two sets: every other vertex of its list,
    // starting at index 0 or at index 1. Vertices already in an earlier set are skipped, and a set
    // with fewer than two is dropped, so set ids run from 0 to num_sets-1 and unassigned vertices
    // stay -1. For a triangle block [0,1,2], parity 0 gives the set {0,2}, while parity 1 gives
    // only {1} and is dropped.
    for (int b = 0; b < t.num_blocks(); ++b) {
        const auto list = t.block(b);
        if (list.size() < 3) continue;
        for (std::size_t parity = 0; parity < 2; ++parity) {
            std::vector<int> chosen;
            for (std::size_t k = parity; k < list.size(); k += 2) {
                if (set_of[list[k]] < 0) chosen.push_back(list[k]);
            }
            if (chosen.size() < 2) continue;
            for (const int v : chosen) set_of[v] = num_sets;
            ++num_sets;
        }
    }
    std::vector<int64_t> set_sum;
    ASSERT_TRUE(engine.set_distance_sums(g.view(), t, set_of, num_sets, set_sum)) << what;
    // For each other set, adds the shortest distance between any member of x and any member of it.
    // A set in another piece leaves closest at -1 and adds nothing.
    for (int x = 0; x < num_sets; ++x) {
        int64_t want_sum = 0;
        for (int y = 0; y < num_sets; ++y) {
            int closest = -1;
            for (int a = 0; a < g.n; ++a) {
                if (set_of[a] != x) continue;
                for (int c = 0; c < g.n; ++c) {
                    if (set_of[c] == y && d[a][c] >= 0 && (closest < 0 || d[a][c] < closest)) closest = d[a][c];
                }
            }
            if (y != x && closest > 0) want_sum += closest;
        }
        EXPECT_EQ(set_sum[x], want_sum) << what << " set " << x;
    }
    int pieces = 0;
    // Counts vertices with a negative parent_block and checks that this equals piece_root's size.
    for (int v = 0; v < g.n; ++v) pieces += t.parent_block[v] < 0;
    EXPECT_EQ(pieces, static_cast<int>(t.piece_root.size())) << what;
}

// Links vertices from through from+count-1 in order; a count of 0 or 1 yields no edges.
std::vector<std::pair<int, int>> path(int from, int count) {
    std::vector<std::pair<int, int>> e;
    for (int k = 0; k + 1 < count; ++k) e.emplace_back(from + k, from + k + 1);
    return e;
}

// Adds the closing edge from the last vertex back to the first, so cycle(0, 3) gives (0,1), (1,2),
// (2,0).
std::vector<std::pair<int, int>> cycle(int from, int count) {
    auto e = path(from, count);
    e.emplace_back(from + count - 1, from);
    return e;
}

// Concatenates the parts. Parts may share vertex numbers, which is how rings are fused or tails
// attached.
std::vector<std::pair<int, int>> join(std::vector<std::vector<std::pair<int, int>>> parts) {
    std::vector<std::pair<int, int>> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct Shape {
    const char* name;
    int n;
    std::vector<std::pair<int, int>> edges;
};

TEST(DistanceBlocks, ShapesMatchPlainSearches) {
    // Shapes share vertices to connect parts. "ring of 1201 with a tail" starts its path at ring
    // vertex 1200 and adds 1201 to 1204, so n is 1205. "naphthalene" closes 5-6-7-8-9-0 onto the
    // ring's edge 0-5. In "fragments", vertex 8 has no edge and is isolated.
    const std::vector<Shape> shapes = {
        {"single atom", 1, {}},
        {"two isolated atoms", 2, {}},
        {"bond", 2, {{0, 1}}},
        {"chain of 9", 9, path(0, 9)},
        {"triangle", 3, cycle(0, 3)},
        {"square", 4, cycle(0, 4)},
        {"ring of 5", 5, cycle(0, 5)},
        {"ring of 6", 6, cycle(0, 6)},
        {"ring of 11", 11, cycle(0, 11)},
        {"ring of 40", 40, cycle(0, 40)},
        {"ring of 1200", 1200, cycle(0, 1200)},
        {"ring of 1201 with a tail", 1205, join({cycle(0, 1201), path(1200, 5)})},
        {"chain of 1500", 1500, path(0, 1500)},
        {"ring of 41 with tails", 45, join({cycle(0, 41), {{3, 41}, {41, 42}, {20, 43}, {20, 44}}})},
        {"naphthalene", 10, join({cycle(0, 6), {{5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 0}}})},
        {"bicyclo[2.2.2]", 8, join({cycle(0, 6), {{0, 6}, {6, 7}, {7, 3}}})},
        {"spiro 5+6", 10, join({cycle(0, 5), {{0, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 0}}})},
        {"branched tree", 12, {{0, 1}, {1, 2}, {1, 3}, {3, 4}, {3, 5}, {5, 6}, {0, 7}, {7, 8}, {7, 9}, {9, 10}, {9, 11}}},
        {"biphenyl with linker", 14, join({cycle(0, 6), cycle(7, 6), {{2, 6}, {6, 7}, {13, 9}}})},
        {"fragments", 11, join({path(0, 3), cycle(3, 5), {{9, 10}}})},
        {"cubane", 8, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}},
        {"ring chain of 4 rings", 21, join({cycle(0, 5), cycle(5, 5), cycle(10, 5), cycle(15, 6), {{4, 5}, {12, 15}, {7, 10}}})},
    };
    for (const Shape& s : shapes) expect_same(Graph::from_edges(s.n, s.edges), s.name);
}

TEST(DistanceBlocks, RandomGraphsMatchPlainSearches) {
    // A fixed seed makes the 400 graphs, each of 1 to 40 vertices, the same on every run.
    std::mt19937 rng(20260114);
    for (int round = 0; round < 400; ++round) {
        const int n = 1 + static_cast<int>(rng() % 40);
        std::vector<std::pair<int, int>> edges;
        std::vector<std::vector<char>> has(n, std::vector<char>(n, 0));
        // Rejects self-loops and pairs already added, so from_edges receives a simple graph.
        auto add = [&](int a, int b) {
            if (a == b || has[a][b]) return;
            has[a][b] = has[b][a] = 1;
            edges.emplace_back(a, b);
        };
        // A random forest, then a few extra edges (short and long cycles).
        for (int v = 1; v < n; ++v) {
            // Vertex v joins a random earlier vertex with probability 7/8, so the forest may split
            // into several trees. Then 0 to 4 extra edges follow, each possibly rejected by add.
            if (rng() % 8 != 0) add(v, static_cast<int>(rng() % v));
        }
        const int extra = static_cast<int>(rng() % 5);
        for (int k = 0; k < extra; ++k) add(static_cast<int>(rng() % n), static_cast<int>(rng() % n));
        expect_same(Graph::from_edges(n, edges), "random graph " + std::to_string(round));
    }
}

}  // namespace
