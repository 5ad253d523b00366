// The constitutional, MQN, graph and ring-complexity families over real
// molecules: finite values, agreement between families that count the same
// thing, the same values from 8 threads as from one, and the same values for
// every atom order of a molecule.
#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

// Thirty graph-family names; the count check below expects exactly 30.
constexpr const char* kGraphNames[] = {
    "GraphDensity", "IsConnected", "ComponentCount", "GraphVertexCount", "GraphEdgeCount", "GraphMeanDegree",
    "GraphMaxDegree", "GraphDegreeVariance", "DegreeAssortativity", "GraphDiameter", "GraphRadius",
    "MeanEccentricity", "GraphWienerIndex", "GraphMeanPathLength", "MeanBetweenness", "MaxBetweenness",
    "MeanCloseness", "MaxEigenvectorCentrality", "PolarAtomCentrality", "GlobalClustering",
    "MeanLocalClustering", "GraphTransitivity", "SpectralRadius", "GraphEnergy", "AlgebraicConnectivity",
    "CyclomaticNumber", "GraphGirth", "VertexConnectivity", "EdgeConnectivity", "BranchingIndex"};

// Nine ring-complexity names; the count check below expects exactly 9.
constexpr const char* kRingNames[] = {"Ring7Count", "HeterocyclicRingCount", "FusedRingAtoms", "FusedRingBonds",
                                      "RingComplexityIndex", "RingSystemComplexity", "RingAtomRatio",
                                      "AromaticAtomRatio", "TotalRingCount"};

// The families' registered descriptors, in a fixed order.
std::vector<const descriptor_def_t*> family_descriptors() {
    // The registry must be initialised before any lookup by category or by name.
    descriptors_init();
    // The vector is sized to 64 so the category query has room, then cut down to the count it
    // returns (34 is expected below).
    std::vector<const descriptor_def_t*> defs(64);
    defs.resize(static_cast<size_t>(descriptor_get_by_category(DESC_CATEGORY_CONSTITUTIONAL, defs.data(), 64)));
    // MQN1 through MQN42. A name that is not registered pushes a null pointer, which the first
    // test then rejects.
    for (int k = 1; k <= 42; ++k) defs.push_back(descriptor_get(("MQN" + std::to_string(k)).c_str()));
    for (const char* name : kGraphNames) defs.push_back(descriptor_get(name));
    for (const char* name : kRingNames) defs.push_back(descriptor_get(name));
    return defs;
}

// The list is built once, in a function-local static, and shared by every test and thread. Calling
// defs() before threads start means the registry is initialised on one thread.
const std::vector<const descriptor_def_t*>& defs() {
    static const std::vector<const descriptor_def_t*> all = family_descriptors();
    return all;
}

// Values come back in defs() order. Integer results are widened to double, so one vector holds
// every family, and a failed compute is recorded as a test failure but still stored.
std::vector<double> values_of(const molecule_t* mol) {
    std::vector<double> out;
    for (const descriptor_def_t* def : defs()) {
        descriptor_value_t value{};
        EXPECT_EQ(def->compute(mol, &value), VOREL_OK) << def->name;
        out.push_back(def->value_type == DESC_VALUE_INT ? static_cast<double>(value.i) : value.d);
    }
    return out;
}

// Looks up a single descriptor by name for the cross-family checks. The definition is used without
// a null check, so only registered names may be passed.
double value(const molecule_t* mol, const char* name) {
    descriptor_value_t v{};
    const descriptor_def_t* def = descriptor_get(name);
    EXPECT_EQ(def->compute(mol, &v), VOREL_OK) << name;
    return def->value_type == DESC_VALUE_INT ? static_cast<double>(v.i) : v.d;
}

// Up to 700 molecules from the first data set followed by up to 300 from the second; the tests
// index into this combined order.
std::vector<std::string> molecules() {
    auto smiles = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 700);
    const auto diverse = vorel_test::read_data_set("diverse.smi", "diverse_sample.smi", 300);
    smiles.insert(smiles.end(), diverse.begin(), diverse.end());
    return smiles;
}

