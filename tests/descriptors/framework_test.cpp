// The ring-framework family, against values worked out by hand.
#include "descriptor_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

class FrameworkTest : public vorel_test::ValueCaseTest {};

TEST_P(FrameworkTest, MatchesHandComputedValues) { vorel_test::expect_values(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Molecules, FrameworkTest,
    ::testing::Values(
        // Ethanol: no rings; the whole molecule is one chain.
        vorel_test::ValueCase{"CCO", {{"Frame_RingSystems", 0}, {"Frame_MurckoScaffold", 0}, {"Frame_TerminalChains", 1},
                              {"Frame_MaxTerminalLen", 3}, {"Frame_ChainAtoms", 3}, {"Frame_ChainDensity", 1},
                              {"Frame_Compactness", 3}, {"Frame_SideChainRatio", 1}, {"Frame_PeripherySize", 2},
                              {"Frame_FunctionalAtoms", 1}, {"Frame_TopoDiversity", 1}, {"Frame_Symmetry", 0}}},
        // Benzene: one class of atom, every atom on the periphery.
        vorel_test::ValueCase{"c1ccccc1", {{"Frame_Symmetry", 1 - 1.0 / 6}, {"Frame_NakedRings", 1}, {"Frame_CoreSize", 6},
                                   {"Frame_PeripherySize", 6}, {"Frame_CorePeriphRatio", 1}, {"Frame_Complexity", 2}}},
        // Toluene: classes CH3, ipso, ortho, meta, para; types (C,1,chain), (C,2,ring), (C,3,ring).
        vorel_test::ValueCase{"Cc1ccccc1",
                      {{"Frame_MurckoScaffold", 6}, {"Frame_ScaffoldRatio", 6.0 / 7}, {"Frame_SideChainAtoms", 1},
                       {"Frame_SideChainRatio", 1.0 / 7}, {"Frame_DecoratedRings", 1}, {"Frame_NakedRings", 0},
                       {"Frame_RingDecoration", 1}, {"Frame_RingChainRatio", 6}, {"Frame_Compactness", 3.5},
                       {"Frame_TerminalGroups", 1}, {"Frame_TopoDiversity", 3.0 / 7}, {"Frame_Symmetry", 1 - 5.0 / 7},
                       {"Frame_PeripherySize", 2}, {"Frame_CorePeriphRatio", 3}}},
        // Naphthalene: two rings fused on one bond; classes alpha, beta, fusion.
        vorel_test::ValueCase{"c1ccc2ccccc2c1",
                      {{"Frame_RingSystems", 1}, {"Frame_FusedPairs", 1}, {"Frame_BridgeheadAtoms", 2},
                       {"Frame_TotalRingAtoms", 10}, {"Frame_TotalRingBonds", 11}, {"Frame_Complexity", 6},
                       {"Frame_Symmetry", 0.7}, {"Frame_CoreSize", 10}, {"Frame_PeripherySize", 4}}},
        // Biphenyl: two systems joined by one bond, no linker atom.
        vorel_test::ValueCase{"c1ccc(cc1)-c1ccccc1", {{"Frame_RingSystems", 2}, {"Frame_RingBridges", 1}, {"Frame_LinkerBonds", 1},
                                              {"Frame_LinkerAtoms", 0}, {"Frame_MurckoScaffold", 12}, {"Frame_CoreSize", 6}}},
        // Diphenylmethane: a one-atom linker.
        vorel_test::ValueCase{"c1ccccc1Cc1ccccc1", {{"Frame_LinkerAtoms", 1}, {"Frame_LinkerBonds", 2}, {"Frame_MaxLinkerLength", 1},
                                            {"Frame_MeanLinkerLength", 1}, {"Frame_MurckoScaffold", 13}, {"Frame_RingBridges", 0}}},
        // A linker O-CH=CH between two phenyls.
        vorel_test::ValueCase{"c1ccccc1OC=Cc1ccccc1", {{"Frame_LinkerAtoms", 3}, {"Frame_LinkerHetero", 1}, {"Frame_LinkerBonds", 4},
                                               {"Frame_LinkerUnsaturation", 1}, {"Frame_MaxLinkerLength", 3}}},
        // Indane: a 5- and a 6-membered ring.
        vorel_test::ValueCase{"c1ccc2CCCc2c1", {{"Frame_MaxRingSize", 6}, {"Frame_MinRingSize", 5}, {"Frame_RingSizeRange", 1},
                                        {"Frame_MeanRingSize", 5.5}, {"Frame_RingSizeVar", 0.25}}},
        // Spiro[4.4]nonane and norbornane.
        vorel_test::ValueCase{"C1CCC2(C1)CCCC2", {{"Frame_SpiroJunctions", 1}, {"Frame_BridgeheadAtoms", 1}, {"Frame_FusedPairs", 0}}},
        vorel_test::ValueCase{"C1CC2CCC1C2", {{"Frame_FusedPairs", 1}, {"Frame_BridgeheadAtoms", 2}, {"Frame_TotalRingBonds", 8},
                                      {"Frame_SpiroJunctions", 0}}},
        // Isobutylbenzene: one branched side chain of four atoms.
        vorel_test::ValueCase{"CC(C)Cc1ccccc1", {{"Frame_BranchChains", 1}, {"Frame_TerminalChains", 1}, {"Frame_MaxTerminalLen", 4}}},
        // Cyclododecane, a macrocycle; cyclohexanone's O is outside the framework.
        vorel_test::ValueCase{"C1CCCCCCCCCCC1", {{"Frame_MaxRingSize", 12}, {"Frame_Symmetry", 11.0 / 12}}},
        vorel_test::ValueCase{"O=C1CCCCC1", {{"Frame_MurckoScaffold", 6}, {"Frame_FunctionalAtoms", 2}, {"Frame_SideChainAtoms", 1}}},
        // A salt: each ion is its own chain.
        vorel_test::ValueCase{"CC(=O)[O-].[Na+]", {{"Frame_TerminalChains", 2}, {"Frame_BranchChains", 1}, {"Frame_FunctionalAtoms", 4},
                                           {"Frame_Symmetry", 0.2}, {"Frame_PeripherySize", 4}, {"Frame_TerminalGroups", 3}}},
        vorel_test::ValueCase{"", {{"Frame_RingSystems", 0}, {"Frame_Symmetry", 0}, {"Frame_Compactness", 0}}}));

TEST(Framework, ValuesDoNotDependOnAtomOrder) {
    descriptors_init();
    const char* names[] = {"Frame_Symmetry", "Frame_MurckoScaffold", "Frame_PeripherySize", "Frame_LinkerAtoms",
                           "Frame_TopoDiversity", "Frame_Complexity"};
    for (const auto& pair : {std::pair{"OC(=O)c1ccccc1Cc1ccncc1", "c1cc(ccn1)Cc1ccccc1C(O)=O"},
                             std::pair{"C1CC2(CC1)CCN(C2)C(=O)c1ccccc1", "O=C(N1CCC2(C1)CCCC2)c1ccccc1"}}) {
        auto a = vorel_test::parse(pair.first);
        auto b = vorel_test::parse(pair.second);
        for (const char* name : names) {
            descriptor_value_t va{}, vb{};
            ASSERT_EQ(descriptor_compute(a.get(), name, &va), VOREL_OK);
            ASSERT_EQ(descriptor_compute(b.get(), name, &vb), VOREL_OK);
            EXPECT_DOUBLE_EQ(va.d, vb.d) << name << " " << pair.first;
        }
    }
}

}  // namespace
