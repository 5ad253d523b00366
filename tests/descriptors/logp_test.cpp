// Atom typing, WCLogP and the voLogP network: types of characteristic atoms,
// exact WCLogP sums, the network's table layout on a constructed model, its
// inputs, and the shipped model against the training script's own outputs.
#include "../canonicalizer/test_support.hpp"
#include "descriptors/atom_typing.hpp"
#include "descriptors/network.hpp"
#include "descriptors/network_inputs.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using vorel::desc::assign_atom_type;
using vorel::desc::wc_atom_type_t;
using namespace vorel::desc;
using vorel_test::MoleculePtr;
using vorel_test::parse;

struct CheckValue {
    const char* smiles;
    double vologp;
    double vologd74;
};

constexpr CheckValue kShippedModelChecks[] = {
#include "network_check_values.inc"
};

class LogPTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

double wclogp(const molecule_t* mol) {
    descriptor_value_t v{};
    EXPECT_EQ(descriptor_compute(mol, "WCLogP", &v), VOREL_OK);
    return v.d;
}

TEST_F(LogPTest, AtomTypes) {
    struct Case {
        const char* smiles;
        int atom;
        wc_atom_type_t type;
    };
    const Case cases[] = {
        {"C", 0, WC_C2},                    // methane
        {"c1ccccc1", 0, WC_C24},            // benzene
        {"Cc1ccccc1", 1, WC_C25},           // toluene, ring carbon bearing the methyl
        {"c1ccc2ccccc2c1", 3, WC_C26},      // naphthalene fusion carbons
        {"c1ccc2ccccc2c1", 8, WC_C26},
        {"CC=O", 1, WC_C27},                // carbonyl
        {"CC(N)=S", 1, WC_C27},             // thiocarbonyl with a hetero neighbour
        {"NC(N)=O", 1, WC_C27},             // urea carbon
        {"Oc1ccccc1", 1, WC_C25},           // aromatic carbon is never C27
        {"CC#N", 1, WC_C23},
        {"C#C", 0, WC_C22},
        {"C=CCl", 1, WC_C19},
        {"CC(=C)C", 1, WC_C18},
        {"CC(C)(C)O", 1, WC_C9},
        {"CC(=O)O", 2, WC_O6},              // acetic acid C=O
        {"CC(=O)O", 3, WC_O7},              // acetic acid OH
        {"CC(=O)OC", 2, WC_O5},             // ester C=O
        {"CC(=O)OC", 3, WC_O8},             // ester O
        {"COC", 1, WC_O3},
        {"Oc1ccccc1", 0, WC_O2},
        {"CO", 1, WC_O1},
        {"C[N+](=O)[O-]", 1, WC_N10},       // nitro
        {"C[N+](C)(C)C", 1, WC_N9},         // quaternary ammonium
        {"CC(=O)N", 3, WC_N8},              // amide N
        {"Nc1ccccc1", 0, WC_N4},            // aniline
        {"c1ccncc1", 3, WC_N7},             // pyridine N
        {"c1cc[nH]c1", 3, WC_N5},           // pyrrole N
        {"CC#N", 2, WC_N11},
        {"CN(C)C", 1, WC_N3},
        {"CS", 1, WC_S1},
        {"CSC", 1, WC_S2},
        {"CS(C)=O", 1, WC_S3},
        {"[H]C", 0, WC_H1},
        {"[H]CO", 0, WC_H2},
        {"[H]O", 0, WC_H3},
        {"[H]c1ccccc1", 0, WC_H4},
        {"C[Si](C)(C)C", 1, WC_OTHER},
        {"*C", 0, WC_OTHER},
        {"FC(Cl)(Br)I", 0, WC_F},
    };
    for (const Case& c : cases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_EQ(assign_atom_type(mol.get(), c.atom), c.type) << c.smiles << " atom " << c.atom;
    }
}

TEST_F(LogPTest, WCLogPSums) {
    // Benzene: intercept, six C24 and six implicit H of class 3, one aromatic
    // sextet, one ring.
    const double benzene = 1.3924 + 6 * 0.8438 + 6 * (-0.5653) + 1 * (-0.2689) + 1 * (-1.0047);
    MoleculePtr mol = parse("c1ccccc1");
    EXPECT_NEAR(wclogp(mol.get()), benzene, 1e-12);
    // An explicit hydrogen gets the type its implicit twin had.
    MoleculePtr explicit_h = parse("[H]c1ccccc1");
    EXPECT_NEAR(wclogp(explicit_h.get()), benzene, 1e-12);
    // Ethanol: C2 + C7 + O1, implicit H 3 x class 0, 2 x class 1, 1 x class 2,
    // one polar H, one N/O atom, no ring, no rotatable bond.
    const double ethanol = 1.3924 + 1.0723 + 0.905 - 0.4399 + 3 * -0.3886 + 2 * -0.492 - 1.8781 + 1.2144 + 0.1247;
    MoleculePtr eth = parse("CCO");
    EXPECT_NEAR(wclogp(eth.get()), ethanol, 1e-12);
    MoleculePtr empty(molecule_create());
    EXPECT_DOUBLE_EQ(wclogp(empty.get()), 1.3924);
}