TEST(StructureFamiliesDataTest, ValuesAreFiniteAndFamiliesAgree) {
    // 34 constitutional, 42 MQN, 30 graph and 9 ring descriptors, 115 in all.
    ASSERT_EQ(defs().size(), 34u + 42u + 30u + 9u);
    for (const descriptor_def_t* def : defs()) ASSERT_NE(def, nullptr);
    int parsed = 0;
    for (const std::string& smiles : molecules()) {
        MoleculePtr mol = parse(smiles);
        if (!mol) continue;
        ++parsed;
        const std::vector<double> v = values_of(mol.get());
        for (size_t k = 0; k < v.size(); ++k) ASSERT_TRUE(std::isfinite(v[k])) << smiles << " " << defs()[k]->name;

        const double edges = value(mol.get(), "GraphEdgeCount");
        const double vertices = value(mol.get(), "GraphVertexCount");
        // Checked only for molecules with 2 to 512 vertices: the two bond partitions must each add
        // up to the edge count, and MQN12 must equal the vertex count.
        if (vertices >= 2 && vertices <= 512) {
            EXPECT_EQ(value(mol.get(), "Const_PolarBonds") + value(mol.get(), "Const_NonpolarBonds"), edges) << smiles;
            EXPECT_EQ(value(mol.get(), "Const_CarbonOnlyBonds") + value(mol.get(), "Const_HeteroBonds"), edges);
            EXPECT_EQ(vertices, value(mol.get(), "MQN12")) << smiles;
        }
        EXPECT_EQ(value(mol.get(), "Const_N_Aromatic") + value(mol.get(), "Const_N_Aliphatic"),
                  value(mol.get(), "NitrogenCount"));
        EXPECT_EQ(value(mol.get(), "MQN8") + value(mol.get(), "MQN9"), value(mol.get(), "NitrogenCount"));
        EXPECT_EQ(value(mol.get(), "TotalRingCount"), value(mol.get(), "MQN31"));
        EXPECT_LE(value(mol.get(), "GraphGirth"), vertices);
        EXPECT_LE(value(mol.get(), "GlobalClustering"), 1.0);
        EXPECT_GE(value(mol.get(), "GraphDegreeVariance"), 0.0);
    }
    // At least 901 of the up to 1000 SMILES must parse, so a broken data set cannot make the test
    // pass vacuously.
    EXPECT_GT(parsed, 900);
}

