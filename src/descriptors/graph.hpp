// Network statistics of the hydrogen-suppressed molecular graph (vertices:
// heavy atoms; edges: bonds between two heavy atoms).
//
// Distances, eccentricities, the Wiener index, betweenness, the girth and the
// clustering coefficients are exact at every size. Up to kGraphBlockMinAtoms
// heavy atoms: one breadth-first search per vertex with Brandes' betweenness,
// O(n m) time and O(n) memory; above, through the blocks of the graph, linear
// for trees and molecules of small rings and O(b m_b) inside a fused block of
// b atoms (betweenness sums may then differ from the per-vertex searches in
// the last bits). Fewer than 2
// heavy atoms: only the vertex count is set, with IsConnected = 1 and
// ComponentCount = 1. Spectral values and connectivities are closed-form
// estimates, named so in their descriptions.
#pragma once

#include "vorel/descriptor.h"

namespace vorel::desc {

inline constexpr int kGraphCount = 30;

struct graph_stats_t {
    int n_vertices = 0;
    int n_edges = 0;
    double density = 0;
    int is_connected = 0;
    int n_components = 0;
    double mean_degree = 0;
    double max_degree = 0;
    double degree_variance = 0;
    double degree_assortativity = 0;
    double diameter = 0;
    double radius = 0;
    double mean_eccentricity = 0;
    double wiener_index = 0;
    double mean_path_length = 0;
    double mean_betweenness = 0;
    double max_betweenness = 0;
    double mean_closeness = 0;
    double max_eigenvector_centrality = 0;
    double global_clustering = 0;
    double mean_local_clustering = 0;
    double transitivity = 0;
    double spectral_radius = 0;
    double graph_energy = 0;
    double algebraic_connectivity = 0;
    int cyclomatic_number = 0;
    int girth = 0;
    double vertex_connectivity = 0;
    double edge_connectivity = 0;
    double polar_centrality = 0;
    double aromatic_connectivity = 0;  // aromatic heavy atoms / n; belongs to no descriptor
    double branching_index = 0;
    double peripheral_ratio = 0;
    double core_ratio = 0;
};

inline constexpr int kGraphBlockMinAtoms = 256;

enum class GraphPathMethod { automatic, per_vertex, blocks };

// Fills stats for the molecule; false for a null molecule or when memory runs
// out. The method of the path values can be forced (for tests).
bool collect_graph_stats(const molecule_t* mol, graph_stats_t& stats,
                         GraphPathMethod method = GraphPathMethod::automatic);

// The 30 values in registration order; returns 30, or -1 on failure.
int descriptors_compute_graph_all(const molecule_t* mol, descriptor_value_t* values);

}  // namespace vorel::desc
