// Maximum matching on a general graph: pairs the atoms that need a double
// bond along the bonds that may carry one.
#pragma once

#include <algorithm>
#include <queue>
#include <vector>

namespace vorel {

// Maximum matching on a general graph (Edmonds), vertices 0..n-1. Vertices
// and edges are visited in the order given, so the matching found depends
// only on that order.
class BlossomMatcher {
public:
    explicit BlossomMatcher(int n) : n_(n), adj_(n), match_(n, -1), parent_(n), base_(n), used_(n), blossom_(n) {}

    void add_edge(int a, int b) {
        adj_[a].push_back(b);
        adj_[b].push_back(a);
    }

    // True when every vertex ends up matched.
    bool perfect() {
        for (int v = 0; v < n_; ++v) {  // greedy start: most pairs need no search
            if (match_[v] != -1) continue;
            for (int w : adj_[v]) {
                if (match_[w] == -1) {
                    match_[v] = w;
                    match_[w] = v;
                    break;
                }
            }
        }
        for (int v = 0; v < n_; ++v) {
            if (match_[v] != -1) continue;
            int end = augmenting_path_end(v);
            if (end == -1) return false;
            while (end != -1) {
                const int prev = parent_[end];
                const int next = match_[prev];
                match_[end] = prev;
                match_[prev] = end;
                end = next;
            }
        }
        return true;
    }

    int partner(int v) const { return match_[v]; }

    // Starts from a known pair (both vertices must be free).
    void pair(int a, int b) {
        match_[a] = b;
        match_[b] = a;
    }

private:
    int lowest_common_base(int a, int b) {
        std::vector<char> seen(static_cast<size_t>(n_), 0);
        for (;;) {
            a = base_[a];
            seen[a] = 1;
            if (match_[a] == -1) break;
            a = parent_[match_[a]];
        }
        for (;;) {
            b = base_[b];
            if (seen[b]) return b;
            b = parent_[match_[b]];
        }
    }

    void mark_path(int v, int b, int child) {
        while (base_[v] != b) {
            blossom_[base_[v]] = blossom_[base_[match_[v]]] = 1;
            parent_[v] = child;
            child = match_[v];
            v = parent_[match_[v]];
        }
    }

    int augmenting_path_end(int root) {
        std::fill(used_.begin(), used_.end(), 0);
        std::fill(parent_.begin(), parent_.end(), -1);
        for (int i = 0; i < n_; ++i) base_[i] = i;
        used_[root] = 1;
        std::queue<int> queue;
        queue.push(root);
        while (!queue.empty()) {
            const int v = queue.front();
            queue.pop();
            for (int to : adj_[v]) {
                if (base_[v] == base_[to] || match_[v] == to) continue;
                if (to == root || (match_[to] != -1 && parent_[match_[to]] != -1)) {
                    const int b = lowest_common_base(v, to);
                    std::fill(blossom_.begin(), blossom_.end(), 0);
                    mark_path(v, b, to);
                    mark_path(to, b, v);
                    for (int i = 0; i < n_; ++i) {
                        if (!blossom_[base_[i]]) continue;
                        base_[i] = b;
                        if (!used_[i]) {
                            used_[i] = 1;
                            queue.push(i);
                        }
                    }
                } else if (parent_[to] == -1) {
                    parent_[to] = v;
                    if (match_[to] == -1) return to;
                    used_[match_[to]] = 1;
                    queue.push(match_[to]);
                }
            }
        }
        return -1;
    }

    int n_;
    std::vector<std::vector<int>> adj_;
    std::vector<int> match_, parent_, base_;
    std::vector<char> used_, blossom_;
};

}  // namespace vorel
