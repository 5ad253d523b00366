// Walk counts: hand-checked small graphs, agreement with dense adjacency
// matrix powers over sample molecules, and the 128- and 64-vertex limits.
#include "descriptor_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

class WalkCountsTest : public vorel_test::DescriptorTest {};

using vorel_test::value_of;

struct Case {
    const char* smiles;
    const char* name;
    double expected;
};

// Ethane walks back and forth over its one bond; the triangle of cyclopropane
// has 3 x 2^k walks of length k and 6 closed walks of length 3.
const Case kCases[] = {
    {"CC", "MWC1", 2}, {"CC", "MWC5", 2}, {"CC", "MWC10", 2}, {"CC", "SRW2", 2}, {"CC", "SRW3", 0},
    {"CC", "SRW4", 2}, {"CC", "SRW5", 0}, {"CC", "SRW6", 2}, {"CC", "PathCount1", 1}, {"CC", "PathCount2", 0},
    {"CC", "PathCount7", 0}, {"CC", "TotalMWC", 20}, {"CC", "AvgWalkLength", 5.5}, {"CC", "MWC_Ratio", 1},
    {"CC", "MWC_Sqrt", 1}, {"CC", "Has3Cycle", 0}, {"CC", "Has4Cycle", 1}, {"CC", "Has5Cycle", 0},
    {"CC", "Has6Cycle", 1}, {"CC", "MWC2_PerAtom", 1}, {"CC", "MWC_PerAtom", 10},
    {"CC", "WeightedMWC", 2 * (1 + 1 / 2. + 1 / 3. + 1 / 4. + 1 / 5. + 1 / 6. + 1 / 7. + 1 / 8. + 1 / 9. + 1 / 10.)},
    {"CC", "LogMWC2", std::log(3.0)}, {"CC", "LogTotalMWC", std::log(21.0)},
    // Explicit hydrogens are not vertices.
    {"[H]C([H])([H])C([H])([H])[H]", "MWC3", 2}, {"[H]C([H])([H])C([H])([H])[H]", "SRW2", 2},
    {"C1CC1", "MWC1", 6}, {"C1CC1", "MWC4", 48}, {"C1CC1", "SRW3", 6}, {"C1CC1", "Has3Cycle", 1},
    {"C1CC1", "Has5Cycle", 1}, {"C1CC1", "PathCount2", 3}, {"C1CC1", "PathCount3", 0},
    {"C1CC1", "MWC3_PerAtom", 8},
    // Isobutane: three paths of two bonds through the centre, none longer.
    {"CC(C)C", "PathCount1", 3}, {"CC(C)C", "PathCount2", 3}, {"CC(C)C", "PathCount3", 0},
    // Benzene: paths of 1..5 bonds, six of each; a closed walk of 6 exists.
    {"c1ccccc1", "PathCount5", 6}, {"c1ccccc1", "PathCount6", 0}, {"c1ccccc1", "Has6Cycle", 1},
    {"c1ccccc1", "Has3Cycle", 0}, {"c1ccccc1", "Has5Cycle", 0},
    // A single atom has no walks; nothing divides by zero.
    {"C", "MWC1", 0}, {"C", "AvgWalkLength", 0}, {"C", "MWC_Ratio", 0}, {"C", "MWC_Sqrt", 0},
    {"C", "LogTotalMWC", 0}, {"C", "MWC_PerAtom", 0},
    // Hydrogen only: no vertices at all.
    {"[H][H]", "MWC1", 0}, {"[H][H]", "MWC2_PerAtom", 0},
};

TEST_F(WalkCountsTest, SmallGraphValues) {
    for (const Case& c : kCases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_NEAR(value_of(mol.get(), c.name), c.expected, 1e-12) << c.smiles << " " << c.name;
    }
}

// Walk counts and traces from dense products of the adjacency matrix of the
// first 128 heavy atoms, as a reference independent of the sparse method.
void dense_reference(const molecule_t* mol, std::vector<double>& mwc, std::vector<double>& srw) {
    std::vector<int> heavy_index(static_cast<size_t>(mol->num_atoms), -1);
    int n = 0;
    for (int i = 0; i < mol->num_atoms; ++i) {
        if (mol->atoms[i].element != ELEM_H && n < 128) heavy_index[i] = n++;
    }
    std::vector<double> a(static_cast<size_t>(n * n), 0.0);
    for (int b = 0; b < mol->num_bonds; ++b) {
        const int u = heavy_index[mol->bonds[b].atom1];
        const int v = heavy_index[mol->bonds[b].atom2];
        if (u >= 0 && v >= 0) a[u * n + v] = a[v * n + u] = 1.0;
    }
    std::vector<double> power = a;
    std::vector<double> next(a.size());
    mwc.assign(11, 0.0);
    srw.assign(7, 0.0);
    for (int k = 1; k <= 10; ++k) {
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) mwc[k] += power[i * n + j];
            if (k <= 6) srw[k] += power[i * n + i];
        }
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                double s = 0.0;
                for (int m = 0; m < n; ++m) s += power[i * n + m] * a[m * n + j];
                next[i * n + j] = s;
            }
        }
        power.swap(next);
    }
}

TEST_F(WalkCountsTest, MatchesDenseMatrixPowersOnSamples) {
    const auto lines = vorel_test::read_smiles_file(std::string(VOREL_SAMPLES_DIR) + "/diverse_sample.smi", 120);
    ASSERT_FALSE(lines.empty());
    int checked = 0;
    std::vector<double> mwc;
    std::vector<double> srw;
    for (const std::string& smiles : lines) {
        MoleculePtr mol = parse(smiles);
        if (!mol) continue;
        dense_reference(mol.get(), mwc, srw);
        for (int k = 1; k <= 10; ++k) {
            ASSERT_EQ(value_of(mol.get(), "MWC" + std::to_string(k)), mwc[k]) << smiles << " k=" << k;
        }
        for (int k = 2; k <= 6; ++k) {
            ASSERT_EQ(value_of(mol.get(), "SRW" + std::to_string(k)), srw[k]) << smiles << " k=" << k;
        }
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

std::string chain(int carbons) { return std::string(static_cast<size_t>(carbons), 'C'); }

// Every count is exact at every size: a chain of n carbons has n - k paths
// with k bonds, 2 (n - 1) walks of length 1 and 2 + 4 (n - 2) of length 2.
TEST_F(WalkCountsTest, ExactAtEverySize) {
    for (const int n : {64, 65, 128, 300, 1000}) {
        MoleculePtr mol = parse(chain(n));
        ASSERT_TRUE(mol);
        EXPECT_EQ(value_of(mol.get(), "MWC1"), 2.0 * (n - 1)) << n;
        EXPECT_EQ(value_of(mol.get(), "MWC2"), 2.0 + 4.0 * (n - 2)) << n;
        EXPECT_EQ(value_of(mol.get(), "PathCount1"), n - 1.0) << n;
        EXPECT_EQ(value_of(mol.get(), "PathCount7"), n - 7.0) << n;
        EXPECT_EQ(value_of(mol.get(), "MWC2_PerAtom"), value_of(mol.get(), "MWC2") / n);
    }
    // A 70-membered ring: n paths of each length up to 7, on both sides of the mask size.
    for (const int n : {60, 70}) {
        MoleculePtr ring = parse("C1" + chain(n - 2) + "C1");
        ASSERT_TRUE(ring);
        for (int k = 1; k <= 7; ++k) EXPECT_EQ(value_of(ring.get(), "PathCount" + std::to_string(k)), n) << n << " " << k;
    }
}

}  // namespace
