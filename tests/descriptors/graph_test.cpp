// Graph statistics of the hydrogen-suppressed graph: exact values for small
// graphs, the closed-form estimates above the size thresholds, and graphs
// without edges or with several components.
#include "../canonicalizer/test_support.hpp"
#include "descriptors/graph.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

using vorel::desc::collect_graph_stats;
using vorel::desc::graph_stats_t;
using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

class GraphTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

graph_stats_t stats_of(const std::string& smiles) {
    MoleculePtr mol = parse(smiles);
    EXPECT_TRUE(mol) << smiles;
    graph_stats_t stats;
    EXPECT_TRUE(mol && collect_graph_stats(mol.get(), stats)) << smiles;
    return stats;
}

std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// A ring of n carbons.
std::string carbon_ring(int n) { return "C1" + repeat("C", n - 2) + "C1"; }

struct Case {
    const char* smiles;
    const char* name;
    double expected;
};

constexpr Case kCases[] = {
    {"c1ccccc1", "GraphDensity", 0.4}, {"c1ccccc1", "GraphMeanDegree", 2}, {"c1ccccc1", "GraphDegreeVariance", 0},
    {"c1ccccc1", "GraphDiameter", 3}, {"c1ccccc1", "GraphRadius", 3}, {"c1ccccc1", "CyclomaticNumber", 1},
    {"c1ccccc1", "GraphGirth", 6}, {"c1ccccc1", "GraphTransitivity", 0}, {"c1ccccc1", "BranchingIndex", 0},
    {"c1ccccc1", "VertexConnectivity", 2}, {"c1ccccc1", "EdgeConnectivity", 2}, {"c1ccccc1", "IsConnected", 1},
    {"c1ccccc1", "DegreeAssortativity", 0}, {"c1ccccc1", "GraphWienerIndex", 27},
    {"c1ccccc1", "GraphMeanPathLength", 1.8}, {"c1ccccc1", "MeanCloseness", 1 / 1.8},
    // Opposite atoms of an even ring are joined by two shortest paths, each carrying half.
    {"c1ccccc1", "MeanBetweenness", 2}, {"C1CCC1", "MaxBetweenness", 0.5}, {"C1CCC1", "GraphGirth", 4},
    {"CC(C)C", "BranchingIndex", 0.25}, {"CC(C)C", "VertexConnectivity", 1}, {"CC(C)C", "GraphMaxDegree", 3},
    {"CC(C)C", "DegreeAssortativity", -1}, {"CC(C)C", "GraphRadius", 1}, {"CC(C)C", "GraphDiameter", 2},
    {"CC(C)C", "MaxBetweenness", 3}, {"CC(C)C", "MeanBetweenness", 0.75},
    // Propane: the middle atom lies on the one path between the ends.
    {"CCC", "MaxBetweenness", 1}, {"OCC", "PolarAtomCentrality", 0}, {"COC", "PolarAtomCentrality", 1},
    {"CCC", "MaxEigenvectorCentrality", 1}, {"CCC", "SpectralRadius", std::sqrt(2 * 4.0 / 3)},
    {"CCC", "GraphEnergy", std::sqrt(12.0)}, {"CCC", "AlgebraicConnectivity", 4.0 / 6},
    {"C1CC1", "GlobalClustering", 1}, {"C1CC1", "MeanLocalClustering", 1}, {"C1CC1", "GraphGirth", 3},
    {"CC1CC1", "MeanLocalClustering", (1 + 1 + 1.0 / 3) / 4}, {"CC1CC1", "GlobalClustering", 3.0 / 5},
    {"C1CC2CCC1C2", "GraphGirth", 5}, {"C1CC2CCC1C2", "CyclomaticNumber", 2},
    // Salt: two components, no connectivity.
    {"CC(=O)[O-].[Na+]", "IsConnected", 0}, {"CC(=O)[O-].[Na+]", "ComponentCount", 2},
    {"CC(=O)[O-].[Na+]", "AlgebraicConnectivity", 0}, {"CC(=O)[O-].[Na+]", "VertexConnectivity", 0},
    {"CC(=O)[O-].[Na+]", "CyclomaticNumber", 0}, {"CC(=O)[O-].[Na+]", "GraphDiameter", 2},
    // Hydrogens are not vertices; one heavy atom has only the vertex count.
    {"[H]C([H])([H])[H]", "GraphVertexCount", 1}, {"C", "IsConnected", 1}, {"C", "ComponentCount", 1},
    {"C", "GraphEdgeCount", 0}, {"C", "GraphDensity", 0}, {"[H][H]", "GraphVertexCount", 0},
};

TEST_F(GraphTest, ExampleValues) {
    for (const Case& c : kCases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        const descriptor_def_t* def = descriptor_get(c.name);
        ASSERT_NE(def, nullptr) << c.name;
        descriptor_value_t value{};
        ASSERT_EQ(def->compute(mol.get(), &value), VOREL_OK) << c.name;
        const double got = def->value_type == DESC_VALUE_INT ? static_cast<double>(value.i) : value.d;
        EXPECT_NEAR(got, c.expected, 1e-12) << c.smiles << " " << c.name;
    }
}

