// The everyday standards family, against values worked out by hand from the
// standard atomic weights, the NIST isotope masses (12C 12, 13C 13.00335483534,
// 1H 1.0078250319, 2H 2.01410177784, 14N 14.0030740048, 16O 15.9949146193),
// Ertl's published polar surface contributions and Labute's bond radii.
#include "descriptor_test_support.hpp"
#include "descriptors/element_masses.hpp"
#include "descriptors/standards.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using vorel_test::parse;
using vorel_test::ValueCase;
using vorel_test::ValueCaseTest;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kElectron = 5.48579909065e-4;

// Methane by Labute's formula: carbon (r 0.77) capped once by a hydrogen
// (r 0.33) at 1.10 A, plus one hydrogen sphere capped by the carbon.
const double kMethaneLabute = 4 * kPi * 0.77 * 0.77 - kPi * 0.77 * (0.33 * 0.33 - 0.33 * 0.33 / 1.1) +
                              4 * kPi * 0.33 * 0.33 - kPi * 0.33 * (0.77 * 0.77 - 0.77 * 0.77 / 1.1);

TEST_P(ValueCaseTest, StandardsMatchHandComputedValues) { vorel_test::expect_values(GetParam(), 1e-7); }

INSTANTIATE_TEST_SUITE_P(
    Standards, ValueCaseTest,
    ::testing::Values(
        // Ethanol: C2H6O.
        ValueCase{"OCC", {{"MolecularWeight", 2 * 12.011 + 15.999 + 6 * 1.008},
                          {"ExactMass", 24 + 15.9949146193 + 6 * 1.0078250319},
                          {"HeavyAtomMolWt", 2 * 12.011 + 15.999},
                          {"TPSA", 20.23},  // one hydroxyl oxygen
                          {"FractionCSP3", 1.0},
                          {"NHOHCount", 1},
                          {"NOCount", 1},
                          {"NumValenceElectrons", 2 * 4 + 6 + 6}}},
        // Benzene: aromatic carbons are not sp3; no polar atoms.
        ValueCase{"c1ccccc1", {{"MolecularWeight", 6 * 12.011 + 6 * 1.008},
                               {"ExactMass", 72 + 6 * 1.0078250319},
                               {"TPSA", 0.0},
                               {"FractionCSP3", 0.0},
                               {"NumValenceElectrons", 30}}},
        // Acetonitrile: the nitrile nitrogen's published contribution.
        ValueCase{"CC#N", {{"TPSA", 23.79}, {"FractionCSP3", 0.5}, {"NOCount", 1}, {"NHOHCount", 0},
                           {"MolecularWeight", 2 * 12.011 + 14.007 + 3 * 1.008}}},
        // Cisplatin: platinum and chlorine weigh their own standard weights.
        ValueCase{"N.N.Cl[Pt]Cl", {{"MolecularWeight", 2 * (14.007 + 3 * 1.008) + 2 * 35.453 + 195.078},
                                   {"HeavyAtomMolWt", 2 * 14.007 + 2 * 35.453 + 195.078},
                                   {"NHOHCount", 6},
                                   {"NumValenceElectrons", 2 * 8 + 2 * 7 + 10}}},
        // A 13C label: the isotope's mass in both the average and the exact mass.
        ValueCase{"[13CH3]CO", {{"MolecularWeight", 13.00335483534 + 12.011 + 15.999 + 6 * 1.008},
                                {"ExactMass", 13.00335483534 + 12 + 15.9949146193 + 6 * 1.0078250319},
                                {"HeavyAtomMolWt", 13.00335483534 + 12.011 + 15.999}}},
        // Deuterium written as an atom weighs as deuterium.
        ValueCase{"[2H]C", {{"MolecularWeight", 12.011 + 3 * 1.008 + 2.01410177784},
                            {"ExactMass", 12 + 3 * 1.0078250319 + 2.01410177784},
                            {"HeavyAtomMolWt", 12.011},
                            {"FractionCSP3", 1.0}}},
        // Ammonium: the exact mass loses one electron; charge leaves sp3 and counts alone.
        ValueCase{"[NH4+]", {{"ExactMass", 14.0030740048 + 4 * 1.0078250319 - kElectron},
                             {"NumValenceElectrons", 5 - 1 + 4},
                             {"NHOHCount", 4}}},
        ValueCase{"[CH3-]", {{"FractionCSP3", 0.0}, {"NumValenceElectrons", 4 + 1 + 3},
                             {"ExactMass", 12 + 3 * 1.0078250319 + kElectron}}},
        // Ertl's table: nitro group (N+ 3.01, =O 17.07, O- 23.06), pyridine n 12.89,
        // pyrrole [nH] 15.79, aziridine NH 21.94, oxirane O 12.53, amide NH2 26.02 + O= 17.07.
        ValueCase{"C[N+](=O)[O-]", {{"TPSA", 3.01 + 17.07 + 23.06}}},
        ValueCase{"c1ccncc1", {{"TPSA", 12.89}}},
        ValueCase{"c1cc[nH]c1", {{"TPSA", 15.79}}},
        ValueCase{"C1CN1", {{"TPSA", 21.94}}},
        ValueCase{"C1CO1", {{"TPSA", 12.53}}},
        ValueCase{"NC(C)=O", {{"TPSA", 26.02 + 17.07}}},
        // Methane's Labute surface, worked out above.
        ValueCase{"C", {{"LabuteASA", kMethaneLabute}}}));

