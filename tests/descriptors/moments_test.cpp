// Property distribution moments: hand-computed statistics for small value
// sets, constant properties, table defaults, and molecules past the size at
// which the value buffers must grow.
#include "descriptor_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

class MomentsTest : public vorel_test::DescriptorTest {};

using vorel_test::value_of;

struct Case {
    const char* smiles;
    const char* name;
    double expected;
};

// Ethanol: masses (12.011, 12.011, 15.999), valences (4, 4, 6). Gini of
// y = (1, 1, 3): (-2 x 1 + 0 x 1 + 2 x 3) / (3 x 5). Two of three values in
// the lowest tenth of the range, one in the highest.
const double kTwoThirdsEntropy = -(2 / 3.0 * std::log(2 / 3.0) + 1 / 3.0 * std::log(1 / 3.0)) / std::log(10.0);

// Three equal values and one other: skewness 2 / sqrt(3), excess kurtosis -2/3.
const Case kCases[] = {
    {"CCO", "Mass_Median", 12.011}, {"CCO", "Mass_Kurt", 0}, {"CCO", "Mass_IQR", (15.999 - 12.011) / 2},
    {"CCO", "Mass_Entropy", kTwoThirdsEntropy}, {"CCO", "Val_Gini", 4.0 / 15}, {"CCO", "Val_Median", 4},
    {"CCO", "EN_Median", 2.55}, {"CCO", "Mass_Skew", 1 / std::sqrt(2.0)},
    {"CCCO", "Mass_Skew", 2 / std::sqrt(3.0)}, {"CCCO", "Mass_Kurt", -2.0 / 3}, {"CCCO", "EN_Kurt", -2.0 / 3},
    {"CCCO", "Mass_Median", 12.011}, {"CCCO", "Mass_IQR", (15.999 - 12.011) / 4},
    // Benzene: every property is constant.
    {"c1ccccc1", "Mass_Skew", 0}, {"c1ccccc1", "Pol_Kurt", 0}, {"c1ccccc1", "IP_IQR", 0},
    {"c1ccccc1", "VdW_Entropy", 0}, {"c1ccccc1", "EA_Gini", 0}, {"c1ccccc1", "EA_Median", 1.262},
    // A single heavy atom: its value as median, nothing else.
    {"C", "Val_Median", 4}, {"C", "Val_Gini", 0}, {"C", "Mass_IQR", 0}, {"O", "IP_Median", 13.618},
    // Hydrogens are not counted; an entry of 0 (Mg, Zn electron affinity) and
    // the wildcard take the defaults.
    {"[H]O[H]", "Mass_Median", 15.999}, {"[Mg]", "EA_Median", 1.26}, {"[Zn]", "EA_Median", 1.26},
    {"[Zn]", "Mass_Median", 65.39}, {"[Pt]", "Mass_Median", 195.078},
    // Masses are standard atomic weights for every element, exact masses for isotope labels.
    {"[13CH3]CO", "Mass_Median", 13.00335483534}, {"[Au]", "Mass_Median", 196.967}, {"*", "VdW_Median", 20.58},
    {"[H][H]", "Mass_Median", 0},
};

TEST_F(MomentsTest, HandComputedStatistics) {
    for (const Case& c : kCases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_NEAR(value_of(mol.get(), c.name), c.expected, 1e-9) << c.smiles << " " << c.name;
    }
}

// 300 heavy atoms, one in ten an oxygen: the statistics of a two-valued set.
TEST_F(MomentsTest, LargeMolecule) {
    std::string smiles;
    for (int i = 0; i < 30; ++i) smiles += "CCCCCCCCCO";
    MoleculePtr mol = parse(smiles);
    ASSERT_TRUE(mol);
    const double p = 0.1;  // fraction of the high value
    EXPECT_NEAR(value_of(mol.get(), "Mass_Skew"), (1 - 2 * p) / std::sqrt(p * (1 - p)), 1e-9);
    EXPECT_NEAR(value_of(mol.get(), "Mass_Median"), 12.011, 1e-12);
    EXPECT_NEAR(value_of(mol.get(), "Mass_IQR"), 0, 1e-12);
    EXPECT_NEAR(value_of(mol.get(), "Mass_Entropy"), -(p * std::log(p) + (1 - p) * std::log(1 - p)) / std::log(10.0),
                1e-12);
}

}  // namespace
