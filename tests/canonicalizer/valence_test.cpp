// Strict reading refuses atoms beyond their allowed valences and keeps the
// hypervalent states real data uses; lenient reading keeps everything.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

using vorel_test::MoleculePtr;

// Hill formula with the net charge appended ("C2H6OS", "BF4-", "H4N+").
std::string formula(const molecule_t* mol) {
    // Ordered map: after carbon and hydrogen, symbols come out in byte order, so "Cl" precedes "H"
    // and "OCl(=O)(=O)=O" gives ClHO4.
    std::map<std::string, int> counts;
    int charge = 0;
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& a = mol->atoms[i];
        // Explicit [H] atoms count under "H" here; hydrogens carried on atoms come only from
        // implicit_h_count, and [NH4+] giving H4N+ depends on its bracket count being reported
        // there.
        counts[element_to_symbol(a.element)] += 1;
        if (a.implicit_h_count > 0) counts["H"] += a.implicit_h_count;
        charge += a.charge;
    }
    std::string out;
    auto put = [&out](const std::string& symbol, int n) {
        // Zero counts print nothing, and a count of 1 prints the symbol alone.
        if (n <= 0) return;
        out += symbol;
        if (n > 1) out += std::to_string(n);
    };
    // count() is used so that a molecule without carbon gets no "C" entry; counts["C"] would
    // insert one.
    const bool has_carbon = counts.count("C") > 0;
    // With carbon, C then H lead; without it H stays in byte order, so sulfuric acid gives H2O4S.
    if (has_carbon) {
        put("C", counts["C"]);
        put("H", counts["H"]);
    }
    for (const auto& [symbol, n] : counts) {
        if (has_carbon && (symbol == "C" || symbol == "H")) continue;
        put(symbol, n);
    }
    // The sign uses the net charge, so CN=[N+]=[N-] nets 0 and gets none, while [NH4+] gets "+".
    if (charge != 0) {
        out += charge > 0 ? "+" : "-";
        if (std::abs(charge) > 1) out += std::to_string(std::abs(charge));
    }
    return out;
}

// A failure returns "ERROR: " plus the library message, so a refusal compares as a plain string
// against the expected message.
std::string canonical(const std::string& smiles) {
    char buf[256] = {};
    char* text = smiles_canonicalize(smiles.c_str(), nullptr, buf, sizeof buf);
    if (text == nullptr) return std::string("ERROR: ") + buf;
    std::string out = text;
    std::free(text);
    return out;
}

// One strictly refused input and the exact message every entry point must give for it.
struct Refused {
    const char* smiles;
    const char* message;
};

// Every entry point that reads SMILES refuses these with the same message.
const Refused kRefused[] = {
    {"C(C)(C)(C)(C)C", "Atom 0 (C) has valence 5, more than allowed at position 0"},
    {"CC(C)(C)(C)C", "Atom 1 (C) has valence 5, more than allowed at position 1"},
    {"CN(C)(C)(C)C", "Atom 1 (N) has valence 5, more than allowed at position 1"},
    {"[NH2]=C(N)N", "Atom 0 (N) has valence 4, more than allowed at position 0"},
    {"C[N](C)(C)C", "Atom 1 (N) has valence 4, more than allowed at position 1"},
    {"CN(=C)=C", "Atom 1 (N) has valence 5, more than allowed at position 1"},  // five bonds need an N=O
    {"C=O=C", "Atom 1 (O) has valence 4, more than allowed at position 2"},
    {"[OH3]", "Atom 0 (O) has valence 3, more than allowed at position 0"},
    {"C1CC[O-]CC1", "Atom 3 (O) has valence 2, more than allowed at position 4"},
    {"FC(F)(F)(F)F", "Atom 1 (C) has valence 5, more than allowed at position 1"},
    {"CC[CH3]C", "Atom 2 (C) has valence 5, more than allowed at position 2"},
    {"[H]C([H])([H])([H])[H]", "Atom 1 (C) has valence 5, more than allowed at position 3"},
    {"c1cc(C)(C)(C)ccc1", "Atom 2 (C) has valence 5, more than allowed at position 3"},
    {"FS(F)(F)(F)(F)(F)F", "Atom 1 (S) has valence 7, more than allowed at position 1"},
    {"FCl(F)(F)(F)(F)(F)(F)F", "Atom 1 (Cl) has valence 8, more than allowed at position 1"},
    {"CC(C)C[B](C)(C)C", "Atom 4 (B) has valence 4, more than allowed at position 6"},
    {"C[Na].CC(C)(C)(C)C", "Atom 3 (C) has valence 5, more than allowed at position 7"},
    {"[Cl-]C", "Atom 0 (Cl) has valence 1, more than allowed at position 0"},
    {"[H]([H])[H]", "Atom 0 (H) has valence 2, more than allowed at position 0"},
    // Limits on bracket counts, checked while reading.
    {"[CH2147483647]", "Hydrogen count 2147483647 out of range (0 to 9) at position 3"},
    {"[C+16]", "Charge 16 out of range (-15 to +15) at position 2"},
    {"[1000C]", "Isotope 1000 out of range (0 to 999) at position 1"},
};

