// Element atom pairs: the documented examples, the 256-atom limit, and every
// value over a sample of ZINC against an independent all-pairs reference.
#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using vorel_test::parse;

class AtomPairsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

int64_t value_of(const molecule_t* mol, const char* name) {
    descriptor_value_t v{};
    EXPECT_EQ(descriptor_compute(mol, name, &v), VOREL_OK) << name;
    return v.i;
}

struct Case {
    const char* smiles;
    std::vector<std::pair<const char*, int64_t>> expected;
};

TEST_F(AtomPairsTest, CountsOfSmallMolecules) {
    const std::vector<Case> cases = {
        {"CCO", {{"AP_CC1", 1}, {"AP_CO1", 1}, {"AP_CO2", 1}, {"AP_TotalD1", 2}, {"AP_TotalD2", 1},
                 {"AP_HeteroTotal", 0}}},
        // Every pair of methyls is at distance 2, also the one whose path runs
        // through a lower-numbered atom.
        {"CC(C)C", {{"AP_CC1", 3}, {"AP_CC2", 3}, {"AP_CC3", 0}}},
        // Explicit hydrogens are neither pair members nor path steps.
        {"[H]OC", {{"AP_CO1", 1}, {"AP_TotalD1", 1}, {"AP_TotalD2", 0}}},
        {"[H]C([H])([H])O[H]", {{"AP_CO1", 1}, {"AP_TotalD1", 1}, {"AP_TotalD2", 0}}},
        // Nine carbons: the ends (distance 8) form no pair.
        {"CCCCCCCCC", {{"AP_CC1", 8}, {"AP_CC6", 3}, {"AP_CC7", 2}, {"AP_TotalD5", 4}}},
        {"NC", {{"AP_CN1", 1}}},
        {"CN", {{"AP_CN1", 1}}},
        {"NCC(=O)O", {{"AP_CN1", 1}, {"AP_CN2", 1}, {"AP_NO3", 2}, {"AP_OO2", 1}, {"AP_CO1", 2},
                      {"AP_HeteroTotal", 3}}},
        {"FC(F)(F)Cl", {{"AP_CHal1", 4}, {"AP_HalHal2", 6}, {"AP_HalHal1", 0}, {"AP_HeteroTotal", 0}}},
        {"CSSC", {{"AP_SS1", 1}, {"AP_CS1", 2}, {"AP_CS2", 2}, {"AP_CC3", 1}, {"AP_HeteroTotal", 1}}},
        {"CS(=O)(=O)N", {{"AP_OS1", 2}, {"AP_NS1", 1}, {"AP_NO2", 2}, {"AP_OO2", 1}, {"AP_OS2", 0},
                         {"AP_HeteroTotal", 6}}},
        // Other elements count only in the totals.
        {"C[Si](C)(C)C", {{"AP_CC2", 6}, {"AP_TotalD1", 4}, {"AP_TotalD2", 6}}},
        {"c1ccccc1", {{"AP_CC1", 6}, {"AP_CC2", 6}, {"AP_CC3", 3}, {"AP_CC4", 0}}},
        // Pairs in different fragments are never joined.
        {"CC.CC", {{"AP_CC1", 2}, {"AP_CC2", 0}, {"AP_TotalD3", 0}}},
        {"C", {{"AP_TotalD1", 0}, {"AP_CC1", 0}}},
        {"[H][H]", {{"AP_TotalD1", 0}}},
    };
    for (const Case& c : cases) {
        auto mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        for (const auto& [name, want] : c.expected) EXPECT_EQ(value_of(mol.get(), name), want) << c.smiles << " " << name;
    }
}

TEST_F(AtomPairsTest, AtomsFromIndex256OnAreNeitherMembersNorPathSteps) {
    // N0, C1..C256, with a ring bond C256-N0. Through C256 the nitrogen would
    // be two bonds from C255; C256 lies beyond the first 256 atoms, so the
    // only C-N pairs are along the chain.
    const std::string smiles = "N1" + std::string(256, 'C') + "1";
    auto mol = parse(smiles);
    ASSERT_TRUE(mol);
    ASSERT_EQ(mol->num_atoms, 257);
    for (const char* name : {"AP_CN1", "AP_CN2", "AP_CN3", "AP_CN7"}) EXPECT_EQ(value_of(mol.get(), name), 1) << name;
    EXPECT_EQ(value_of(mol.get(), "AP_CC1"), 254);
    EXPECT_EQ(value_of(mol.get(), "AP_TotalD1"), 255);
}

