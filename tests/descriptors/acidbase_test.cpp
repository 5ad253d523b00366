// Acidic and basic group classes and their mean potentials.
#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

namespace {

// One descriptor looked up by name on one SMILES, with the integer it must give.
struct ClassCase {
    const char* smiles;
    const char* name;
    int64_t expected;
};

// SetUpTestSuite and TearDownTestSuite run once around the whole suite, so the registry is set up
// before the first test and released after the last.
class AcidBaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
    static void TearDownTestSuite() { descriptors_cleanup(); }
};

// Returns a zeroed value when parsing or computing fails; EXPECT rather than ASSERT lets the loop
// go on, and the failure is recorded even where a zero expectation would otherwise match.
descriptor_value_t value_of(const char* smiles, const char* name) {
    auto mol = vorel_test::parse(smiles);
    descriptor_value_t value{};
    EXPECT_TRUE(mol) << smiles;
    if (mol) {
        EXPECT_EQ(descriptor_compute(mol.get(), name, &value), VOREL_OK) << name;
    }
    return value;
}

TEST_F(AcidBaseTest, ClassifiesAcidicGroups) {
    // Pairs such as trifluoroacetic acid, strongly 1 and moderately 0, check that a group is put
    // in one acidic class and not the next one as well.
    const ClassCase cases[] = {
        {"CC(=O)O", "ModeratelyAcidicCount", 1},
        {"CC(=O)O", "StronglyAcidicCount", 0},
        {"OC(=O)C(F)(F)F", "StronglyAcidicCount", 1},
        {"OC(=O)C(F)(F)F", "ModeratelyAcidicCount", 0},
        {"OC(=O)C(Cl)Cl", "StronglyAcidicCount", 1},
        {"OC=O", "ModeratelyAcidicCount", 1},
        {"CC(=O)OC", "ModeratelyAcidicCount", 0},
        {"CS(=O)(=O)O", "SuperAcidicCount", 1},
        {"CS(=O)O", "StronglyAcidicCount", 1},
        {"OP(O)(O)=O", "StronglyAcidicCount", 3},
        {"c1nnn[nH]1", "ModeratelyAcidicCount", 1},
        {"O=C1CCC(=O)N1", "ModeratelyAcidicCount", 1},
        {"Oc1ccc(cc1)[N+](=O)[O-]", "ModeratelyAcidicCount", 1},
        {"Oc1ccc(cc1)[N+](=O)[O-]", "WeaklyAcidicCount", 0},
        // Weak acids: plain phenol, thiol, sulfonamide N-H, azole N-H.
        {"Oc1ccccc1", "WeaklyAcidicCount", 1},
        {"Oc1ccccc1", "ModeratelyAcidicCount", 0},
        {"CCS", "WeaklyAcidicCount", 1},
        {"CS(N)(=O)=O", "WeaklyAcidicCount", 1},
        {"c1c[nH]cn1", "WeaklyAcidicCount", 1},
        {"c1cc[nH]c1", "WeaklyAcidicCount", 0},
        {"CCO", "WeaklyAcidicCount", 0},
        {"CCCC", "TotalAcidicFunctions", 0},
    };
    for (const ClassCase& c : cases) {
        EXPECT_EQ(value_of(c.smiles, c.name).i, c.expected) << c.smiles << " " << c.name;
    }
}

