// Functional-group and ring-type counts on small molecules, one group each.
#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GroupCase {
    const char* smiles;
    const char* name;
    int64_t expected;
};

// Fixture that brings up the descriptor registry once before the suite's first test and releases
// it after the last one. Every test below looks descriptors up by name, so each one depends on
// this setup.
class FunctionalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
    static void TearDownTestSuite() { descriptors_cleanup(); }
};

// Parses the SMILES and computes the named descriptor. On a parse failure it records a failure and
// returns -1, a value that no expected count in these tests equals. It reads only the integer
// member of the result, so it fits only descriptors with integer values. The result starts zeroed
// before the call.
int64_t count_of(const char* smiles, const char* name) {
    auto mol = vorel_test::parse(smiles);
    EXPECT_TRUE(mol) << smiles;
    if (!mol) return -1;
    descriptor_value_t value{};
    EXPECT_EQ(descriptor_compute(mol.get(), name, &value), VOREL_OK) << name;
    return value.i;
}

// Rows pair a positive case with negative cases from neighbouring groups. Acetone is a ketone but
// not an aldehyde, guanidine is not an amidine, and dimethyl disulfide is not a sulfide. Benzene
// alone is not a phenyl, and toluene is a phenyl but not a benzyl. Cyclohexene counts as a
// cyclohexane ring, but benzene does not. Allyl counts are 0 for propene, 1 for but-1-ene and 2
// for hex-3-ene.
TEST_F(FunctionalTest, CountsEachGroupOnceInItsTypicalMolecule) {
    const GroupCase cases[] = {
        {"CC(C)=O", "KetoneCount", 1},          {"CC(C)=O", "AldehydeCount", 0},
        {"CC=O", "AldehydeCount", 1},           {"CC=O", "KetoneCount", 0},
        {"C=O", "AldehydeCount", 1},            {"CC(=O)O", "KetoneCount", 0},
        {"CC(=O)Cl", "AcylHalideCount", 1},     {"CC(=O)OC(C)=O", "AnhydrideCount", 1},
        {"CC=NC", "ImineCount", 1},             {"CC(C)=NN", "ImineCount", 0},
        {"CC=NO", "OximeCount", 1},             {"NN", "HydrazineCount", 1},
        {"CC=NN", "HydrazoneCount", 1},         {"CN=NC", "AzoCount", 1},
        {"CN=[N+]=[N-]", "AzideCount", 1},      {"C=[N+]=[N-]", "DiazoCount", 1},
        {"NC(N)=N", "GuanidineCount", 1},       {"NC(N)=N", "AmidineCount", 0},
        {"CC(N)=N", "AmidineCount", 1},         {"C[N+](C)(C)C", "QuatAmmoniumCount", 1},
        {"C[N+](C)(C)[O-]", "NOxideCount", 1},  {"CSC", "SulfideCount", 1},
        {"CSSC", "DisulfideCount", 1},          {"CSSC", "SulfideCount", 0},
        {"CS(C)=O", "SulfoxideCount", 1},       {"CS(N)(=O)=O", "SulfonamideCount", 1},
        {"CS(=O)(=O)O", "SulfonicAcidCount", 1}, {"CS(=O)(=O)O", "SulfoxideCount", 0},
        {"CS(=O)(=O)O", "SulfonamideCount", 0}, {"CS(=O)(=O)OC", "SulfonateEsterCount", 1},
        {"C1CO1", "EpoxideCount", 1},           {"COOC", "PeroxideCount", 1},
        {"COC(C)OC", "AcetalCount", 1},         {"COC(=O)OC", "AcetalCount", 1},
        {"CC(O)OC", "HemiacetalCount", 1},      {"CC=C(C)O", "EnolCount", 1},
        {"NC(N)=O", "UreaCount", 1},            {"NC(N)=S", "ThioureaCount", 1},
        {"COC(N)=O", "CarbamateCount", 1},      {"CN=C=O", "IsocyanateCount", 1},
        {"CN=C=S", "IsothiocyanateCount", 1},   {"OP(O)(O)=O", "PhosphateCount", 1},
        {"CP(O)(O)=O", "PhosphonateCount", 1},  {"CP(O)(O)=O", "PhosphateCount", 1},
        {"c1ccccc1", "BenzeneCount", 1},        {"c1ccccc1", "PhenylCount", 0},
        {"Cc1ccccc1", "PhenylCount", 1},        {"Cc1ccccc1", "BenzylCount", 0},
        {"CCc1ccccc1", "BenzylCount", 1},       {"c1ccncc1", "PyridineCount", 1},
        {"c1cncnc1", "PyrimidineCount", 1},     {"c1cc[nH]c1", "PyrroleCount", 1},
        {"c1ccoc1", "FuranCount", 1},           {"c1ccsc1", "ThiopheneCount", 1},
        {"c1c[nH]cn1", "ImidazoleCount", 1},    {"c1cocn1", "OxazoleCount", 1},
        {"c1cscn1", "ThiazoleCount", 1},        {"c1cn[nH]n1", "TriazoleCount", 1},
        {"c1nnn[nH]1", "TetrazoleCount", 1},    {"C1CC1", "CyclopropaneCount", 1},
        {"C1CCC1", "CyclobutaneCount", 1},      {"C1CCCC1", "CyclopentaneCount", 1},
        {"C1=CCCCC1", "CyclohexaneCount", 1},   {"c1ccccc1", "CyclohexaneCount", 0},
        {"C1CCNCC1", "PiperidineCount", 1},     {"C1CNCCN1", "PiperazineCount", 1},
        {"C1COCCN1", "MorpholineCount", 1},     {"C1CCNC1", "PyrrolidineCount", 1},
        {"C1CCOC1", "THFCount", 1},             {"C1CN1", "AziridineCount", 1},
        {"O=C1CCCN1", "LactamCount", 1},        {"O=C1CCCO1", "LactoneCount", 1},
        {"CC(=O)OC", "LactoneCount", 0},        {"O=C1CCN1", "BetaLactamCount", 1},
        {"O=C1CCN1", "LactamCount", 1},         {"C=CC", "VinylCount", 1},
        {"C=CC", "AllylCount", 0},              {"C=CCC", "VinylCount", 1},
        {"C=CCC", "AllylCount", 1},             {"CCC=CCC", "AllylCount", 2},
    };
    // EXPECT rather than ASSERT lets every row run after one fails, and the message names the row
    // that failed.
    for (const GroupCase& c : cases) {
        EXPECT_EQ(count_of(c.smiles, c.name), c.expected) << c.smiles << " " << c.name;
    }
}