// Independent reference: all-pairs shortest paths over heavy atoms of index
// below 256, then the class table by its definition.
std::vector<int64_t> reference_values(const molecule_t* mol) {
    const int n = std::min(mol->num_atoms, 256);
    constexpr int kFar = 1 << 20;
    std::vector<int> d(static_cast<size_t>(n * n), kFar);
    auto heavy = [&](int i) { return mol->atoms[i].element != ELEM_H; };
    for (int i = 0; i < n; ++i) d[i * n + i] = 0;
    for (int b = 0; b < mol->num_bonds; ++b) {
        const int u = mol->bonds[b].atom1, v = mol->bonds[b].atom2;
        if (u < n && v < n && heavy(u) && heavy(v)) d[u * n + v] = d[v * n + u] = 1;
    }
    for (int k = 0; k < n; ++k) {
        if (!heavy(k)) continue;
        for (int i = 0; i < n; ++i) {
            if (d[i * n + k] == kFar) continue;
            for (int j = 0; j < n; ++j) d[i * n + j] = std::min(d[i * n + j], d[i * n + k] + d[k * n + j]);
        }
    }
    auto cls = [&](int i) {
        switch (mol->atoms[i].element) {
            case ELEM_C: return 0;
            case ELEM_N: return 1;
            case ELEM_O: return 2;
            case ELEM_S: return 3;
            case ELEM_F: case ELEM_Cl: case ELEM_Br: case ELEM_I: return 4;
            default: return 5;
        }
    };
    int64_t t[6][6][8] = {};
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            if (!heavy(i) || !heavy(j) || d[i * n + j] > 7) continue;
            const int a = cls(i), b = cls(j), dist = d[i * n + j];
            ++t[a][b][dist];
            if (a != b) ++t[b][a][dist];
        }
    std::vector<int64_t> out;
    const std::array<std::array<int, 3>, 12> rows = {{{0, 0, 7}, {0, 1, 7}, {0, 2, 5}, {0, 3, 3}, {0, 4, 3}, {1, 1, 5},
                                                     {1, 2, 4}, {2, 2, 4}, {3, 3, 2}, {1, 3, 3}, {2, 3, 2}, {4, 4, 3}}};
    for (const auto& r : rows)
        for (int k = 1; k <= r[2]; ++k) out.push_back(t[r[0]][r[1]][k]);
    for (int k = 1; k <= 5; ++k) {
        int64_t sum = 0;
        for (int a = 0; a < 6; ++a)
            for (int b = a; b < 6; ++b) sum += t[a][b][k];
        out.push_back(sum);
    }
    int64_t hetero = 0;
    for (int k = 1; k <= 7; ++k) hetero += t[1][1][k] + t[1][2][k] + t[1][3][k] + t[2][2][k] + t[2][3][k] + t[3][3][k];
    out.push_back(hetero);
    return out;
}

TEST_F(AtomPairsTest, MatchesAllPairsReferenceOnZincSample) {
    const auto lines = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 600);
    ASSERT_FALSE(lines.empty());
    const descriptor_def_t* first = descriptor_get("AP_CC1");
    ASSERT_NE(first, nullptr);
    int checked = 0;
    for (const std::string& smiles : lines) {
        auto mol = parse(smiles);
        if (!mol) continue;
        const std::vector<int64_t> want = reference_values(mol.get());
        ASSERT_EQ(want.size(), 54u);
        for (size_t k = 0; k < want.size(); ++k) {
            descriptor_value_t v{};
            ASSERT_EQ(first[k].compute(mol.get(), &v), VOREL_OK);
            ASSERT_EQ(v.i, want[k]) << smiles << " " << first[k].name;
        }
        ++checked;
    }
    EXPECT_GT(checked, 500);
}

// Beyond 256 atoms the pairs come from searches over the first 256 atoms:
// several molecules of the diverse set written as one.
TEST_F(AtomPairsTest, LargeMoleculeMatchesAllPairsReference) {
    const auto lines = vorel_test::read_data_set("diverse.smi", "diverse_sample.smi", 40);
    std::string joined;
    vorel_test::MoleculePtr mol;
    for (const std::string& smiles : lines) {
        joined += (joined.empty() ? "" : ".") + smiles;
        mol = parse(joined);
        ASSERT_TRUE(mol);
        if (molecule_num_heavy_atoms(mol.get()) > 270) break;
    }
    ASSERT_GT(mol->num_atoms, 256);
    const std::vector<int64_t> want = reference_values(mol.get());
    const descriptor_def_t* first = descriptor_get("AP_CC1");
    ASSERT_NE(first, nullptr);
    for (size_t k = 0; k < want.size(); ++k) {
        descriptor_value_t v{};
        ASSERT_EQ(first[k].compute(mol.get(), &v), VOREL_OK);
        EXPECT_EQ(v.i, want[k]) << first[k].name;
    }
}

}  // namespace
