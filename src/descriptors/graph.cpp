// Graph statistics of the hydrogen-suppressed molecular graph: size and
// density, degree distribution, distances and eccentricities, betweenness and
// closeness, clustering, spectral estimates, cycles and connectivity.
// Distances, betweenness and girth are exact at every size: per-vertex
// searches up to kGraphBlockMinAtoms heavy atoms, the blocks of the graph
// above. All 30 values come from one pass into the family's per-thread cache.
#include "descriptors/graph.hpp"

#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"
#include "descriptors/topology_data.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace vorel::desc {
namespace {

bool is_polar(element_t e) {
    switch (e) {
        case ELEM_N: case ELEM_O: case ELEM_F: case ELEM_P:
        case ELEM_S: case ELEM_Cl: case ELEM_Br: case ELEM_I:
            return true;
        default:
            return false;
    }
}

// Degree assortativity: Pearson correlation of the degrees at the two ends of
// each heavy bond, every bond taken in both directions so that the value does
// not depend on which atom is written first. Sums are exact integers, so a
// regular graph has exactly zero variance and gives 0.
double degree_assortativity(const molecule_t* mol, const HeavyGraph& g) {
    long long ends = 0, sum = 0, sum_sq = 0, sum_product = 0;
    for_each_heavy_bond(mol, g, [&](int ha, int hb) {
        const long long da = g.degree[ha], db = g.degree[hb];
        ends += 2;
        sum += da + db;
        sum_sq += da * da + db * db;
        sum_product += 2 * da * db;
    });
    if (ends == 0) return 0.0;
    const long long variance = ends * sum_sq - sum * sum;  // ends^2 x variance
    if (variance <= 0) return 0.0;
    return static_cast<double>(ends * sum_product - sum * sum) / static_cast<double>(variance);
}

struct ExactPaths {
    double diameter = 0, radius = 0, mean_eccentricity = 0, wiener_index = 0, mean_path_length = 0;
    std::vector<double> betweenness;
    int shortest_cycle = 0;  // 0 when the graph has no cycle
};

// Diameter, radius, mean eccentricity, Wiener index and mean path length
// from the eccentricities and distance sums of the n heavy atoms.
void set_distance_summary(ExactPaths& out, int n, int max_ecc, int min_positive_ecc, long long ecc_sum,
                          long long distance_total, long long reached_pairs) {
    out.diameter = max_ecc;
    out.radius = min_positive_ecc < n ? min_positive_ecc : 0;
    out.mean_eccentricity = static_cast<double>(ecc_sum) / n;
    out.wiener_index = 0.5 * static_cast<double>(distance_total);
    out.mean_path_length =
        reached_pairs > 0 ? static_cast<double>(distance_total) / static_cast<double>(reached_pairs) : 0.0;
}

// One breadth-first search per vertex over the adjacency lists, O(n m) time
// and O(n) memory at any size: eccentricities and distance sums, Brandes'
// betweenness (shortest-path counts forward, dependencies accumulated from the
// farthest vertex back; a vertex's predecessors are its neighbours one layer
// closer to the source) and the girth (an edge inside layer l closes a cycle
// of 2l + 1, a vertex of layer l with two neighbours in layer l - 1 one of 2l;
// the smallest over all sources is the shortest cycle).
ExactPaths exact_paths(const HeavyGraph& g) {
    const int n = g.num_heavy;
    ExactPaths out;
    out.betweenness.assign(static_cast<std::size_t>(n), 0.0);
    std::vector<int> dist(static_cast<std::size_t>(n), -1);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::vector<double> sigma(static_cast<std::size_t>(n), 0.0);
    std::vector<double> delta(static_cast<std::size_t>(n), 0.0);
    int max_ecc = 0, min_positive_ecc = n, shortest_cycle = n + 1;
    long long ecc_sum = 0, distance_total = 0, reached_pairs = 0;
    for (int s = 0; s < n; ++s) {
        int head = 0, tail = 0;
        dist[s] = 0;
        sigma[s] = 1.0;
        order[tail++] = s;
        while (head < tail) {
            const int v = order[head++];
            const int l = dist[v];
            int predecessors = 0;
            for (const int w : g.neighbors(v)) {
                if (dist[w] < 0) {
                    dist[w] = l + 1;
                    sigma[w] = 0.0;
                    order[tail++] = w;
                }
                if (dist[w] == l + 1) sigma[w] += sigma[v];
                else if (dist[w] == l - 1) ++predecessors;
                else if (dist[w] == l) shortest_cycle = std::min(shortest_cycle, 2 * l + 1);
            }
            if (predecessors >= 2) shortest_cycle = std::min(shortest_cycle, 2 * l);
            distance_total += l;
        }
        const int depth = dist[order[tail - 1]];
        reached_pairs += tail - 1;
        max_ecc = std::max(max_ecc, depth);
        if (depth > 0) min_positive_ecc = std::min(min_positive_ecc, depth);
        ecc_sum += depth;

        for (int k = 0; k < tail; ++k) delta[order[k]] = 0.0;
        for (int k = tail - 1; k >= 1; --k) {
            const int w = order[k];
            // Dependency per shortest path through w; most vertices have one
            // shortest path from the source, which spares the division.
            const double share = sigma[w] == 1.0 ? 1.0 + delta[w] : (1.0 + delta[w]) / sigma[w];
            for (const int v : g.neighbors(w)) {
                if (dist[v] == dist[w] - 1) delta[v] += sigma[v] * share;
            }
            out.betweenness[w] += delta[w];
        }
        for (int k = 0; k < tail; ++k) dist[order[k]] = -1;
    }
    for (double& b : out.betweenness) b *= 0.5;  // each pair was counted in both directions
    set_distance_summary(out, n, max_ecc, min_positive_ecc, ecc_sum, distance_total, reached_pairs);
    out.shortest_cycle = shortest_cycle <= n ? shortest_cycle : 0;
    return out;
}

// The same values through the blocks of the graph (distance_blocks.hpp):
// distance sums, eccentricities and the girth exactly as integers, the
// betweenness from the pairs each cut vertex separates plus weighted Brandes
// searches inside each block (closed form on a simple cycle). Linear for
// trees and molecules of small rings. Betweenness sums may differ from the
// per-vertex searches in the last bits, hence only for large molecules.
ExactPaths block_paths(const molecule_t* mol, const HeavyGraph& g) {
    const int n = g.num_heavy;
    ExactPaths out;
    const HeavyDistanceProfile* profile = shared_data<HeavyDistanceProfile>(mol);
    if (profile == nullptr) throw std::bad_alloc();
    const BlockDecomposition& t = profile->blocks;
    thread_local BlockDistances engine;
    engine.betweenness(csr_view(g), t, out.betweenness);
    out.shortest_cycle = engine.girth(csr_view(g), t);
    int max_ecc = 0, min_positive_ecc = n;
    long long ecc_sum = 0, distance_total = 0, reached_pairs = 0;
    for (int v = 0; v < n; ++v) {
        const int e = profile->eccentricity[v];
        max_ecc = std::max(max_ecc, e);
        if (e > 0) min_positive_ecc = std::min(min_positive_ecc, e);
        ecc_sum += e;
        distance_total += profile->sum[v];
        reached_pairs += t.piece_size[t.piece[v]] - 1;
    }
    set_distance_summary(out, n, max_ecc, min_positive_ecc, ecc_sum, distance_total, reached_pairs);
    return out;
}

// Closed triplets (bonded neighbour pairs, counted once per centre) and the
// mean local clustering coefficient.
struct Clustering {
    long long triplets = 0;
    long long closed = 0;
    double mean_local = 0;
};

Clustering clustering(const HeavyGraph& g) {
    Clustering out;
    std::vector<int> mark(static_cast<std::size_t>(g.num_heavy), -1);
    double local_sum = 0.0;
    for (int u = 0; u < g.num_heavy; ++u) {
        const auto nbs = g.neighbors(u);
        const long long k = static_cast<long long>(nbs.size());
        for (const int v : nbs) mark[v] = u;
        long long ordered_bonded = 0;
        for (const int v : nbs) {
            for (const int w : g.neighbors(v)) ordered_bonded += mark[w] == u;
        }
        const long long pairs = k * (k - 1) / 2;
        const long long bonded = ordered_bonded / 2;
        out.triplets += pairs;
        out.closed += bonded;
        if (k >= 2) local_sum += static_cast<double>(bonded) / static_cast<double>(pairs);
    }
    out.mean_local = local_sum / g.num_heavy;
    return out;
}

}  // namespace

