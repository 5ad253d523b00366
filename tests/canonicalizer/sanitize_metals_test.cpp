// Disconnection of metal bonds: which bonds break, where the charge goes,
// and what the complete preset makes of metal compounds.
#include "canonicalizer/sanitize_internal.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using vorel_test::canonical;
using vorel_test::parse;

std::string sanitized(const char* smiles, unsigned flags) {
    char err[256] = {};
    char* text = smiles_sanitize(smiles, static_cast<sanitize_flags_t>(flags), err, sizeof err);
    std::string out = text != nullptr ? text : std::string("ERROR: ") + err;
    std::free(text);
    return out;
}

int net_charge(const molecule_t* mol) {
    int q = 0;
    for (int i = 0; i < mol->num_atoms; ++i) q += mol->atoms[i].charge;
    return q;
}

int total_hydrogens(molecule_t* mol) {
    molecule_calc_implicit_h(mol);
    int h = 0;
    for (int i = 0; i < mol->num_atoms; ++i) h += mol->atoms[i].implicit_h_count;
    return h;
}

struct MetalCase {
    const char* smiles;
    const char* disconnected;  // the step alone
    const char* complete;      // the complete preset
};

constexpr unsigned kComplete = 1419;
constexpr unsigned kCompleteWithoutMetals = kComplete & ~static_cast<unsigned>(SANITIZE_DISCONNECT_METALS);

TEST(DisconnectMetals, BondsBreakWithTheChargeMoved) {
    const MetalCase cases[] = {
        {"[Na]N=[N+]=[N-]", "[Na+].[N-]=[N+]=[N-]", "[N-]=[N+]=[N-]"},
        {"O[Hg]c1ccccc1", "[OH-].[Hg+]c1ccccc1", "[Hg+]c1ccccc1"},       // Hg-O breaks, Hg-C stays
        {"Clc1ccc([Hg]Cl)cc1", "[Cl-].[Hg+]c1ccc(Cl)cc1", "[Hg+]c1ccc(Cl)cc1"},
        {"CC(=O)O[Na]", "CC(=O)[O-].[Na+]", "CC(=O)O"},
        {"[Ca](OC(=O)C)OC(=O)C", "CC(=O)[O-].CC(=O)[O-].[Ca+2]", "CC(=O)O"},
        {"C[Mg]Br", "[CH3-].[Mg+2].[Br-]", "[CH3-]"},                     // alkaline earth: even to carbon
        {"[NH3][Pt](Cl)(Cl)[NH3]", "N.N.[Pt+2].[Cl-].[Cl-]", "[Pt+2]"},  // dative ammines: no charge
        {"Cl[201Tl]", "[Cl-].[201Tl+]", "[201Tl+]"},                        // the metal outside the table wins
        // Salen copper written with charges and with four-bonded neutral nitrogen.
        {"c1ccc2c(c1)C=[N+]3CC[N+]4=Cc5ccccc5O[Cu-2]34O2", "[Cu+2].[O-]c1ccccc1C=NCCN=Cc1ccccc1[O-]",
         "Oc1ccccc1C=NCCN=Cc1ccccc1O"},
        {"C1CN2=Cc3ccccc3O[Cu]24Oc2ccccc2C=N14", "[Cu+2].[O-]c1ccccc1C=NCCN=Cc1ccccc1[O-]",
         "Oc1ccccc1C=NCCN=Cc1ccccc1O"},
    };
    for (const MetalCase& c : cases) {
        EXPECT_EQ(sanitized(c.smiles, SANITIZE_DISCONNECT_METALS), canonical(c.disconnected)) << c.smiles;
        EXPECT_EQ(sanitized(c.smiles, kComplete), canonical(c.complete)) << c.smiles;
        // Without the step the bonds stay.
        EXPECT_EQ(sanitized(c.smiles, SANITIZE_NONE).find('.'), std::string::npos) << c.smiles;

        auto mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        const int charge = net_charge(mol.get());
        const int hydrogens = total_hydrogens(mol.get());
        ASSERT_EQ(molecule_disconnect_metals(mol.get()), VOREL_OK);
        EXPECT_EQ(net_charge(mol.get()), charge) << c.smiles;
        EXPECT_EQ(total_hydrogens(mol.get()), hydrogens) << c.smiles;
        EXPECT_EQ(molecule_validate(mol.get()), VOREL_OK) << c.smiles;
    }
}

