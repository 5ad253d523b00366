// Graph statistics of the hydrogen-suppressed molecular graph: size and
// density, degree distribution, distances and eccentricities, betweenness and
// closeness, clustering, spectral estimates, cycles and connectivity. Small
// graphs get exact values, larger ones closed-form estimates (limits in
// graph.hpp). All 30 values come from one pass into the family's per-thread
// cache.
#include "descriptors/graph.hpp"

#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>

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

// Connected groups of heavy atoms, by breadth-first search.
int count_components(const HeavyGraph& g) {
    std::array<bool, kGraphMaxVertices> seen{};
    std::array<int, kGraphMaxVertices> queue{};
    int components = 0;
    for (int start = 0; start < g.num_heavy; ++start) {
        if (seen[start]) continue;
        ++components;
        int head = 0, tail = 0;
        seen[start] = true;
        queue[tail++] = start;
        while (head < tail) {
            for (const int w : g.neighbors(queue[head++])) {
                if (!seen[w]) {
                    seen[w] = true;
                    queue[tail++] = w;
                }
            }
        }
    }
    return components;
}

// Degree assortativity over the heavy bonds, taking atom1 as one end and
// atom2 as the other. Sums are exact integers, so a regular graph has exactly
// zero variance and gives 0.
double degree_assortativity(const molecule_t* mol, const HeavyGraph& g) {
    long long edges = 0, sum_a = 0, sum_b = 0, sum_aa = 0, sum_bb = 0, sum_ab = 0;
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& bond = mol->bonds[j];
        if (bond.atom1 < 0 || bond.atom1 >= mol->num_atoms || bond.atom2 < 0 || bond.atom2 >= mol->num_atoms) continue;
        const int ha = g.heavy_of_atom[bond.atom1];
        const int hb = g.heavy_of_atom[bond.atom2];
        if (ha < 0 || hb < 0) continue;
        const long long da = g.degree[ha], db = g.degree[hb];
        ++edges;
        sum_a += da;
        sum_b += db;
        sum_aa += da * da;
        sum_bb += db * db;
        sum_ab += da * db;
    }
    if (edges == 0) return 0.0;
    const long long var_a = edges * sum_aa - sum_a * sum_a;  // edges^2 x variance
    const long long var_b = edges * sum_bb - sum_b * sum_b;
    if (var_a <= 0 || var_b <= 0) return 0.0;
    const double covariance = static_cast<double>(edges * sum_ab - sum_a * sum_b);
    return covariance / std::sqrt(static_cast<double>(var_a) * static_cast<double>(var_b));
}

struct ExactPaths {
    double diameter = 0, radius = 0, mean_eccentricity = 0, wiener_index = 0, mean_path_length = 0;
    std::array<double, kGraphExactBetweennessLimit> betweenness{};
    int shortest_cycle = 0;  // 0 when none was searched or found
};

// Breadth-first search from every vertex (n <= 60), one layer at a time on
// bit masks of heavy-atom numbers: eccentricities and distance sums; for
// n <= 30 also Brandes' betweenness (shortest-path counts, dependencies
// accumulated from the farthest layer back; a vertex's predecessors are its
// neighbours one layer closer to the source) and the shortest cycle (a
// non-tree edge v-w closes a cycle of dist(v) + dist(w) + 1: an edge inside
// layer l gives 2l + 1, a vertex of layer l with two neighbours in layer l - 1
// gives 2l).
using Mask = uint64_t;
static_assert(kGraphExactDistanceLimit <= 64);

Mask bit(int v) { return Mask{1} << v; }

