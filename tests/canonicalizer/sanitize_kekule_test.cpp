// Kekulé assignment: validity on heteroaromatics, canonical choice, large
// fused systems, and failure without a solution.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

namespace {

using vorel_test::canonical;
using vorel_test::parse;

std::string write(const molecule_t* mol) {
    char* text = molecule_to_canonical_smiles(mol, nullptr);
    std::string out = text != nullptr ? text : "(null)";
    std::free(text);
    return out;
}

int double_bonds_at(const molecule_t* mol, int atom) {
    int count = 0;
    const atom_t& a = mol->atoms[atom];
    for (int k = 0; k < a.num_neighbors; ++k) count += mol->bonds[a.neighbor_bonds[k]].type == BOND_DOUBLE;
    return count;
}

int total_hydrogens(const molecule_t* mol) {
    int total = 0;
    for (int i = 0; i < mol->num_atoms; ++i) total += mol->atoms[i].implicit_h_count;
    return total;
}

// Every atom of a kekulised molecule keeps its hydrogen count and gets a
// valence a chemist accepts: one double bond on each aromatic carbon, none on
// aromatic O, S or pyrrole-type N; no aromatic flag or bond is left.
void expect_valid_kekule(const std::string& smiles) {
    SCOPED_TRACE(smiles);
    auto mol = parse(smiles);
    ASSERT_TRUE(mol);
    std::vector<int> hydrogens;
    std::vector<bool> aromatic;
    for (int i = 0; i < mol->num_atoms; ++i) {
        hydrogens.push_back(mol->atoms[i].implicit_h_count);
        aromatic.push_back(mol->atoms[i].aromatic);
    }
    ASSERT_EQ(molecule_kekulize(mol.get()), VOREL_OK);
    for (int j = 0; j < mol->num_bonds; ++j) {
        EXPECT_TRUE(mol->bonds[j].type == BOND_SINGLE || mol->bonds[j].type == BOND_DOUBLE ||
                    mol->bonds[j].type == BOND_TRIPLE);
    }
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& a = mol->atoms[i];
        EXPECT_FALSE(a.aromatic);
        EXPECT_EQ(a.implicit_h_count, hydrogens[i]) << "atom " << i;
        EXPECT_LE(double_bonds_at(mol.get(), i), 1) << "atom " << i;
        const bool pyrrole_type = a.element == ELEM_N && a.num_neighbors + a.implicit_h_count == 3 && a.charge == 0;
        if (aromatic[i] && a.charge == 0 && (a.element == ELEM_O || a.element == ELEM_S || pyrrole_type)) {
            EXPECT_EQ(double_bonds_at(mol.get(), i), 0) << "atom " << i;
        }
        if (a.element == ELEM_C && a.charge == 0) {
            EXPECT_EQ(a.total_bond_order + a.implicit_h_count, 4) << "atom " << i;
        }
    }
    // The written text reads back with the same atoms and hydrogens.
    auto again = parse(write(mol.get()));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->num_atoms, mol->num_atoms);
    EXPECT_EQ(total_hydrogens(again.get()), total_hydrogens(mol.get()));
}

TEST(Kekulize, BenzeneStartsWithADoubleBond) {
    auto mol = parse("c1ccccc1");
    ASSERT_EQ(molecule_kekulize(mol.get()), VOREL_OK);
    const bond_type_t expected[] = {BOND_DOUBLE, BOND_SINGLE, BOND_DOUBLE, BOND_SINGLE, BOND_DOUBLE, BOND_SINGLE};
    for (int j = 0; j < 6; ++j) EXPECT_EQ(mol->bonds[j].type, expected[j]) << j;
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(mol->atoms[i].aromatic);
}

TEST(Kekulize, HeteroaromaticsGetValidForms) {
    const char* cases[] = {
        "c1cc[nH]c1", "c1c[nH]cn1", "c1cscn1", "c1cocn1", "c1ccncc1", "Cn1ccnc1",
        "c1ncc2[nH]cnc2n1",                       // purine
        "Cn1c(=O)c2c(ncn2C)n(C)c1=O",            // caffeine
        "O=c1cccc[nH]1", "c1cc[n+](C)cc1", "[O-][n+]1ccccc1", "c1cc[o+]cc1",
        "c1ccc2c(c1)[nH]c1ccccc12", "c1ccc2cc3ccccc3cc2c1", "c1ccc(-c2ccccc2)cc1", "c1ccc(cc1)c1ccccc1",
        "[cH-]1cccc1", "c1ccc2ccccc2c1", "c1ccc2cccc2cc1",  // azulene: no aromatic ring, still kekulisable
        "Cc1nnn[nH]1", "c1ccsc1", "c1ccoc1", "O=c1[nH]c(=O)c2[nH]cnc2[nH]1", "CC(=O)Nc1ccc(O)cc1",
    };
    for (const char* smiles : cases) expect_valid_kekule(smiles);
}

TEST(Kekulize, NoAromaticBondIsSuccess) {
    auto mol = parse("CC=CC");
    EXPECT_EQ(molecule_kekulize(mol.get()), VOREL_OK);
    EXPECT_EQ(write(mol.get()), "CC=CC");
    EXPECT_EQ(molecule_kekulize(nullptr), VOREL_ERROR_INVALID_INPUT);
}

