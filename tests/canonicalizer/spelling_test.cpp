// One molecule, one canonical text, whatever the spelling: aromatic and
// Kekulé forms, single bonds written between aromatic atoms, bracket atoms
// with unusual valences, explicit hydrogen atoms; and the texts refused.
#include "test_support.hpp"

#include "vorel/canon.h"
#include "vorel/parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Canonical text, or "ERROR: message".
std::string canonical(const std::string& smiles) {
    // The buffer is zero-filled so that it is a terminated string even if the call writes nothing
    // into it; the message is read only when the call returns null.
    char error[256] = {0};
    // A non-null result is heap text that this helper must release with std::free once it has been
    // copied into the returned string; null means the text was refused.
    char* text = smiles_canonicalize(smiles.c_str(), nullptr, error, sizeof error);
    if (text == nullptr) return std::string("ERROR: ") + error;
    std::string out(text);
    std::free(text);
    return out;
}

// Hill formula (C, H, then the rest alphabetically) and net charge of the
// molecule read from the text, hydrogen atoms and hydrogen counts together.
std::string formula(const std::string& smiles) {
    // A null pointer from the parser means the text could not be read, which is reported as
    // "unreadable" rather than as a formula.
    vorel_test::MoleculePtr mol = vorel_test::parse(smiles);
    if (mol == nullptr) return "unreadable";
    std::map<std::string, int> counts;
    int charge = 0;
    // Each atom counts once under its own symbol, so explicit [H] atoms land under "H"; its
    // implicit hydrogens are added to "H" too. For example, OCC gives C2, O1 and H 1+2+3=6, which
    // is C2H6O.
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& a = mol->atoms[i];
        ++counts[element_to_symbol(a.element)];
        counts["H"] += a.implicit_h_count;
        charge += a.charge;
    }
    std::string out;
    auto put = [&](const std::string& symbol) {
        auto it = counts.find(symbol);
        if (it == counts.end() || it->second == 0) return;
        out += symbol;
        if (it->second > 1) out += std::to_string(it->second);
        counts.erase(it);
    };
    // Hill order puts C and then H first only when carbon is present. Otherwise hydrogen sorts
    // among the rest: Cl[I]Cl gives "Cl2I".
    if (counts.count("C")) {
        put("C");
        put("H");
    }
    // std::map keeps its keys in string order, so the remaining symbols come out alphabetically
    // ("Cl" before "I", "O" before "S"). Zero entries are dropped here, because put leaves them in
    // place.
    while (!counts.empty()) {
        if (counts.begin()->second == 0) {
            counts.erase(counts.begin());
            continue;
        }
        put(counts.begin()->first);
    }
    // Net charge is written as repeated signs: +1 gives "+" and -2 would give "--".
    if (charge > 0) out += std::string(static_cast<size_t>(charge), '+');
    if (charge < 0) out += std::string(static_cast<size_t>(-charge), '-');
    return out;
}

// One molecule. The canonical text of the first spelling is the reference that every spelling must
// reproduce, and formula is the expected Hill formula of that text.
struct Spellings {
    const char* name;
    std::vector<std::string> texts;
    const char* formula;
};