// Butanedial has two aldehyde groups. Biphenyl has two benzene rings but no phenyl. Mesitylene,
// with three methyl-bearing ring carbons, gives 3.
TEST_F(FunctionalTest, CountsRepeatedGroupsPerOccurrence) {
    EXPECT_EQ(count_of("O=CCCC=O", "AldehydeCount"), 2);
    EXPECT_EQ(count_of("c1ccc(cc1)-c1ccccc1", "BenzeneCount"), 2);
    EXPECT_EQ(count_of("c1ccc(cc1)-c1ccccc1", "PhenylCount"), 0);  // the joining atoms are aromatic
    EXPECT_EQ(count_of("Cc1cc(C)cc(C)c1", "PhenylCount"), 3);
}

// The value is preset to 7 so the test proves the computation wrote 0 for an empty molecule rather
// than leaving the field alone. The null checks call the definition's compute directly, without
// going through descriptor_compute.
TEST_F(FunctionalTest, EmptyMoleculeCountsNothingAndMissingArgumentsAreRefused) {
    vorel_test::MoleculePtr empty(molecule_create());
    descriptor_value_t value{};
    value.i = 7;
    ASSERT_EQ(descriptor_compute(empty.get(), "BenzeneCount", &value), VOREL_OK);
    EXPECT_EQ(value.i, 0);
    const descriptor_def_t* def = descriptor_get("AldehydeCount");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->compute(nullptr, &value), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(def->compute(empty.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
}

TEST_F(FunctionalTest, ValuesFollowChangesMadeToTheMolecule) {
    auto mol = vorel_test::parse("CC=O");
    ASSERT_TRUE(mol);
    descriptor_value_t value{};
    ASSERT_EQ(descriptor_compute(mol.get(), "AldehydeCount", &value), VOREL_OK);
    ASSERT_EQ(value.i, 1);
    // Turning the carbonyl oxygen into sulfur must not serve the cached count.
    molecule_get_atom(mol.get(), 2)->element = ELEM_S;
    // The recomputation must see the edited element, which gives 0 because the C=S group no longer
    // counts as an aldehyde.
    ASSERT_EQ(descriptor_compute(mol.get(), "AldehydeCount", &value), VOREL_OK);
    EXPECT_EQ(value.i, 0);
}

}  // namespace