// A broken bond leaves its electron pair on the donor only where the charge
// leaves it a valence it can have; otherwise the text written would not read.
TEST(DisconnectMetals, ChargeMovesOnlyWhereTheDonorCanHoldIt) {
    for (const char* smiles : {"Cn1cnc2c[Fe+3]1c(=O)n(C)c(=[Na+]O)/2C"}) {
        for (unsigned flags : {static_cast<unsigned>(SANITIZE_DISCONNECT_METALS), kComplete, 65535u}) {
            const std::string out = sanitized(smiles, static_cast<sanitize_flags_t>(flags));
            char err[256] = "";
            EXPECT_EQ(smiles_validate(out.c_str(), err, sizeof err), VOREL_OK) << smiles << " -> " << out << ": " << err;
            EXPECT_EQ(sanitized(out.c_str(), static_cast<sanitize_flags_t>(flags)), out) << smiles;
        }
    }
}

TEST(DisconnectMetals, OrganometallicAndChelateBondsStay) {
    const char* kept[] = {
        "C[Hg]C",                                                          // transition metal to carbon
        "C[Pt](C)(C)C",
        "[O-][99Tc](=O)(=O)=O",                                            // oxo ligands, charges placed
        "C[Sn](C)(C)c1ccccc1",
        "c1ccn([Zn]n2cccc2)c1",                                          // metal on aromatic nitrogen
        "CCCC",
    };
    for (const char* smiles : kept) {
        auto mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        const int bonds = mol->num_bonds;
        ASSERT_EQ(molecule_disconnect_metals(mol.get()), VOREL_OK);
        EXPECT_EQ(mol->num_bonds, bonds) << smiles;
    }
    EXPECT_EQ(molecule_disconnect_metals(nullptr), VOREL_ERROR_INVALID_INPUT);
}

TEST(DisconnectMetals, CompletePresetWithAndWithoutTheStep) {
    // A covalently drawn sodium salt and the ionic one are one molecule to
    // the complete preset; without the step the drawn bond decides.
    EXPECT_EQ(sanitized("CC(=O)O[Na]", kComplete), sanitized("CC(=O)[O-].[Na+]", kComplete));
    EXPECT_NE(sanitized("CC(=O)O[Na]", kCompleteWithoutMetals), sanitized("CC(=O)[O-].[Na+]", kCompleteWithoutMetals));
    // Ionic ferrocene keeps its iron either way.
    EXPECT_EQ(sanitized("[Fe+2].c1cc[cH-]c1.c1cc[cH-]c1", kComplete), canonical("[Fe+2].c1cc[cH-]c1.c1cc[cH-]c1"));
}

TEST(MetalClasses, AlkaliEarthAndOtherMetals) {
    EXPECT_TRUE(vorel::is_alkali_or_alkaline_earth(ELEM_Na));
    EXPECT_TRUE(vorel::is_alkali_or_alkaline_earth(ELEM_Mg));
    EXPECT_FALSE(vorel::is_alkali_or_alkaline_earth(ELEM_Zn));
    for (element_t e : {ELEM_Li, ELEM_Al, ELEM_Fe, ELEM_Pt, ELEM_Hg, ELEM_Sn, ELEM_Ce, ELEM_U}) EXPECT_TRUE(vorel::is_metal(e)) << e;
    for (element_t e : {ELEM_C, ELEM_B, ELEM_Si, ELEM_Ge, ELEM_As, ELEM_Sb, ELEM_Se, ELEM_H}) EXPECT_FALSE(vorel::is_metal(e)) << e;
}

}  // namespace
