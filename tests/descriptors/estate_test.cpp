// E-state atom types, per-atom E-state values and the E-state sums family.
#include "descriptors/estate_data.hpp"
#include "descriptors/estate_sums.hpp"

#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vorel_test::parse;

// The registry is initialised once for the suite. The compute helper records a failing status
// without stopping the test and returns the zero-initialised value in that case.
class EStateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }

    // Looks the descriptor up by name through descriptor_compute, not through a definition
    // pointer.
    static descriptor_value_t compute(const molecule_t* mol, const char* name) {
        descriptor_value_t v{};
        EXPECT_EQ(descriptor_compute(mol, name, &v), VOREL_OK) << name;
        return v;
    }
};

// A SMILES, one E-state atom-type descriptor and the integer count of that type expected in the
// molecule.
struct TypeCase {
    const char* smiles;
    const char* type;
    int64_t count;
};

TEST_F(EStateTest, AtomTypeCounts) {
    // The cases pair types that must be told apart, so each atom lands in exactly one type. The
    // sulfone S counts only as ddssS and the sulfoxide S only as dssS. Methane's lone carbon is
    // not ssCH3.
    const std::vector<TypeCase> cases = {
        {"CC", "EState_ssCH3", 2},
        {"CC", "EState_ssCH2", 0},
        {"CS(C)(=O)=O", "EState_ddssS", 1},
        {"CS(C)(=O)=O", "EState_dssS", 0},
        {"CS(C)=O", "EState_dssS", 1},
        {"CS(C)=O", "EState_ddssS", 0},
        {"c1ccccc1", "EState_aaCH", 6},
        {"c1ccncc1", "EState_aaN", 1},
        {"c1ccncc1", "EState_aaCH", 5},
        {"c1cc[nH]c1", "EState_aaNH", 1},
        {"CC(=O)O", "EState_sOH", 1},
        {"CC(=O)O", "EState_dO", 1},
        {"CC(=O)O", "EState_dssC", 1},
        {"CC(C)(C)C", "EState_ssssC", 1},
        {"CC(C)C", "EState_sssCH", 1},
        {"C=CC", "EState_dCH2", 1},
        {"C=CC", "EState_dsCH", 1},
        {"C#CC", "EState_tCH", 1},
        {"CC#N", "EState_tN", 1},
        {"CC#N", "EState_tsC", 1},
        {"Cc1ccccc1", "EState_aasC", 1},
        {"CN", "EState_sNH2", 1},
        {"CNC", "EState_ssNH", 1},
        {"CN(C)C", "EState_sssN", 1},
        {"C[NH3+]", "EState_sNH3", 1},
        {"[NH4+]", "EState_sNH3", 0},
        {"COC", "EState_ssO", 1},
        {"c1ccoc1", "EState_aaO", 1},
        {"CS", "EState_sSH", 1},
        {"CSC", "EState_ssS", 1},
        {"C=S", "EState_dS", 1},
        {"c1ccsc1", "EState_aaS", 1},
        {"FC(Cl)(Br)I", "EState_sF", 1},
        {"FC(Cl)(Br)I", "EState_sCl", 1},
        {"FC(Cl)(Br)I", "EState_sBr", 1},
        {"FC(Cl)(Br)I", "EState_sI", 1},
        {"[F-]", "EState_sF", 1},
        {"C", "EState_ssCH3", 0},
    };
    for (const TypeCase& c : cases) {
        auto mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_EQ(compute(mol.get(), c.type).i, c.count) << c.smiles << " " << c.type;
    }
}

