// Fragment survey, salt and water tests, keeping one fragment, and the
// choice of the parent fragment.
#include "canonicalizer/sanitize_internal.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using vorel_test::canonical;
using vorel_test::parse;

// Returns the canonical SMILES, releasing the library's text with std::free. A null result becomes
// "(null)", so a failed write shows up as a mismatch instead of a crash.
std::string write(const molecule_t* mol) {
    char* text = molecule_to_canonical_smiles(mol, nullptr);
    std::string out = text != nullptr ? text : "(null)";
    std::free(text);
    return out;
}

// Per the rows, single ions and sulfate are salts, and neutral water in any of three spellings is
// water. Hydroxide is a salt but not water, and neutral HCl or sodium metal is none of the three.
// Perchlorate at five atoms is a salt, while the phosphate with a written hydrogen, six atoms, is
// not.
TEST(FragmentTests, SaltWaterAndOrganic) {
    struct Case {
        const char* smiles;
        bool salt, water, organic;
    };
    const Case cases[] = {
        {"[Na+]", true, false, false},
        {"[Cl-]", true, false, false},
        {"[NH4+]", true, false, false},
        {"[O-]S(=O)(=O)[O-]", true, false, false},
        {"O", false, true, false},
        {"[OH2]", false, true, false},
        {"[H]O[H]", false, true, false},
        {"[OH-]", true, false, false},
        {"Cl", false, false, false},
        {"[Na]", false, false, false},
        {"C[N+](C)(C)C", false, false, true},
        {"CC(=O)[O-]", false, false, true},
        {"[O-][Cl+3]([O-])([O-])[O-]", true, false, false},  // five atoms
        {"[O-]P(=O)([O-])O[H]", false, false, false},         // six atoms with the H
    };
    for (const Case& c : cases) {
        auto mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        // Fragment ids must exist before the per-fragment tests are asked.
        ASSERT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
        EXPECT_EQ(molecule_fragment_is_salt(mol.get(), 0), c.salt) << c.smiles;
        EXPECT_EQ(vorel::fragment_is_water(mol.get(), 0), c.water) << c.smiles;
        EXPECT_EQ(molecule_fragment_is_organic(mol.get(), 0), c.organic) << c.smiles;
    }
}

TEST(FragmentTests, SaltTestRefusesBadArguments) {
    // Builds ethane as atoms 0 and 1 and a lone sodium cation as atom 2, so once fragments are
    // found the sodium is fragment 1 of two.
    vorel_test::MoleculePtr mol(molecule_create());
    molecule_add_bond(mol.get(), molecule_add_atom(mol.get(), ELEM_C), molecule_add_atom(mol.get(), ELEM_C), BOND_SINGLE);
    molecule_get_atom(mol.get(), molecule_add_atom(mol.get(), ELEM_Na))->charge = 1;
    // Before fragments are found, the salt test answers false even for the sodium.
    EXPECT_FALSE(molecule_fragment_is_salt(mol.get(), 1));
    ASSERT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
    EXPECT_TRUE(molecule_fragment_is_salt(mol.get(), 1));
    // Indices outside 0..1 and a null molecule give false rather than an error.
    EXPECT_FALSE(molecule_fragment_is_salt(mol.get(), -1));
    EXPECT_FALSE(molecule_fragment_is_salt(mol.get(), 2));
    EXPECT_FALSE(molecule_fragment_is_salt(nullptr, 0));
    EXPECT_FALSE(molecule_fragment_is_organic(nullptr, 0));
}

