// Autocorrelation descriptors and the autocorrelation partial charges.
#include "descriptors/autocorr_charges.hpp"
#include "descriptors/autocorrelations.hpp"

#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vorel_test::parse;

// The registry is initialised once for the suite. value reads one descriptor by name, and all
// returns the full block for a SMILES.
class AutocorrTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }

    static double value(const molecule_t* mol, const char* name) {
        descriptor_value_t v{};
        EXPECT_EQ(descriptor_compute(mol, name, &v), VOREL_OK) << name;
        return v.d;
    }

    static std::vector<double> all(const std::string& smiles) {
        auto mol = parse(smiles);
        EXPECT_TRUE(mol) << smiles;
        // There are 246 slots: ATS has 6 properties × 9 lags (0–8) = 54, and AATS, ATSC, MATS and
        // GATS each have 6 × 8 lags (1–8) = 48.
        std::vector<descriptor_value_t> values(246);
        EXPECT_EQ(vorel::desc::descriptors_compute_autocorr_all(mol.get(), values.data()), 246);
        std::vector<double> out;
        for (const auto& v : values) out.push_back(v.d);
        return out;
    }
};

// For ethane, 12.011² = 144.264121. ATSm0 and ATSm1 are both twice that, and AATSm1 halves ATSm1
// back to 144.264121. Lag 2 has no pairs. With two identical carbons the centred values vanish,
// and ethane has no charges.
TEST_F(AutocorrTest, Ethane) {
    auto mol = parse("CC");
    const double m2 = 12.011 * 12.011;
    EXPECT_NEAR(value(mol.get(), "ATSm0"), 288.528242, 1e-6);
    EXPECT_NEAR(value(mol.get(), "ATSm0"), 2 * m2, 1e-9);
    EXPECT_NEAR(value(mol.get(), "ATSm1"), 2 * m2, 1e-9);
    EXPECT_NEAR(value(mol.get(), "AATSm1"), 144.264121, 1e-6);
    for (const char* name : {"ATSm2", "ATSm8", "AATSm2", "MATSm1", "GATSm1", "ATSCm1", "ATSc0", "ATSc1"}) {
        EXPECT_EQ(value(mol.get(), name), 0.0) << name;
    }
}

// For methanol the centred masses are ±1.994, so var = 1.994² = 3.976036 and ATSCm1 = -2 × var.
// Two opposite deviations give Moran -1 and Geary 1. ATSe1 and ATSi0 use the per-atom values
// written out here.
TEST_F(AutocorrTest, TwoDifferentAtomsGiveMoranMinusOneAndGearyOne) {
    auto mol = parse("CO");
    const double mean = (12.011 + 15.999) / 2;
    const double var = ((12.011 - mean) * (12.011 - mean) + (15.999 - mean) * (15.999 - mean)) / 2;
    EXPECT_NEAR(value(mol.get(), "MATSm1"), -1.0, 1e-12);
    EXPECT_NEAR(value(mol.get(), "GATSm1"), 1.0, 1e-12);
    EXPECT_NEAR(value(mol.get(), "ATSCm1"), -2 * var, 1e-12);
    EXPECT_NEAR(value(mol.get(), "ATSe1"), 2 * 2.75 * 3.65, 1e-12);
    EXPECT_NEAR(value(mol.get(), "ATSi0"), 11.26 * 11.26 + 13.618 * 13.618, 1e-9);
}

// Each slot in the full block must equal the same descriptor computed by name, and must sit in the
// properties category.
TEST_F(AutocorrTest, LayoutAndNames) {
    // Block offsets: ATS 0, AATS 54, ATSC 102, MATS 150, GATS 198.
    const auto v = all("CCO");
    auto mol = parse("CCO");
    const std::vector<std::pair<int, const char*>> slots = {
        {0, "ATSm0"}, {9, "ATSv0"}, {53, "ATSc8"}, {54, "AATSm1"}, {101, "AATSc8"}, {102, "ATSCm1"},
        {150, "MATSm1"}, {198, "GATSm1"}, {245, "GATSc8"}, {19, "ATSe1"}, {66, "AATSe5"}};
    for (const auto& [slot, name] : slots) {
        EXPECT_EQ(v[slot], value(mol.get(), name)) << name;
        const descriptor_def_t* def = descriptor_get(name);
        ASSERT_NE(def, nullptr) << name;
        EXPECT_EQ(def->category, DESC_CATEGORY_PROPERTIES);
    }
    EXPECT_STREQ(descriptor_get("ATSm0")->description, "Mass autocorr lag 0");
    EXPECT_STREQ(descriptor_get("AATSv1")->description, "Avg volume autocorr lag 1");
    EXPECT_STREQ(descriptor_get("GATSi2")->description, "Geary ionization potential autocorr lag 2");
}