// The function-local static is built on the first call and shared by reference afterwards.
const std::vector<Spellings>& spellings() {
    static const std::vector<Spellings> table = {
        {"caffeine", {"Cn1c(=O)c2c(ncn2C)n(C)c1=O", "CN1C(=O)C2=C(N=CN2C)N(C)C1=O", "CN1C=NC2=C1C(=O)N(C)C(=O)N2C"},
         "C8H10N4O2"},
        {"coumarin", {"O=c1ccc2ccccc2o1", "O=C1C=CC2=CC=CC=C2O1", "c1ccc2c(c1)ccc(=O)o2"}, "C9H6O2"},
        {"uracil", {"O=c1cc[nH]c(=O)[nH]1", "O=C1C=CNC(=O)N1", "[nH]1c(=O)[nH]ccc1=O"}, "C4H4N2O2"},
        {"2-pyridone", {"O=c1cccc[nH]1", "O=C1C=CC=CN1", "c1cc(=O)[nH]cc1"}, "C5H5NO"},
        {"4-pyridone", {"O=c1cc[nH]cc1", "O=C1C=CNC=C1", "C1=CNC=CC1=O"}, "C5H5NO"},
        {"ciprofloxacin",
         {"O=C(O)c1cn(C2CC2)c2cc(N3CCNCC3)c(F)cc2c1=O", "O=C(O)C1=CN(C2CC2)C2=C(C=C(F)C(N3CCNCC3)=C2)C1=O",
          "OC(=O)C1=CN(C2CC2)c2cc(N3CCNCC3)c(F)cc2C1=O"},
         "C17H18FN3O3"},
        {"azulene", {"c1ccc2cccc-2cc1", "C1=CC=C2C=CC=C2C=C1", "C1=CC2=CC=CC=CC2=C1"}, "C10H8"},
        {"allopurinol", {"c12c[nH][nH]c-1ncnc2=O", "O=c1ncnc2[nH][nH]cc1-2", "O=C1N=CN=C2NNC=C12"}, "C5H4N4O"},
        {"adenine", {"Nc1nc[nH]c2ncnc1-2", "NC1=C2N=CN=C2NC=N1"}, "C5H5N5"},
        {"iminocoumarin",
         {"Cc1cccc(NC(=O)c2cc3ccccc3o/c2=[NH+]\\c2ccc(F)c(F)c2)n1",
          "CC1=NC(NC(=O)C2=CC3=CC=CC=C3O/C2=[NH+]\\C2=CC(F)=C(F)C=C2)=CC=C1",
          "c1cc(c(F)cc1/[NH+]=c1/c(C(=O)Nc2nc(C)ccc2)cc2c(cccc2)o1)F"},
         "C22H16F2N3O2+"},
        {"pyrylium", {"c1cc[o+]cc1", "C1=CC=[O+]C=C1", "[o+]1ccccc1"}, "C5H5O+"},
        {"porphine",
         {"c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)[nH]5)n4)[nH]3", "C1=Cc2cc3ccc(cc4nc(cc5ccc(cc1n2)[nH]5)C=C4)[nH]3",
          "C1=CC2=NC1=CC1=CC=C(C=C3C=CC(=N3)C=C3C=CC(=C2)N3)N1"},
         "C20H14N4"},
        {"C60",
         {"c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%10c5c5c1c1c6c6c%11c2c2c7c3c3"
          "c8c4c4c9c5c1c1c6c2c3c41",
          "C12=C3C4=C5C6=C1C1=C7C6=C6C8=C9C%10=C6C6=C7C7=C%11C1=C1C2=C2C3=C3C%12=C4C(=C58)C4=C5C%12=C8C3=C3C2=C2C1="
          "C%11C1=C%11C2=C3C2=C8C3=C5C(=C49)C4=C%10C5=C6C7=C1C1=C5C4=C3C2=C%111"},
         "C60"},
        {"fluorenone", {"O=C1c2ccccc2-c2ccccc21", "O=C1C2=CC=CC=C2C2=CC=CC=C12", "c1ccc2c(c1)C(=O)c1ccccc1-2"},
         "C13H8O"},
        // Bracket atoms whose hydrogen count readers would derive otherwise.
        {"sulfonyl radical", {"[S](C)(=O)=O", "C[S](=O)=O", "O=[S](=O)C"}, "CH3O2S"},
        {"sulfone", {"CS(C)(=O)=O", "[S](C)(C)(=O)=O", "O=S(=O)(C)C"}, "C2H6O2S"},
        {"dichloroiodine", {"Cl[I]Cl", "[I](Cl)Cl"}, "Cl2I"},
        {"dimethylphosphine oxide", {"C[PH](C)=O", "O=[PH](C)C"}, "C2H7OP"},
        {"thiopyran thione", {"C1=COC=C2C1=[S]C=N2"}, "C6H4NOS"},
        // Explicit hydrogen atoms are hydrogen counts.
        {"ethanol", {"[H]OC([H])([H])C([H])([H])[H]", "OCC", "CCO", "[H]OCC"}, "C2H6O"},
        {"methylamine", {"[H]N([H])C", "CN", "[H]C([H])([H])N([H])[H]", "NC"}, "CH5N"},
        {"bromochlorofluoromethane",
         {"[C@@]([H])(F)(Cl)Br", "F[C@H](Cl)Br", "[C@@H](F)(Cl)Br", "Br[C@@H](Cl)F", "F[C@]([H])(Cl)Br"},
         "CHBrClF"},
        // A hydrogen atom that carries a double bond's mark folds; the mark
        // moves to the other substituent.
        {"cis-1,2-difluoroethene", {"F/C=C\\F", "[H]/C(F)=C/F", "F/C([H])=C(/[H])F", "[H]/C(F)=C(\\[H])F"}, "C2H2F2"},
        {"fluorocinnamate", {"F/C(C(=O)[O-])=C/c1ccccc1", "[H]/C(=C(\\F)C(=O)[O-])c1ccccc1"}, "C9H6FO2-"},
    };
    return table;
}

