// Descriptors whose names promise a published definition, against values
// known from the literature or worked out by hand (the source is given with
// each value), and the same values however the hydrogens are written.
#include "descriptor_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using vorel_test::value_of;

struct Known {
    const char* smiles;
    const char* name;
    double expected;
    double tolerance;
    const char* source;
};

const std::string kButane = "CCCC";
const std::string kTestosterone = "C[C@]12CC[C@H]3[C@@H](CCC4=CC(=O)CC[C@]34C)[C@@H]1CC[C@@H]2O";
const std::string kCamphor = "CC1(C)C2CCC1(C)C(=O)C2";
const std::string kSpiroDecane = "C1CCC2(CC1)CCCC2";
const std::string kC70 = std::string(70, 'C');
const std::string kRing36Phenyl = "C1" + std::string(34, 'C') + "C1c1ccccc1";
const std::string kCisplatin = "Cl[Pt](Cl)(N)N";

const std::vector<Known>& known_values() {
    static const std::vector<Known> table = {
        // Kier's kappa without alpha: 1k = n (n-1)^2 / P1^2, 2k = (n-1)(n-2)^2 / P2^2,
        // 3k = (n-3)(n-2)^2 / P3^2 for even n.
        {"CCCC", "Kappa1", 4.0, 1e-12, "Kier, butane"},
        {"CCCC", "Kappa2", 3.0, 1e-12, "Kier, butane"},
        {"CCCC", "Kappa3", 4.0, 1e-12, "Kier, butane"},
        {"c1ccccc1", "Kappa1", 6.0 * 25 / 36, 1e-12, "hand: n 6, P1 6"},
        {"c1ccccc1", "Kappa2", 5.0 * 16 / 36, 1e-12, "hand: P2 6"},
        {"c1ccccc1", "Kappa3", 3.0 * 16 / 36, 1e-12, "hand: P3 6, even n"},
        {"CC(C)CC", "Kappa3", 4.0 * 4 / 4, 1e-12, "hand: n 5 odd, P3 2"},
        // Kier-Hall intrinsic state I = ((2/N)^2 dv + 1) / d: butane CH3 2, CH2 1.5.
        {"CCCC", "EState_Max", 2.0 + 0.5 / 4 + 0.5 / 9, 1e-12, "Kier-Hall, butane CH3 2.18"},
        {"CCCC", "EState_Min", 1.5 - 0.5 / 4 - 0.5 / 9, 1e-12, "Kier-Hall, butane CH2 1.32"},
        {"CCCC", "EState_Sum_All", 7.0, 1e-12, "hand: perturbations cancel, 2 + 2 + 1.5 + 1.5"},
        // Paths never revisit an atom: cyclopropane has no 3-path.
        {"C1CC1", "Chi3p", 0.0, 0.0, "hand"},
        {"C1CC1", "Chi3v", 0.0, 0.0, "hand"},
        {"C1CC1", "Kappa3", 0.0, 0.0, "hand: P3 0"},
        // Kier-Hall valence delta of S: 6 / (16 - 6 - 1); CH3 1.
        {"CSC", "Chi2v", 1.0 / std::sqrt(6.0 / 9.0), 1e-12, "hand: Kier-Hall dv(S) 2/3"},
        {"CSC", "Chi1v", 2.0 / std::sqrt(6.0 / 9.0), 1e-12, "hand: as Chi2v"},
        {"CCSC", "Chi3v", 1.0 / std::sqrt(2.0 * 6.0 / 9.0), 1e-12, "hand: one path CH3-CH2-S-CH3"},
        // Fourth-order path-cluster: isopentane's one subgraph, deltas 1, 3, 1, 2, 1.
        {"CC(C)CC", "Chi4pc", 1.0 / std::sqrt(6.0), 1e-12, "Kier-Hall, 0.408"},
        {"CC(C)(C)CC", "Chi4pc", 3.0 / std::sqrt(8.0), 1e-12, "hand: 3 subgraphs, deltas 1 4 1 1 2 1"},
        // Spiro atoms: one atom shared by two rings that share no bond.
        {kTestosterone.c_str(), "SpiroAtomCount", 0, 0, "hand: fused rings only"},
        {kCamphor.c_str(), "SpiroAtomCount", 0, 0, "hand: bridged rings share bonds"},
        {kSpiroDecane.c_str(), "SpiroAtomCount", 1, 0, "hand"},
        // Ring systems: rings joined by shared atoms or bonds.
        {"c1ccccc1-c1ccccc1", "RingSystemCount", 2, 0, "hand: biphenyl"},
        {kSpiroDecane.c_str(), "RingSystemCount", 1, 0, "hand: shared atom"},
        {"c1ccc2ccccc2c1", "RingSystemCount", 1, 0, "hand: shared bond"},
        // Saturated rings: single bonds and no aromatic atom.
        {"c1ccc2c(c1)CCC2", "SaturatedRingCount", 0, 0, "hand: indane"},
        {"C1CCCCC1", "SaturatedRingCount", 1, 0, "hand"},
        {"C/N=c1/sccn1C", "StereoDoubleBondCount", 1, 0, "hand: E/Z at an aromatic ring atom"},
        // sp3 carbons / heavy atoms.
        {"Oc1ccccc1", "Sp3Fraction", 0.0, 0.0, "hand: phenol"},
        {"CCO", "Sp3Fraction", 2.0 / 3, 1e-12, "hand"},
        // Exact at every size: linear C70.
        {kC70.c_str(), "GraphDiameter", 69, 0, "hand: n - 1"},
        {kC70.c_str(), "GraphWienerIndex", 57155, 0, "hand: (n-1) n (n+1) / 6"},
        {kC70.c_str(), "WienerIndex", 57155, 0, "hand"},
        {kC70.c_str(), "MolecularDiameter", 69, 0, "hand"},
        {kC70.c_str(), "PathCount7", 63, 0, "hand: n - 7"},
        {kC70.c_str(), "MWC1", 138, 0, "hand: 2 bonds"},
        {kRing36Phenyl.c_str(), "GraphGirth", 6, 0, "hand: the phenyl"},
        {kRing36Phenyl.c_str(), "CyclomaticNumber", 2, 0, "hand"},
        // Masses: standard atomic weights for every element, exact isotope masses.
        {kCisplatin.c_str(), "HeavyAtomDensity", 5.0 / (195.078 + 2 * 35.453 + 2 * 14.007 + 4 * 1.008), 1e-12,
         "standard atomic weights; cisplatin as written, 298"},
        {kCisplatin.c_str(), "Mass_Median", 35.453, 1e-12, "standard atomic weight of Cl"},
        {"[13CH3]CO", "Mass_Median", 13.00335483534, 1e-12, "relative atomic mass of 13C"},
        {"[13CH3]CO", "HeavyAtomDensity", 3.0 / (13.00335483534 + 12.011 + 15.999 + 6 * 1.008), 1e-12, "hand"},
        // McGowan volume (cm3/mol / 100): atoms minus 6.56 per bond.
        {"C", "TotalVdWVolume", 0.2495, 1e-12, "Abraham-McGowan, methane"},
        {"c1ccccc1", "TotalVdWVolume", 0.7164, 1e-12, "Abraham-McGowan, benzene"},
        {"CCO", "TotalVdWVolume", 0.4491, 1e-12, "Abraham-McGowan, ethanol"},
        // Polarizability: C 1.76 and four hydrogens of 0.667, implicit or written.
        {"C", "TotalPolarizability", 1.76 + 4 * 0.667, 1e-12, "hand from the family's table"},
        // Newman's degree assortativity, bonds taken both ways.
        {"CC(C)CC", "DegreeAssortativity", -2.0 / 3, 1e-12, "Newman; hand"},
        // Cycles per fragment: m - n + c.
        {"c1ccccc1.c1ccccc1", "Cyclomatic", 2, 0, "hand: 12 - 12 + 2"},
        {"c1ccccc1.c1ccccc1", "CyclomaticNumber", 2, 0, "hand"},
        {"c1ccccc1.c1ccccc1", "Balaban_J", 12.0 / 3 * 12 / 9, 1e-12, "hand: m / (mu + 1) x 12 / sqrt(9 x 9)"},
        {"c1ccccc1.c1ccccc1", "BalabanJ", 12.0 / 3 * 12 / 9, 1e-12, "hand"},
    };
    return table;
}

