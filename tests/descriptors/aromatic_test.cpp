// The aromatic-ring family, against values worked out by hand.
#include "descriptor_test_support.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Parameterized fixture: each parameter is one vorel_test::ValueCase, which pairs a SMILES string
// with descriptor names and their expected values.
class AromaticTest : public vorel_test::ValueCaseTest {};

// The single test body hands each instantiated case to vorel_test::expect_values.
TEST_P(AromaticTest, MatchesHandComputedValues) { vorel_test::expect_values(GetParam()); }

// Carbon's weight, used only to spell out toluene's mass fraction below.
constexpr double kC = 12.011;  // standard atomic weight

INSTANTIATE_TEST_SUITE_P(
    Molecules, AromaticTest,
    ::testing::Values(
        // Toluene: six aromatic carbons (EN 2.55, polarizability 1.76, IE 11.26, EA 1.262), one substituent.
        vorel_test::ValueCase{"Cc1ccccc1",
                     {{"Arom_Benzene", 1}, {"Arom_Isolated", 1}, {"Arom_AllCarbon", 1}, {"Arom_Heterocyclic", 0},
                      {"AromDens_Atoms", 6.0 / 7}, {"AromDens_Bonds", 6.0 / 7}, {"AromDens_Surface", 6.0 / 7},
                      {"AromDens_Volume", 6.0 / 7}, {"AromDens_Mass", 6.0 / 7},
                      {"AromMass_Frac", (6 * kC + 5 * 1.008) / (7 * kC + 8 * 1.008)}, {"AromConn_Deg1", 1},
                      {"AromConn_Deg2", 0}, {"AromConn_Deg3", 0}, {"AromDist_Terminal", 1}, {"AromDist_Branch", 1},
                      {"AromTopo_Substitution", 1}, {"AromTopo_Clustering", 12.0 / 13}, {"AromPiElec", 6},
                      {"AromChi_Sum", 15.3}, {"AromChi_Mean", 2.55}, {"AromChi_Var", 0}, {"AromPol_Sum", 10.56},
                      {"AromPol_Mean", 1.76}, {"AromIP_Sum", 67.56}, {"AromEA_Sum", 7.572}, {"AromTopo_MaxFused", 1},
                      {"AromTopo_SpiroArom", 0}, {"AromCharge_Sum", 0}}},
        // Benzene: every E-state equals the intrinsic state (4 - 1) / 2 + 1 = 2.5.
        // Benzene: Kier-Hall intrinsic state of aromatic CH ((2/2)^2 3 + 1) / 2 = 2, no perturbation.
        vorel_test::ValueCase{"c1ccccc1", {{"AromEState_Sum", 12}, {"AromEState_Mean", 2}, {"AromEState_Min", 2},
                                  {"AromEState_Max", 2}, {"AromCharge_Pos", 0}, {"AromCharge_Neg", 0},
                                  {"AromDist_Core", 0}, {"AromDist_Periphery", 6}, {"AromTopo_Peripheral", 1},
                                  {"AromTopo_Core", 0}}},
        // Naphthalene: the two fusion atoms (eccentricity 3) are the core; radius 3, diameter 5.
        vorel_test::ValueCase{"c1ccc2ccccc2c1", {{"Arom_Fused2", 1}, {"Arom_Polycyclic", 1}, {"Arom_NaphthaleneL", 1},
                                        {"AromTopo_FusionDeg", 1}, {"AromTopo_MaxFused", 2}, {"AromDist_Branch", 2},
                                        {"AromDist_Core", 2}, {"AromTopo_Core", 0.2}, {"AromTopo_Peripheral", 0.8},
                                        {"AromPiElec", 10}}},
        vorel_test::ValueCase{"c1ccc2cc3ccccc3cc2c1", {{"Arom_Fused3", 1}, {"Arom_AnthraceneL", 1}, {"Arom_PhenanthreneL", 0},
                                              {"AromTopo_FusionDeg", 4.0 / 3}}},
        vorel_test::ValueCase{"c1ccc2c(c1)ccc1ccccc12", {{"Arom_PhenanthreneL", 1}, {"Arom_AnthraceneL", 0}}},
        vorel_test::ValueCase{"c1cc2ccc3cccc4ccc(c1)c2c34", {{"Arom_Fused4Plus", 1}, {"Arom_Bridged", 1}, {"AromTopo_MaxFused", 4}}},
        vorel_test::ValueCase{"c1ccc(cc1)-c1ccccc1", {{"Arom_Biphenyl", 1}, {"AromTopo_Bridges", 1}, {"AromTopo_Distance", 1},
                                             {"Arom_Isolated", 2}, {"AromDens_Bonds", 12.0 / 13}}},
        vorel_test::ValueCase{"c1ccccc1CCc1ccccc1", {{"Arom_Biphenyl", 0}, {"AromTopo_Bridges", 0}, {"AromTopo_Distance", 3}}},
        vorel_test::ValueCase{"c1ccc2[nH]ccc2c1", {{"Arom_Pyrrole", 1}, {"Arom_Mixed5_6", 1}, {"AromHetero_N", 1}, {"AromPiElec", 10}}},
        // 1,2,4-Trimethylbenzene: one ortho, one meta and one para pair.
        vorel_test::ValueCase{"Cc1ccc(C)cc1C", {{"AromTopo_OrthoSub", 1}, {"AromTopo_MetaSub", 1}, {"AromTopo_ParaSub", 1},
                                       {"AromConn_Deg1", 3}, {"AromTopo_Substitution", 3}}},
        vorel_test::ValueCase{"c1cscn1", {{"AromHetero_Mix", 1}, {"AromHetero_S", 1}, {"Arom_Thiophene", 0}}},
        vorel_test::ValueCase{"c1ccsc1", {{"Arom_Thiophene", 1}}},
        vorel_test::ValueCase{"c1ccoc1", {{"Arom_Furan", 1}, {"AromHetero_O", 1}}},
        vorel_test::ValueCase{"c1ncncc1", {{"Arom_Pyrimidine", 1}, {"AromHetero_N", 2}}},
        vorel_test::ValueCase{"c1cnccn1", {{"Arom_Pyrimidine", 0}}},
        vorel_test::ValueCase{"c1c[nH]cn1", {{"Arom_Imidazole", 1}}},
        vorel_test::ValueCase{"c1ccncc1", {{"Arom_Pyridine", 1}}},
        vorel_test::ValueCase{"CCO", {{"AromEState_Min", 0}, {"AromChi_Mean", 0}, {"AromTopo_Clustering", 0}}}));

// Pyridine has a ring nitrogen, so its aromatic charges include both signs, and the positive and
// negative parts must add back to the total.
TEST(Aromatic, PartialChargesSplitBySign) {
    // The descriptor registry is set up before any lookup by name.
    descriptors_init();
    auto mol = vorel_test::parse("c1ccncc1");
    descriptor_value_t sum{}, pos{}, neg{};
    ASSERT_EQ(descriptor_compute(mol.get(), "AromCharge_Sum", &sum), VOREL_OK);
    ASSERT_EQ(descriptor_compute(mol.get(), "AromCharge_Pos", &pos), VOREL_OK);
    ASSERT_EQ(descriptor_compute(mol.get(), "AromCharge_Neg", &neg), VOREL_OK);
    EXPECT_GT(pos.d, 0.0);
    EXPECT_LT(neg.d, 0.0);
    // The positive and negative sums split one set of charges, so their total matches
    // AromCharge_Sum to rounding.
    EXPECT_NEAR(sum.d, pos.d + neg.d, 1e-12);
}

}  // namespace