bool collect_graph_stats(const molecule_t* mol, graph_stats_t& stats, GraphPathMethod method) {
    stats = graph_stats_t{};
    if (mol == nullptr) return false;
    const HeavyGraph* heavy_graph = shared_data<HeavyGraph>(mol);
    if (heavy_graph == nullptr) return false;
    const HeavyGraph& g = *heavy_graph;
    const int n = g.num_heavy;
    if (n < 2) {
        stats.n_vertices = n;
        stats.is_connected = 1;
        stats.n_components = 1;
        return true;
    }
    const int m = g.num_bonds();
    const double nd = n;
    stats.n_vertices = n;
    stats.n_edges = m;
    stats.density = 2.0 * m / (nd * (nd - 1.0));

    stats.n_components = g.num_components;
    const bool connected = stats.n_components <= 1;
    stats.is_connected = connected ? 1 : 0;

    long long degree_sum = 0, degree_sq_sum = 0;
    int max_degree = 0, branch_points = 0, terminals = 0, aromatic = 0, polar = 0;
    for (int v = 0; v < n; ++v) {
        const int d = g.degree[v];
        const atom_t& atom = mol->atoms[g.atom_of_heavy[v]];
        degree_sum += d;
        degree_sq_sum += static_cast<long long>(d) * d;
        max_degree = std::max(max_degree, d);
        branch_points += d > 2;
        terminals += d == 1;
        aromatic += atom.aromatic;
        polar += is_polar(atom.element);
    }
    const double mean_degree = static_cast<double>(degree_sum) / nd;
    stats.mean_degree = mean_degree;
    stats.max_degree = max_degree;
    stats.degree_variance = std::max(0.0, static_cast<double>(degree_sq_sum) / nd - mean_degree * mean_degree);
    stats.branching_index = stats.core_ratio = branch_points / nd;
    stats.peripheral_ratio = terminals / nd;
    stats.aromatic_connectivity = aromatic / nd;

    stats.degree_assortativity = degree_assortativity(mol, g);
    const bool blocks = method == GraphPathMethod::blocks ||
                        (method == GraphPathMethod::automatic && n > kGraphBlockMinAtoms);
    const ExactPaths paths = blocks ? block_paths(mol, g) : exact_paths(g);
    stats.diameter = paths.diameter;
    stats.radius = paths.radius;
    stats.mean_eccentricity = paths.mean_eccentricity;
    stats.wiener_index = paths.wiener_index;
    stats.mean_path_length = paths.mean_path_length;
    double betweenness_sum = 0.0, polar_sum = 0.0, max_bc = 0.0;
    for (int v = 0; v < n; ++v) {
        const double bc = paths.betweenness[v];
        betweenness_sum += bc;
        max_bc = std::max(max_bc, bc);
        if (is_polar(mol->atoms[g.atom_of_heavy[v]].element)) polar_sum += bc;
    }
    stats.max_betweenness = max_bc;
    stats.mean_betweenness = betweenness_sum / nd;
    stats.polar_centrality = polar > 0 ? polar_sum / polar : 0.0;
    stats.mean_closeness = stats.mean_path_length > 0.0 ? 1.0 / stats.mean_path_length : 0.0;
    stats.max_eigenvector_centrality = m > 0 ? max_degree / std::sqrt(2.0 * m) : 0.0;

    const Clustering c = clustering(g);
    stats.global_clustering = c.triplets > 0 ? static_cast<double>(3 * (c.closed / 3)) / c.triplets : 0.0;
    stats.transitivity = stats.global_clustering;
    stats.mean_local_clustering = c.mean_local;

    stats.spectral_radius = std::sqrt(max_degree * mean_degree);
    stats.graph_energy = std::sqrt(2.0 * m * nd);
    stats.algebraic_connectivity = connected && stats.diameter > 0.0 ? 4.0 / (stats.diameter * nd) : 0.0;

    stats.cyclomatic_number = g.cyclomatic_number();
    stats.girth = paths.shortest_cycle;
    const double connectivity = connected ? (stats.peripheral_ratio > 0.3 ? 1.0 : 2.0) : 0.0;
    stats.vertex_connectivity = stats.edge_connectivity = connectivity;
    return true;
}

