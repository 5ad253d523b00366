// The counts family: each case is a molecule and the counts it must give.
#include "descriptors/counts.hpp"
#include "vorel/vorel.h"

#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// One test parameter: a SMILES text, plus descriptor-name and expected-integer pairs that are
// checked against the molecule it gives.
struct CountCase {
    const char* smiles;
    std::vector<std::pair<const char*, int64_t>> expected;
};

class CountsTest : public ::testing::TestWithParam<CountCase> {
protected:
    // The registry is built once for all instantiated cases, and the by-name lookups in the test
    // body depend on it.
    static void SetUpTestSuite() { descriptors_init(); }
};

TEST_P(CountsTest, GivesTheExpectedCounts) {
    const CountCase& c = GetParam();
    // The empty text among the cases must still yield a molecule. An unparsable text fails here,
    // reported with its SMILES, rather than on a descriptor.
    auto mol = vorel_test::parse_or_empty(c.smiles);
    ASSERT_NE(mol, nullptr) << c.smiles;
    // Every listed name must exist and compute; an unknown name stops that case at the ASSERT.
    for (const auto& [name, value] : c.expected) {
        descriptor_value_t v{};
        ASSERT_EQ(descriptor_compute(mol.get(), name, &v), VOREL_OK) << name;
        // Counts are read from the integer member i, not the double.
        EXPECT_EQ(v.i, value) << c.smiles << " " << name;
    }
}

// Each CountCase runs as its own instance, so one failing molecule does not hide the others. The
// UnsaturationCount expectations fit (2C + 2 + N - H - halogens) / 2: benzene (12 + 2 - 6) / 2 =
// 4, CC#N (4 + 2 + 1 - 3) / 2 = 2, chloroform (2 + 2 - 1 - 3) / 2 = 0, and the empty molecule (0 +
// 2) / 2 = 1. StereoDoubleBondCount 3 comes from one marked bond in C/C=C\C, none in CC=CC and two
// in F/C=C/C=C/F, while DoubleBondCount counts all 4.
INSTANTIATE_TEST_SUITE_P(
    Molecules, CountsTest,
    ::testing::Values(
        CountCase{"OCC",
                  {{"CarbonCount", 2}, {"OxygenCount", 1}, {"HydrogenCount", 6}, {"ExplicitHCount", 0},
                   {"HeavyAtomCount", 3}, {"AtomCount", 3}, {"HydroxylCount", 1}, {"HBondDonorCount", 1},
                   {"HBondAcceptorCount", 1}, {"RotatableBondCount", 0}, {"MethylCount", 1},
                   {"MethyleneCount", 1}, {"TerminalAtomCount", 2}, {"FragmentCount", 1}}},
        CountCase{"c1ccccc1",
                  {{"AromaticAtomCount", 6}, {"AromaticBondCount", 6}, {"RingCount", 1}, {"AromaticRingCount", 1},
                   {"Aromatic6RingCount", 1}, {"SP2CarbonCount", 6}, {"SP3CarbonCount", 0}, {"CarbocycleCount", 1},
                   {"SaturatedRingCount", 0}, {"UnsaturationCount", 4}, {"ConjugatedAtomCount", 6},
                   {"RingBondCount", 6}, {"Ring6Count", 1}, {"AromaticCarbonCount", 6}}},
        CountCase{"CC(=O)O",
                  {{"CarbonylCount", 1}, {"CarboxylCount", 1}, {"HydroxylCount", 1}, {"EsterCount", 0},
                   {"EtherCount", 0}, {"AcidicProtonCount", 1}, {"SP2CarbonCount", 1}, {"ConjugatedAtomCount", 1}}},
        CountCase{"CC(=O)OC", {{"EsterCount", 1}, {"EtherCount", 1}, {"CarboxylCount", 0}, {"RotatableBondCount", 1}}},
        CountCase{"C[N+](=O)[O-]",
                  {{"NitroCount", 1}, {"PositiveChargeCount", 1}, {"NegativeChargeCount", 1}, {"NetCharge", 0},
                   {"FormalChargeCount", 2}}},
        CountCase{"CN(=O)=O", {{"NitroCount", 0}, {"FormalChargeCount", 0}}},
        CountCase{"C", {{"MethylCount", 0}, {"SP3CarbonCount", 1}, {"UnsaturationCount", 0}, {"HydrogenCount", 4}}},
        CountCase{"ClC(Cl)Cl", {{"UnsaturationCount", 0}, {"HalogenCount", 3}, {"ChlorineCount", 3}}},
        CountCase{"C1CCC2(C1)CCCC2",
                  {{"SpiroAtomCount", 1}, {"BridgeheadAtomCount", 1}, {"QuaternaryCarbonCount", 1},
                   {"SaturatedRingCount", 2}, {"Ring5Count", 2}, {"ChainAtomCount", 0}}},
        CountCase{"[H]C([H])([H])C([H])([H])[H]",
                  {{"RotatableBondCount", 0}, {"ExplicitHCount", 6}, {"HydrogenCount", 6}, {"TotalBondCount", 7},
                   {"TerminalAtomCount", 0}, {"BranchPointCount", 2}}},
        CountCase{"NCCNC(C)(C)N(C)C",
                  {{"PrimaryAmineCount", 1}, {"SecondaryAmineCount", 1}, {"TertiaryAmineCount", 1},
                   {"QuaternaryCarbonCount", 1}}},
        CountCase{"CC#N", {{"NitrileCount", 1}, {"SPCarbonCount", 1}, {"TripleBondCount", 1}, {"UnsaturationCount", 2}}},
        CountCase{"CS(=O)(=O)C.CS", {{"SulfoneCount", 1}, {"ThiolCount", 1}, {"FragmentCount", 2}, {"PolarAtomCount", 4}}},
        CountCase{"c1cc[nH]c1", {{"AromaticNitrogenCount", 1}, {"AromaticHeterocycleCount", 1}, {"Aromatic5RingCount", 1},
                                 {"HeterocycleCount", 1}, {"HBondDonorCount", 1}, {"CarbocycleCount", 0}}},
        CountCase{"CC(=O)NC", {{"AmideCount", 1}, {"SecondaryAmineCount", 1}}},
        CountCase{"C/C=C\\C.CC=CC.F/C=C/C=C/F", {{"StereoDoubleBondCount", 3}, {"DoubleBondCount", 4}}},
        CountCase{"C/C=C/[C@H](N)Cl", {{"StereoDoubleBondCount", 1}, {"ChiralCenterCount", 1}, {"SingleBondCount", 4},
                                       {"DoubleBondCount", 1}, {"MethineCount", 1}}},
        CountCase{"[Na+].[Cl-].[U]", {{"SodiumCount", 1}, {"ChlorineCount", 1}, {"UraniumCount", 1}, {"NetCharge", 0},
                                      {"HeteroatomCount", 3}, {"FragmentCount", 3}}},
        CountCase{"", {{"CarbonCount", 0}, {"HydrogenCount", 0}, {"UnsaturationCount", 1}, {"FragmentCount", 0},
                       {"RingCount", 0}, {"TotalBondCount", 0}}}));