// Every value is the same however a molecule is written: hydrogens as atoms
// or counts, any atom order, a nitro group or N-oxide with five-valent or
// charge-separated nitrogen, a ring link with or without its bond symbol.
TEST(StandardsSpelling, EverySpellingOfAMoleculeGivesTheSameValues) {
    const std::vector<std::vector<const char*>> molecules = {
        {"OCC", "[H]OC([H])([H])C([H])([H])[H]", "C(O)C"},
        {"CN(=O)=O", "C[N+](=O)[O-]", "[O-][N+](C)=O"},
        {"CN(C)(C)=O", "C[N+](C)(C)[O-]"},
        {"c1ccccc1c1ccccc1", "c1ccccc1-c1ccccc1"},
        {"Cn1cnc2c1c(=O)n(C)c(=O)n2C", "O=c1n(C)c(=O)c2n(C)cnc2n1C"},
    };
    for (const auto& spellings : molecules) {
        descriptor_value_t reference[vorel::desc::kStandardsCount];
        auto first = parse(spellings[0]);
        ASSERT_NE(first, nullptr) << spellings[0];
        ASSERT_EQ(vorel::desc::descriptors_compute_standards_all(first.get(), reference), vorel::desc::kStandardsCount);
        for (const char* smiles : spellings) {
            auto mol = parse(smiles);
            ASSERT_NE(mol, nullptr) << smiles;
            descriptor_value_t values[vorel::desc::kStandardsCount];
            ASSERT_EQ(vorel::desc::descriptors_compute_standards_all(mol.get(), values), vorel::desc::kStandardsCount);
            for (int k = 0; k < vorel::desc::kStandardsCount; ++k) {
                EXPECT_EQ(values[k].i, reference[k].i) << smiles << " slot " << k;  // bitwise equal
            }
        }
    }
}

TEST(StandardsErrors, NullArgumentsAreRefused) {
    descriptor_value_t values[vorel::desc::kStandardsCount];
    EXPECT_EQ(vorel::desc::descriptors_compute_standards_all(nullptr, values), -1);
    auto mol = parse("C");
    EXPECT_EQ(vorel::desc::descriptors_compute_standards_all(mol.get(), nullptr), -1);
}

// Element masses: standard weights, isotope lookups and their edges.
TEST(ElementMasses, WeightsIsotopesAndOutOfRangeNumbers) {
    using namespace vorel::desc;
    EXPECT_DOUBLE_EQ(standard_atomic_weight(ELEM_C), 12.011);
    EXPECT_DOUBLE_EQ(standard_atomic_weight(ELEM_Pt), 195.078);
    EXPECT_DOUBLE_EQ(standard_atomic_weight(ELEM_Og), 294.0);
    EXPECT_EQ(standard_atomic_weight(0), 0.0);
    EXPECT_EQ(standard_atomic_weight(119), 0.0);
    EXPECT_EQ(standard_atomic_weight(-1), 0.0);
    EXPECT_DOUBLE_EQ(monoisotopic_mass(ELEM_C), 12.0);
    EXPECT_DOUBLE_EQ(monoisotopic_mass(ELEM_Cl), isotope_mass(ELEM_Cl, 35));  // 35Cl is the abundant one
    EXPECT_DOUBLE_EQ(monoisotopic_mass(ELEM_Br), isotope_mass(ELEM_Br, 79));
    EXPECT_NEAR(isotope_mass(ELEM_U, 235), 235.0439, 1e-4);
    EXPECT_EQ(isotope_mass(ELEM_C, 99), 0.0);
    EXPECT_EQ(isotope_mass(ELEM_C, 0), 0.0);
    // An isotope without a tabulated mass weighs its mass number.
    EXPECT_EQ(atom_mass(ELEM_C, 99, false), 99.0);
    EXPECT_DOUBLE_EQ(atom_mass(ELEM_C, 13, false), atom_mass(ELEM_C, 13, true));
    EXPECT_DOUBLE_EQ(atom_mass(ELEM_O, 0, false), 15.999);
    // Every element has a weight and a monoisotopic mass; up to fermium the
    // monoisotopic mass lies within a few units of the weight.
    for (int z = 1; z <= 118; ++z) {
        EXPECT_GT(standard_atomic_weight(z), 0.0) << z;
        EXPECT_GT(monoisotopic_mass(z), 0.0) << z;
        if (z <= 100) {
            EXPECT_LT(std::fabs(monoisotopic_mass(z) - standard_atomic_weight(z)), 4.0) << z;
        }
    }
}

}  // namespace
