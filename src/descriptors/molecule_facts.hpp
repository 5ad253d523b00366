// Per-molecule facts that many descriptor families read, computed once per
// molecule state per thread through shared_data<T>(mol).
#pragma once

#include "descriptors/distance_blocks.hpp"
#include "descriptors/family.hpp"

#include <cstdint>
#include <vector>

namespace vorel::desc {

// The hydrogen-suppressed graph: heavy atoms (element not hydrogen) numbered
// 0..n-1 in atom order, with their heavy neighbours.
struct HeavyGraph {
    int num_heavy = 0;
    std::vector<int> heavy_of_atom;   // per atom: its heavy number, or -1 for hydrogen
    std::vector<int> atom_of_heavy;   // per heavy atom: its atom index
    std::vector<int> degree;          // per heavy atom: heavy neighbours
    std::vector<int> total_h;         // per heavy atom: implicit H plus hydrogen neighbours
    std::vector<int> offsets;         // CSR: neighbours of h are adjacency[offsets[h] .. offsets[h+1])
    std::vector<int> adjacency;       // heavy numbers of the heavy neighbours, in neighbour-list order
    std::vector<int> adjacency_bond;  // bond index of each adjacency entry
    int num_components = 0;           // connected pieces of the heavy graph

    bool compute(const molecule_t* mol);

    int num_bonds() const { return static_cast<int>(adjacency.size() / 2); }
    // Independent cycles, counted per connected piece: bonds - atoms + pieces.
    int cyclomatic_number() const { return num_bonds() - num_heavy + num_components; }

    std::span<const int> neighbors(int h) const {
        return {adjacency.data() + offsets[h], static_cast<std::size_t>(offsets[h + 1] - offsets[h])};
    }
    std::span<const int> neighbor_bonds(int h) const {
        return {adjacency_bond.data() + offsets[h], static_cast<std::size_t>(offsets[h + 1] - offsets[h])};
    }

private:
    bool build(const molecule_t* mol);
};

// The blocks of the heavy graph and, through them, each heavy atom's sum of
// distances to the heavy atoms it reaches and its eccentricity (the largest
// such distance): exact, linear for trees and molecules of small rings, with
// one breadth-first search per atom only inside a large fused block (see
// distance_blocks.hpp). Linear memory.
struct HeavyDistanceProfile {
    BlockDecomposition blocks;
    std::vector<int64_t> sum;
    std::vector<int> eccentricity;

    bool compute(const molecule_t* mol);
};

// The heavy graph as the adjacency view of the block algorithms.
inline CsrView csr_view(const HeavyGraph& g) { return {g.num_heavy, g.offsets.data(), g.adjacency.data()}; }

// Eccentricity of every heavy atom within its connected piece of the heavy
// graph, and the lowest heavy number of that piece (from HeavyDistanceProfile).
struct HeavyEccentricities {
    std::vector<int> eccentricity;
    std::vector<int> piece_min;

    bool compute(const molecule_t* mol);
};

// Topological distances between heavy atoms through heavy atoms only, one
// breadth-first search per heavy atom (linear memory per search, n*n entries
// in total). Unreachable pairs hold kUnreachable.
struct HeavyDistances {
    static constexpr int32_t kUnreachable = -1;
    int n = 0;
    std::vector<int32_t> d;  // row-major n x n

    bool compute(const molecule_t* mol);

    int32_t at(int i, int j) const { return d[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + j]; }
};

}  // namespace vorel::desc