// Distances, betweenness and girth are exact at every size (hand-computed
// closed forms for paths and rings).
TEST_F(GraphTest, ExactAtEverySize) {
    // Linear C70: diameter n - 1, radius n / 2, Wiener (n - 1) n (n + 1) / 6,
    // vertex k of a path lies on (k - 1)(n - k) shortest paths.
    const graph_stats_t chain = stats_of(repeat("C", 70));
    EXPECT_EQ(chain.diameter, 69);
    EXPECT_EQ(chain.radius, 35);
    EXPECT_EQ(chain.wiener_index, 57155);
    EXPECT_NEAR(chain.mean_path_length, 71.0 / 3, 1e-12);
    EXPECT_NEAR(chain.max_betweenness, 34 * 35, 1e-9);
    EXPECT_NEAR(chain.mean_betweenness, 69.0 * 68 / 6, 1e-9);
    // Bonds both ways: 2 of degrees (1,2), 67 of (2,2): r = (138 x 544 - 274^2) / (138 x 546 - 274^2).
    EXPECT_NEAR(chain.degree_assortativity, -4.0 / 272, 1e-12);
    EXPECT_EQ(chain.girth, 0);

    const graph_stats_t long_chain = stats_of(repeat("C", 600));
    EXPECT_EQ(long_chain.diameter, 599);
    EXPECT_EQ(long_chain.wiener_index, 599.0 * 600 * 601 / 6);
    EXPECT_EQ(long_chain.n_edges, 599);

    // A 36-membered ring carrying a phenyl: the shortest cycle is the phenyl's.
    const graph_stats_t ring_phenyl = stats_of("C1" + repeat("C", 34) + "C1c1ccccc1");
    EXPECT_EQ(ring_phenyl.girth, 6);
    EXPECT_EQ(ring_phenyl.cyclomatic_number, 2);
    const graph_stats_t ring = stats_of(carbon_ring(36));
    EXPECT_EQ(ring.girth, 36);
    EXPECT_EQ(ring.diameter, 18);
    // Every vertex of a ring is alike. Pairs at distance d < 18 (36 each) have
    // d - 1 inner vertices; the 18 antipodal pairs split 17 between two paths:
    // total (36 x 136 + 18 x 17) / 36 vertices = 144.5.
    EXPECT_NEAR(ring.max_betweenness, ring.mean_betweenness, 1e-9);
    EXPECT_NEAR(ring.mean_betweenness, 144.5, 1e-9);
}

// No heavy bonds, or several components: nothing divides by 0 or by ln 1.
TEST_F(GraphTest, EdgelessAndDisconnectedGraphsStayFinite) {
    for (const std::string& smiles : {repeat("C.", 30) + "C", repeat("C.", 70) + "C", std::string("C.C"),
                                      repeat("C", 70) + ".[Na+]", repeat("C", 40) + "." + repeat("C", 40)}) {
        const graph_stats_t s = stats_of(smiles);
        const std::array<double, 25> fields = {
            s.density, s.mean_degree, s.max_degree, s.degree_variance, s.degree_assortativity, s.diameter,
            s.radius, s.mean_eccentricity, s.wiener_index, s.mean_path_length, s.mean_betweenness,
            s.max_betweenness, s.mean_closeness, s.max_eigenvector_centrality, s.global_clustering,
            s.mean_local_clustering, s.transitivity, s.spectral_radius, s.graph_energy, s.algebraic_connectivity,
            s.vertex_connectivity, s.edge_connectivity, s.polar_centrality, s.branching_index, s.core_ratio};
        for (const double v : fields) EXPECT_TRUE(std::isfinite(v)) << smiles;
        EXPECT_EQ(s.is_connected, 0) << smiles;
        EXPECT_EQ(s.algebraic_connectivity, 0.0) << smiles;
        EXPECT_EQ(s.vertex_connectivity, 0.0) << smiles;
    }
    // A large salt keeps exact distances within its pieces; 70 separate atoms are 70 components.
    const graph_stats_t salt = stats_of(repeat("C", 70) + ".[Na+]");
    EXPECT_EQ(salt.diameter, 69.0);
    EXPECT_EQ(salt.wiener_index, 57155.0);
    EXPECT_EQ(salt.n_components, 2);
    EXPECT_EQ(stats_of(repeat("C.", 69) + "C").n_components, 70);
    EXPECT_EQ(stats_of(repeat("C.", 69) + "C").cyclomatic_number, 0);
    // Betweenness of a large graph with edges in two parts.
    EXPECT_GT(stats_of(repeat("C", 40) + "." + repeat("C", 40)).max_betweenness, 0.0);
}

TEST_F(GraphTest, BatchFillsThirtyValuesAndRejectsNull) {
    MoleculePtr mol = parse("c1ccccc1O");
    std::array<descriptor_value_t, vorel::desc::kGraphCount> values{};
    EXPECT_EQ(vorel::desc::descriptors_compute_graph_all(mol.get(), values.data()), vorel::desc::kGraphCount);
    EXPECT_EQ(values[3].i, 7);  // GraphVertexCount
    EXPECT_EQ(vorel::desc::descriptors_compute_graph_all(nullptr, values.data()), -1);
    EXPECT_EQ(vorel::desc::descriptors_compute_graph_all(mol.get(), nullptr), -1);
    descriptor_value_t value{};
    EXPECT_EQ(descriptor_get("GraphDensity")->compute(nullptr, &value), VOREL_ERROR_INVALID_INPUT);
}

}  // namespace