// A single bond written with a direction mark is still a rotatable single bond.
TEST_F(LogPTest, DirectionMarksDoNotChangeRotatableBonds) {
    MoleculePtr marked = parse("F/C=C/CC");
    MoleculePtr plain = parse("FC=CCC");
    ASSERT_TRUE(marked && plain);
    EXPECT_NEAR(wclogp(marked.get()), wclogp(plain.get()), 1e-12);
}

TEST_F(LogPTest, NullArgumentsAreRejected) {
    MoleculePtr mol = parse("CCO");
    descriptor_value_t v{};
    for (const char* name : {"WCLogP", "voLogP"}) {
        const descriptor_def_t* def = descriptor_get(name);
        if (def == nullptr) continue;
        EXPECT_EQ(def->compute(nullptr, &v), VOREL_ERROR_INVALID_INPUT);
        EXPECT_EQ(def->compute(mol.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
    }
}

// A constructed model whose weights pick known inputs: unit 0 of the first
// layer sees input 2, unit 5 sees input 7 (twice); second-layer unit 3 adds
// both; the output reads unit 3 with weight 10. A transposed table would pick
// other inputs.
TEST(NetworkTest, TableLayoutAndNormalisation) {
    constexpr int n = 9;
    std::vector<double> mean(n, 0.0), std_dev(n, 1.0), w1(n * 128, 0.0), b1(128, 0.0), w2(128 * 64, 0.0),
        b2(64, 0.0), w3(64, 0.0);
    mean[2] = 1.0;
    std_dev[2] = 2.0;
    std_dev[4] = 0.0;  // (x - mean) / 0: not finite, read as 0
    w1[2 * 128 + 0] = 1.0;
    w1[7 * 128 + 5] = 2.0;
    w1[4 * 128 + 0] = 1.0;
    w2[0 * 64 + 3] = 1.0;
    w2[5 * 64 + 3] = 1.0;
    w3[3] = 10.0;
    const NetworkModel model{mean, std_dev, w1, b1, w2, b2, w3, 0.5};
    ASSERT_TRUE(model.trained());
    std::array<double, n> x{};
    x[2] = 5.0;  // z = 2
    x[7] = 1.5;  // unit 5 = 3
    x[4] = 3.0;
    EXPECT_DOUBLE_EQ(network_evaluate(model, x), 0.5 + 10 * (2.0 + 3.0));
    x[7] = -4.0;  // unit 5 below zero: rectified away
    EXPECT_DOUBLE_EQ(network_evaluate(model, x), 0.5 + 10 * 2.0);
    x[2] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DOUBLE_EQ(network_evaluate(model, x), 0.5);
    EXPECT_FALSE(NetworkModel{}.trained());
}

TEST_F(LogPTest, NetworkInputs) {
    MoleculePtr benzene = parse("c1ccccc1");
    std::array<double, kLogPInputs> x{};
    ASSERT_TRUE(vologp_inputs(benzene.get(), x));
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x[1 + WC_C24], 6.0);
    EXPECT_EQ(x[66], 6.0);  // implicit H of class 3
    EXPECT_EQ(x[67], 1.0);
    EXPECT_EQ(x[68], 1.0);
    EXPECT_EQ(x[71], 0.0);
    // Zagreb1 = 24 read as the bits of a double, then / 10.
    EXPECT_EQ(x[74], std::bit_cast<double>(int64_t{24}) / 10);
    EXPECT_EQ(x[76], 0.0);
    EXPECT_EQ(x[77], 0.0);
    EXPECT_EQ(x[83], 0.0);
    double total = 0;
    for (int i = 1; i <= 62; ++i) total += x[i];
    EXPECT_EQ(total, 6.0);

    // Explicit hydrogens are counted nowhere.
    MoleculePtr explicit_h = parse("[H]c1ccccc1");
    ASSERT_TRUE(vologp_inputs(explicit_h.get(), x));
    total = 0;
    for (int i = 1; i <= 62; ++i) total += x[i];
    EXPECT_EQ(total, 6.0);
    EXPECT_EQ(x[66], 5.0);
}

TEST_F(LogPTest, ShippedModelMatchesTrainingScript) {
    const descriptor_def_t* def = descriptor_get("voLogP");
    if (!kLogPNetwork.trained()) {
        EXPECT_EQ(def, nullptr) << "an untrained network must not be offered";
        GTEST_SKIP() << "no trained tables";
    }
    ASSERT_NE(def, nullptr);
    EXPECT_NE(std::string(def->description).find("Neural network LogP (R"), std::string::npos);
    ASSERT_GT(std::size(kShippedModelChecks), 0u);
    for (const CheckValue& c : kShippedModelChecks) {
        descriptor_value_t v{};
        char err[256] = {};
        ASSERT_EQ(descriptor_compute_from_smiles(c.smiles, "voLogP", &v, err, sizeof err), VOREL_OK) << c.smiles;
        EXPECT_NEAR(v.d, c.vologp, 1e-9) << c.smiles;
        ASSERT_EQ(descriptor_compute_from_smiles(c.smiles, "voLogD74", &v, err, sizeof err), VOREL_OK) << c.smiles;
        EXPECT_NEAR(v.d, c.vologd74, 1e-9) << c.smiles;
    }
}

}  // namespace
