// Ratio descriptors: worked examples, zero denominators and element defaults.
#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Descriptors are registered once before the suite and released after it. Every test here looks
// descriptors up by name or by category, so each depends on that setup.
class RatiosTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
    static void TearDownTestSuite() { descriptors_cleanup(); }
};

// This is 4/3 pi, so vdw(r) is the volume of a sphere of radius r.
constexpr double kSphere = 4.188790204786667;

// For example, carbon's radius of 1.70 gives 4.18879 x 4.913, about 20.58.
double vdw(double radius) { return kSphere * radius * radius * radius; }

// EXPECT rather than ASSERT lets a helper that returns a value record the failure. On failure it
// still returns whatever the zero-initialised result holds.
double ratio_of(const molecule_t* mol, const char* name) {
    descriptor_value_t value{};
    EXPECT_EQ(descriptor_compute(mol, name, &value), VOREL_OK) << name;
    return value.d;
}

// A failed parse returns -1.0, so the caller's EXPECT_NEAR fails too instead of computing on a
// null molecule.
double ratio_of(const char* smiles, const char* name) {
    auto mol = vorel_test::parse(smiles);
    EXPECT_TRUE(mol) << smiles;
    return mol ? ratio_of(mol.get(), name) : -1.0;
}

// The buffer holds 64 slots. The category call fills at most 64 and returns the count, and the
// vector is shrunk to that count.
std::vector<const descriptor_def_t*> ratio_descriptors() {
    std::vector<const descriptor_def_t*> defs(64);
    defs.resize(static_cast<size_t>(descriptor_get_by_category(DESC_CATEGORY_RATIOS, defs.data(), 64)));
    return defs;
}

TEST_F(RatiosTest, WorkedExamples) {
    struct Case {
        const char* smiles;
        const char* name;
        double expected;
    };
    // One O (1.52), two C (1.70) and six implicit H (1.20) are summed as separate spheres.
    const double ethanol_volume = vdw(1.52) + 2 * vdw(1.70) + 6 * vdw(1.20);
    // For methane, MeanElectronegativity is (2.55 + 4 x 2.2) / 5 = 2.27. For ethene,
    // UnsaturationDensity is 2 / 28.054 x 100, about 7.129.
    const Case cases[] = {
        {"C", "MeanElectronegativity", (2.55 + 4 * 2.2) / 5},
        {"C", "HydrogenCarbonRatio", 4.0},
        {"C", "Sp3Fraction", 1.0},
        {"C", "TopoComplexity", 0.0},
        {"C", "HydrophobicHydrophilicRatio", 999.0},
        {"C", "ChiRange", 2.55 - 2.55},  // implicit hydrogens leave the range alone
        {"OCC", "NitrogenOxygenBalance", 0.0},
        {"OCC", "DonorFraction", 1.0 / 3},
        {"OCC", "AcceptorFraction", 1.0 / 3},
        {"OCC", "PolarSurfaceDensity", 20.23 / ethanol_volume},
        {"OCC", "HydrophobicHydrophilicRatio", 2.0},
        {"c1ccccc1", "AromaticBondFraction", 1.0},
        {"c1ccccc1", "Sp2Fraction", 1.0},
        {"c1ccccc1", "ConjugatedAtomFraction", 1.0},
        {"c1ccccc1", "PiElectronDensity", 1.0},
        {"c1ccccc1", "SaturatedRingFraction", 0.0},
        {"C1CCCCC1", "SaturatedRingFraction", 1.0},
        {"C1=CCCCC1", "SaturatedRingFraction", 0.0},
        {"O", "Sp3Fraction", 1.0},
        {"O", "HeteroHeavyRatio", 1.0},
        {"FC(F)(F)Cl", "FluoroHalogenFraction", 0.75},
        {"FC(F)(F)Cl", "ChlorineHalogenFraction", 0.25},
        {"C[NH3+].[O-]C", "ChargeBalance", 0.0},
        {"C=C", "UnsaturationDensity", 2.0 / (2 * 12.011 + 4 * 1.008) * 100},
        {"CC#N", "SpFraction", 2.0 / 3},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ratio_of(c.smiles, c.name), c.expected, 1e-12) << c.smiles << " " << c.name;
    }
}

TEST_F(RatiosTest, MoleculeWithoutAtomsGivesZeroEverywhere) {
    vorel_test::MoleculePtr empty(molecule_create());
    const auto defs = ratio_descriptors();
    ASSERT_EQ(defs.size(), 61u);  // the ratios family's 60 and the standards' FractionCSP3
    for (const descriptor_def_t* def : defs) {
        descriptor_value_t value{};
        // The output is preset to 42, so a descriptor that returns VOREL_OK without writing its
        // result cannot pass the zero check.
        value.d = 42.0;
        ASSERT_EQ(def->compute(empty.get(), &value), VOREL_OK) << def->name;
        EXPECT_EQ(value.d, 0.0) << def->name;
    }
}

// Each SMILES is a lone atom with no hydrogens. Every value must therefore equal carbon's own
// entry.
TEST_F(RatiosTest, ElementsWithoutTableEntriesTakeCarbonsValues) {
    // The wildcard, an element past the table and one inside it without an
    // entry: each stands alone with no hydrogens.
    for (const char* smiles : {"*", "[Au]", "[He]", "[U]"}) {
        EXPECT_NEAR(ratio_of(smiles, "MeanElectronegativity"), 2.55, 1e-12) << smiles;
        // This is carbon's sphere over carbon's mass: 20.58 / 12.011, about 1.713.
        EXPECT_NEAR(ratio_of(smiles, "SpecificVolume"), vdw(1.70) / 12.011, 1e-12) << smiles;
        EXPECT_NEAR(ratio_of(smiles, "MeanIonizationPotential"), 11.26, 1e-12) << smiles;
        EXPECT_NEAR(ratio_of(smiles, "ValenceDensity"), 4.0, 1e-12) << smiles;
    }
}

TEST_F(RatiosTest, VarianceIsNeverNegative) {
    // One atom: mean of squares and squared mean agree up to rounding.
    for (const char* smiles : {"[Se]", "[Cl-]", "[Si]", "*", "[I-]", "[B]"}) {
        EXPECT_GE(ratio_of(smiles, "ChiVariance"), 0.0) << smiles;
    }
    // Methane's mean of squares is (6.5025 + 4 x 4.84) / 5 = 5.1725. Subtracting 2.27^2 = 5.1529
    // leaves 0.0196.
    EXPECT_NEAR(ratio_of("C", "ChiVariance"), (2.55 * 2.55 + 4 * 2.2 * 2.2) / 5 - 2.27 * 2.27, 1e-12);
}

TEST_F(RatiosTest, MissingArgumentsAreRefused) {
    auto mol = vorel_test::parse("CCO");
    ASSERT_TRUE(mol);
    descriptor_value_t value{};
    // The check covers every descriptor of the ratios category, FractionCSP3 included, and each
    // must refuse a null molecule and a null result.
    for (const descriptor_def_t* def : ratio_descriptors()) {
        EXPECT_EQ(def->compute(nullptr, &value), VOREL_ERROR_INVALID_INPUT) << def->name;
        EXPECT_EQ(def->compute(mol.get(), nullptr), VOREL_ERROR_INVALID_INPUT) << def->name;
    }
}

}  // namespace