TEST_F(AcidBaseTest, ClassifiesBasicGroups) {
    // Pyridine is moderate only, while imidazole's ring counts as strong and not moderate, so each
    // ring nitrogen environment is told apart.
    const ClassCase cases[] = {
        {"c1ccncc1", "ModeratelyBasicCount", 1},
        {"c1ccncc1", "StronglyBasicCount", 0},
        {"c1ccncc1", "WeaklyBasicCount", 0},
        {"c1c[nH]cn1", "StronglyBasicCount", 1},
        {"c1c[nH]cn1", "ModeratelyBasicCount", 0},
        {"c1ccoc1", "WeaklyBasicCount", 0},
        {"c1ccsc1", "WeaklyBasicCount", 1},
        {"CCN(CC)CC", "StronglyBasicCount", 1},
        {"CC(N)=O", "StronglyBasicCount", 0},
        {"CC(N)=O", "WeaklyBasicCount", 2},  // the amide N and the carbonyl O
        {"CC(N)=N", "StronglyBasicCount", 2},
        {"CS(N)(=O)=O", "StronglyBasicCount", 0},
        {"Nc1ccccc1", "StronglyBasicCount", 0},
        {"Nc1ccccc1", "WeaklyBasicCount", 1},
        {"C1COCCN1", "ModeratelyBasicCount", 1},
        {"C1COCCN1", "StronglyBasicCount", 1},
        {"C1COCCN1", "WeaklyBasicCount", 1},
        {"CC(C)=O", "WeaklyBasicCount", 1},
        {"CCOCC", "WeaklyBasicCount", 1},
        {"CCOC(C)=O", "WeaklyBasicCount", 2},
        {"CC#N", "WeaklyBasicCount", 1},
        {"CC[O-]", "SuperBasicCount", 1},
        {"CC(=O)[O-]", "SuperBasicCount", 0},
        {"[CH3-]", "SuperBasicCount", 1},
        {"C[NH-]", "SuperBasicCount", 1},
        {"CCCC", "TotalBasicFunctions", 0},
    };
    for (const ClassCase& c : cases) {
        EXPECT_EQ(value_of(c.smiles, c.name).i, c.expected) << c.smiles << " " << c.name;
    }
}

TEST_F(AcidBaseTest, TotalsAndMeansFollowTheClassCounts) {
    // A mean is the average potential over the counted class entries: pyridine has one moderate
    // entry at 7.5, and acetic acid one moderate entry at 3.0.
    EXPECT_DOUBLE_EQ(value_of("c1ccncc1", "MeanBasicPotential").d, 7.5);
    EXPECT_EQ(value_of("c1ccncc1", "TotalBasicFunctions").i, 1);
    EXPECT_DOUBLE_EQ(value_of("CC(=O)O", "MeanAcidicPotential").d, 3.0);
    // With no acidic or basic entry the mean is 0.0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(value_of("CCCC", "MeanAcidicPotential").d, 0.0);
    EXPECT_DOUBLE_EQ(value_of("CCCC", "MeanBasicPotential").d, 0.0);
    // Morpholine: one strong (12), one moderate (7.5) and one weak (2.5) class entry.
    EXPECT_EQ(value_of("C1COCCN1", "TotalBasicFunctions").i, 3);
    // (12 + 7.5 + 2.5) / 3 = 22 / 3, about 7.33; DOUBLE_EQ allows only a few units of rounding in
    // the last place.
    EXPECT_DOUBLE_EQ(value_of("C1COCCN1", "MeanBasicPotential").d, (12.0 + 7.5 + 2.5) / 3.0);
    // Methanesulfonic acid: super acidic (-3) only.
    EXPECT_EQ(value_of("CS(=O)(=O)O", "TotalAcidicFunctions").i, 1);
    EXPECT_DOUBLE_EQ(value_of("CS(=O)(=O)O", "MeanAcidicPotential").d, -3.0);
}

TEST_F(AcidBaseTest, EmptyMoleculeGivesZerosAndMissingArgumentsAreRefused) {
    vorel_test::MoleculePtr empty(molecule_create());
    for (const char* name : {"SuperAcidicCount", "TotalAcidicFunctions", "WeaklyBasicCount"}) {
        descriptor_value_t value{};
        // Set to 5 first, so a compute that returned OK without writing its output would be
        // caught.
        value.i = 5;
        ASSERT_EQ(descriptor_compute(empty.get(), name, &value), VOREL_OK);
        EXPECT_EQ(value.i, 0) << name;
    }
    descriptor_value_t value{};
    ASSERT_EQ(descriptor_compute(empty.get(), "MeanBasicPotential", &value), VOREL_OK);
    EXPECT_EQ(value.d, 0.0);
    // ASSERT stops the test on an unknown name before def is dereferenced.
    const descriptor_def_t* def = descriptor_get("MeanAcidicPotential");
    ASSERT_NE(def, nullptr);
    // The compute pointer is called directly, without descriptor_compute, and must itself refuse a
    // null molecule or a null output with VOREL_ERROR_INVALID_INPUT.
    EXPECT_EQ(def->compute(nullptr, &value), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(def->compute(empty.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
}

}  // namespace