// A second copy doubles both the ATS sums and the pair counts. So ATS values double while the AATS
// averages stay the same.
TEST_F(AutocorrTest, SeparateFragmentsAddUp) {
    // Pairs never cross fragments, so two copies double every ATS value.
    const auto one = all("CC(=O)Nc1ccc(O)cc1");
    const auto two = all("CC(=O)Nc1ccc(O)cc1.CC(=O)Nc1ccc(O)cc1");
    // The tolerance grows with the value, so large mass sums are not held to an absolute 1e-9.
    for (int slot = 0; slot < 54; ++slot) EXPECT_NEAR(two[slot], 2 * one[slot], 1e-9 * (1 + one[slot])) << slot;
    for (int slot = 54; slot < 102; ++slot) EXPECT_NEAR(two[slot], one[slot], 1e-9 * (1 + one[slot])) << slot;
}

// The salt's charges start from its formal charges ±1, so ATSc0 = 1² + 1² = 2.
TEST_F(AutocorrTest, ChargesSeedFromFormalChargesAndIncludeExplicitHydrogens) {
    auto salt = parse("[Na+].[Cl-]");
    EXPECT_NEAR(value(salt.get(), "ATSc0"), 2.0, 1e-12);

    // Methanol with explicit hydrogens: charges sum to 0, O is negative.
    auto mol = parse("[H]OC([H])([H])[H]");
    // In this SMILES, atom 0 is the hydroxyl H, atom 1 is O and atom 2 is C. The charges are
    // shared per-molecule data, not descriptor values.
    const auto* q = vorel::desc::shared_data<vorel::desc::AutocorrCharges>(mol.get());
    ASSERT_NE(q, nullptr);
    double sum = 0;
    for (double x : q->q) sum += x;
    EXPECT_NEAR(sum, 0.0, 1e-12);
    EXPECT_LT(q->q[1], 0.0);
    EXPECT_GT(q->q[0], 0.0);
    // The H atoms are no vertices: only C and O count in lag 0.
    EXPECT_NEAR(value(mol.get(), "ATSc0"), q->q[1] * q->q[1] + q->q[2] * q->q[2], 1e-12);
}

// Hydrogen-only input gives all zeros. A null molecule gives VOREL_ERROR_INVALID_INPUT from both
// the block call and the per-name call.
TEST_F(AutocorrTest, EmptyAndHydrogenOnlyMoleculesGiveZeros) {
    for (const char* smiles : {"[H][H]", "[H+]"}) {
        for (double x : all(smiles)) EXPECT_EQ(x, 0.0) << smiles;
    }
    vorel_test::MoleculePtr empty(molecule_create());
    std::vector<descriptor_value_t> values(246);
    EXPECT_EQ(vorel::desc::descriptors_compute_autocorr_all(empty.get(), values.data()), 246);
    EXPECT_EQ(vorel::desc::descriptors_compute_autocorr_all(nullptr, values.data()), VOREL_ERROR_INVALID_INPUT);
    descriptor_value_t v;
    EXPECT_EQ(descriptor_compute(nullptr, "ATSm0", &v), VOREL_ERROR_INVALID_INPUT);
}

// There are 300 - 8 = 292 pairs at lag 8. ATSm8 counts each pair twice, giving 2 × 292 × m², and
// AATSm8 averages this back to m². Slot 54 + 7 is AATS at lag 8, and slot 8 is ATSm at lag 8.
TEST_F(AutocorrTest, LargeMoleculeUsesEveryHeavyAtom) {
    // 300 carbons in a chain: P(d) = 300 - d pairs at every lag.
    const auto v = all(std::string(300, 'C'));
    EXPECT_NEAR(v[54 + 7], 12.011 * 12.011, 1e-9);          // AATSm8
    EXPECT_NEAR(v[8], 2 * (300 - 8) * 12.011 * 12.011, 1e-6);  // ATSm8
}

}  // namespace