TEST(Kekulize, NoSolutionLeavesTheMoleculeUnchanged) {
    for (const char* smiles : {"c1cccc1", "c1ccccc1c1cccc1", "c1cc[nH]cc1"}) {
        // The reader refuses these; as bare graphs they reach the step.
        auto mol = vorel_test::graph(smiles);
        ASSERT_NE(mol, nullptr) << smiles;
        const std::string before = vorel_test::describe(mol.get());
        EXPECT_EQ(molecule_kekulize(mol.get()), VOREL_ERROR_INVALID_INPUT) << smiles;
        EXPECT_EQ(vorel_test::describe(mol.get()), before) << smiles;
    }
}

TEST(Kekulize, OneFormWhateverTheInputOrder) {
    std::mt19937 rng(7);
    for (const char* smiles : {"Cc1ccc2ccccc2c1", "Oc1ccc2cc(N)ccc2c1", "Cc1ccc2c(c1)oc1ccccc12", "c1ccc2c(c1)ccc1ccccc12"}) {
        auto mol = parse(smiles);
        ASSERT_EQ(molecule_kekulize(mol.get()), VOREL_OK);
        const std::string expected = write(mol.get());
        auto aromatic = parse(smiles);
        for (int k = 0; k < 8; ++k) {
            auto variant = parse(vorel_test::random_smiles(aromatic.get(), rng));
            ASSERT_TRUE(variant);
            ASSERT_EQ(molecule_kekulize(variant.get()), VOREL_OK);
            EXPECT_EQ(write(variant.get()), expected) << smiles;
        }
    }
}

using vorel_test::MoleculePtr;

// A graphene-like flake: rows + 1 zig-zag chains of carbons joined every other
// column, about rows x columns fused hexagons, all bonds aromatic.
MoleculePtr flake(int rows, int columns) {
    const int width = 2 * columns + 2;
    MoleculePtr mol(molecule_create());
    for (int i = 0; i < (rows + 1) * width; ++i) molecule_add_atom(mol.get(), ELEM_C);
    auto at = [&](int r, int c) { return r * width + c; };
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c + 1 < width; ++c) molecule_add_bond(mol.get(), at(r, c), at(r, c + 1), BOND_AROMATIC);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = r % 2; c < width; c += 2) molecule_add_bond(mol.get(), at(r, c), at(r + 1, c), BOND_AROMATIC);
    }
    return mol;
}

// Buckminsterfullerene: the truncated icosahedron, one atom per directed edge
// of an icosahedron; pentagons around the old vertices, hexagons between.
MoleculePtr fullerene() {
    const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
    std::vector<std::array<double, 3>> v;
    for (double s1 : {-1.0, 1.0}) {
        for (double s2 : {-1.0, 1.0}) {
            v.push_back({0.0, s1, s2 * phi});
            v.push_back({s1, s2 * phi, 0.0});
            v.push_back({s2 * phi, 0.0, s1});
        }
    }
    auto adjacent = [&](int a, int b) {
        double d = 0;
        for (int k = 0; k < 3; ++k) d += (v[a][k] - v[b][k]) * (v[a][k] - v[b][k]);
        return std::abs(d - 4.0) < 1e-9;
    };
    MoleculePtr mol(molecule_create());
    std::map<std::pair<int, int>, int> atom_of;
    for (int a = 0; a < 12; ++a) {
        for (int b = 0; b < 12; ++b) {
            if (adjacent(a, b)) atom_of[{a, b}] = molecule_add_atom(mol.get(), ELEM_C);
        }
    }
    for (const auto& [edge, atom] : atom_of) {
        const auto [a, b] = edge;
        if (a < b) molecule_add_bond(mol.get(), atom, atom_of[{b, a}], BOND_AROMATIC);
        for (int c = b + 1; c < 12; ++c) {
            if (adjacent(a, c) && adjacent(b, c)) molecule_add_bond(mol.get(), atom, atom_of[{a, c}], BOND_AROMATIC);
        }
    }
    return mol;
}

TEST(Kekulize, LargeFusedSystemsFinish) {
    // Backtracking over these takes practically forever; a matching is quick.
    auto c60 = fullerene();
    ASSERT_EQ(c60->num_atoms, 60);
    ASSERT_EQ(c60->num_bonds, 90);
    auto graphene = flake(10, 10);
    for (molecule_t* mol : {c60.get(), graphene.get()}) {
        ASSERT_EQ(molecule_kekulize(mol), VOREL_OK);
        for (int i = 0; i < mol->num_atoms; ++i) EXPECT_EQ(double_bonds_at(mol, i), 1) << i;
    }
    // With one atom that takes no double bond, nothing fits; the answer must
    // still come quickly.
    MoleculePtr odds[] = {fullerene(), flake(10, 10)};
    for (MoleculePtr& odd : odds) {
        molecule_get_atom(odd.get(), 0)->element = ELEM_O;
        EXPECT_EQ(molecule_kekulize(odd.get()), VOREL_ERROR_INVALID_INPUT);
        EXPECT_EQ(odd->bonds[0].type, BOND_AROMATIC);
    }
}

}  // namespace
