// Constitutional descriptors: atom, bond and environment classes.
#include "../canonicalizer/test_support.hpp"
#include "descriptors/constitutional.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

class ConstitutionalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

struct Case {
    const char* smiles;
    const char* name;
    double expected;
};

constexpr Case kCases[] = {
    // Ethanol.
    {"OCC", "Const_CNO", 3}, {"OCC", "Const_CNOS", 3}, {"OCC", "Const_CNS", 2}, {"OCC", "Const_HeteroHal", 1},
    {"OCC", "Const_PolarHeavy", 1}, {"OCC", "Const_NonPolarHeavy", 2}, {"OCC", "Const_HighEN", 1},
    {"OCC", "Const_HighIP", 1}, {"OCC", "Const_LowEN", 0}, {"OCC", "Const_CarbonOnlyBonds", 1},
    {"OCC", "Const_HeteroBonds", 1}, {"OCC", "Const_PolarBonds", 1}, {"OCC", "Const_NonpolarBonds", 1},
    {"OCC", "Const_TerminalBonds", 2}, {"OCC", "Const_BranchBonds", 0}, {"OCC", "Const_Csp3_Hetero", 1},
    {"OCC", "Const_O_Ether", 0},
    // Aromatic benzene: aromatic bonds, carbons in the sp3 class without heteroatom neighbours.
    {"c1ccccc1", "Const_ConjugatedBonds", 6}, {"c1ccccc1", "Const_RotInRing", 0},
    {"c1ccccc1", "Const_RingDoubleBonds", 0}, {"c1ccccc1", "Const_Csp3_Hetero", 0},
    {"c1ccccc1", "Const_Csp2_Hetero", 0},
    // Ring membership and topology.
    {"c1ccccc1-c1ccccc1", "Const_BridgingBonds", 1}, {"c1ccc2ccccc2c1", "Const_MultiRingBonds", 1},
    {"C1CCCCC1", "Const_RotInRing", 6}, {"C1CC=CCC1", "Const_RingDoubleBonds", 1},
    {"C1CC=CCC1", "Const_ChainDoubleBonds", 0}, {"C=CC1CC1", "Const_ChainDoubleBonds", 1},
    {"C1CC1C1CC1", "Const_BridgingBonds", 1}, {"CC(C)(C)C", "Const_BranchBonds", 4},
    {"CC(C)(C)C", "Const_TerminalBonds", 4},
    // Sulfur and oxygen environments.
    {"CS(C)=O", "Const_S_Oxidized", 1}, {"CS(C)=O", "Const_S_Thioether", 0}, {"CSC", "Const_S_Thioether", 1},
    {"CC=O", "Const_O_Carbonyl", 1}, {"COC", "Const_O_Ether", 1}, {"CC(=O)OC", "Const_O_Ether", 1},
    {"CC(=O)OC", "Const_O_Carbonyl", 1}, {"[H]O[H]", "Const_O_Ether", 1},
    // Carbon environments: sp3 / sp2 / triple-bonded carbons.
    {"ClCC", "Const_Csp3_Hal", 1}, {"ClC=C", "Const_Csp2_Hal", 1}, {"ClC=C", "Const_Csp2_Hetero", 1},
    {"CC#N", "Const_Csp3_Hetero", 0}, {"CC#N", "Const_Csp2_Hetero", 0}, {"NC=O", "Const_Csp2_Hetero", 1},
    // Nitrogens.
    {"c1ccncc1", "Const_N_Aromatic", 1}, {"c1ccncc1", "Const_N_Aliphatic", 0}, {"N", "Const_N_Aliphatic", 1},
    // Electronegativity differences: C-Br 0.41 is nonpolar; a metal or wildcard without a value counts as carbon.
    {"CBr", "Const_NonpolarBonds", 1}, {"CBr", "Const_PolarBonds", 0}, {"C[Fe]", "Const_NonpolarBonds", 1},
    {"C[Hg]C", "Const_NonpolarBonds", 2}, {"C*", "Const_NonpolarBonds", 1}, {"C*", "Const_HeteroHal", 1},
    {"CF", "Const_PolarBonds", 1},
    // Table values and the element range: Li (0.98) is low EN, Si low IP, heavier elements have no value.
    {"[Li]C", "Const_LowEN", 1}, {"C[Si](C)(C)C", "Const_LowIP", 1}, {"C[Hg]C", "Const_LowEN", 0},
    {"C[Hg]C", "Const_HeteroHal", 1}, {"[Se]", "Const_LowIP", 1}, {"CP(C)C", "Const_Period3", 1},
    // Bonds to explicit hydrogen atoms are not counted.
    {"[H]OC([H])([H])[H]", "Const_HeteroBonds", 1}, {"[H]OC([H])([H])[H]", "Const_TerminalBonds", 1},
};

TEST_F(ConstitutionalTest, ExampleValues) {
    for (const Case& c : kCases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        descriptor_value_t value{};
        ASSERT_EQ(descriptor_compute(mol.get(), c.name, &value), VOREL_OK) << c.name;
        EXPECT_EQ(value.d, c.expected) << c.smiles << " " << c.name;
    }
}

TEST_F(ConstitutionalTest, EmptyMoleculeGivesZerosAndNullIsRejected) {
    MoleculePtr empty(molecule_create());
    std::array<descriptor_value_t, vorel::desc::kConstitutionalCount> values;
    for (auto& v : values) v.d = 7.0;
    ASSERT_EQ(vorel::desc::descriptors_compute_constitutional_all(empty.get(), values.data()),
              vorel::desc::kConstitutionalCount);
    for (const auto& v : values) EXPECT_EQ(v.d, 0.0);

    EXPECT_EQ(vorel::desc::descriptors_compute_constitutional_all(nullptr, values.data()), -1);
    EXPECT_EQ(vorel::desc::descriptors_compute_constitutional_all(empty.get(), nullptr), -1);
    descriptor_value_t value{};
    EXPECT_EQ(descriptor_get("Const_CNO")->compute(nullptr, &value), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(descriptor_get("Const_CNO")->compute(empty.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
}

// Ring lists are read defensively: member indices outside the molecule are
// skipped and a size beyond the ring capacity is cut to it.
TEST_F(ConstitutionalTest, MalformedRingListsAreSkipped) {
    MoleculePtr mol = parse("c1ccc2ccccc2c1");
    ASSERT_TRUE(mol);
    ASSERT_EQ(mol->num_rings, 2);
    mol->rings[0].atoms[0] = -1;
    mol->rings[1].atoms[1] = 9999;
    mol->rings[1].size = RING_MAX_SIZE + 50;
    for (int k = 6; k < RING_MAX_SIZE; ++k) mol->rings[1].atoms[k] = -1;
    std::array<descriptor_value_t, vorel::desc::kConstitutionalCount> values{};
    EXPECT_EQ(vorel::desc::descriptors_compute_constitutional_all(mol.get(), values.data()),
              vorel::desc::kConstitutionalCount);
}

}  // namespace
