// The fractional-composition family, against values worked out by hand.
// Masses are standard atomic weights; the molecular weight counts implicit H.
#include "descriptor_test_support.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Standard atomic weights as tabulated for the descriptor families.
double m(element_t e) {
    // Atomic weights for the hand-computed expectations. Any element not listed gives 0, so every
    // case below uses only these elements and H.
    switch (e) {
        case ELEM_C: return 12.011;
        case ELEM_N: return 14.007;
        case ELEM_O: return 15.999;
        case ELEM_F: return 18.998;
        case ELEM_Na: return 22.99;
        case ELEM_S: return 32.067;
        case ELEM_Cl: return 35.453;
        case ELEM_Br: return 79.904;
        case ELEM_I: return 126.904;
        default: return 0.0;
    }
}
// Hydrogen's weight, added once per hydrogen, implicit ones included, to form each molecular
// weight.
constexpr double kH = 1.008;

// Each parameter is a ValueCase, a SMILES and named expected values, checked by expect_values.
class FractionalTest : public vorel_test::ValueCaseTest {};

TEST_P(FractionalTest, MatchesHandComputedValues) { vorel_test::expect_values(GetParam()); }

// 2·12.011 + 15.999 + 6·1.008 = 46.069, so FcC is 24.022 / 46.069 ≈ 0.5214. These namespace-scope
// constants are initialised before any test runs.
const double kEthanolMw = 2 * m(ELEM_C) + m(ELEM_O) + 6 * kH;
// Sodium acetate with three H: 24.022 + 31.998 + 22.99 + 3.024 = 82.034. The sodium ion counts in
// the weight, so FcHetero includes it.
const double kAcetateMw = 2 * m(ELEM_C) + 2 * m(ELEM_O) + m(ELEM_Na) + 3 * kH;

INSTANTIATE_TEST_SUITE_P(
    Molecules, FractionalTest,
    ::testing::Values(
        // Ethanol: EN C 2.55, O 3.44 (mean 2.8467); C-O polar, C-C not.
        vorel_test::ValueCase{"CCO",
                       {{"FcC", 2 * m(ELEM_C) / kEthanolMw}, {"FcO", m(ELEM_O) / kEthanolMw},
                        {"FcHetero", m(ELEM_O) / kEthanolMw}, {"FcPolar", 1.0 / 3}, {"FcApolar", 2.0 / 3},
                        {"FcENAboveAvg", 1.0 / 3}, {"FcENBelowAvg", 2.0 / 3}, {"FcCSp3", 0.5}, {"FcUnpol", 0.5},
                        {"FcPol", 0.5}, {"FcSumPolAt", (2 * 2.55 + 3.44) / 3}, {"FcSumPolMW", (2 * 2.55 + 3.44) / kEthanolMw},
                        {"FcBondAt", 2.0 / 3}, {"FcHBDonors", 1.0 / 3}, {"FcHBAcceptors", 1.0 / 3}, {"FcSmallR", 1.0 / 3},
                        {"FcLowPolz", 1.0 / 3}, {"FcSmallVdW", 1.0 / 3}, {"FcHighOxState", 2.0 / 3}, {"FcHETpol", 1.0 / 3},
                        {"FcHeavyPol", 2.0 / 3}, {"FcSp3HeavyAtoms", 1}, {"FcIEOdd", 1}, {"FcEvenValence", 1},
                        {"FcNonHeteroHighEA", 2.0 / 3}, {"FcHeteroLowPolz", 1.0 / 3}, {"FcOxENAbove", 2.0 / 3},
                        {"FcENMW", (2 * m(ELEM_C) + m(ELEM_O) * 3.44 / 2.55) / kEthanolMw}, {"FcENHigh", 0},
                        {"FcAromaticAtoms", 0}}},
        vorel_test::ValueCase{"c1ccccc1", {{"FcCSp2", 1}, {"FcBondC", 1}, {"FcAromaticAtoms", 1}, {"FcRingAtoms", 1},
                                    {"FcBondAt", 1.5}, {"FcCSp3", 0}, {"FcSp3HeavyAtoms", 0}}},
        vorel_test::ValueCase{"c1ccc2ccccc2c1", {{"FcBridgeAtoms", 0.2}}},
        // Sodium acetate: mean EN (2*2.55 + 2*3.44 + 0.93) / 5 = 2.582.
        vorel_test::ValueCase{"CC(=O)[O-].[Na+]",
                       {{"FcBondO", 0.5}, {"FcBondC", 0.25}, {"FcChargedAtoms", 0.4}, {"FcFormalNonZero", 0.4},
                        {"FcFormalPos", 0.2}, {"FcFormalNeg", 0.2}, {"FcLargeR", 0.2}, {"FcHighPolz", 0.2},
                        {"FcLargeVdW", 0.2}, {"FcHeavyLowIE", 0.2}, {"FcSp2ENAboveAvg", 0.2}, {"FcEvenValence", 0.8},
                        {"FcHetero", (2 * m(ELEM_O) + m(ELEM_Na)) / kAcetateMw}}},
        // Cl-C is polar (0.61), Br-C is not (0.41).
        vorel_test::ValueCase{"ClCCBr", {{"FcCl", m(ELEM_Cl) / (2 * m(ELEM_C) + 4 * kH + m(ELEM_Cl) + m(ELEM_Br))},
                                  {"FcBr", m(ELEM_Br) / (2 * m(ELEM_C) + 4 * kH + m(ELEM_Cl) + m(ELEM_Br))},
                                  {"FcHalo", (m(ELEM_Cl) + m(ELEM_Br)) / (2 * m(ELEM_C) + 4 * kH + m(ELEM_Cl) + m(ELEM_Br))},
                                  {"FcHALpol", 0.25}, {"FcHighEA", 0.5}, {"FcIEOdd", 0.75}}},
        vorel_test::ValueCase{"c1ccncc1", {{"FcBondN", 1}, {"FcN", m(ELEM_N) / (5 * m(ELEM_C) + m(ELEM_N) + 5 * kH)}}},
        vorel_test::ValueCase{"FOF", {{"FcENHigh", 2.0 / 3}, {"FcENBonded", 1}, {"FcF", 2 * m(ELEM_F) / (2 * m(ELEM_F) + m(ELEM_O))}}},
        vorel_test::ValueCase{"CS(C)=O", {{"FcBondS", 1.0 / 3}, {"FcS", m(ELEM_S) / (2 * m(ELEM_C) + m(ELEM_S) + m(ELEM_O) + 6 * kH)}}},
        vorel_test::ValueCase{"CP(=O)(O)O", {{"FcBondP", 0.25}}},
        vorel_test::ValueCase{"CI", {{"FcI", m(ELEM_I) / (m(ELEM_C) + m(ELEM_I) + 3 * kH)}, {"FcLargeR", 0.5}}},
        vorel_test::ValueCase{"B(O)(O)O", {{"FcMetalloid", 0.25}, {"FcLowEA", 0.25}}},
        // Methane: every weighted fraction is carbon's mass share.
        vorel_test::ValueCase{"C", {{"FcVdWMW", m(ELEM_C) / (m(ELEM_C) + 4 * kH)}, {"FcRcovMW", m(ELEM_C) / (m(ELEM_C) + 4 * kH)}}},
        // Hydrogen only: no heavy atom, every fraction 0.
        vorel_test::ValueCase{"[H][H]", {{"FcC", 0}, {"FcPolar", 0}, {"FcBondAt", 0}, {"FcSumPolMW", 0}}}));

}  // namespace
