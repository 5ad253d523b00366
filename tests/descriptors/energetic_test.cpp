// Energetic family: table sums with implicit hydrogens, the position-based
// descriptors, Hansen and Kier terms, elements beyond the tables, the empty
// molecule and bad arguments.
#include "descriptor_test_support.hpp"
#include "descriptors/energetic.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using vorel_test::parse;

// Inherits the one-time descriptor registration.
class EnergeticTest : public vorel_test::DescriptorTest {};

using vorel_test::value_of;

struct Case {
    const char* smiles;
    const char* name;
    double expected;
};

TEST_F(EnergeticTest, ValuesOfSmallMolecules) {
    // Sums element values over carbon plus four implicit hydrogens: ionization potential 11.26 +
    // 54.392 = 65.652 and affinity 1.262 + 3.016 = 4.278. So hardness is 30.687 and
    // electronegativity 34.965.
    const double methane_ip = 11.26 + 4 * 13.598;
    const double methane_ea = 1.262 + 4 * 0.754;
    const double eta = (methane_ip - methane_ea) / 2;
    const double chi = (methane_ip + methane_ea) / 2;
    const double water_mass = 15.999 + 2 * 1.008;
    const double co_mass = 12.011 + 15.999;
    // Places C at 0 and O at 1 on a line, so the centre of mass is 15.999/28.01, about 0.5712. The
    // moment of inertia is the mass-weighted squared offset from it. The skew is the third moment
    // per mass over (moi/mass)^1.5.
    const double co_center = 15.999 / co_mass;
    const double co_moi = 12.011 * co_center * co_center + 15.999 * (1 - co_center) * (1 - co_center);
    const double co_skew = (12.011 * std::pow(-co_center, 3) + 15.999 * std::pow(1 - co_center, 3)) / co_mass /
                           std::pow(co_moi / co_mass, 1.5);
    const std::vector<Case> cases = {
        {"C", "TotalIonizationPotential", methane_ip},
        {"C", "TotalElectronAffinity", methane_ea},
        {"C", "ChemicalHardness", eta},
        {"C", "AbsoluteElectronegativity", chi},
        {"C", "ElectrophilicityIndex", chi * chi / (2 * eta)},
        {"C", "PolarizabilityVolume", 1.76 + 4 * 0.667},
        {"C", "MolarRefractivityEnergy", 2.503 + 4 * 1.057},
        {"C", "CavityEnergyProxy", std::pow(1.7 + 4 * 1.2, 2) * 0.072},
        {"C", "BornEnergyPotential", 2.55 * 2.55 / 1.7},
        {"C", "HydrophobicSurfaceDensity", 1 / (1.7 + 4 * 1.2)},
        {"C", "MassDistributionAsymmetry", 0},
        {"O", "HansenHBond", 5},
        {"O", "HLB", 20 * 15.999 / water_mass},
        {"O", "HydrationEnergyIndex", -25},
        {"CO", "DielectricSaturation", 1 / (1.7 + 1.52 + 4 * 1.2)},
        {"CO", "LocalDipolePotential", 3.44 - 2.55},
        {"CO", "LinearCenterOfMass", co_center},
        {"CO", "LinearCenterOfPolarity", 3.44 / (2.55 + 3.44)},
        {"CO", "LinearMomentOfInertia", co_moi},
        {"CO", "MassDistributionAsymmetry", co_skew},
        {"CO", "HansenDispersion", 1.76 + 0.802},
        {"CO", "HansenPolar", 3.44 - 2.55},
        {"CO", "CohesiveEnergyDensity", std::pow(1.76 + 0.802, 2) + std::pow(0.89, 2) + 25},
        {"COC", "HansenHBond", 3},
        {"CF", "HansenHBond", 3},
        {"CCl", "HansenPolar", 3.16 - 2.55},
        // A bond counts once, from its lower-index end, and only when that end
        // is heavy.
        {"C[H]", "LocalDipolePotential", 2.55 - 2.2},
        {"[H]C", "LocalDipolePotential", 0},
        {"CC", "KierFlexibility", 0},
        {"CCC", "KierFlexibility", 3.0 * 4 / 4 * 4 * 1 / (1.6 * 1.6)},
        {"CCO", "CarbonScaleEntropy", 2 * std::log(12.011)},
        {"CCO", "AmphiphilicMoment", 1.5},
        {"CCO", "TerminalMassFraction", (12.011 + 15.999) / (2 * 12.011 + 15.999 + 6 * 1.008)},
        {"OCCO", "PolarDistributionSpread", 1.5},
        {"CO", "PolarDistributionSpread", 0},
        {"CCCC", "RotationalFreedomCost", 2.479 / (4 * 12.011 + 10 * 1.008)},
        {"CC(C)C", "RotationalFreedomCost", 0},
        {"c1ccccc1", "RigidityPenalty", 0.5},
        {"C=C", "RigidityPenalty", 1.0 / 6},
        {"CCC", "FoldingPotential", 1.0},
        {"CCCC", "FoldingPotential", 3.0},
        {"CCCCC", "FoldingPotential", 2.0 / 3},
        // Elements beyond the electron-affinity and hydration tables add 0.
        {"[U]", "TotalElectronAffinity", 0},
        {"[U]", "HydrationEnergyIndex", 0},
        {"[Xe]", "TotalIonizationPotential", 11.26},
        {"[Na+]", "TotalElectronAffinity", 0},
        {"*", "HansenPolar", 0},
    };
    // value_of gives NaN for an unknown name, so a misspelled name fails the comparison rather
    // than passing.
    for (const Case& c : cases) {
        auto mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_NEAR(value_of(mol.get(), c.name), c.expected, 1e-9) << c.smiles << " " << c.name;
    }
}

