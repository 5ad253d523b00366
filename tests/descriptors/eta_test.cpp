// ETA indices.
#include "descriptors/eta.hpp"

#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vorel_test::parse;

// Positions of the 24 values written by descriptors_compute_eta_all, in its output order, so
// kEtaTotal is slot 23.
enum Slot { kShapeY, kShapeX, kShapeP, kDAlphaA, kDAlphaB, kEpsilon1, kEpsilon2, kEpsilon3, kEpsilon4, kEpsilon5,
            kBetaS, kBetaNS, kPsi1, kDBeta, kDEpsilon, kEta, kEtaR, kEtaP, kEtaF, kAlpha, kAlphaMean, kDAlpha,
            kEpsilonSum, kEtaTotal };

std::vector<double> eta_values(const std::string& smiles) {
    auto mol = vorel_test::parse_lenient(smiles);  // [CH5+] is beyond carbon's valence
    EXPECT_TRUE(mol) << smiles;
    descriptor_value_t values[24];
    // The return value is the count of values written, 24. The loop below converts all 24 slots to
    // double.
    EXPECT_EQ(vorel::desc::descriptors_compute_eta_all(mol.get(), values), 24);
    std::vector<double> out;
    for (const auto& v : values) out.push_back(v.d);
    return out;
}

TEST(EtaTest, Ethane) {
    const auto v = eta_values("CC");
    EXPECT_DOUBLE_EQ(v[kAlpha], 0.5);            // alpha' = (4 - 3) / 4 for both carbons
    EXPECT_DOUBLE_EQ(v[kAlphaMean], 0.25);
    EXPECT_DOUBLE_EQ(v[kEta], 0.25);
    // In ethane, beta_s and beta_ns are both 4.0, so shape X is 1.0 and shape Y is 0.0.
    EXPECT_DOUBLE_EQ(v[kBetaS], 4.0);
    EXPECT_DOUBLE_EQ(v[kBetaNS], 4.0);
    EXPECT_DOUBLE_EQ(v[kShapeX], 1.0);
    EXPECT_DOUBLE_EQ(v[kShapeY], 0.0);
    EXPECT_DOUBLE_EQ(v[kShapeP], 1.0);
    EXPECT_DOUBLE_EQ(v[kEtaP], 0.5);
    EXPECT_DOUBLE_EQ(v[kEtaTotal], 0.5);
    EXPECT_DOUBLE_EQ(v[kDAlphaB], 0.25);
    EXPECT_DOUBLE_EQ(v[kDAlphaA], 2 * 0.25);     // |0.25 - 2/4|
    EXPECT_DOUBLE_EQ(v[kEpsilon1], 2.0);         // sigma 4 / Zv 4, twice
    EXPECT_DOUBLE_EQ(v[kPsi1], 0.5 / std::sqrt(2.0));
}

TEST(EtaTest, AcetoneCarbonylOxygen) {
    // The O has pi = 1 and lp = trunc((6 - 0 - 1 - 1) / 2) = 2; carbons have none.
    const auto v = eta_values("CC(C)=O");
    EXPECT_DOUBLE_EQ(v[kEpsilon3], 2.0);
    EXPECT_NEAR(v[kEpsilon2], 1.0 / 4.0 + 1.0 / 6.0, 1e-12);
    EXPECT_NEAR(v[kEpsilonSum], v[kEpsilon1] + v[kEpsilon2] + v[kEpsilon3], 1e-12);
    EXPECT_NEAR(v[kShapeY], 1.0 / 3.0, 1e-12);   // the central carbon has 3 heavy neighbours
    EXPECT_NEAR(v[kShapeX], 3.0 / 4.0, 1e-12);
    EXPECT_NEAR(v[kShapeP], 2.0 / 3.0, 1e-12);
}

TEST(EtaTest, BenzeneDeltaBetaIsTheAromaticMean) {
    const auto v = eta_values("c1ccccc1");
    EXPECT_NEAR(v[kDBeta], 1.0 / 0.75, 1e-12);   // alpha' = 3/4 everywhere, no saturated bonds
    EXPECT_NEAR(v[kDAlphaB], 6 * 0.75 * 1.5, 1e-12);
    EXPECT_NEAR(v[kEtaR], 0.75 * 2 * 1.5, 1e-12);  // ring weight 1 + 0.5 * 1
}

TEST(EtaTest, DegenerateMoleculesGiveFiniteValues) {
    // [CH5+] has alpha' < 0: square roots of negative products are 0 terms.
    const auto odd = eta_values("[CH5+]C");
    for (double x : odd) EXPECT_TRUE(std::isfinite(x));
    // The zero terms leave these two sums at 0 while every other value stays finite.
    EXPECT_NEAR(odd[kDAlphaB], 0.0, 1e-12);
    EXPECT_NEAR(odd[kBetaS], 0.0, 1e-12);
    for (const char* smiles : {"[H][H]", "[H+]", "C", "[Na+].[Cl-]"}) {
        for (double x : eta_values(smiles)) EXPECT_TRUE(std::isfinite(x)) << smiles;
    }
    // Hydrogen alone has no heavy atom, so every ETA value is exactly 0, not merely finite.
    for (double x : eta_values("[H][H]")) EXPECT_EQ(x, 0.0);
    descriptor_value_t values[24];
    EXPECT_EQ(vorel::desc::descriptors_compute_eta_all(nullptr, values), VOREL_ERROR_INVALID_INPUT);
}

// The size limit sits between 512 and 513 heavy atoms. Past it, every slot is 0; at it, alpha is
// still computed.
TEST(EtaTest, ZeroAbove512Atoms) {
    for (double x : eta_values(std::string(513, 'C'))) EXPECT_EQ(x, 0.0);
    EXPECT_GT(eta_values(std::string(512, 'C'))[kAlpha], 0.0);
}

}  // namespace