// Seven entry points read each input: building, validating, canonicalizing, sanitizing, tautomer
// canonicalization, descriptor-from-SMILES and reuse; each must refuse it and leave the same
// message in buf.
TEST(Valence, RefusedByEveryEntryPointWithPosition) {
    // Needed before descriptor_compute_from_smiles can find "CarbonCount" by name.
    descriptors_init();
    for (const Refused& c : kRefused) {
        SCOPED_TRACE(c.smiles);
        char buf[256] = {};
        // The position in each message is the character offset of the atom's text, not its atom
        // index: in "C=O=C" atom 1 starts at offset 2.
        MoleculePtr mol(smiles_to_molecule(c.smiles, buf, sizeof buf));
        EXPECT_EQ(mol, nullptr);
        EXPECT_STREQ(buf, c.message);
        EXPECT_EQ(smiles_validate(c.smiles, buf, sizeof buf), VOREL_ERROR_INVALID_SMILES);
        EXPECT_STREQ(buf, c.message);
        EXPECT_EQ(canonical(c.smiles), std::string("ERROR: ") + c.message);
        EXPECT_EQ(smiles_sanitize(c.smiles, SANITIZE_ALL, buf, sizeof buf), nullptr);
        EXPECT_STREQ(buf, c.message);
        EXPECT_EQ(tautomer_canonical(c.smiles, nullptr, buf, sizeof buf), nullptr);
        EXPECT_STREQ(buf, c.message);
        descriptor_value_t value{};
        // Any non-OK status is accepted here, while validate and reuse must return
        // VOREL_ERROR_INVALID_SMILES exactly.
        EXPECT_NE(descriptor_compute_from_smiles(c.smiles, "CarbonCount", &value, buf, sizeof buf), VOREL_OK);
        EXPECT_STREQ(buf, c.message);
        // A fresh molecule for each case, so a refused reuse starts from an empty target.
        MoleculePtr reused(molecule_create());
        EXPECT_EQ(smiles_to_molecule_reuse(reused.get(), c.smiles, buf, sizeof buf), VOREL_ERROR_INVALID_SMILES);
        EXPECT_STREQ(buf, c.message);
    }
}

// An input that strict reading must accept, with the Hill formula formula() must give for it.
struct Accepted {
    const char* smiles;
    const char* formula;
};

