// Steric family: volumes, surfaces and the polar surface contributions by
// atom environment, Hall-Kier alpha, the empty molecule and bad arguments.
#include "descriptor_test_support.hpp"
#include "descriptors/steric.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using vorel_test::parse;

// Adds nothing to the shared descriptor fixture; it only gives these tests their own suite name.
class StericTest : public vorel_test::DescriptorTest {};

using vorel_test::value_of;

// One expectation: the value of the descriptor called name for the molecule written as smiles,
// compared within an absolute 1e-9.
struct Case {
    const char* smiles;
    const char* name;
    double expected;
};

TEST_F(StericTest, ValuesOfSmallMolecules) {
    // McGowan volumes (cm3/mol / 100): atoms C 16.35, H 8.71, O 12.43, F 10.48,
    // Cl 20.95, minus 6.56 per bond. Published: methane 0.2495, methanol 0.3082,
    // benzene 0.7164 (Abraham and McGowan).
    const double methane_volume = 0.1635 + 4 * 0.0871 - 4 * 0.0656;
    // Carbon's surface term plus four hydrogens, 36.32 + 36.20 = 72.52; EffectiveRadius and
    // GlobularityProxy below are built from this and methane_volume (0.1635 + 0.3484 - 0.2624 =
    // 0.2495, the published methane value).
    const double methane_surface = 36.32 + 4 * 9.05;
    // The volumes follow the atom-and-bond sum, e.g. methanol 0.1635 + 0.1243 + 4 * 0.0871 - 5 *
    // 0.0656 = 0.3082 and benzene 6 * 0.1635 + 6 * 0.0871 - 12 * 0.0656 = 0.7164. The last four
    // cases show that the fallback is per table: arsenic takes carbon's refractivity but has a
    // volume of its own.
    const std::vector<Case> cases = {
        {"C", "HeavyAtomVolume", 0.1635},
        {"C", "TotalVdWVolume", 0.2495},
        {"c1ccccc1", "TotalVdWVolume", 0.7164},
        {"C", "MolarRefractivityS", 2.503 + 4 * 1.057},
        {"C", "TotalSurfaceArea", methane_surface},
        {"C", "ClassicalTPSA", 0},
        {"C", "MeanAtomicVolume", 0.1635},
        {"C", "EffectiveRadius", std::cbrt(3 * methane_volume / (4 * M_PI))},
        {"C", "GlobularityProxy", std::pow(methane_surface, 1.5) / methane_volume},
        {"C", "HallKierAlpha", 0},
        // An explicit hydrogen adds what an implicit one adds: its volume and
        // bond, refractivity and half its surface; it counts toward the polar
        // atom's hydrogens and not as a heavy neighbour.
        {"[H]OC", "TotalVdWVolume", 0.3082},
        {"OC", "TotalVdWVolume", 0.3082},
        {"[H]OC", "TotalSurfaceArea", 9.05 + 29.03 + 36.32 + 3 * 9.05},
        {"[H]OC", "ClassicalTPSA", 20.23},
        {"[H]OC", "TerminalVolume", 0.1635 + 0.1243},
        {"OC", "TerminalVolume", 0.1635 + 0.1243},
        {"c1ccccc1", "AromaticVolume", 6 * 0.1635},
        {"c1ccccc1", "RingVolumeRatio", 1},
        {"c1ccccc1", "SideChainVolumeRatio", 0},
        {"c1ccccc1", "HallKierAlpha", 4},
        {"CC(=O)NC", "HallKierAlpha", 5 - 1 - 0.4 - 0.2},
        {"FC(F)(F)Cl", "HalogenBulk", 3 * 0.1048 + 0.2095},
        {"FC(F)(F)Cl", "TerminalVolume", 3 * 0.1048 + 0.2095},
        {"FC(F)(F)Cl", "BranchingVolume", 0.1635},
        {"FC(F)(F)Cl", "HallKierAlpha", 5 - 1 + 3 * -0.35 + 0.1},
        {"C[C@H](N)O", "StereoVolume", 0.1635},
        {"CO", "TPSADensityS", 20.23 / 0.3082},
        {"CO", "RelativePolarSurface", 20.23 / (36.32 + 29.03 + 4 * 9.05)},
        {"CO", "NonPolarSurface", 36.32 + 29.03 + 4 * 9.05 - 20.23},
        // Elements without table values take carbon's; the wildcard is heavy.
        {"*", "HeavyAtomVolume", 0.1635},
        {"[U]", "TotalSurfaceArea", 36.32},
        {"[As]", "MolarRefractivityS", 2.503},
        {"[As]", "HeavyAtomVolume", 0.2584},
    };
    // ASSERT_TRUE ends the test at the first SMILES that fails to parse, so no null molecule
    // reaches value_of.
    for (const Case& c : cases) {
        auto mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_NEAR(value_of(mol.get(), c.name), c.expected, 1e-9) << c.smiles << " " << c.name;
    }
}

