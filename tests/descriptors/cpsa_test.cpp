// Charged, H-bonding, lipophilic and property-weighted surface areas:
// hand-computed molecules, ratios with empty denominators, and invariants of
// the binned areas over sample molecules.
#include "descriptor_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

class CpsaTest : public vorel_test::DescriptorTest {};

using vorel_test::value_of;

double area(double radius) { return 12.5663706 * radius * radius; }

const double kC = 36.316811034;
const double kO = area(1.52);
const double kN = area(1.55);
const double kF = area(1.47);

struct Case {
    const char* smiles;
    const char* name;
    double expected;
};

const Case kCases[] = {
    // Ethanol: CH3 (charge 0.02), CH2 next to O (0.15), OH (-0.25).
    {"CCO", "CPSA_1", 2 * kC}, {"CCO", "CPSA_2", kO}, {"CCO", "CPSA_3", 0}, {"CCO", "CPSA_4", kO},
    {"CCO", "CPSA_5", 0}, {"CCO", "CPSA_6", 0}, {"CCO", "CPSA_7", kC}, {"CCO", "CPSA_8", kC},
    {"CCO", "CPSA_9", 2 * kC / (2 * kC + kO)}, {"CCO", "CPSA_11", 0.17 * kC}, {"CCO", "CPSA_12", 0.25 * kO},
    {"CCO", "CPSA_14", 0.17 * kC - 0.25 * kO},
    {"CCO", "HBSA_1", kO}, {"CCO", "HBSA_2", kO}, {"CCO", "HBSA_6", 1}, {"CCO", "HBSA_7", -0.25 * kO},
    {"CCO", "HBSA_9", 0}, {"CCO", "HBSA_10", kO}, {"CCO", "HBSA_11", kO}, {"CCO", "HBSA_12", 0},
    {"CCO", "HBSA_13", 0}, {"CCO", "HBSA_14", kO},
    {"CCO", "LPSA_1", 2 * kC}, {"CCO", "LPSA_2", kO}, {"CCO", "LPSA_5", 0.29 * kC + 0.19 * kC - 0.47 * kO},
    {"CCO", "LPSA_6", 2 * kC}, {"CCO", "LPSA_7", kO}, {"CCO", "LPSA_9", 2 * kC}, {"CCO", "LPSA_13", 2 * kC / kO},
    // Pyridine N: aromatic acceptor without H (charge -0.1, a weak acceptor).
    {"c1ccncc1", "HBSA_1", 0}, {"c1ccncc1", "HBSA_12", kN}, {"c1ccncc1", "HBSA_13", kN},
    {"c1ccncc1", "HBSA_6", 0}, {"c1ccncc1", "CPSA_8", 2 * kC + kN}, {"c1ccncc1", "LPSA_8", 5 * kC},
    // Fluoromethane: F is an acceptor, a halogen and hydrophobic.
    {"CF", "HBSA_2", kF}, {"CF", "HBSA_14", kF}, {"CF", "LPSA_10", kF}, {"CF", "LPSA_1", kC + kF},
    {"CF", "LPSA_13", 0},
    // The quaternary carbon of neopentane (logP -0.03) counts as negative logP area.
    {"CC(C)(C)C", "LPSA_7", kC}, {"CC(C)(C)C", "LPSA_6", 4 * kC},
    {"CC(C)(C)C", "LPSA_14", 3 * kC / (5 * kC)},
    // Property areas: O pol 0.802 (< 1.0), C 1.76; EN C 2.55, O 3.44; IP C 11.26, O 13.62; EA C 1.26, O 1.46.
    {"CO", "PSA_Pol1", kO}, {"CO", "PSA_Pol2", kC}, {"CO", "PSA_Pol4", 0.802 * kO + 1.76 * kC},
    {"CO", "PSA_Pol5", (0.802 * kO + 1.76 * kC) / (kO + kC)}, {"CO", "PSA_Pol6", std::pow((1.76 - 0.802) / 2, 2)},
    {"CO", "PSA_Pol7", kO / (kO + kC)}, {"CO", "PSA_EN2", kC}, {"CO", "PSA_EN3", kO},
    {"CO", "PSA_IP2", kC}, {"CO", "PSA_IP3", kO}, {"CO", "PSA_EA2", kC + kO},
    {"CO", "PSA_EA7", std::pow((1.46 - 1.26) / 2, 2)},
    // N's electron affinity -0.07 is in the lowest bin.
    {"CN", "PSA_EA1", kN},
    // A single heavy atom has no variance.
    {"C", "PSA_EN6", 0}, {"C", "PSA_IP6", 0},
    // Elements outside the table take the fill values (IP 11, EA 1) and area.
    {"[Pt]", "PSA_IP2", kC}, {"[Pt]", "PSA_IP5", 11.0}, {"[Pt]", "PSA_EA5", 1.0}, {"[Pt]", "CPSA_2", kC},
};

TEST_F(CpsaTest, HandComputedAreas) {
    for (const Case& c : kCases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_NEAR(value_of(mol.get(), c.name), c.expected, 1e-9) << c.smiles << " " << c.name;
    }
}

// With no heavy atom every ratio, mean and variance is 0, never NaN.
TEST_F(CpsaTest, HydrogenOnlyGivesZeros) {
    for (const char* smiles : {"[H][H]", "[H]"}) {
        MoleculePtr mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        const descriptor_def_t* defs[2048];
        const int n = descriptor_get_all(defs, 2048);
        int seen = 0;
        for (int i = 0; i < n; ++i) {
            const std::string name = defs[i]->name;
            if (name.rfind("CPSA_", 0) != 0 && name.rfind("HBSA_", 0) != 0 && name.rfind("LPSA_", 0) != 0 &&
                name.rfind("PSA_", 0) != 0)
                continue;
            EXPECT_EQ(value_of(mol.get(), name), 0.0) << smiles << " " << name;
            ++seen;
        }
        EXPECT_EQ(seen, 70);
    }
}

TEST_F(CpsaTest, BinnedAreasAddUpOnSamples) {
    const auto lines = vorel_test::read_smiles_file(std::string(VOREL_SAMPLES_DIR) + "/diverse_sample.smi", 200);
    ASSERT_FALSE(lines.empty());
    for (const std::string& smiles : lines) {
        MoleculePtr mol = parse(smiles);
        if (!mol) continue;
        const double total = value_of(mol.get(), "CPSA_1") + value_of(mol.get(), "CPSA_2");
        for (const char* prefix : {"PSA_Pol", "PSA_EN", "PSA_IP", "PSA_EA"}) {
            const std::string p = prefix;
            const double sum =
                value_of(mol.get(), p + "1") + value_of(mol.get(), p + "2") + value_of(mol.get(), p + "3");
            EXPECT_NEAR(sum, total, 1e-9 * total) << smiles << " " << p;
        }
        EXPECT_NEAR(value_of(mol.get(), "CPSA_9") + value_of(mol.get(), "CPSA_10"), 1.0, 1e-12) << smiles;
        EXPECT_NEAR(value_of(mol.get(), "LPSA_6") + value_of(mol.get(), "LPSA_7"), total, 1e-9 * total) << smiles;
        for (const char* variance : {"PSA_Pol6", "PSA_EN6", "PSA_IP6", "PSA_EA7"}) {
            EXPECT_GE(value_of(mol.get(), variance), 0.0) << smiles << " " << variance;
        }
    }
}

}  // namespace