TEST(FragmentInfo, LargestFragmentByHeavyAtoms) {
    // The fragments are water, two propanes and sodium. Size counts heavy atoms, so water scores 1
    // and each propane 3, and the tie goes to the lower index, 1.
    auto mol = parse("[H]O[H].CCC.CCC.[Na+]");
    int count = -1, largest = -1, heavy = -1;
    ASSERT_EQ(molecule_get_fragment_info(mol.get(), &count, &largest, &heavy), VOREL_OK);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(largest, 1);  // the first of two equal fragments
    EXPECT_EQ(heavy, 3);
    // Each out pointer may be null.
    EXPECT_EQ(molecule_get_fragment_info(mol.get(), nullptr, nullptr, nullptr), VOREL_OK);
    EXPECT_EQ(molecule_get_fragment_info(nullptr, &count, &largest, &heavy), VOREL_ERROR_INVALID_INPUT);

    // An empty molecule succeeds with zero fragments and zeros in every output.
    auto empty = vorel_test::parse_or_empty("");
    ASSERT_TRUE(empty);
    ASSERT_EQ(molecule_get_fragment_info(empty.get(), &count, &largest, &heavy), VOREL_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(largest, 0);
    EXPECT_EQ(heavy, 0);
}

TEST(KeepFragment, RenumbersDenselyAndKeepsPerception) {
    // Fragment 1 is benzoate: three carboxylate atoms and six ring carbons, giving 9 atoms and 9
    // bonds.
    auto mol = parse("[Na+].[O-]C(=O)c1ccccc1.Cl");
    ASSERT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
    ASSERT_EQ(molecule_keep_fragment(mol.get(), 1), VOREL_OK);
    EXPECT_EQ(mol->num_atoms, 9);
    EXPECT_EQ(mol->num_bonds, 9);
    // Keeping a fragment drops the fragment ids and the canonical order, since both index the old
    // numbering, and marks the molecule as not canonical.
    EXPECT_EQ(mol->num_fragments, 0);
    EXPECT_EQ(mol->fragment_ids, nullptr);
    EXPECT_EQ(mol->canon_order, nullptr);
    EXPECT_FALSE(mol->is_canonical);
    // Checks that the new numbering is consistent. Each atom's index equals its slot, and each
    // neighbour entry points at a bond joining exactly that pair, in either direction.
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& a = mol->atoms[i];
        EXPECT_EQ(a.index, i);
        for (int k = 0; k < a.num_neighbors; ++k) {
            const bond_t& b = mol->bonds[a.neighbor_bonds[k]];
            EXPECT_TRUE((b.atom1 == i && b.atom2 == a.neighbors[k]) || (b.atom2 == i && b.atom1 == a.neighbors[k]));
        }
    }
    // The carboxylate oxygen, atom 1 before, is now atom 0, so the kept atoms hold their relative
    // order here.
    EXPECT_EQ(mol->atoms[0].element, ELEM_O);
    EXPECT_EQ(mol->atoms[0].charge, -1);
    // The ring and its aromaticity come along under the new numbering.
    ASSERT_EQ(mol->num_rings, 1);
    EXPECT_TRUE(mol->rings[0].aromatic);
    // The ring carbons follow the three carboxylate atoms, so every ring index is at least 3.
    for (int k = 0; k < mol->rings[0].size; ++k) EXPECT_GE(mol->rings[0].atoms[k], 3);
    EXPECT_EQ(write(mol.get()), canonical("[O-]C(=O)c1ccccc1"));

    EXPECT_EQ(molecule_keep_fragment(mol.get(), 0), VOREL_ERROR_INVALID_INPUT);  // ids were released
    EXPECT_EQ(molecule_keep_fragment(nullptr, 0), VOREL_ERROR_INVALID_INPUT);
    // After fragments are found again there is only fragment 0. So 1 and -1 are out of range, and
    // keeping 0 succeeds with nothing to delete.
    ASSERT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
    EXPECT_EQ(molecule_keep_fragment(mol.get(), 1), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_keep_fragment(mol.get(), -1), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(molecule_keep_fragment(mol.get(), 0), VOREL_OK);  // nothing to delete
    EXPECT_EQ(mol->num_atoms, 9);
}

TEST(KeepFragment, CanonicalisedMoleculeCanBeWrittenAfterDeletion) {
    // The old canonical order named atoms that are gone.
    auto mol = parse("CC(=O)[O-].[Na+]");
    // Canonicalising leaves a canonical order behind. Unsalting deletes the sodium, so that order
    // must be cleared before a canonical write.
    ASSERT_EQ(molecule_canonicalize(mol.get(), nullptr), VOREL_OK);
    ASSERT_EQ(molecule_unsalt(mol.get(), nullptr), VOREL_OK);
    EXPECT_EQ(mol->canon_order, nullptr);
    char* text = molecule_to_smiles(mol.get(), &SMILES_OUTPUT_CANONICAL);
    ASSERT_NE(text, nullptr);
    // The written text is compared after its own canonicalisation.
    EXPECT_EQ(canonical(text), canonical("CC(=O)[O-]"));
    std::free(text);
}

TEST(KeepFragment, StereoMarksKeepTheirMeaning) {
    auto mol = parse("[Na+].F/C=C/[C@H](N)O.[Cl-]");
    ASSERT_EQ(molecule_find_fragments(mol.get()), VOREL_OK);
    // Dropping the sodium shifts every kept index down by one; the double-bond and chirality marks
    // must still describe the same configuration.
    ASSERT_EQ(molecule_keep_fragment(mol.get(), 1), VOREL_OK);
    EXPECT_EQ(write(mol.get()), canonical("F/C=C/[C@H](N)O"));
}

struct UnsaltCase {
    const char* smiles;
    const char* parent;
};

TEST(Unsalt, DefaultOptions) {
    // Per the rows, counter-ions and water are dropped, and the larger fragment wins, propane over
    // ethane. Identical copies leave one, sodium chloride keeps the sodium in either order, and
    // methanol, with two heavy atoms, still beats sodium.
    const UnsaltCase cases[] = {
        {"CC(=O)O.[Na+]", "CC(=O)O"},
        {"CCO.O", "CCO"},
        {"c1ccccc1.Cl", "c1ccccc1"},
        {"CC.CCC", "CCC"},
        {"CCC.CCC", "CCC"},
        {"CO.[Na+]", "CO"},
        {"[Na+].[Cl-]", "[Na+]"},
        {"[Cl-].[Na+]", "[Na+]"},
        {"CCO", "CCO"},
        {"O.O.CCO", "CCO"},
    };
    for (const UnsaltCase& c : cases) {
        auto mol = parse(c.smiles);
        ASSERT_EQ(molecule_unsalt(mol.get(), nullptr), VOREL_OK) << c.smiles;
        EXPECT_EQ(write(mol.get()), canonical(c.parent)) << c.smiles;
    }
}

// Counter-ions and solvents recognised by structure are removed before sizes are compared.
// Trifluoroacetic acid has 7 heavy atoms against butylamine's 5, yet butylamine is kept. Meglumine
// likewise goes although it outweighs valproic acid.
TEST(Unsalt, KnownCounterIonsAndSolventsGoBeforeSize) {
    const UnsaltCase cases[] = {
        {"CCCCN.OC(=O)C(F)(F)F", "CCCCN"},                                   // trifluoroacetate
        {"CCCCN.[O-]C(=O)C(F)(F)F", "CCCCN"},                                // charged spelling
        {"NC(N)=N.OC(O)=O", "NC(N)=N"},                                      // carbonate
        {"Cl.CN(C)CCCN1c2ccccc2CCc2ccccc21", "CN(C)CCCN1c2ccccc2CCc2ccccc21"},  // hydrochloride
        {"[Cl-].C[NH+](C)CCCN1c2ccccc2CCc2ccccc21", "C[NH+](C)CCCN1c2ccccc2CCc2ccccc21"},
        {"[Na+].CC(C)Cc1ccc(C(C)C(=O)[O-])cc1", "CC(C)Cc1ccc(C(C)C(=O)[O-])cc1"},  // sodium salt
        {"CS(=O)(=O)[O-].CS(=O)(=O)[O-].C[NH2+]CC[NH2+]C", "C[NH2+]CC[NH2+]C"},  // bis-mesylate
        {"CCCCN.CC1=CC=C(C=C1)S([O-])(=O)=O", "CCCCN"},                      // tosylate, Kekule spelling
        {"CCCC(CCC)C(=O)O.CNC[C@H](O)[C@@H](O)[C@H](O)[C@H](O)CO", "CCCC(CCC)C(=O)O"},  // meglumine
        {"CCN.OC(=O)CC(O)(CC(=O)O)C(=O)O", "CCN"},                           // citrate
        {"OC(=O)/C=C\\C(=O)O.CCN", "CCN"},                                   // maleate
        {"OC(=O)/C=C/C(=O)O.CCN", "CCN"},                                    // fumarate
        {"O.O.CC(=O)Nc1ccc(O)cc1", "CC(=O)Nc1ccc(O)cc1"},                    // hydrate
        {"c1ccccc1.CC(N)=O", "CC(N)=O"},                                     // solvate, solvent larger
        {"CC(=O)Nc1ccc(O)cc1.CC(=O)Oc1ccccc1C(=O)O", "CC(=O)Oc1ccccc1C(=O)O"},  // two drugs: the larger
        {"CC(=O)[O-].[Na+]", "CC(=O)[O-]"},                                  // all listed: old rule
        {"CCO.O", "CCO"},
        {"[Zn+2].CC(=O)[O-].CC(=O)[O-]", "CC(=O)[O-]"},                      // zinc stays a counter-ion
        {"[Fe+2].c1cc[cH-]c1.c1cc[cH-]c1.Cl", "[Fe+2].c1cc[cH-]c1.c1cc[cH-]c1"},  // ionic ferrocene stays whole
    };
    for (const UnsaltCase& c : cases) {
        auto mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        ASSERT_EQ(molecule_unsalt(mol.get(), nullptr), VOREL_OK) << c.smiles;
        EXPECT_EQ(write(mol.get()), canonical(c.parent)) << c.smiles;
    }
}

TEST(Unsalt, OptionsChangeTheCandidates) {
    // Water kept as a candidate still loses to ethanol on size.
    sanitize_options_t keep_water = SANITIZE_OPTIONS_DEFAULT;
    keep_water.remove_water = false;
    auto mol = parse("O.O.CCO");
    ASSERT_EQ(molecule_unsalt(mol.get(), &keep_water), VOREL_OK);
    EXPECT_EQ(write(mol.get()), "CCO");

    sanitize_options_t inorganic = SANITIZE_OPTIONS_DEFAULT;
    // With a one-atom minimum and organic fragments kept, sulfamide, five heavy atoms, wins over
    // methane.
    inorganic.keep_all_organic = true;
    inorganic.min_fragment_atoms = 1;
    mol = parse("NS(N)(=O)=O.C");
    ASSERT_EQ(molecule_unsalt(mol.get(), &inorganic), VOREL_OK);
    EXPECT_EQ(write(mol.get()), canonical("NS(N)(=O)=O"));
    // Sulfuric acid is a salt-forming acid of the table: set aside first.
    mol = parse("O=S(=O)(O)O.C");
    ASSERT_EQ(molecule_unsalt(mol.get(), &inorganic), VOREL_OK);
    EXPECT_EQ(write(mol.get()), "C");
}

// Each pair holds the same fragments in two orders; both must give the same text and the same atom
// count.
TEST(Unsalt, TiesDoNotDependOnInputOrder) {
    const char* pairs[][2] = {
        {"CCO.CCN", "CCN.CCO"},
        {"OCC(=O)O.NCC(=O)O.[K+]", "[K+].NCC(=O)O.OCC(=O)O"},
        {"[K+].[Br-]", "[Br-].[K+]"},
        // Many tied fragments: the choice is made over pieces cut in halves.
        {"CCO.CCN.CCC.COC.OCO.NCN.CNC.OCN.CCS.NCO", "NCO.CCS.OCN.CNC.NCN.OCO.COC.CCC.CCN.CCO"},
        {"OCN.CCS.OCN.CCS.C[O-].[Na+].CCS", "CCS.[Na+].CCS.C[O-].OCN.CCS.OCN"},
    };
    for (const auto& p : pairs) {
        auto a = parse(p[0]);
        auto b = parse(p[1]);
        ASSERT_EQ(molecule_unsalt(a.get(), nullptr), VOREL_OK);
        ASSERT_EQ(molecule_unsalt(b.get(), nullptr), VOREL_OK);
        EXPECT_EQ(write(a.get()), write(b.get())) << p[0];
        EXPECT_EQ(a->num_atoms, b->num_atoms);
    }
}

// With only hydrogens there is no heavy-atom parent, so unsalting fails and deletes nothing.
TEST(Unsalt, FailsWithoutAHeavyAtom) {
    auto mol = parse("[H+].[H-]");
    EXPECT_EQ(molecule_unsalt(mol.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(mol->num_atoms, 2);
    EXPECT_EQ(molecule_unsalt(nullptr, nullptr), VOREL_ERROR_INVALID_INPUT);
}

}  // namespace