// Each SMILES isolates one environment of N, O, S or P, and the expected TPSA is the sum over its
// polar atoms, e.g. the amide is 12.03 for the N with one H plus 17.07 for the carbonyl O.
// Chlorine adds nothing.
TEST_F(StericTest, PolarSurfaceByEnvironment) {
    const std::vector<std::pair<const char*, double>> cases = {
        {"CN", 26.03},                   // primary amine
        {"CNC(C)=O", 12.03 + 17.07},     // amide N with one H, carbonyl O
        {"CN(C)C", 3.24},                // tertiary amine
        {"CC=N", 23.85},                 // imine N-H
        {"CC=NC", 12.36},                // imine without H
        {"C[NH3+]", 27.64},
        {"C[NH2+]C", 25.59},
        {"C[NH+](C)C", 23.79},
        {"C[N+](=O)[O-]", 16.61 + 17.07 + 23.06},
        {"c1cc[nH]c1", 15.79},
        {"c1ccncc1", 12.89},
        {"c1ccoc1", 13.14},
        {"COC", 9.23},
        {"CO", 20.23},
        {"c1ccsc1", 28.24},
        {"CS", 38.8},
        {"CSC", 25.3},
        {"CS(C)=O", 32.09 + 17.07},
        {"CS(C)(=O)=O", 36.28 + 2 * 17.07},
        {"CP(C)C", 13.59},
        {"CCl", 0},
    };
    for (const auto& [smiles, tpsa] : cases) {
        auto mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        EXPECT_NEAR(value_of(mol.get(), "ClassicalTPSA"), tpsa, 1e-9) << smiles;
    }
}

// The batch call and the single descriptors must agree bit for bit, because EXPECT_EQ compares the
// doubles exactly.
TEST_F(StericTest, AllAtOnceMatchesEachDescriptor) {
    auto mol = parse("CC(=O)Nc1ccc(O)cc1Cl");
    ASSERT_TRUE(mol);
    std::array<descriptor_value_t, vorel::desc::kStericCount> all{};
    // The return value is the number of slots written: 20 for a molecule that is not null.
    ASSERT_EQ(vorel::desc::descriptors_compute_steric_all(mol.get(), all.data()), 20);
    // The test indexes first[k] as if the 20 steric definitions sit next to each other in registry
    // order, starting at TotalVdWVolume, in the same order the batch call fills all.
    const descriptor_def_t* first = descriptor_get("TotalVdWVolume");
    ASSERT_NE(first, nullptr);
    for (int k = 0; k < 20; ++k) {
        descriptor_value_t v{};
        ASSERT_EQ(first[k].compute(mol.get(), &v), VOREL_OK);
        EXPECT_EQ(v.d, all[k].d) << first[k].name;
        EXPECT_TRUE(std::isfinite(v.d)) << first[k].name;
    }
}

// A molecule with no atoms is valid input: the batch still writes all 20 slots instead of failing.
TEST_F(StericTest, EmptyMoleculeAndNullArguments) {
    vorel_test::MoleculePtr empty(molecule_create());
    std::array<descriptor_value_t, vorel::desc::kStericCount> all{};
    ASSERT_EQ(vorel::desc::descriptors_compute_steric_all(empty.get(), all.data()), 20);
    // Only slot 15 differs from zero here, so any descriptor that divides by a zero atom count or
    // volume must still produce exactly 0.0.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(all[k].d, k == 15 ? -1.0 : 0.0) << k;  // HallKierAlpha is -1

    // The batch call reports a null molecule or a null output array as -1, while a single
    // descriptor's compute returns VOREL_ERROR_INVALID_INPUT.
    EXPECT_EQ(vorel::desc::descriptors_compute_steric_all(nullptr, all.data()), -1);
    EXPECT_EQ(vorel::desc::descriptors_compute_steric_all(empty.get(), nullptr), -1);
    const descriptor_def_t* def = descriptor_get("ClassicalTPSA");
    ASSERT_NE(def, nullptr);
    descriptor_value_t v{};
    EXPECT_EQ(def->compute(nullptr, &v), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(def->compute(empty.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
}

}  // namespace