TEST_F(EnergeticTest, AllAtOnceMatchesEachDescriptor) {
    auto mol = parse("CC(=O)Nc1ccc(O)cc1Cl");
    ASSERT_TRUE(mol);
    std::array<descriptor_value_t, vorel::desc::kEnergeticCount> all{};
    // The batch routine returns 30, the number of energetic values it fills.
    ASSERT_EQ(vorel::desc::descriptors_compute_energetic_all(mol.get(), all.data()), 30);
    const descriptor_def_t* first = descriptor_get("BornEnergyPotential");
    ASSERT_NE(first, nullptr);
    // first[k] indexes past the returned definition, so this relies on the 30 energetic
    // descriptors being stored consecutively from BornEnergyPotential in batch order.
    for (int k = 0; k < 30; ++k) {
        descriptor_value_t v{};
        ASSERT_EQ(first[k].compute(mol.get(), &v), VOREL_OK);
        EXPECT_EQ(v.d, all[k].d) << first[k].name;
        EXPECT_TRUE(std::isfinite(v.d)) << first[k].name;
    }
}

TEST_F(EnergeticTest, EmptyMoleculeAndNullArguments) {
    vorel_test::MoleculePtr empty(molecule_create());
    std::array<descriptor_value_t, vorel::desc::kEnergeticCount> all{};
    ASSERT_EQ(vorel::desc::descriptors_compute_energetic_all(empty.get(), all.data()), 30);
    // On an empty molecule every value is 0 except index 29.
    for (int k = 0; k < 30; ++k) EXPECT_EQ(all[k].d, k == 29 ? 1.0 : 0.0) << k;  // FoldingPotential is 1

    // A null molecule or a null output array makes the batch routine return -1, while a single
    // descriptor returns VOREL_ERROR_INVALID_INPUT.
    EXPECT_EQ(vorel::desc::descriptors_compute_energetic_all(nullptr, all.data()), -1);
    EXPECT_EQ(vorel::desc::descriptors_compute_energetic_all(empty.get(), nullptr), -1);
    const descriptor_def_t* def = descriptor_get("HLB");
    ASSERT_NE(def, nullptr);
    descriptor_value_t v{};
    EXPECT_EQ(def->compute(nullptr, &v), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(def->compute(empty.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
}

}  // namespace