TEST(StructureFamiliesDataTest, EightThreadsGiveTheValuesOfOne) {
    std::vector<std::string> smiles = molecules();
    // The work is capped at 120 molecules, since each thread computes all 115 descriptors for
    // every one of them.
    smiles.resize(std::min<size_t>(smiles.size(), 120));
    // Builds the shared definition list before any thread can race to be first.
    defs();
    // The reference values are computed serially first. A molecule that does not parse gets an
    // empty vector, and the threads skip it too.
    std::vector<std::vector<double>> expected;
    for (const std::string& s : smiles) {
        MoleculePtr mol = parse(s);
        expected.push_back(mol ? values_of(mol.get()) : std::vector<double>{});
    }
    // Each thread writes only its own counter, so no shared state needs a lock.
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            // Each thread walks the molecules from its own starting point.
            for (size_t k = 0; k < smiles.size(); ++k) {
                // With 120 molecules thread t starts at 15 * t (thread 7 at 105) and wraps around,
                // so different threads work on different molecules at the same moment.
                const size_t i = (k + static_cast<size_t>(t) * 15) % smiles.size();
                MoleculePtr mol = parse(smiles[i]);
                if (!mol) continue;
                const std::vector<double> got = values_of(mol.get());
                // memcmp demands bit-identical doubles, stricter than ==, so even a last-bit
                // difference from shared scratch state counts as a mismatch.
                if (got.size() != expected[i].size() ||
                    std::memcmp(got.data(), expected[i].data(), got.size() * sizeof(double)) != 0) {
                    ++mismatches[static_cast<size_t>(t)];
                }
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(mismatches[static_cast<size_t>(t)], 0) << "thread " << t;
}

// Every value is a property of the graph, except the degree assortativity,
// which reads each bond's ends in stored order; through the SMILES entry,
// which rebuilds the molecule in canonical order, that one is fixed too.
TEST(StructureFamiliesDataTest, AtomOrderDoesNotChangeValues) {
    // Uses 150 molecules from the first data set. The fixed seed makes the rewritten atom orders
    // the same on every run.
    std::vector<std::string> smiles = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 150);
    std::mt19937 rng(20261212);
    for (const std::string& s : smiles) {
        MoleculePtr mol = parse(s);
        ASSERT_TRUE(mol) << s;
        const std::vector<double> reference = values_of(mol.get());
        // The molecule is written out again as a SMILES string in a different atom order and
        // parsed back.
        const std::string rewritten = vorel_test::random_smiles(mol.get(), rng);
        MoleculePtr other = parse(rewritten);
        ASSERT_TRUE(other) << rewritten;
        const std::vector<double> got = values_of(other.get());
        for (size_t k = 0; k < got.size(); ++k) {
            // Degree assortativity depends on stored bond direction, so it is excluded from the
            // order check here.
            if (std::strcmp(defs()[k]->name, "DegreeAssortativity") == 0) continue;
            // The tolerance is relative, 1e-9 * (1 + |reference|), so large values such as path
            // sums are not held to an absolute 1e-9.
            EXPECT_NEAR(got[k], reference[k], 1e-9 * (1 + std::fabs(reference[k])))
                << s << " vs " << rewritten << " " << defs()[k]->name;
        }
    }
    // This indexes smiles[0] and smiles[1], so the data set must yield at least two molecules.
    for (const std::string& s : {smiles[0], smiles[1]}) {
        MoleculePtr mol = parse(s);
        const std::string rewritten = vorel_test::random_smiles(mol.get(), rng);
        descriptor_value_t a{}, b{};
        char error[128] = {};
        // Through the SMILES entry both strings are rebuilt in canonical order, so the
        // assortativity values must match exactly.
        ASSERT_EQ(descriptor_compute_from_smiles(s.c_str(), "DegreeAssortativity", &a, error, sizeof error), VOREL_OK);
        ASSERT_EQ(descriptor_compute_from_smiles(rewritten.c_str(), "DegreeAssortativity", &b, error, sizeof error),
                  VOREL_OK);
        EXPECT_EQ(a.d, b.d) << s << " vs " << rewritten;
    }
}

// A 2,000-atom chain computes in a thread with a 256 KiB stack: no work
// array of these families grows with the molecule on the stack.
TEST(StructureFamiliesDataTest, LargeMoleculeFitsASmallStack) {
    std::string smiles;
    // Each NCC(=O) unit has four heavy atoms and one carbonyl O, so 500 units give 2000 atoms and
    // 500 carbonyl oxygens.
    for (int i = 0; i < 500; ++i) smiles += "NCC(=O)";
    MoleculePtr mol = parse(smiles);
    ASSERT_TRUE(mol);
    ASSERT_EQ(mol->num_atoms, 2000);
    defs();
    // Carries the molecule into the thread and the values back out through pthread's single void*
    // argument.
    struct Job {
        const molecule_t* mol;
        std::vector<double> values;
    } job{mol.get(), {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 256 * 1024 = 262144 bytes, so a work array that grows with the 2000-atom molecule and sits
    // on the stack would overflow it.
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* arg) -> void* {
                      auto* j = static_cast<Job*>(arg);
                      j->values = values_of(j->mol);
                      return nullptr;
                  },
                  &job),
              0);
    // job.values is read only after the join, so the two threads never touch it at the same time.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    // Only the count is checked here; the spot checks below recompute on the main thread.
    ASSERT_EQ(job.values.size(), defs().size());
    EXPECT_EQ(value(mol.get(), "MQN12"), 2000);
    EXPECT_EQ(value(mol.get(), "GraphVertexCount"), 2000);
    EXPECT_EQ(value(mol.get(), "Const_O_Carbonyl"), 500);
}

}  // namespace
