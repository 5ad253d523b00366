// Molecular quantum numbers.
#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <string>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

class MqnTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

struct Case {
    const char* smiles;
    const char* name;
    int64_t expected;
};

constexpr Case kCases[] = {
    {"OCC", "MQN1", 2}, {"OCC", "MQN10", 1}, {"OCC", "MQN12", 3}, {"OCC", "MQN13", 2}, {"OCC", "MQN19", 1},
    {"OCC", "MQN20", 1}, {"OCC", "MQN23", 1}, {"OCC", "MQN24", 0}, {"OCC", "MQN41", 0}, {"OCC", "MQN42", 20},
    {"C1CCCCC1", "MQN16", 6}, {"C1CCCCC1", "MQN28", 6}, {"C1CCCCC1", "MQN31", 1}, {"C1CCCCC1", "MQN35", 1},
    {"C1CCCCC1", "MQN13", 0},
    {"c1ccccc1", "MQN39", 6}, {"c1ccccc1", "MQN40", 6}, {"c1ccccc1", "MQN16", 0}, {"c1ccccc1", "MQN17", 0},
    {"C1CCCCCCCCCCC1", "MQN31", 1}, {"C1CCCCCCCCCCC1", "MQN38", 1}, {"C1CCCCCCCC1", "MQN38", 1},
    {"C1CCCCCCC1", "MQN37", 1}, {"C1CCCCCC1", "MQN36", 1}, {"C1CCCCCC1", "MQN38", 0},
    {"c1ccncc1", "MQN9", 1}, {"c1ccncc1", "MQN19", 1}, {"c1ccncc1", "MQN20", 0}, {"c1ccncc1", "MQN42", 26},
    {"C1CCOC1", "MQN11", 1}, {"C1CCOC1", "MQN10", 0}, {"CN", "MQN8", 1}, {"CN", "MQN23", 1},
    {"CSC", "MQN24", 1}, {"COC", "MQN24", 1}, {"CCC", "MQN24", 0}, {"CC(C)C", "MQN25", 1},
    {"CN(C)C", "MQN25", 1}, {"CC(C)(C)C", "MQN26", 1}, {"C[Si](C)(C)C", "MQN26", 0}, {"CCl", "MQN23", 1},
    {"C=C", "MQN14", 1}, {"CC#N", "MQN15", 1}, {"C1=CCCCC1", "MQN17", 1}, {"C1CCC#CCCC1", "MQN18", 1},
    {"CC1CCCCC1", "MQN29", 1}, {"CC1(C)CCCCC1", "MQN30", 1}, {"CC1(C)CCCCC1", "MQN26", 0},
    {"[NH4+].[Cl-]", "MQN21", 1}, {"[NH4+].[Cl-]", "MQN22", 1}, {"[NH4+].[Cl-]", "MQN20", 1},
    {"CCCC", "MQN41", 1}, {"CP(C)C", "MQN7", 1}, {"FC(Cl)(Br)I", "MQN2", 1}, {"FC(Cl)(Br)I", "MQN3", 1},
    {"FC(Cl)(Br)I", "MQN4", 1}, {"FC(Cl)(Br)I", "MQN5", 1}, {"CS", "MQN6", 1}, {"C1CC1", "MQN32", 1},
    {"C1CCC1", "MQN33", 1}, {"C1CCCC1", "MQN34", 1}, {"NC(=O)O", "MQN42", 66},
    // Bonds to hydrogen atoms written in the graph are not counted.
    {"[H]OC([H])([H])C", "MQN13", 2}, {"[H]OC([H])([H])C", "MQN12", 3}, {"[H]OC([H])([H])C", "MQN23", 1},
    {"[H][H]", "MQN13", 0}, {"[Na+]", "MQN23", 0},
};

TEST_F(MqnTest, ExampleValues) {
    for (const Case& c : kCases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        descriptor_value_t value{};
        ASSERT_EQ(descriptor_compute(mol.get(), c.name, &value), VOREL_OK) << c.name;
        EXPECT_EQ(value.i, c.expected) << c.smiles << " " << c.name;
    }
}

// MQN40 counts bonds stored as aromatic; the bond's aromatic flag alone does
// not count.
TEST_F(MqnTest, AromaticBondsFollowTheStoredType) {
    MoleculePtr mol = parse("c1ccccc1");
    ASSERT_TRUE(mol);
    // Only the stored type of bonds 0 to 2 is overwritten, and any aromatic flag those bonds carry
    // stays as parsed. Of benzene's six bonds, three are then still stored as aromatic, so MQN40
    // must read 3.
    for (int j = 0; j < 3; ++j) mol->bonds[j].type = BOND_SINGLE;
    descriptor_value_t value{};
    ASSERT_EQ(descriptor_compute(mol.get(), "MQN40", &value), VOREL_OK);
    EXPECT_EQ(value.i, 3);
}

// This walks every index from MQN1 to MQN42 by name. A missing registration stops the test at that
// index rather than skipping it.
TEST_F(MqnTest, EmptyMoleculeGivesZerosAndNullIsRejected) {
    MoleculePtr empty(molecule_create());
    for (int k = 1; k <= 42; ++k) {
        const std::string name = "MQN" + std::to_string(k);
        const descriptor_def_t* def = descriptor_get(name.c_str());
        ASSERT_NE(def, nullptr) << name;
        descriptor_value_t value{};
        // The output is preset to a non-zero value, so a compute that returns VOREL_OK without
        // writing to the result cannot pass the zero check.
        value.i = 99;
        ASSERT_EQ(def->compute(empty.get(), &value), VOREL_OK) << name;
        EXPECT_EQ(value.i, 0) << name;
        // Both a null molecule and a null result pointer must be refused for every index,
        // including on an empty molecule that would otherwise compute.
        EXPECT_EQ(def->compute(nullptr, &value), VOREL_ERROR_INVALID_INPUT) << name;
        EXPECT_EQ(def->compute(empty.get(), nullptr), VOREL_ERROR_INVALID_INPUT) << name;
    }
}

}  // namespace
