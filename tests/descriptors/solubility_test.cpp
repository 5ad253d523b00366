// CLogS and the logD7.4 model's inputs: the solubility model on ethanol and
// the empty molecule, the acid/base group rules, and the constant inputs.
#include "../canonicalizer/test_support.hpp"
#include "descriptors/network_inputs.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using namespace vorel::desc;
using vorel_test::MoleculePtr;
using vorel_test::parse;

class SolubilityTest : public ::testing::Test {
protected:
    // Init runs once for the whole suite, and the suite never cleans up.
    static void SetUpTestSuite() { descriptors_init(); }
};

// Reads the double member. A failed call shows up through the EXPECT and returns the zeroed value.
double clogs(const molecule_t* mol) {
    descriptor_value_t v{};
    EXPECT_EQ(descriptor_compute(mol, "CLogS", &v), VOREL_OK);
    return v.d;
}

// Ethanol: 3 heavy atoms, 2 carbons (both sp3), 1 oxygen that donates and
// accepts, polar surface 20.23, no rotatable bond, logP 0.241 (with one donor).
TEST_F(SolubilityTest, CLogSOfEthanolAndEmptyMolecule) {
    const double l = 0.241;
    const double n = 3;
    // Ethanol's values fed into the model: l is logP and n is the heavy-atom count of 3. The 2
    // counts carbons, and 20.23 is the polar surface.
    const double expected = -0.932933 - 0.152894 * l - 0.219451 * n + 0.134443 + 0.422869 * 2 - 0.00279 * 20.23 +
                            0.277804 - 0.200198 * 2 + 0.092175 - 0.000763 * l * l - 0.914875 / n -
                            0.11024 * 20.23 / n + 3.092855 + 6.082462 / n + 0.00249 * l * n -
                            1.78378 * std::log(1 + n);
    MoleculePtr ethanol = parse("CCO");
    EXPECT_NEAR(clogs(ethanol.get()), expected, 1e-12);
    MoleculePtr empty(molecule_create());
    const double e = 1.3924;
    // With no heavy atoms, only the constant and the logP terms remain, using a logP of 1.3924.
    // Every term that divides by n is gone, so n = 0 cannot cause a division by zero.
    EXPECT_NEAR(clogs(empty.get()), -0.932933 - 0.152894 * e - 0.000763 * e * e, 1e-12);
    MoleculePtr hydrogen = parse("[H][H]");
    // Hydrogen gas has no heavy atoms either; only a finite value is required.
    EXPECT_TRUE(std::isfinite(clogs(hydrogen.get())));
    descriptor_value_t v{};
    // Calling the registered callback directly with a null molecule returns invalid input.
    EXPECT_EQ(descriptor_get("CLogS")->compute(nullptr, &v), VOREL_ERROR_INVALID_INPUT);
}

TEST_F(SolubilityTest, IonizableGroups) {
    struct Case {
        const char* smiles;
        ionizable_t expected;
    };
    // Each case sets one counter by designated initializer and leaves the rest at 0. An empty
    // initializer means no ionizable group is expected.
    const Case cases[] = {
        {"CC(=O)O", {.n_cooh = 1}},
        {"Oc1ccccc1", {.n_phenol = 1}},
        {"CC(N)=O", {}},                       // amide N
        {"c1c[nH]cn1", {.n_imidazole = 2}},    // both imidazole N
        {"c1ccncc1", {.n_pyridine = 1}},
        {"Nc1ccccc1", {}},                     // aniline N next to an aromatic C
        {"CCN(CC)CC", {.n_amine_ter = 1}},
        {"CCN", {.n_amine_pri = 1}},
        {"CNC", {.n_amine_sec = 1}},
        {"C[N+](C)(C)C", {}},                  // quaternary ammonium
        {"NC(N)=N", {}},                       // guanidine
    };
    for (const Case& c : cases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        // Each counter is checked on its own, so a group counted under the wrong kind fails.
        const ionizable_t g = detect_ionizable(mol.get());
        EXPECT_EQ(g.n_cooh, c.expected.n_cooh) << c.smiles;
        EXPECT_EQ(g.n_phenol, c.expected.n_phenol) << c.smiles;
        EXPECT_EQ(g.n_amine_pri, c.expected.n_amine_pri) << c.smiles;
        EXPECT_EQ(g.n_amine_sec, c.expected.n_amine_sec) << c.smiles;
        EXPECT_EQ(g.n_amine_ter, c.expected.n_amine_ter) << c.smiles;
        EXPECT_EQ(g.n_pyridine, c.expected.n_pyridine) << c.smiles;
        EXPECT_EQ(g.n_imidazole, c.expected.n_imidazole) << c.smiles;
    }
}

TEST_F(SolubilityTest, LogD74Inputs) {
    MoleculePtr acid = parse("CC(=O)O");
    // Zero-initialized so the constant-zero inputs below are checked against values the function
    // wrote, not leftovers.
    std::array<double, kLogD74Inputs> x{};
    // The function returns false when it cannot build the inputs.
    ASSERT_TRUE(vologd74_inputs(acid.get(), x));
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x[67], 1.0);                 // carboxylic acid
    EXPECT_EQ(x[78], 1.0);                 // its square
    EXPECT_DOUBLE_EQ(x[85], std::log(2.0));
    EXPECT_EQ(x[77], 2.0);                 // N and O atoms
    descriptor_value_t v{};
    ASSERT_EQ(descriptor_compute(acid.get(), "CLogS", &v), VOREL_OK);
    // The solubility input holds exactly the value the registered CLogS descriptor returns.
    EXPECT_EQ(x[96], v.d);
    // Inputs the trained model holds constant.
    for (int i : {92, 97, 98, 104, 105, 106, 107}) EXPECT_EQ(x[i], 0.0) << i;
    EXPECT_DOUBLE_EQ(x[99], -1.48);
    EXPECT_DOUBLE_EQ(x[100], -1.48);
}

TEST_F(SolubilityTest, FiniteOverDataSet) {
    const auto smiles = vorel_test::read_data_set("diverse.smi", "diverse_sample.smi", 500);
    // Unparsable lines are skipped, but over 300 molecules must be checked.
    int checked = 0;
    for (const std::string& s : smiles) {
        MoleculePtr mol = parse(s);
        if (!mol) continue;
        ++checked;
        for (const char* name : {"CLogS", "WCLogP", "voLogP", "voLogD74"}) {
            // Descriptors missing from the registry are skipped rather than failed.
            if (descriptor_get(name) == nullptr) continue;
            descriptor_value_t v{};
            ASSERT_EQ(descriptor_compute(mol.get(), name, &v), VOREL_OK) << s << " " << name;
            ASSERT_TRUE(std::isfinite(v.d)) << s << " " << name;
        }
    }
    EXPECT_GT(checked, 300);
}

}  // namespace
