// The topology, connectivity (chi) and Zagreb families: exact values on small
// molecules, the size limit, hydrogen-only molecules, wide arithmetic on large
// graphs, and finite values over a data set.
#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorel::desc {
// The connectivity family's own Chi0, which the registry refuses (the
// topology family holds the name).
vorel_status_t chi_0(const molecule_t* mol, descriptor_value_t* value);
}  // namespace vorel::desc

namespace {

using vorel_test::MoleculePtr;
using vorel_test::parse;

// Initialises the registry once for the whole suite, before the first test runs.
class TopologyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

// Computes through descriptor_compute by name; the definition is fetched only to learn the value
// type. An unregistered name records a failure and returns NaN, so the comparison that follows
// fails as well.
double value_of(const molecule_t* mol, const std::string& name) {
    const descriptor_def_t* def = descriptor_get(name.c_str());
    if (def == nullptr) {
        ADD_FAILURE() << name << " is not registered";
        return NAN;
    }
    descriptor_value_t v{};
    EXPECT_EQ(descriptor_compute(mol, name.c_str(), &v), VOREL_OK) << name;
    return def->value_type == DESC_VALUE_INT ? static_cast<double>(v.i) : v.d;
}

struct Case {
    const char* smiles;
    const char* name;
    double expected;
};

// Propane has degrees 1, 2, 1. That gives Chi0 = 1 + 1 + 1/sqrt2, Zagreb1 = 1 + 4 + 1 = 6,
// HyperZagreb = 3^2 + 3^2 = 18, Wiener = 1 + 1 + 2 = 4, and Kappa1 = n(n-1)^2/P1^2 = 3*4/4. In the
// valence chi cases, O-H has delta (6-1)/(8-6-1) = 5 and Cl has 7/(17-7-1) = 7/9.
TEST_F(TopologyTest, ExactValuesOnSmallMolecules) {
    const double s2 = std::sqrt(2.0);
    const Case cases[] = {
        // methane: a single heavy atom
        {"C", "Chi0", 0.0},
        {"C", "Kappa1", 0.0},
        {"C", "Zagreb_M1", 0.0},
        {"C", "ZagVertexCount", 1.0},
        {"C", "Zagreb_M1v", 0.01},
        {"C", "WienerIndex", 0.0},
        // propane
        {"CCC", "Chi0", 2.0 + 1.0 / s2},
        {"CCC", "Chi1", s2},
        {"CCC", "RandicIndex", s2},
        {"CCC", "Chi2Path", 1.0 / s2},
        {"CCC", "Chi2", 1.0 / s2},
        {"CCC", "Zagreb1", 6},
        {"CCC", "Zagreb2", 4},
        {"CCC", "HyperZagreb", 18},
        {"CCC", "NormZagreb1", 2.0},
        {"CCC", "WienerIndex", 4},
        {"CCC", "MeanPathLength", 8.0 / 6.0},
        {"CCC", "MolecularDiameter", 2},
        {"CCC", "BalabanJ", 4.0 / std::sqrt(6.0)},
        {"CCC", "MeanNeighborDegree", 6.0 / 4.0},
        {"CCC", "TwoHopReachability", 2.0},
        // Kier's kappa: n = 3, P1 = 2, P2 = 1, no 3-paths.
        {"CCC", "Kappa1", 3.0 * 2 * 2 / (2 * 2)},
        {"CCC", "Kappa2", 2.0 * 1 * 1 / 1},
        {"CCC", "Kappa3", 0.0},
        {"CCC", "Zagreb_M1v", 6.0},
        {"CCC", "Zagreb_M2v", 4.0},
        {"CCC", "Zagreb_M1mod", 2.25},
        {"CCC", "Zagreb_M2mod", 1.0},
        {"CCC", "Zagreb_M1_3", 10.0},
        {"CCC", "AZI", 16.0},
        {"CCC", "Randic", s2},
        {"CCC", "Harmonic", 4.0 / 3.0},
        {"CCC", "SumConn", 2.0 / std::sqrt(3.0)},
        {"CCC", "ABC", s2},
        {"CCC", "GA", 4.0 * s2 / 3.0},
        {"CCC", "Balaban_J", 4.0 / std::sqrt(6.0)},
        {"CCC", "Wiener", 4.0},
        {"CCC", "HyperWiener", 4.0 + 4.0 / 3.0},
        {"CCC", "AvgWiener", 4.0 / 3.0},
        {"CCC", "NarumiKatayama", std::log(2.0)},
        {"CCC", "Schultz", 14.0},
        {"CCC", "Gutman", 16.0 / 3.0},
        {"CCC", "ZagEdgeCount", 2.0},
        {"CCC", "Cyclomatic", 0.0},
        {"CCC", "AvgZagreb_M1", 2.0},
        // Kier-Hall valence deltas (Zv - H) / (Z - Zv - 1) in every valence chi
        {"CCO", "Chi0v", 1.0 + 1.0 / s2 + 1.0 / std::sqrt(5.0)},
        {"CCO", "Chi1v", 1.0 / s2 + 1.0 / std::sqrt(10.0)},
        {"CCCl", "Chi0v", 1.0 + 1.0 / s2 + 1.0 / std::sqrt(7.0 / 9.0)},
        {"CCCl", "Chi1v", 1.0 / s2 + 1.0 / std::sqrt(14.0 / 9.0)},
        {"CCCl", "Chi2v", 1.0 / std::sqrt(14.0 / 9.0)},
        // polarity
        {"CCO", "IonizableDensity", 1.0 / 3.0},
        {"CCO", "PolarPeripheryRatio", 1.0},
        {"CCO", "HydrophobicCoreIndex", 0.0},
        {"CCO", "TopoPolarDegreeSum", 1},
        {"NCCO", "ChargeablePathSum", 3},
        {"OCC(O)CO", "PolarClusterSize", 1},
        {"NN(O)C", "PolarClusterSize", 3},
        {"CC(C)(C)C", "HydrophobicCoreIndex", 0.2},
        // a three-membered ring is no 3-path: paths never revisit an atom
        {"C1CC1", "Chi3p", 0.0},
        {"C1CC1", "Chi3Path", 0.0},
        {"C1CC1", "Cyclomatic", 1.0},
        // ring topology
        {"c1ccc(cc1)-c1ccccc1", "RingSystemCount", 2},  // rings share no atom
        {"c1ccc(cc1)-c1ccccc1", "BridgeBondCount", 1},
        {"c1ccc(cc1)-c1ccccc1", "FusedRingAtomRatio", 0.0},
        {"c1ccc2ccccc2c1", "FusedRingAtomRatio", 0.2},
        {"c1ccc2ccccc2c1", "RingSystemCount", 1},
        {"C1CC1CCC1CC1", "RingSystemCount", 2},
        {"Cc1ccccc1", "LipophilicChainLength", 4},
        {"Cc1ccccc1", "BridgeBondCount", 1},
        {"[H]c1ccccc1", "BridgeBondCount", 0},  // explicit hydrogens are no vertices
        // two fragments: pairs across fragments count in the denominator
        {"CCO.O", "MeanPathLength", 8.0 / 12.0},
        {"CCO.O", "Balaban_J", 4.0 / std::sqrt(6.0)},
        {"CCO.O", "Cyclomatic", 0.0},
    };
    // All of these are exact small-graph values, so the tolerance is a tight absolute 1e-12.
    for (const Case& c : cases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_NEAR(value_of(mol.get(), c.name), c.expected, 1e-12) << c.smiles << " " << c.name;
    }
}

// When two families define the same name, the registry hands out the topology family's Chi0,
// identified by its description. The connectivity family's version, called directly, must give the
// same propane value, 2 + 1/sqrt2.
TEST_F(TopologyTest, TopologyFamilyOwnsSharedNames) {
    const descriptor_def_t* chi0 = descriptor_get("Chi0");
    ASSERT_NE(chi0, nullptr);
    EXPECT_STREQ(chi0->description, "Zero-order connectivity index");
    // The connectivity family's Chi0 is computed all the same.
    MoleculePtr mol = parse("CCC");
    descriptor_value_t v{};
    ASSERT_EQ(vorel::desc::chi_0(mol.get(), &v), VOREL_OK);
    EXPECT_NEAR(v.d, 2.0 + 1.0 / std::sqrt(2.0), 1e-12);
}

TEST_F(TopologyTest, HydrogenOnlyAndEmptyMoleculesGiveZeros) {
    MoleculePtr empty(molecule_create());
    // The empty string stands for the molecule from molecule_create, which is never parsed; the
    // other two inputs have no heavy atoms.
    for (const char* smiles : {"[H][H]", "[H+]", ""}) {
        MoleculePtr parsed = *smiles != '\0' ? parse(smiles) : nullptr;
        const molecule_t* mol = parsed ? parsed.get() : empty.get();
        for (const char* name : {"TwoHopReachability", "IonizableDensity", "NormZagreb1", "MeanPathLength",
                                 "MeanNeighborDegree", "PolarPeripheryRatio", "HydrophobicCoreIndex", "BalabanJ",
                                 "AvgZagreb_M1", "AvgWiener", "HyperWiener", "Kappa2", "Chi4p", "Chi4v"}) {
            // Each value must be exactly 0.0, so an average over zero vertices or pairs cannot
            // fall through to NaN.
            EXPECT_EQ(value_of(mol, name), 0.0) << smiles << " " << name;
        }
    }
}

// One descriptor from each of several families: a null molecule and a null output are each
// rejected with VOREL_ERROR_INVALID_INPUT.
TEST_F(TopologyTest, NullArgumentsAreRejected) {
    MoleculePtr mol = parse("CCO");
    descriptor_value_t v{};
    for (const char* name : {"Chi0", "WienerIndex", "Kappa3", "Zagreb_M1"}) {
        const descriptor_def_t* def = descriptor_get(name);
        ASSERT_NE(def, nullptr) << name;
        EXPECT_EQ(def->compute(nullptr, &v), VOREL_ERROR_INVALID_INPUT) << name;
        EXPECT_EQ(def->compute(mol.get(), nullptr), VOREL_ERROR_INVALID_INPUT) << name;
    }
}

// Distance descriptors are exact at every size, and written hydrogens change
// nothing.
TEST_F(TopologyTest, DistanceDescriptorsAreExactAtEverySize) {
    const double n = 600;
    // For a path of n atoms the Wiener index is (n-1)n(n+1)/6; with n = 600 that is 599 * 600 *
    // 601 / 6 = 35999900, and the mean path length is 2W/(n(n-1)) = 601/3.
    const double path_wiener = (n - 1) * n * (n + 1) / 6;
    MoleculePtr chain = parse(std::string(600, 'C'));
    // The same chain with explicit hydrogens at both ends must give identical distances, because
    // hydrogens are not vertices.
    MoleculePtr chain_h = parse("[H]" + std::string(600, 'C') + "[H]");
    ASSERT_TRUE(chain && chain_h);
    for (const molecule_t* mol : {chain.get(), chain_h.get()}) {
        EXPECT_EQ(value_of(mol, "WienerIndex"), path_wiener);
        EXPECT_EQ(value_of(mol, "MolecularDiameter"), n - 1);
        EXPECT_EQ(value_of(mol, "LipophilicChainLength"), n - 1);
        EXPECT_NEAR(value_of(mol, "MeanPathLength"), (n + 1) / 3, 1e-9);
        EXPECT_EQ(value_of(mol, "Wiener"), path_wiener);
    }
}

// Kappa on a graph whose path counts overflow 32 bits when squared: every
// atom has ten neighbours (circulant graph i ~ i+1..i+5), so P2 = 45 n.
TEST_F(TopologyTest, KappaUsesWideArithmetic) {
    // Each atom has ten neighbours, so P2 = n * C(10,2) = 46800, and 46800^2 = 2190240000 exceeds
    // 2^31 = 2147483648.
    const int n = 1040;  // P2 = 46800: P2 squared passes 2^31
    // Capacity for n atoms and the 5n bonds added below.
    MoleculePtr mol(molecule_create_with_capacity(n, 5 * n));
    ASSERT_TRUE(mol);
    // molecule_add_atom must return the new atom's index, which the bond loop relies on.
    for (int i = 0; i < n; ++i) ASSERT_EQ(molecule_add_atom(mol.get(), ELEM_C), i);
    for (int i = 0; i < n; ++i) {
        // Joining i to i+1..i+5 modulo n gives every atom exactly ten neighbours and never repeats
        // a bond, since 5 < n/2.
        for (int k = 1; k <= 5; ++k) ASSERT_GE(molecule_add_bond(mol.get(), i, (i + k) % n, BOND_SINGLE), 0);
    }
    const double p2 = 45.0 * n;
    const double m = 5.0 * n;
    // Kappa2 = (n-1)(n-2)^2/P2^2 and Kappa1 = n(n-1)^2/m^2, where m = 5n = 5200 bonds.
    EXPECT_NEAR(value_of(mol.get(), "Kappa2"), (n - 1.0) * (n - 2.0) * (n - 2.0) / (p2 * p2), 1e-12);
    EXPECT_NEAR(value_of(mol.get(), "Kappa1"), n * (n - 1.0) * (n - 1.0) / (m * m), 1e-12);
}

// Elements outside the per-element tables (beyond iodine, the wildcard) take
// the default valence of 4.
TEST_F(TopologyTest, ElementsBeyondTheTablesUseDefaults) {
    // The unlisted element's delta of 4 contributes 4^2 = 16, and the methyl carbon bonded to it
    // contributes 1.
    for (const char* smiles : {"[Og]C", "*C", "[U]C"}) {
        MoleculePtr mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        EXPECT_NEAR(value_of(mol.get(), "Zagreb_M1v"), 16.0 + 1.0, 1e-12) << smiles;
    }
}

TEST_F(TopologyTest, FiniteOverDataSet) {
    const auto smiles = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 500);
    const auto diverse = vorel_test::read_data_set("diverse.smi", "diverse_sample.smi", 300);
    std::vector<const descriptor_def_t*> defs;
    // Static, so the pointer array for the whole registry does not take space on the test's stack.
    static const descriptor_def_t* all[DESCRIPTOR_MAX_COUNT];
    const int count = descriptor_get_all(all, DESCRIPTOR_MAX_COUNT);
    // Each family occupies a contiguous run of positions.
    auto range = [&](const char* first, const char* last) {
        bool in = false;
        for (int i = 0; i < count; ++i) {
            if (std::string(all[i]->name) == first) in = true;
            if (in) defs.push_back(all[i]);
            if (std::string(all[i]->name) == last) in = false;
        }
    };
    range("Chi0", "RandicIndex");
    range("Chi2", "Kappa3");
    range("Zagreb_M1", "AvgZagreb_M1");
    // 28 topology, 12 connectivity and 24 Zagreb descriptors.
    ASSERT_EQ(defs.size(), 28u + 12u + 24u);
    int checked = 0;
    for (const auto* set : {&smiles, &diverse}) {
        for (const std::string& s : *set) {
            MoleculePtr mol = parse(s);
            if (!mol) continue;
            ++checked;
            for (const descriptor_def_t* def : defs) {
                descriptor_value_t v{};
                ASSERT_EQ(def->compute(mol.get(), &v), VOREL_OK) << s << " " << def->name;
                if (def->value_type == DESC_VALUE_DOUBLE) {
                    ASSERT_TRUE(std::isfinite(v.d)) << s << " " << def->name;
                } else {
                    // Integer descriptors here are counts or sizes and must never be negative.
                    ASSERT_GE(v.i, 0) << s << " " << def->name;
                }
            }
        }
    }
    // At least 401 of the up to 800 SMILES must parse.
    EXPECT_GT(checked, 400);
}

}  // namespace
