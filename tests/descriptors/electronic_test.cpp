// Electronic descriptors, the electronic partial charges and E-state variant.
#include "descriptors/electronic.hpp"
#include "descriptors/electronic_data.hpp"

#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vorel_test::parse;

// The number of values the all-at-once routine fills. It is also the number of consecutive
// registered descriptors, from TotalPositiveCharge on, compared against them.
constexpr int kCount = 30;

class ElectronicTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }

    // A failed compute is recorded but does not stop the test; v.d is returned anyway.
    static double value(const molecule_t* mol, const char* name) {
        descriptor_value_t v{};
        EXPECT_EQ(descriptor_compute(mol, name, &v), VOREL_OK) << name;
        return v.d;
    }
};

TEST_F(ElectronicTest, WaterWithoutBondsHasNoCharges) {
    auto water = parse("O");
    EXPECT_EQ(value(water.get(), "ChargeRangePEOE"), 0.0);
    EXPECT_EQ(value(water.get(), "RelativePositiveCharge"), 0.5);
    EXPECT_EQ(value(water.get(), "TotalPositiveCharge"), 0.0);
    // Oxygen 3.44 plus two implicit hydrogens at 2.2 each gives 7.84.
    EXPECT_DOUBLE_EQ(value(water.get(), "SumChi"), 3.44 + 2 * 2.2);  // O and its two implicit H
    EXPECT_DOUBLE_EQ(value(water.get(), "SumEState"), 4.0);  // no neighbours: S = I0
}

TEST_F(ElectronicTest, ExplicitHydrogensTakePart) {
    // [H]O[H]: S_H = 0 - I0(O) = -4; I_O = 4 * (3.44 - 1) / (2 + 2) = 2.44,
    // S_O = 2.44 + 2 * (2.44 - 0).
    auto water = parse("[H]O[H]");
    EXPECT_NEAR(value(water.get(), "MinEState"), -4.0, 1e-12);
    EXPECT_NEAR(value(water.get(), "MaxEState"), 3 * 2.44, 1e-12);
    EXPECT_NEAR(value(water.get(), "SumEState"), 3 * 2.44 - 8.0, 1e-12);
    // Charges flow from H to O and are conserved.
    EXPECT_GT(value(water.get(), "MaxPositiveCharge"), 0.0);
    // Total positive and total negative charge must cancel to 1e-12.
    EXPECT_NEAR(value(water.get(), "TotalPositiveCharge"), -value(water.get(), "TotalNegativeCharge"), 1e-12);
    EXPECT_NEAR(value(water.get(), "ChargeRangePEOE"),
                value(water.get(), "MaxPositiveCharge") - value(water.get(), "MaxNegativeCharge"), 1e-12);
    // Heavy polarizability counts only the oxygen's 0.802. The total adds 0.667 for each explicit
    // hydrogen.
    EXPECT_NEAR(value(water.get(), "HeavyPolarizability"), 0.802, 1e-12);
    EXPECT_NEAR(value(water.get(), "TotalPolarizability"), 0.802 + 2 * 0.667, 1e-12);
}

TEST_F(ElectronicTest, FirstChargeStepOfABond) {
    // One bond C-O, charges start at 0: w = 14.18 - 7.98 > 0, so the first
    // step moves d = w / (7.98 + 9.18 + 1.88) * 0.5 onto C. Later steps shrink
    // geometrically; the total stays within the first step's bounds.
    auto mol = parse("[CH3+].[O-]");  // no bond: formal charges are not used
    EXPECT_EQ(value(mol.get(), "ChargeRangePEOE"), 0.0);
    auto methanol = parse("CO");
    const auto* q = vorel::desc::shared_data<vorel::desc::ElectronicCharges>(methanol.get());
    ASSERT_NE(q, nullptr);
    const double first = (14.18 - 7.98) / (7.98 + 9.18 + 1.88) * 0.5;
    // q[0] is the carbon. The first step is 6.2 / 19.04 * 0.5, about 0.1628, so C must end between
    // that and twice that, with oxygen exactly opposite.
    EXPECT_GT(q->q[0], first);
    EXPECT_LT(q->q[0], 2 * first);
    EXPECT_DOUBLE_EQ(q->q[0], -q->q[1]);
}

TEST_F(ElectronicTest, LargeMoleculesUseElectronegativityCharges) {
    // Above 1024 atoms q = (EN - mean EN) / 10 with no iteration.
    const std::string smiles = std::string(1000, 'C') + std::string(25, 'O');
    auto mol = parse(smiles);
    ASSERT_EQ(mol->num_atoms, 1025);
    // 1000 carbons and 25 oxygens give a mean of 2636/1025, about 2.5717. Oxygen then carries
    // about +0.0868 and carbon about -0.0022.
    const double mean = (1000 * 2.55 + 25 * 3.44) / 1025.0;
    EXPECT_NEAR(value(mol.get(), "MaxPositiveCharge"), (3.44 - mean) / 10, 1e-12);
    EXPECT_NEAR(value(mol.get(), "MaxNegativeCharge"), (2.55 - mean) / 10, 1e-12);
}

// Finds TotalPositiveCharge in the full registry list, then compares the next kCount entries in
// order with the batch, so the batch order must follow registration order. Values must match
// exactly.
TEST_F(ElectronicTest, EveryDescriptorEqualsTheAllAtOnceRoutine) {
    const descriptor_def_t* first = descriptor_get("TotalPositiveCharge");
    ASSERT_NE(first, nullptr);
    const descriptor_def_t* defs[2048];
    const int total = descriptor_get_all(defs, 2048);
    int position = 0;
    while (position < total && defs[position] != first) ++position;
    ASSERT_LE(position + kCount, total);
    for (const char* smiles : {"CC(=O)Nc1ccc(O)cc1", "[H]OC(=O)C[NH3+]", "C1CC2CCC1C2.[Na+]"}) {
        auto mol = parse(smiles);
        descriptor_value_t batch[kCount];
        ASSERT_EQ(vorel::desc::descriptors_compute_electronic_all(mol.get(), batch), kCount);
        for (int i = 0; i < kCount; ++i) {
            descriptor_value_t single{};
            ASSERT_EQ(defs[position + i]->compute(mol.get(), &single), VOREL_OK);
            EXPECT_EQ(single.d, batch[i].d) << smiles << " " << defs[position + i]->name;
        }
    }
}

TEST_F(ElectronicTest, EmptyAndHydrogenOnlyMoleculesGiveFiniteValues) {
    vorel_test::MoleculePtr empty(molecule_create());
    descriptor_value_t values[kCount];
    // An empty molecule still fills all kCount values. Every value is 0 except index 7, and a null
    // molecule returns an error instead.
    ASSERT_EQ(vorel::desc::descriptors_compute_electronic_all(empty.get(), values), kCount);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_TRUE(std::isfinite(values[i].d)) << i;
        EXPECT_EQ(values[i].d, i == 7 ? 0.5 : 0.0) << i;  // RelativePositiveCharge is 0.5
    }
    for (const char* smiles : {"[H][H]", "[H+]"}) {
        auto mol = parse(smiles);
        ASSERT_EQ(vorel::desc::descriptors_compute_electronic_all(mol.get(), values), kCount);
        for (int i = 0; i < kCount; ++i) EXPECT_TRUE(std::isfinite(values[i].d)) << smiles << " " << i;
    }
    EXPECT_EQ(vorel::desc::descriptors_compute_electronic_all(nullptr, values), VOREL_ERROR_INVALID_INPUT);
}

}  // namespace