TEST(Spelling, EverySpellingGivesOneTextAndTheFormula) {
    for (const Spellings& s : spellings()) {
        SCOPED_TRACE(s.name);
        const std::string first = canonical(s.texts.front());
        // rfind with position 0 only tests for an "ERROR" prefix. The reference must be a real
        // text before the others are compared with it.
        ASSERT_EQ(first.rfind("ERROR", 0), std::string::npos) << first;
        for (const std::string& text : s.texts) EXPECT_EQ(canonical(text), first) << text;
        // Checking the formula of the output catches a canonical text that lost or gained atoms or
        // hydrogens, even when every spelling agrees with it.
        EXPECT_EQ(formula(first), s.formula) << first;
        // Canonicalizing a canonical text must return it unchanged.
        EXPECT_EQ(canonical(first), first) << "not a fixed point";
    }
}

// The other enantiomer or double-bond isomer stays another text.
TEST(Spelling, FoldedHydrogenKeepsTheConfiguration) {
    EXPECT_NE(canonical("[C@@]([H])(F)(Cl)Br"), canonical("[C@]([H])(F)(Cl)Br"));
    EXPECT_NE(canonical("[H]/C(F)=C/F"), canonical("[H]/C(F)=C\\F"));
    // In [H]/C(F)=C\F the hydrogen and the far F are cis, so the near F is trans to the far F.
    // Folding the hydrogen therefore yields F/C=C/F.
    EXPECT_EQ(canonical("[H]/C(F)=C\\F"), canonical("F/C=C/F"));
    // Moving the hydrogen out of first place changes the neighbour order, so the same centre is
    // written with the opposite mark.
    EXPECT_EQ(canonical("[C@]([H])(F)(Cl)Br"), canonical("F[C@@H](Cl)Br"));
}

TEST(Spelling, HydrogenAtomsThatAreNotOrdinaryStay) {
    // Dihydrogen, a proton, deuterium, a hydride and hydrogens marking double-bond geometry are
    // each expected to keep an H in the output.
    for (const char* smiles : {"[H][H]", "[H+]", "[2H]OC", "[H]/N=C/C", "[H]/C(C)=C(/[H])C=C(\\[H])/C=C/C", "[H-].[Na+]"}) {
        EXPECT_NE(canonical(smiles).find('H'), std::string::npos) << smiles;
    }
    EXPECT_NE(canonical("[2H]OC").find("[2H]"), std::string::npos);
}

// Positions are atom indices, not character offsets. In "c1ccccc1.c1cccc1" the benzene takes atoms
// 0-5, so the five-membered ring is 6-10. In "c1ccccc1c" the whole seven-atom system is named, not
// just the extra atom.
TEST(Spelling, LowerCaseAtomsWithoutAKekuleStructureAreRefused) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"c1cccc1", "positions 0-4"},
        {"c1ccccc1c", "positions 0-6"},
        {"Cc1cccc1", "positions 1-5"},
        {"c1ccccc1.c1cccc1", "positions 6-10"},
        {"c", "positions 0"},
    };
    for (const auto& [smiles, where] : cases) {
        EXPECT_EQ(canonical(smiles), "ERROR: Cannot find a Kekul\u00e9 structure for the aromatic atoms at " + where)
            << smiles;
    }
}