int descriptors_compute_graph_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return -1;
    graph_stats_t s;
    try {
        if (!collect_graph_stats(mol, s)) return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    int k = 0;
    values[k++].d = s.density;
    values[k++].i = s.is_connected;
    values[k++].i = s.n_components;
    values[k++].i = s.n_vertices;
    values[k++].i = s.n_edges;
    for (const double v : {s.mean_degree, s.max_degree, s.degree_variance, s.degree_assortativity, s.diameter,
                           s.radius, s.mean_eccentricity, s.wiener_index, s.mean_path_length, s.mean_betweenness,
                           s.max_betweenness, s.mean_closeness, s.max_eigenvector_centrality, s.polar_centrality,
                           s.global_clustering, s.mean_local_clustering, s.transitivity, s.spectral_radius,
                           s.graph_energy, s.algebraic_connectivity}) {
        values[k++].d = v;
    }
    values[k++].i = s.cyclomatic_number;
    values[k++].i = s.girth;
    values[k++].d = s.vertex_connectivity;
    values[k++].d = s.edge_connectivity;
    values[k++].d = s.branching_index;
    return k;
}

namespace {

using GraphCache = FamilyCache<kGraphCount, &descriptors_compute_graph_all>;

constexpr descriptor_category_t kCustom = DESC_CATEGORY_CUSTOM;
constexpr descriptor_value_type_t kInt = DESC_VALUE_INT;
constexpr descriptor_value_type_t kDouble = DESC_VALUE_DOUBLE;

constexpr SlotSpec kRows[kGraphCount] = {
    {"GraphDensity", "Edge density of the heavy-atom graph", kCustom, kDouble},
    {"IsConnected", "1 if the heavy-atom graph is connected", kCustom, kInt},
    {"ComponentCount", "Connected components of the heavy-atom graph", kCustom, kInt},
    {"GraphVertexCount", "Vertices (heavy atoms)", kCustom, kInt},
    {"GraphEdgeCount", "Edges (bonds between heavy atoms)", kCustom, kInt},
    {"GraphMeanDegree", "Mean vertex degree", kCustom, kDouble},
    {"GraphMaxDegree", "Maximum vertex degree", kCustom, kDouble},
    {"GraphDegreeVariance", "Variance of vertex degrees", kCustom, kDouble},
    {"DegreeAssortativity", "Degree correlation across bonds, each bond taken in both directions", kCustom, kDouble},
    {"GraphDiameter", "Largest eccentricity", kCustom, kDouble},
    {"GraphRadius", "Smallest positive eccentricity", kCustom, kDouble},
    {"MeanEccentricity", "Mean vertex eccentricity", kCustom, kDouble},
    {"GraphWienerIndex", "Sum of shortest-path distances", kCustom, kDouble},
    {"GraphMeanPathLength", "Mean shortest-path distance", kCustom, kDouble},
    {"MeanBetweenness", "Mean betweenness centrality", kCustom, kDouble},
    {"MaxBetweenness", "Maximum betweenness centrality", kCustom, kDouble},
    {"MeanCloseness", "Mean closeness (1 / mean path length)", kCustom, kDouble},
    {"MaxEigenvectorCentrality", "Eigenvector centrality estimate (max degree / sqrt(2 edges))", kCustom, kDouble},
    {"PolarAtomCentrality", "Mean betweenness of polar atoms", kCustom, kDouble},
    {"GlobalClustering", "Closed triplets / triplets", kCustom, kDouble},
    {"MeanLocalClustering", "Mean local clustering coefficient", kCustom, kDouble},
    {"GraphTransitivity", "Graph transitivity", kCustom, kDouble},
    {"SpectralRadius", "Spectral radius estimate", kCustom, kDouble},
    {"GraphEnergy", "Graph energy estimate", kCustom, kDouble},
    {"AlgebraicConnectivity", "Algebraic connectivity estimate", kCustom, kDouble},
    {"CyclomaticNumber", "Independent cycles (edges - vertices + components)", kCustom, kInt},
    {"GraphGirth", "Length of the shortest cycle", kCustom, kInt},
    {"VertexConnectivity", "Vertex connectivity estimate", kCustom, kDouble},
    {"EdgeConnectivity", "Edge connectivity estimate", kCustom, kDouble},
    {"BranchingIndex", "Branch points (degree > 2) / vertices", kCustom, kDouble},
};

}  // namespace

void descriptors_register_graph() { register_cached_family<GraphCache>(kRows); }

}  // namespace vorel::desc