TEST_F(EStateTest, AmmoniumWithFourHydrogensHasNoType) {
    auto mol = parse("[NH4+]");
    descriptor_value_t none{};
    // A null molecule and a null output pointer are both rejected with VOREL_ERROR_INVALID_INPUT.
    EXPECT_EQ(descriptor_get("EState_sNH3")->compute(nullptr, &none), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(descriptor_get("EState_sNH3")->compute(mol.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
    const descriptor_def_t* defs[2048];
    const int n = descriptor_get_all(defs, 2048);
    for (int i = 0; i < n; ++i) {
        // `rfind(prefix, 0) == 0` is a prefix test. Only the integer EState_ descriptors, the type
        // counts, are required to be 0 for ammonium.
        if (std::string(defs[i]->name).rfind("EState_", 0) != 0 || defs[i]->value_type != DESC_VALUE_INT) continue;
        descriptor_value_t v{};
        ASSERT_EQ(defs[i]->compute(mol.get(), &v), VOREL_OK);
        EXPECT_EQ(v.i, 0) << defs[i]->name;
    }
}

TEST_F(EStateTest, PerAtomValues) {
    // Ethane: both carbons I = (4 - 3) * 1 / 1 + 1 = 2, no perturbation.
    auto ethane = parse("CC");
    // shared_data hands back the molecule's per-atom E-state table, indexed in SMILES atom order.
    const auto* es = vorel::desc::shared_data<vorel::desc::EStateIndices>(ethane.get());
    ASSERT_NE(es, nullptr);
    EXPECT_DOUBLE_EQ(es->value[0], 2.0);
    EXPECT_DOUBLE_EQ(es->value[1], 2.0);

    // Ethanol CCO, Kier-Hall I = ((2/N)^2 dv + 1) / d: CH3 2, CH2 1.5, OH 6.
    // Published E-states (Kier and Hall): O 7.57, CH3 1.68, CH2 0.25.
    auto ethanol = parse("CCO");
    es = vorel::desc::shared_data<vorel::desc::EStateIndices>(ethanol.get());
    ASSERT_NE(es, nullptr);
    EXPECT_DOUBLE_EQ(es->intrinsic[0], 2.0);
    EXPECT_DOUBLE_EQ(es->intrinsic[1], 1.5);
    EXPECT_DOUBLE_EQ(es->intrinsic[2], 6.0);
    // Each atom's value is its intrinsic state plus (I_self − I_other) / r² over the other atoms,
    // with r = bond distance + 1. For the O: (6 − 1.5)/2² from CH2 and (6 − 2)/3² from CH3.
    EXPECT_NEAR(es->value[2], 6.0 + 4.5 / 4.0 + 4.0 / 9.0, 1e-12);
    EXPECT_NEAR(es->value[0], 2.0 + 0.5 / 4.0 - 4.0 / 9.0, 1e-12);
    EXPECT_NEAR(es->value[1], 1.5 - 0.5 / 4.0 - 4.5 / 4.0, 1e-12);

    // A disconnected fragment keeps S = I; explicit H atoms get 0 and still
    // carry the path (here the H atoms are bonded but lead nowhere).
    auto salt = parse("C[N+](C)(C)C.[Cl-]");
    es = vorel::desc::shared_data<vorel::desc::EStateIndices>(salt.get());
    ASSERT_NE(es, nullptr);
    // The chloride is the last atom parsed. Since it is bonded to nothing, it gets no perturbation
    // term.
    const int cl = salt->num_atoms - 1;
    EXPECT_DOUBLE_EQ(es->value[cl], es->intrinsic[cl]);

    auto explicit_h = parse("[H]C([H])([H])C");
    es = vorel::desc::shared_data<vorel::desc::EStateIndices>(explicit_h.get());
    ASSERT_NE(es, nullptr);
    // Atom 0 is an explicit H, so it gets 0. Atom 1, the carbon, still gets ethane's 2.0, so the H
    // atoms change neither its intrinsic state nor its perturbation.
    EXPECT_DOUBLE_EQ(es->value[0], 0.0);
    EXPECT_DOUBLE_EQ(es->value[1], 2.0);
}

TEST_F(EStateTest, SumsOfEthaneAndMixedMolecule) {
    auto ethane = parse("CC");
    // Two atoms of value 2 give a sum of 4 and a mean of 2; the variance, skew and range are all
    // zero.
    EXPECT_DOUBLE_EQ(compute(ethane.get(), "EState_Sum_All").d, 4.0);
    EXPECT_DOUBLE_EQ(compute(ethane.get(), "EState_Var").d, 0.0);
    EXPECT_DOUBLE_EQ(compute(ethane.get(), "EState_Skew").d, 0.0);
    EXPECT_DOUBLE_EQ(compute(ethane.get(), "EState_Mean").d, 2.0);
    EXPECT_DOUBLE_EQ(compute(ethane.get(), "EState_nHeavy").d, 2.0);
    EXPECT_DOUBLE_EQ(compute(ethane.get(), "EState_Range").d, 0.0);

    // Ethanol: check the sums against the per-atom values.
    auto ethanol = parse("CCO");
    const auto* es = vorel::desc::shared_data<vorel::desc::EStateIndices>(ethanol.get());
    const double s0 = es->value[0], s1 = es->value[1], s2 = es->value[2];
    const double all = s0 + s1 + s2;
    const double mean = all / 3.0;
    // Sample variance: the sum of squared deviations is divided by n − 1 = 2.
    const double var = ((s0 - mean) * (s0 - mean) + (s1 - mean) * (s1 - mean) + (s2 - mean) * (s2 - mean)) / 2.0;
    EXPECT_NEAR(compute(ethanol.get(), "EState_Sum_C").d, s0 + s1, 1e-12);
    EXPECT_NEAR(compute(ethanol.get(), "EState_Sum_O").d, s2, 1e-12);
    EXPECT_NEAR(compute(ethanol.get(), "EState_Sum_Het").d, s2, 1e-12);
    EXPECT_NEAR(compute(ethanol.get(), "EState_Var").d, var, 1e-12);
    EXPECT_NEAR(compute(ethanol.get(), "EState_Std").d, std::sqrt(var), 1e-12);
    EXPECT_NEAR(compute(ethanol.get(), "EState_Max").d, s2, 1e-12);
    EXPECT_NEAR(compute(ethanol.get(), "EState_H_Het").d, 1 * s2 * 0.3, 1e-12);
    EXPECT_NEAR(compute(ethanol.get(), "EState_nH_Het").d, 1.0, 1e-12);
    EXPECT_NEAR(compute(ethanol.get(), "EState_Frac_C").d, (s0 + s1) / all, 1e-12);
    EXPECT_NEAR(compute(ethanol.get(), "EState_Avg_C").d, (s0 + s1) / 2, 1e-12);
    // An element absent from the molecule gives an average of 0, not 0/0.
    EXPECT_DOUBLE_EQ(compute(ethanol.get(), "EState_Avg_N").d, 0.0);
}

TEST_F(EStateTest, HydrogenOnlyAndEmptyMoleculesGiveZeroNotNaN) {
    for (const char* smiles : {"[H][H]", "[H+]"}) {
        auto mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        descriptor_value_t values[32];
        // The batch routine returns 32, its value count, even when no heavy atom exists. A null
        // molecule returns the error status in its place.
        ASSERT_EQ(vorel::desc::descriptors_compute_estate_sums_all(mol.get(), values), 32);
        for (int i = 0; i < 32; ++i) EXPECT_EQ(values[i].d, 0.0) << smiles << " slot " << i;
    }
    vorel_test::MoleculePtr empty(molecule_create());
    descriptor_value_t values[32];
    ASSERT_EQ(vorel::desc::descriptors_compute_estate_sums_all(empty.get(), values), 32);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(values[i].d, 0.0);
    EXPECT_EQ(vorel::desc::descriptors_compute_estate_sums_all(nullptr, values), VOREL_ERROR_INVALID_INPUT);
}

TEST_F(EStateTest, SumsAreExactAtEverySize) {
    // Linear C600: the perturbations cancel in pairs, so the E-state sum is
    // the sum of intrinsic states, 2 x 2 (CH3) + 598 x 1.5 (CH2) = 901.
    auto big = parse(std::string(600, 'C'));
    ASSERT_TRUE(big);
    // A 1e-6 tolerance over 600 atoms: the pairwise perturbations must cancel without visible
    // rounding drift.
    EXPECT_NEAR(compute(big.get(), "EState_Sum_All").d, 901.0, 1e-6);
    EXPECT_DOUBLE_EQ(compute(big.get(), "EState_nHeavy").d, 600.0);
}

}  // namespace