// A ring of 102 aromatic carbons keeps its aromaticity and one hydrogen per atom.
TEST(Spelling, LargeAromaticRingsKeepTheirHydrogens) {
    // "c1", 100 more c and "c1" give 102 atoms. No upper-case C may appear, so the output must
    // stay aromatic.
    const std::string ring = "c1" + std::string(100, 'c') + "c1";
    const std::string text = canonical(ring);
    EXPECT_EQ(formula(text), "C102H102");
    EXPECT_EQ(text.find('C'), std::string::npos) << text;
    EXPECT_EQ(canonical(text), text);
}

// A first atom with three neighbours and a chirality mark reads as opposite
// enantiomers in different toolkits; canonical texts begin elsewhere.
TEST(Spelling, NoTextBeginsWithAThreeConnectedStereocentre) {
    for (const char* smiles : {"C[S@@](=O)CC", "[S@@](C)(=O)CC", "CC[S@](=O)c1ccccc1", "C[P@](=O)(CC)"}) {
        const std::string text = canonical(smiles);
        // rfind(prefix, 0) returns 0 exactly when the text starts with the prefix, so each check
        // rejects a text that opens on the chiral S or P.
        EXPECT_NE(text.rfind("[S@", 0), 0u) << text;
        EXPECT_NE(text.rfind("[P@", 0), 0u) << text;
        EXPECT_EQ(canonical(text), text);
    }
    // The two sulfur enantiomers must still give different texts.
    EXPECT_NE(canonical("C[S@@](=O)CC"), canonical("C[S@](=O)CC"));
}

// "%(n)" ring-closure numbers: a ladder of 290 four-membered rings written
// with every rung open at once, which the writer answers with its own numbers.
TEST(Spelling, PercentParenthesisRingNumbersAreRead) {
    // Labels 1 to 290 are used. One-digit labels stand bare, 10-99 take "%", and 100 and above
    // take "%(n)".
    const int rungs = 291;
    auto label = [](int n) {
        std::string out;
        if (n >= 100) out += "%(";
        else if (n >= 10) out += '%';
        out += std::to_string(n);
        if (n >= 100) out += ')';
        return out;
    };
    std::string text;
    for (int i = 1; i < rungs; ++i) {
        text += 'C';
        text += label(i);
    }
    text += "CC";
    // The second half closes the labels in reverse, so every rung is open while the middle "CC" is
    // written. This gives 290+2+290=582 atoms, or 2*291.
    for (int i = rungs - 1; i >= 1; --i) {
        text += 'C';
        text += label(i);
    }
    vorel_test::MoleculePtr mol = vorel_test::parse(text);
    ASSERT_NE(mol, nullptr);
    EXPECT_EQ(mol->num_atoms, 2 * rungs);
    // The chain has 581 bonds, and the 290 ring closures bring the total to 871, which is 3*291-2.
    EXPECT_EQ(mol->num_bonds, 3 * rungs - 2);
    const std::string canon = canonical(text);
    ASSERT_EQ(canon.rfind("ERROR", 0), std::string::npos) << canon;
    EXPECT_EQ(canonical(canon), canon);
    EXPECT_EQ(formula(canon), formula(text));
    // "%(n)" also accepts small and five-digit numbers. A six-digit number, an unterminated "%("
    // and a ring label that is never closed are each refused.
    EXPECT_EQ(canonical("C%(1)CCC%(1)"), canonical("C1CCC1"));
    EXPECT_EQ(canonical("C%(12345)CC%(12345)"), canonical("C1CC1"));
    EXPECT_EQ(canonical("C%(123456)CC%(123456)").rfind("ERROR", 0), 0u);
    EXPECT_EQ(canonical("C%(12CC").rfind("ERROR", 0), 0u);
    EXPECT_EQ(canonical("C%(100)CC"), "ERROR: Unclosed ring 100");
}

}  // namespace
