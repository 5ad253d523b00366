// VSA descriptors: the bin each kind of atom lands in (including values on a
// bin edge), elements outside the tables, and the invariant that every heavy
// atom adds its area to exactly one bin of each property.
#include "descriptor_test_support.hpp"

#include <gtest/gtest.h>

#include <string>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

class VsaTest : public vorel_test::DescriptorTest {};

using vorel_test::value_of;

double area(double radius) { return 12.56636 * radius * radius; }

const double kC = area(1.7);
const double kN = area(1.55);
const double kO = area(1.52);
const double kF = area(1.47);
const double kCl = area(1.75);
const double kS = area(1.8);

struct Case {
    const char* smiles;
    const char* name;
    double expected;
};

const Case kCases[] = {
    // Ethanol: CH3 (d = 1, 0.29) and CH2 (d = 2, 0.19); the hydroxyl O in the polar bin.
    {"CCO", "SlogP_VSA8", kC}, {"CCO", "SlogP_VSA6", kC}, {"CCO", "SlogP_VSA1", kO}, {"CCO", "SlogP_VSA2", 0},
    {"CCO", "SlogP_VSA4", 0},
    // Aromatic N and C; tertiary amine N and ether O (below -0.2, not polar).
    {"c1ccncc1", "SlogP_VSA1", kN}, {"c1ccncc1", "SlogP_VSA5", 5 * kC},
    {"CN(C)C", "SlogP_VSA2", kN}, {"COC", "SlogP_VSA2", kO}, {"CC(C)=O", "SlogP_VSA2", kO},
    // Quaternary carbon (-0.03) and CH (d = 3, 0.09); halogens; thiol and thioether S.
    {"CC(C)(C)C", "SlogP_VSA3", kC}, {"CC(C)C", "SlogP_VSA4", kC}, {"CF", "SlogP_VSA9", kF},
    {"CCl", "SlogP_VSA12", kCl}, {"CS", "SlogP_VSA10", kS}, {"CSC", "SlogP_VSA8", 2 * kC + kS},
    // Molar refractivity: C 2.5, N 2.74 (bin 5), O 1.55 (bin 2), F 0.92 (bin 1), Cl (bin 10).
    {"CCO", "SMR_VSA5", 2 * kC}, {"CCO", "SMR_VSA2", kO}, {"CN", "SMR_VSA5", kC + kN}, {"CF", "SMR_VSA1", kF},
    {"CCl", "SMR_VSA10", kCl},
    // Charges: a carbon next to O sits on the 0.15 edge (bin 11), a plain carbon
    // 0.02 (bin 8), O -0.25 on the [-0.25, -0.20) edge (bin 3), F -0.2 (bin 4),
    // aromatic N -0.1 (bin 6), amine N -0.15 (bin 5), S -0.05 (bin 7).
    {"CO", "PEOE_VSA11", kC}, {"CO", "PEOE_VSA3", kO}, {"CC", "PEOE_VSA8", 2 * kC}, {"CF", "PEOE_VSA4", kF},
    {"CF", "PEOE_VSA11", kC}, {"c1ccncc1", "PEOE_VSA6", kN}, {"CN", "PEOE_VSA5", kN}, {"CS", "PEOE_VSA7", kS},
    {"CO", "PEOE_VSA1", 0},
    {"CO", "PEOE_VSA2", 0},
    // State values: methanol C 0.5 x 2 / 1 = 1.0 (bin 4), O 0.5 x 6 = 3.0 (bin 9);
    // carbon monoxide's C 0.5 x 5 = 2.5 on the [2.50, 3.05) edge; F 0.5 x 8 = 4.0.
    {"CO", "EState_VSA4", kC}, {"CO", "EState_VSA9", kO}, {"[C-]#[O+]", "EState_VSA9", kC},
    {"CF", "EState_VSA10", kF},
    // Platinum lies outside the tables: default area, MR 2 (bin 3), charge 0,
    // logP 0, state 0.125 x 5 = 0.625 (bin 3).
    {"[Pt]", "SMR_VSA3", 36.3167804}, {"[Pt]", "PEOE_VSA8", 36.3167804}, {"[Pt]", "SlogP_VSA4", 36.3167804},
    {"[Pt]", "EState_VSA3", 36.3167804},
    // The wildcard is a heavy atom outside the tables too.
    {"*", "SMR_VSA3", 36.3167804},
    // Hydrogen atoms are never binned.
    {"[H][H]", "SlogP_VSA4", 0}, {"[H]C([H])([H])[H]", "SlogP_VSA3", kC},
};

TEST_F(VsaTest, AtomBins) {
    for (const Case& c : kCases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_NEAR(value_of(mol.get(), c.name), c.expected, 1e-9) << c.smiles << " " << c.name;
    }
}

// Each property's bins add up to the same total area, and the lowest charge
// bin is never used.
TEST_F(VsaTest, EveryHeavyAtomInOneBinOfEachProperty) {
    const auto lines = vorel_test::read_smiles_file(std::string(VOREL_SAMPLES_DIR) + "/diverse_sample.smi", 200);
    ASSERT_FALSE(lines.empty());
    struct Group {
        const char* prefix;
        int bins;
    };
    const Group groups[] = {{"SlogP_VSA", 12}, {"SMR_VSA", 10}, {"PEOE_VSA", 14}, {"EState_VSA", 11}};
    for (const std::string& smiles : lines) {
        MoleculePtr mol = parse(smiles);
        if (!mol) continue;
        double totals[4] = {};
        for (int g = 0; g < 4; ++g) {
            for (int b = 1; b <= groups[g].bins; ++b) {
                const double v = value_of(mol.get(), groups[g].prefix + std::to_string(b));
                ASSERT_GE(v, 0.0) << smiles;
                totals[g] += v;
            }
        }
        EXPECT_GT(totals[0], 0.0) << smiles;
        for (int g = 1; g < 4; ++g) EXPECT_NEAR(totals[g], totals[0], 1e-9 * totals[0]) << smiles;
        EXPECT_EQ(value_of(mol.get(), "PEOE_VSA1"), 0.0) << smiles;
    }
}

}  // namespace