// No registry is set up here: the function is called directly, and each null argument on its own
// must be rejected.
TEST(Counts, MissingArgumentsAreRejected) {
    auto mol = vorel_test::parse("C");
    descriptor_value_t v{};
    EXPECT_EQ(vorel::desc::desc_carbon_count(nullptr, &v), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(vorel::desc::desc_carbon_count(mol.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
}

TEST(Counts, ElementCountsCoverEveryElementOnce) {
    // A plain TEST has no suite setup, so the registry is built here.
    descriptors_init();
    // Position k of the element counts counts exactly one element: a molecule
    // holding one atom of each element 1..118 gives 1 everywhere (H: 1 atom).
    std::string smiles;
    // Builds "[H].[He]...", one bracketed atom for each element 1 to 118, separated by dots so
    // each atom is its own fragment.
    for (int z = 1; z <= 118; ++z) {
        smiles += std::string(smiles.empty() ? "" : ".") + "[" + element_to_symbol(static_cast<element_t>(z)) + "]";
    }
    auto mol = vorel_test::parse(smiles);
    ASSERT_NE(mol, nullptr);
    const descriptor_def_t* defs[118];
    // Takes only the first 118 registered descriptors; the test relies on these being the
    // per-element counts.
    ASSERT_EQ(descriptor_get_all(defs, 118), 118);
    for (const descriptor_def_t* def : defs) {
        descriptor_value_t v{};
        ASSERT_EQ(def->compute(mol.get(), &v), VOREL_OK);
        // A descriptor counting several elements would give more than 1, and one whose element is
        // missing would give 0.
        EXPECT_EQ(v.i, 1) << def->name;
    }
}

}  // namespace
