// Explicit hydrogens added and removed, stereo and isotope marks removed.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using vorel_test::canonical;
using vorel_test::parse;

// Canonical SMILES of the molecule, freed after copying; a null result reads "(null)".
std::string write(const molecule_t* mol) {
    char* text = molecule_to_canonical_smiles(mol, nullptr);
    std::string out = text != nullptr ? text : "(null)";
    std::free(text);
    return out;
}

// Counts one per hydrogen atom, plus each atom's h_count when it is not negative, otherwise its
// implicit count. The total is then the same whether hydrogens sit on an atom as a count or stand
// as atoms.
int hydrogen_total(const molecule_t* mol) {
    int total = 0;
    for (int i = 0; i < mol->num_atoms; ++i) {
        total += mol->atoms[i].element == ELEM_H;
        total += mol->atoms[i].h_count >= 0 ? mol->atoms[i].h_count : mol->atoms[i].implicit_h_count;
    }
    return total;
}

// Default options plus removal of every hydrogen atom. The default mode keeps isotopic, charged
// and some marked hydrogens, as a later test shows.
sanitize_options_t remove_all() {
    sanitize_options_t opts = SANITIZE_OPTIONS_DEFAULT;
    opts.remove_all_h = true;
    return opts;
}

TEST(ExplicitHydrogens, MethaneRoundTrip) {
    // Methane gains four hydrogen atoms and four bonds, with its implicit count set to zero.
    // Removing them all restores one atom with four implicit hydrogens.
    auto mol = parse("C");
    ASSERT_EQ(molecule_add_explicit_h(mol.get()), VOREL_OK);
    EXPECT_EQ(mol->num_atoms, 5);
    EXPECT_EQ(mol->num_bonds, 4);
    EXPECT_EQ(mol->atoms[0].implicit_h_count, 0);
    const sanitize_options_t all = remove_all();
    ASSERT_EQ(molecule_remove_explicit_h(mol.get(), &all), VOREL_OK);
    EXPECT_EQ(mol->num_atoms, 1);
    EXPECT_EQ(mol->num_bonds, 0);
    EXPECT_EQ(mol->atoms[0].implicit_h_count, 4);
    EXPECT_EQ(molecule_add_explicit_h(nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_remove_explicit_h(nullptr, nullptr), VOREL_ERROR_INVALID_INPUT);
}

TEST(ExplicitHydrogens, AddingKeepsTheHydrogenCountAndTheMolecule) {
    // Covers charged atoms, an aromatic NH, an acid, and chiral centres, including one whose
    // hydrogen comes first and one closing a ring.
    for (const char* smiles : {"[NH4+]", "C[NH3+]", "c1cc[nH]c1", "CC(=O)O", "[OH-]", "N[C@@H](C)C(=O)O",
                               "F[C@H](Cl)Br", "[C@@H](F)(Cl)Br", "C[C@]1(O)CCCN1", "F/C=C/[C@@H](O)C"}) {
        auto mol = parse(smiles);
        const int before = hydrogen_total(mol.get());
        ASSERT_EQ(molecule_add_explicit_h(mol.get()), VOREL_OK) << smiles;
        // The new atoms must replace the implicit hydrogens one for one.
        EXPECT_EQ(hydrogen_total(mol.get()), before) << smiles;
        // Removing them all again gives the molecule back.
        const sanitize_options_t all = remove_all();
        ASSERT_EQ(molecule_remove_explicit_h(mol.get(), &all), VOREL_OK) << smiles;
        EXPECT_EQ(write(mol.get()), canonical(smiles)) << smiles;
    }
}

TEST(ExplicitHydrogens, AddedHydrogensStandWhereTheImplicitOneStood) {
    // Expected forms are canonicalised before comparing, so the test checks that the configuration
    // survives, not where the hydrogen is written.
    const std::pair<const char*, const char*> cases[] = {
        {"F[C@H](Cl)Br", "F[C@](Cl)(Br)[H]"},
        {"[C@@H](F)(Cl)Br", "[H][C@@](F)(Cl)Br"},
        {"[NH4+]", "[H][N+]([H])([H])[H]"},
    };
    for (const auto& [input, explicit_form] : cases) {
        auto mol = parse(input);
        ASSERT_EQ(molecule_add_explicit_h(mol.get()), VOREL_OK) << input;
        EXPECT_EQ(write(mol.get()), canonical(explicit_form)) << input;
    }
}

TEST(ExplicitHydrogens, RemovingAllKeepsCountsAndChirality) {
    // In this mode deuterium goes too. Chirality is rewritten as an H count on the centre,
    // whatever position the hydrogen held among the neighbours.
    const std::pair<const char*, const char*> cases[] = {
        {"[H][N+](C)(C)C", "C[NH+](C)C"},
        {"[H][C@](F)(Cl)Br", "[C@H](F)(Cl)Br"},
        {"F[C@]([H])(Cl)Br", "F[C@H](Cl)Br"},
        {"F[C@@](Cl)(Br)[H]", "F[C@@H](Cl)Br"},
        {"[2H]C([2H])([2H])O", "CO"},
        {"[H]OC([H])([H])[H]", "CO"},
        {"[H][C@@]([H])(F)Cl", "FCCl"},  // two hydrogens: no stereocentre left
    };
    const sanitize_options_t all = remove_all();
    for (const auto& [input, expected] : cases) {
        auto mol = parse(input);
        ASSERT_EQ(molecule_remove_explicit_h(mol.get(), &all), VOREL_OK) << input;
        EXPECT_EQ(write(mol.get()), canonical(expected)) << input;
    }
}

TEST(ExplicitHydrogens, NeverEmptiesAMolecule) {
    const sanitize_options_t all = remove_all();
    // A lone hydrogen, H2, two hydrogen atoms and a proton each keep all their atoms, since
    // removal would leave nothing.
    for (const char* smiles : {"[H][H]", "[H]", "[H].[H]", "[H+]"}) {
        auto mol = parse(smiles);
        const int atoms = mol->num_atoms;
        ASSERT_EQ(molecule_remove_explicit_h(mol.get(), &all), VOREL_OK) << smiles;
        EXPECT_EQ(mol->num_atoms, atoms) << smiles;
    }
}

TEST(ExplicitHydrogens, DefaultModeKeepsWrittenHydrogens) {
    // Ordinary hydrogens go; isotopes, charged hydrogens, H2, and a hydrogen
    // carrying a double bond's only possible mark stay. A chirality mark is
    // re-expressed for the hydrogen count.
    const std::pair<const char*, const char*> cases[] = {
        {"[H]OC", "OC"},
        {"[H]OC([H])([H])C", "OCC"},
        {"CO.[H+]", "CO.[H+]"},
        {"[2H]OC.[2H+]", "[2H]OC.[2H+]"},
        {"[H][H].C[H]", "[H][H].C"},
        {"[C@@]([H])(F)(Cl)Br", "[C@@H](F)(Cl)Br"},
        {"F[C@]([H])(Cl)Br", "F[C@H](Cl)Br"},
        {"[H]/N=C/C", "[H]/N=C/C"},
        {"[H]n1cccc1", "c1cc[nH]c1"},
    };
    for (const auto& [input, expected] : cases) {
        auto mol = parse(input);
        // Null options select the default mode.
        ASSERT_EQ(molecule_remove_explicit_h(mol.get(), nullptr), VOREL_OK) << input;
        EXPECT_EQ(write(mol.get()), canonical(expected)) << input;
    }
    // Default removal takes every hydrogen added by the library, including the one on the
    // stereocentre, leaving the four heavy atoms with the same configuration.
    auto added = parse("C[C@H](N)O");
    ASSERT_EQ(molecule_add_explicit_h(added.get()), VOREL_OK);
    ASSERT_EQ(molecule_remove_explicit_h(added.get(), nullptr), VOREL_OK);
    // Every added hydrogen goes again, the stereocentre's included.
    EXPECT_EQ(added->num_atoms, 4);
    EXPECT_EQ(write(added.get()), canonical("C[C@H](N)O"));
}

// A hydrogen whose bond carries a double bond's mark goes when its end has
// another substituent: the configuration is told against that one instead,
// where that says exactly what the hydrogens said.
TEST(ExplicitHydrogens, DirectionMarksMoveOffRemovedHydrogens) {
    const struct {
        const char* input;
        int atoms_left;
        const char* expected;
    } cases[] = {
        {"[H]/C(F)=C/F", 4, "F/C=C\\F"},
        {"[H]/C(F)=C(\\[H])F", 4, "F/C=C\\F"},
        {"[H]/C(=C(\\F)C(=O)[O-])c1ccccc1", 12, "F/C(C(=O)[O-])=C/c1ccccc1"},
        // Moved onto the single bonds, the marks would also fix the middle
        // double bond, which only the hydrogens leave open: they stay.
        {"[H]/C(C)=C(/[H])C=C(\\[H])/C=C/C", 11, "[H]/C(C)=C(/[H])C=C(\\[H])/C=C/C"},
    };
    for (const auto& c : cases) {
        auto mol = parse(c.input);
        ASSERT_EQ(molecule_remove_explicit_h(mol.get(), nullptr), VOREL_OK) << c.input;
        // In the first row, five atoms lose the hydrogen, leaving 4. The last row keeps all 11
        // atoms, hydrogens included.
        EXPECT_EQ(mol->num_atoms, c.atoms_left) << c.input;
        EXPECT_EQ(write(mol.get()), canonical(c.expected)) << c.input;
    }
}

TEST(StereoAndIsotopes, MarksAreRemoved) {
    auto mol = parse("F/C=C/F");
    ASSERT_EQ(molecule_remove_stereo(mol.get()), VOREL_OK);
    // Stereo removal keeps the bond orders; it clears only the direction marks and sets the
    // reference atom to -1.
    const bond_type_t expected[] = {BOND_SINGLE, BOND_DOUBLE, BOND_SINGLE};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(mol->bonds[j].type, expected[j]);
        EXPECT_EQ(mol->bonds[j].stereo_type, BOND_NONE);
        EXPECT_EQ(mol->bonds[j].stereo_atom, -1);
    }
    EXPECT_EQ(write(mol.get()), canonical("FC=CF"));

    auto chiral = parse("N[C@@H](C)C(=O)O");
    ASSERT_EQ(molecule_remove_stereo(chiral.get()), VOREL_OK);
    // Both the chirality and the stored stereo neighbour list are cleared on every atom.
    for (int i = 0; i < chiral->num_atoms; ++i) {
        EXPECT_EQ(chiral->atoms[i].chirality, CHIRALITY_NONE);
        EXPECT_EQ(chiral->atoms[i].num_stereo_neighbors, 0);
    }
    EXPECT_EQ(write(chiral.get()), canonical("NC(C)C(=O)O"));

    // Isotope removal turns labelled atoms into plain ones but keeps the deuterium as an explicit
    // hydrogen atom, which the expected text writes as [H].
    auto labelled = parse("[13CH3][2H].[15NH3]");
    ASSERT_EQ(molecule_remove_isotopes(labelled.get()), VOREL_OK);
    EXPECT_EQ(write(labelled.get()), canonical("C[H].N"));
    EXPECT_EQ(molecule_remove_stereo(nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_remove_isotopes(nullptr), VOREL_ERROR_INVALID_INPUT);
}

}  // namespace
