// Pairs of heavy atoms at short topological distance. Small molecules read
// the shared heavy-atom distance matrix (computed once per molecule state for
// every family that asks for it); larger ones run one breadth-first search per
// heavy atom that stops at a fixed depth, so memory stays linear in the
// number of heavy atoms and each search costs the size of the neighbourhood it
// explores. Both give the true shortest-path bond counts through heavy atoms.
#pragma once

#include "descriptors/molecule_facts.hpp"

#include <algorithm>
#include <vector>

namespace vorel::desc {

// Per-thread search buffers. `depth` holds -1 for every heavy atom between
// searches, so a search resets only the atoms it reached.
struct CloseSearchScratch {
    std::vector<int> depth;
    std::vector<int> queue;
};

inline CloseSearchScratch& close_search_scratch() {
    thread_local CloseSearchScratch scratch;
    return scratch;
}

// Calls visit(i, j, d) once for every pair i < j of heavy atoms numbered below
// `limit` whose shortest path through heavy atoms numbered below `limit` has
// d bonds, 1 <= d <= max_depth. May throw std::bad_alloc when the scratch
// buffers grow; callers report that as a failure.
template <class Visit>
void for_each_close_pair(const HeavyGraph& graph, int limit, int max_depth, Visit&& visit) {
    limit = std::clamp(limit, 0, graph.num_heavy);
    CloseSearchScratch& scratch = close_search_scratch();
    const std::size_t size = static_cast<std::size_t>(limit);
    if (scratch.depth.size() < size) scratch.depth.resize(size, -1);
    if (scratch.queue.size() < size) scratch.queue.resize(size);
    int* depth = scratch.depth.data();
    int* queue = scratch.queue.data();
    for (int source = 0; source < limit; ++source) {
        int head = 0;
        int tail = 0;
        depth[source] = 0;
        queue[tail++] = source;
        while (head < tail) {
            const int u = queue[head++];
            const int next = depth[u] + 1;
            if (next > max_depth) continue;
            for (const int v : graph.neighbors(u)) {
                if (v >= limit || depth[v] >= 0) continue;
                depth[v] = next;
                queue[tail++] = v;
                if (v > source) visit(source, v, next);
            }
        }
        for (int k = 0; k < tail; ++k) depth[queue[k]] = -1;
    }
}

// Up to this many heavy atoms the shared n x n distance matrix (at most
// 256 KiB) is used; beyond, the depth-limited searches.
inline constexpr int kCloseMatrixMaxAtoms = 256;

// Calls visit(i, j, d) once for every pair i < j of heavy atoms of the
// molecule at distance d, 1 <= d <= max_depth. Returns false when the shared
// data cannot be built; may throw std::bad_alloc like the searches.
template <class Visit>
bool for_each_close_heavy_pair(const molecule_t* mol, int max_depth, Visit&& visit) {
    const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
    if (graph == nullptr) return false;
    const int n = graph->num_heavy;
    if (n > kCloseMatrixMaxAtoms) {
        for_each_close_pair(*graph, n, max_depth, visit);
        return true;
    }
    const HeavyDistances* distances = shared_data<HeavyDistances>(mol);
    if (distances == nullptr || distances->n != n) return false;
    for (int i = 0; i < n; ++i) {
        const int32_t* row = distances->d.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(n);
        for (int j = i + 1; j < n; ++j) {
            const int d = row[j];
            if (d >= 1 && d <= max_depth) visit(i, j, d);
        }
    }
    return true;
}

}  // namespace vorel::desc