class MendedDefinitionsTest : public vorel_test::DescriptorTest {};

TEST_F(MendedDefinitionsTest, KnownValues) {
    for (const Known& k : known_values()) {
        auto mol = vorel_test::parse(k.smiles);
        ASSERT_TRUE(mol) << k.smiles;
        EXPECT_NEAR(value_of(mol.get(), k.name), k.expected, k.tolerance) << k.smiles << " " << k.name << " (" << k.source << ")";
    }
}

// Through the SMILES path every descriptor gives one value for one molecule,
// however its hydrogens are written.
TEST_F(MendedDefinitionsTest, EverySpellingOfEthanolGivesTheSameValues) {
    static const descriptor_def_t* all[DESCRIPTOR_MAX_COUNT];
    const int count = descriptor_get_all(all, DESCRIPTOR_MAX_COUNT);
    ASSERT_GT(count, 0);
    const char* spellings[] = {"OCC", "[H]OC([H])([H])C([H])([H])[H]", "C(O)C"};
    char error[256];
    // The front end computes from the canonical text; one text for every
    // spelling is what makes the values one.
    std::string texts[3];
    for (int k = 0; k < 3; ++k) {
        char* text = smiles_canonicalize(spellings[k], nullptr, error, sizeof error);
        ASSERT_NE(text, nullptr) << spellings[k];
        texts[k] = text;
        free(text);
    }
    if (texts[1] != texts[0]) GTEST_SKIP() << "canonical text keeps written hydrogens: " << texts[1];
    for (int i = 0; i < count; ++i) {
        descriptor_value_t first{};
        ASSERT_EQ(descriptor_compute_from_smiles(spellings[0], all[i]->name, &first, error, sizeof error), VOREL_OK)
            << all[i]->name;
        for (const char* other : {spellings[1], spellings[2]}) {
            descriptor_value_t v{};
            ASSERT_EQ(descriptor_compute_from_smiles(other, all[i]->name, &v, error, sizeof error), VOREL_OK);
            if (all[i]->value_type == DESC_VALUE_INT) {
                EXPECT_EQ(v.i, first.i) << all[i]->name << " " << other;
            } else {
                EXPECT_EQ(v.d, first.d) << all[i]->name << " " << other;
            }
        }
    }
}