ExactPaths exact_paths(const HeavyGraph& g) {
    const int n = g.num_heavy;
    const bool small = n <= kGraphExactBetweennessLimit;
    ExactPaths out;
    std::array<Mask, kGraphExactDistanceLimit> adjacent{};
    for (int v = 0; v < n; ++v) {
        for (const int w : g.neighbors(v)) adjacent[v] |= bit(w);
    }
    std::array<Mask, kGraphExactDistanceLimit> layer{};
    std::array<double, kGraphExactBetweennessLimit> sigma{}, delta{};
    int max_ecc = 0, min_positive_ecc = n, ecc_sum = 0;
    long long distance_total = 0, reached_pairs = 0;
    int shortest_cycle = n + 1;
    for (int s = 0; s < n; ++s) {
        Mask visited = bit(s);
        int depth = 0;
        layer[0] = bit(s);
        for (;;) {
            Mask next = 0;
            int count = 0;  // vertices of this layer
            for (Mask f = layer[depth]; f != 0; f &= f - 1, ++count) next |= adjacent[std::countr_zero(f)];
            if (depth > 0) {
                distance_total += static_cast<long long>(depth) * count;
                reached_pairs += count;
            }
            next &= ~visited;
            if (next == 0) break;
            layer[++depth] = next;
            visited |= next;
        }
        max_ecc = std::max(max_ecc, depth);
        if (depth > 0) min_positive_ecc = std::min(min_positive_ecc, depth);
        ecc_sum += depth;
        if (!small) continue;

        sigma[s] = 1.0;
        for (int l = 1; l <= depth; ++l) {
            for (Mask f = layer[l]; f != 0; f &= f - 1) {
                const int w = std::countr_zero(f);
                const Mask predecessors = adjacent[w] & layer[l - 1];
                if (adjacent[w] & layer[l]) shortest_cycle = std::min(shortest_cycle, 2 * l + 1);
                const bool two_or_more = (predecessors & (predecessors - 1)) != 0;
                if (two_or_more) shortest_cycle = std::min(shortest_cycle, 2 * l);
                double paths = 0.0;
                for (Mask p = predecessors; p != 0; p &= p - 1) paths += sigma[std::countr_zero(p)];
                sigma[w] = paths;
            }
        }
        for (Mask f = visited; f != 0; f &= f - 1) delta[std::countr_zero(f)] = 0.0;
        for (int l = depth; l >= 1; --l) {
            for (Mask f = layer[l]; f != 0; f &= f - 1) {
                const int w = std::countr_zero(f);
                // Dependency per shortest path through w; most vertices have one
                // shortest path from the source, which spares the division.
                const double share = sigma[w] == 1.0 ? 1.0 + delta[w] : (1.0 + delta[w]) / sigma[w];
                for (Mask p = adjacent[w] & layer[l - 1]; p != 0; p &= p - 1) {
                    const int v = std::countr_zero(p);
                    delta[v] += sigma[v] * share;
                }
                out.betweenness[w] += delta[w];
            }
        }
    }
    if (small) {
        for (int v = 0; v < n; ++v) out.betweenness[v] *= 0.5;  // each pair was counted in both directions
    }
    out.diameter = max_ecc;
    out.radius = min_positive_ecc < n ? min_positive_ecc : 0;
    out.mean_eccentricity = static_cast<double>(ecc_sum) / n;
    out.wiener_index = 0.5 * static_cast<double>(distance_total);
    out.mean_path_length =
        reached_pairs > 0 ? static_cast<double>(distance_total) / static_cast<double>(reached_pairs) : 0.0;
    out.shortest_cycle = small && shortest_cycle <= n ? shortest_cycle : 0;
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
    std::array<int, kGraphMaxVertices> mark;
    mark.fill(-1);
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

bool collect_graph_stats(const molecule_t* mol, graph_stats_t& stats) {
    stats = graph_stats_t{};
    if (mol == nullptr) return false;
    const HeavyGraph* heavy_graph = shared_data<HeavyGraph>(mol);
    if (heavy_graph == nullptr) return false;
    const HeavyGraph& g = *heavy_graph;
    const int n = g.num_heavy;
    if (n < 2 || n > kGraphMaxVertices) {
        stats.n_vertices = n;
        stats.is_connected = 1;
        stats.n_components = 1;
        return true;
    }
    int m = 0;
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& bond = mol->bonds[j];
        if (bond.atom1 < 0 || bond.atom1 >= mol->num_atoms || bond.atom2 < 0 || bond.atom2 >= mol->num_atoms) continue;
        m += g.heavy_of_atom[bond.atom1] >= 0 && g.heavy_of_atom[bond.atom2] >= 0;
    }
    const double nd = n;
    stats.n_vertices = n;
    stats.n_edges = m;
    stats.density = 2.0 * m / (nd * (nd - 1.0));

    stats.n_components = count_components(g);
    const bool connected = stats.n_components <= 1;
    stats.is_connected = connected ? 1 : 0;

    long long degree_sum = 0, degree_sq_sum = 0, polar_degree_sum = 0;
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
        if (is_polar(atom.element)) {
            ++polar;
            polar_degree_sum += d;
        }
    }
    const double mean_degree = static_cast<double>(degree_sum) / nd;
    stats.mean_degree = mean_degree;
    stats.max_degree = max_degree;
    stats.degree_variance = std::max(0.0, static_cast<double>(degree_sq_sum) / nd - mean_degree * mean_degree);
    stats.branching_index = stats.core_ratio = branch_points / nd;
    stats.peripheral_ratio = terminals / nd;
    stats.aromatic_connectivity = aromatic / nd;

    const bool exact_distances = m >= 1 && n <= kGraphExactDistanceLimit;
    ExactPaths paths;
    if (exact_distances) {
        stats.degree_assortativity = degree_assortativity(mol, g);
        paths = exact_paths(g);
        stats.diameter = paths.diameter;
        stats.radius = paths.radius;
        stats.mean_eccentricity = paths.mean_eccentricity;
        stats.wiener_index = paths.wiener_index;
        stats.mean_path_length = paths.mean_path_length;
    } else if (connected && mean_degree > 0.0) {
        const double d = 2.0 + std::log(nd) / std::log(1.0 + mean_degree);
        stats.diameter = d;
        stats.radius = d / 2.0;
        stats.mean_eccentricity = 0.75 * d;
        stats.mean_path_length = 0.375 * d;
        stats.wiener_index = 0.25 * nd * (nd - 1.0) * stats.mean_eccentricity;
    }

    if (n > kGraphExactBetweennessLimit) {
        if (mean_degree > 0.0 && max_degree > 0) {
            const double h = (nd * (nd - 1.0) - 2.0 * (nd - 1.0)) * max_degree / (2.0 * mean_degree * nd);
            const double polar_mean_degree = polar > 0 ? static_cast<double>(polar_degree_sum) / polar : 0.0;
            stats.max_betweenness = h;
            stats.mean_betweenness = h * mean_degree / max_degree;
            stats.polar_centrality = h * (mean_degree / max_degree) * polar_mean_degree / (mean_degree + 0.001);
        }
    } else if (exact_distances) {
        double sum = 0.0, polar_sum = 0.0, max_bc = 0.0;
        for (int v = 0; v < n; ++v) {
            const double bc = paths.betweenness[v];
            sum += bc;
            max_bc = std::max(max_bc, bc);
            if (is_polar(mol->atoms[g.atom_of_heavy[v]].element)) polar_sum += bc;
        }
        stats.max_betweenness = max_bc;
        stats.mean_betweenness = sum / nd;
        stats.polar_centrality = polar > 0 ? polar_sum / polar : 0.0;
    }
    stats.mean_closeness = stats.mean_path_length > 0.0 ? 1.0 / stats.mean_path_length : 0.0;
    stats.max_eigenvector_centrality = m > 0 ? max_degree / std::sqrt(2.0 * m) : 0.0;

    const Clustering c = clustering(g);
    stats.global_clustering = c.triplets > 0 ? static_cast<double>(3 * (c.closed / 3)) / c.triplets : 0.0;
    stats.transitivity = stats.global_clustering;
    stats.mean_local_clustering = n <= kGraphExactDistanceLimit ? c.mean_local : stats.global_clustering;

    stats.spectral_radius = std::sqrt(max_degree * mean_degree);
    stats.graph_energy = std::sqrt(2.0 * m * nd);
    stats.algebraic_connectivity = connected && stats.diameter > 0.0 ? 4.0 / (stats.diameter * nd) : 0.0;

    stats.cyclomatic_number = m + stats.n_components - n;
    if (stats.cyclomatic_number != 0) {
        stats.girth = n > kGraphExactBetweennessLimit ? 5 : paths.shortest_cycle;
    }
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
    {"DegreeAssortativity", "Degree correlation across edges", kCustom, kDouble},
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