// Hypervalent and charged states of real data, read strictly.
const Accepted kAccepted[] = {
    {"CS(C)(=O)=O", "C2H6O2S"},                     // sulfone
    {"CS(C)=O", "C2H6OS"},                          // sulfoxide
    {"CS(=O)(=O)N", "CH5NO2S"},                     // sulfonamide
    {"OS(=O)(=O)O", "H2O4S"},                       // sulfuric acid
    {"FS(F)(F)(F)(F)F", "F6S"},
    {"OP(O)(O)=O", "H3O4P"},                        // phosphate
    {"COP(=O)(OC)Oc1ccccc1", "C8H11O4P"},
    {"CP(O)(O)=O", "CH5O3P"},                       // phosphonate
    {"F[P-](F)(F)(F)(F)F", "F6P-"},
    {"[O-]Cl(=O)(=O)=O", "ClO4-"},                  // perchlorate
    {"OCl(=O)(=O)=O", "ClHO4"},
    {"FI(F)F", "F3I"},                              // iodine(III)
    {"CC(=O)OI(OC(C)=O)c1ccccc1", "C10H11IO4"},
    {"O=I(=O)c1ccccc1", "C6H5IO2"},                 // iodine(V)
    {"FI(F)(F)(F)F", "F5I"},
    {"c1ccc([I+]c2ccccc2)cc1", "C12H10I+"},         // iodonium
    {"OB(O)c1ccccc1", "C6H7BO2"},                   // boronic acid
    {"CC1(C)OB(c2ccccc2)OC1(C)C", "C12H17BO2"},     // pinacol boronate
    {"F[B-](F)(F)F", "BF4-"},
    {"CN(=O)=O", "CH3NO2"},                         // nitro, both spellings
    {"C[N+](=O)[O-]", "CH3NO2"},
    {"O=N(=O)c1ccccc1", "C6H5NO2"},
    {"O=n1ccccc1", "C5H5NO"},                       // N-oxide, both spellings
    {"[O-][n+]1ccccc1", "C5H5NO"},
    {"CN(C)(C)=O", "C3H9NO"},
    {"C[N+](C)(C)[O-]", "C3H9NO"},
    {"[NH4+]", "H4N+"},                             // ammonium
    {"C[N+](C)(C)C", "C4H12N+"},
    {"C[S+](C)C", "C3H9S+"},
    {"C[Se](C)=O", "C2H6OSe"},
    {"O=[Se](=O)(O)O", "H2O4Se"},
    {"F[Xe](F)(F)F", "F4Xe"},
    {"O=[Xe](=O)(=O)=O", "O4Xe"},
    {"c1cc[te]c1", "C4H4Te"},
    {"c1ccc2[nH]ccc2c1", "C8H7N"},
    {"Cn1cc[n+](C)c1", "C5H9N2+"},
    {"CN=[N+]=[N-]", "CH3N3"},
    {"N[Pt](N)(Cl)Cl", "Cl2H4N2Pt"},               // metals are not checked
    {"CN(C)(C)[Pt](Cl)(Cl)Cl", "C3H9Cl3NPt"},      // nor bonds to them
    {"[Na+].[O-]C(=O)C", "C2H3NaO2"},
};

TEST(Valence, HypervalentAndChargedStatesAreReadWithTheirFormula) {
    for (const Accepted& c : kAccepted) {
        SCOPED_TRACE(c.smiles);
        std::string error;
        MoleculePtr mol = vorel_test::parse(c.smiles, &error);
        // ASSERT stops the test at the first entry strict reading refuses, before formula() is
        // handed a null molecule.
        ASSERT_NE(mol, nullptr) << error;
        EXPECT_EQ(formula(mol.get()), c.formula);
        // Canonical text is read back to itself.
        const std::string once = canonical(c.smiles);
        // Canonical text must be read back to itself, so a hypervalent state that is written out
        // must also survive strict reading.
        EXPECT_EQ(canonical(once), once);
    }
}

TEST(Valence, LenientReadingKeepsWhatStrictReadingRefuses) {
    // Formulas count hydrogens as reading fills them in: in "C(C)(C)(C)(C)C" the centre carbon
    // gets none and each of the five methyls gets 3, giving C6H15.
    const Accepted cases[] = {
        {"C(C)(C)(C)(C)C", "C6H15"},
        {"CN(C)(C)(C)C", "C5H15N"},
        {"[NH2]=C(N)N", "CH6N3"},
        {"C1CC[O-]CC1", "C5H10O-"},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.smiles);
        std::string error;
        MoleculePtr mol = vorel_test::parse_lenient(c.smiles, &error);
        ASSERT_NE(mol, nullptr) << error;
        EXPECT_EQ(formula(mol.get()), c.formula);
    }
    // Syntax is checked whatever the reading.
    char buf[128];
    // Uninitialised buf is fine because a failing call writes its message before it is compared.
    EXPECT_EQ(smiles_to_molecule_with_options("C==C", &SMILES_READ_LENIENT, buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "Bond '=' is not followed by an atom or ring-closure number at position 1");
    // Null options read strictly.
    EXPECT_EQ(smiles_to_molecule_with_options("C(C)(C)(C)(C)C", nullptr, buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "Atom 0 (C) has valence 5, more than allowed at position 0");
}

}  // namespace