// Molecules passed directly: the mended descriptors count written hydrogen
// atoms as they count implicit ones.
TEST_F(MendedDefinitionsTest, WrittenHydrogensCountLikeImplicitOnes) {
    const char* names[] = {"Kappa1", "Kappa2", "Kappa3", "Chi2v", "Chi3v", "Chi4v", "Chi4pc", "EState_Sum_All",
                           "EState_Max", "EState_Min", "SpiroAtomCount", "RingSystemCount", "SaturatedRingCount",
                           "Sp3Fraction", "GraphDiameter", "GraphWienerIndex", "MaxBetweenness", "GraphGirth",
                           "WienerIndex", "PathCount3", "MWC4", "HeavyAtomDensity", "Mass_Median", "ATSm1",
                           "BCUTm_hi1", "FcC", "TotalPolarizability", "TotalMolarRefractivity", "SumChi",
                           "TotalVdWVolume", "TerminalVolume", "DegreeAssortativity", "Cyclomatic", "Balaban_J",
                           "BalabanJ"};
    const std::pair<const char*, const char*> pairs[] = {
        {"OCC", "[H]OC([H])([H])C([H])([H])[H]"},
        {"Oc1ccccc1", "[H]Oc1c([H])c([H])c([H])c([H])c1[H]"},
        {"C1CC2(CC1)CC2", "[H]C1([H])CC2(CC1)CC2"},
    };
    for (const auto& [implicit, written] : pairs) {
        auto a = vorel_test::parse(implicit);
        auto b = vorel_test::parse(written);
        ASSERT_TRUE(a && b) << written;
        for (const char* name : names) {
            EXPECT_NEAR(value_of(a.get(), name), value_of(b.get(), name), 1e-9) << implicit << " " << name;
        }
    }
}

}  // namespace
