// The pharmacophore family, against values worked out by hand.
#include "descriptor_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using vorel_test::value_of;

// Each parameter is a ValueCase, one SMILES with its expected name/value pairs, so a failure
// reports which molecule it came from.
class PharmacophoreTest : public vorel_test::ValueCaseTest {};

TEST_P(PharmacophoreTest, MatchesHandComputedValues) { vorel_test::expect_values(GetParam()); }

// Polyol of 21 carbons: MW > 500, 21 donors, 21 acceptors, very polar.
const std::string kPolyol = "OC" + [] {
    // A lambda builds the middle once at static initialisation: "OC" and "CO" frame 19 copies of
    // "C(O)". That gives 1 + 19 + 1 = 21 carbons, each bearing one hydroxyl oxygen.
    std::string s;
    for (int i = 0; i < 19; ++i) s += "C(O)";
    return s;
}() + "CO";

// kPolyol is a namespace-scope string, so the pointer from c_str() stays valid for the whole run.
// Cases from other families, such as Sp3Fraction, are checked here only as names the pharmacophore
// set also answers to.
INSTANTIATE_TEST_SUITE_P(
    Molecules, PharmacophoreTest,
    ::testing::Values(
        // Ethanol: CH3 is the one sp3 carbon with only C/H neighbours; points 1 + donor + acceptor.
        vorel_test::ValueCase{"CCO", {{"LipophilicCenters", 1}, {"TotalPharmacophorePoints", 3}, {"PharmacophoreDensity", 1},
                                  {"HeavyAtomCount2", 3}, {"HeteroatomCount", 1}, {"HeteroatomDiversity", 1},
                                  // "Sp3Fraction" is the ratios family's: sp3 carbons / heavy atoms.
                                  {"FlexibilityIndex", 0}, {"Sp3Fraction", 2.0 / 3}, {"DonorAcceptorBalance", 0},
                                  // 2 C, 1 O, 6 H over 9 atoms.
                                  {"ElementEntropy", -(2.0 / 9 * std::log2(2.0 / 9) + 1.0 / 9 * std::log2(1.0 / 9) +
                                                       6.0 / 9 * std::log2(6.0 / 9))}}},
        vorel_test::ValueCase{"CCN(CC)CC", {{"BasicNitrogenCount", 1}, {"LipophilicCenters", 3}, {"DonorAcceptorBalance", -1},
                                        {"FlexibilityIndex", 0.5}}},
        vorel_test::ValueCase{"OC(=O)c1ccccc1", {{"AcidicOxygenCount", 1}, {"AromaticRings", 1}, {"RingCount2", 1},
                                             {"AromaticAliphaticRatio", 0}, {"RingComplexity", 1}}},
        vorel_test::ValueCase{"CC(=O)[O-].C[NH3+]", {{"AcidicOxygenCount", 1}, {"PositiveChargeCenters", 1},
                                                 {"NegativeChargeCenters", 1}, {"BasicNitrogenCount", 1}}},
        // Nitro: the charges cancel within the group.
        vorel_test::ValueCase{"C[N+](=O)[O-]", {{"PositiveChargeCenters", 0}, {"NegativeChargeCenters", 0}, {"BasicNitrogenCount", 0}}},
        // Guanidine: one basic centre; aniline and amide nitrogens are not basic.
        vorel_test::ValueCase{"NC(=N)NCCC", {{"BasicNitrogenCount", 1}}},
        vorel_test::ValueCase{"CC(=O)Nc1ccc(N)cc1", {{"BasicNitrogenCount", 0}}},
        vorel_test::ValueCase{"CN1CCC[C@H]1c1cccnc1", {{"BasicNitrogenCount", 1}, {"ChiralCenters", 1}, {"StereocenterCount", 1},
                                                   {"AromaticAliphaticRatio", 1}}},
        vorel_test::ValueCase{"C/C=C/C(F)Cl", {{"StereocenterCount", 2}, {"ChiralCenters", 0}}},
        vorel_test::ValueCase{"Clc1ccc(Br)cc1CF", {{"HalogenBondDonors", 2}, {"HeteroatomDiversity", 3}}},
        vorel_test::ValueCase{"c1ccc2ccccc2c1", {{"BridgeAtoms", 2}, {"RingComplexity", 5}}},
        vorel_test::ValueCase{"C1CCC2(C1)CCCC2", {{"SpiroCenters", 1}, {"RingComplexity", 4}}},
        vorel_test::ValueCase{"C1CCCCCCCCCCC1", {{"MacrocycleCount", 1}, {"LipophilicCenters", 12}}},
        vorel_test::ValueCase{kPolyol.c_str(), {{"Ro5Violations", 3}, {"LeadViolations", 2}}}));

// A plain TEST has no fixture, so it must call descriptors_init itself before any lookup by name.
TEST(Pharmacophore, PropertiesFromOtherFamiliesAgreeWithThem) {
    descriptors_init();
    auto mol = vorel_test::parse("CC(=O)Nc1ccc(O)cc1");
    // Each cross-check runs only when the other family's descriptor is registered. A build without
    // that descriptor skips the check silently rather than failing.
    if (descriptor_get("BertzCT") != nullptr) {
        // This requires exact equality, not a tolerance, so BertzComplexity must give the same
        // double as BertzCT.
        EXPECT_DOUBLE_EQ(value_of(mol.get(), "BertzComplexity"), value_of(mol.get(), "BertzCT"));
    }
    if (descriptor_get("ClassicalTPSA") != nullptr) {
        // Surface: 4 pi r^2 summed over 8 C (1.70), 1 N (1.55), 2 O (1.52) and 9 H (1.20).
        const double surface = 4 * M_PI * (8 * 1.70 * 1.70 + 1.55 * 1.55 + 2 * 1.52 * 1.52 + 9 * 1.20 * 1.20);
        // The molecule has 8 C, 1 N and 2 O written, and 9 implicit H. The H are included in the
        // surface, so the fraction divides TPSA by the surface of all 20 atoms.
        EXPECT_NEAR(value_of(mol.get(), "PolarSurfaceFraction"), value_of(mol.get(), "ClassicalTPSA") / surface, 1e-9);
    }
    // CNS_MPO is checked only for its range, 0 to 6. It runs only when both voLogD74 and WCLogP
    // are registered.
    if (descriptor_get("voLogD74") != nullptr && descriptor_get("WCLogP") != nullptr) {
        const double score = value_of(mol.get(), "CNS_MPO");
        EXPECT_GE(score, 0.0);
        EXPECT_LE(score, 6.0);
    }
}

}  // namespace
