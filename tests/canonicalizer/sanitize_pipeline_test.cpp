// The sanitize pipeline and smiles_sanitize: steps, messages, one text per
// molecule, and fixed points.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

using vorel_test::canonical;
using vorel_test::parse;

sanitize_flags_t flags_of(const char* text) {
    sanitize_flags_t flags = SANITIZE_NONE;
    EXPECT_EQ(sanitize_parse_flags(text, &flags), VOREL_OK) << text;
    return flags;
}

std::string sanitized(const std::string& smiles, sanitize_flags_t flags, std::string* error = nullptr) {
    char err[256] = "";
    char* text = smiles_sanitize(smiles.c_str(), flags, err, sizeof err);
    if (error != nullptr) *error = err;
    std::string out = text != nullptr ? text : "(null)";
    std::free(text);
    return out;
}

TEST(SmilesSanitize, Examples) {
    struct Case {
        const char* smiles;
        const char* flags;
        const char* expected;  // read through the canonical writer
    };
    const Case cases[] = {
        {"CC(=O)[O-].[Na+]", "complete", "CC(=O)O"},
        {"CN(=O)=O", "complete", "C[N+](=O)[O-]"},
        {"C[N+](=O)[O-]", "complete", "C[N+](=O)[O-]"},
        {"[O-][n+]1ccccc1", "complete", "[O-][n+]1ccccc1"},
        {"CN=[N+]=[N-]", "complete", "CN=[N+]=[N-]"},
        {"C[N+](C)(C)CC(=O)[O-]", "complete", "C[N+](C)(C)CC(=O)[O-]"},
        {"C[NH3+]", "complete", "CN"},
        {"CN", "complete", "CN"},
        {"[NH4+].[Cl-]", "complete", "N"},
        {"CCO.O.[Na+].[Cl-]", "complete", "CCO"},
        {"c1ccccc1", "aromatize,kekulize", "c1ccccc1"},
        {"[13CH3]C(=O)[O-].[Na+]", "all", "CC(=O)O"},
        {"F/C=C/F", "remove-stereo", "FC=CF"},
        {"[2H]C", "remove-isotopes", "[H]C"},
        {"C.[H+]", "remove-h", "C.[H+]"},  // a proton is no hydrogen of an atom
        // A metal's anionic ligands keep their charge: protonated, their bond
        // to the metal would break on a second pass.
        {"[O-][Mn](=O)(=O)=O.[K+]", "all", "[O-][Mn](=O)(=O)=O"},
        {"[Ce+++].[O--].[Co](=O)[O-]", "unsalt,aromatize,neutralize,normalize,validate,disconnect-metals",
         "O=[Co][O-]"},
        // Written hydrogen atoms are hydrogens to neutralisation; a deuterium
        // is one once its label is removed.
        {"C[N+](C)([H])C.[Cl-]", "complete", "CN(C)C"},
        {"[H]OC(=O)C([H])([H])[N+]([H])([H])[H]", "complete", "NCC(=O)O"},
        {"C[N+]([2H])(C)C", "all", "CN(C)C"},
        {"C[N+]([2H])(C)C", "complete", "C[N+](C)(C)[2H]"},
    };
    for (const Case& c : cases) {
        const std::string out = sanitized(c.smiles, flags_of(c.flags));
        EXPECT_EQ(out, canonical(c.expected)) << c.smiles << " " << c.flags;
        EXPECT_EQ(sanitized(out.c_str(), flags_of(c.flags)), out) << c.smiles << " " << c.flags;
    }
    EXPECT_EQ(sanitized("CC(=O)[O-].[Na+]", static_cast<sanitize_flags_t>(395)), canonical("CC(=O)O"));
    const std::string kekule = sanitized("c1ccc2ccccc2c1", SANITIZE_KEKULIZE);
    EXPECT_EQ(kekule.find('c'), std::string::npos) << kekule;
    EXPECT_EQ(sanitized("c1ccc2ccccc2c1", static_cast<sanitize_flags_t>(SANITIZE_KEKULIZE | SANITIZE_AROMATIZE)),
              canonical("c1ccc2ccccc2c1"));
}

TEST(SmilesSanitize, Messages) {
    std::string error;
    EXPECT_EQ(sanitized("C1CC", flags_of("complete"), &error), "(null)");
    EXPECT_EQ(error, "Unclosed ring 1");
    EXPECT_EQ(sanitized("", flags_of("complete"), &error), "(null)");
    EXPECT_EQ(error, "No atoms in SMILES");
    // Lower-case atoms without a Kekulé structure are refused on reading.
    EXPECT_EQ(sanitized("c1cccc1", SANITIZE_KEKULIZE, &error), "(null)");
    EXPECT_EQ(error, "Cannot find a Kekul\u00e9 structure for the aromatic atoms at positions 0-4");
    EXPECT_EQ(sanitized("[H+].[H-]", SANITIZE_UNSALT, &error), "(null)");
    EXPECT_EQ(error, "Salt removal failed");

    char err[64] = "";
    EXPECT_EQ(smiles_sanitize(nullptr, SANITIZE_ALL, err, sizeof err), nullptr);
    EXPECT_STREQ(err, "NULL SMILES");
    EXPECT_EQ(smiles_sanitize(nullptr, SANITIZE_ALL, nullptr, 0), nullptr);
    EXPECT_EQ(molecule_sanitize(nullptr, nullptr, err, sizeof err), VOREL_ERROR_INVALID_INPUT);
    EXPECT_STREQ(err, "NULL molecule");
    char small[5] = "xxxx";
    EXPECT_EQ(molecule_sanitize(nullptr, nullptr, small, sizeof small), VOREL_ERROR_INVALID_INPUT);
    EXPECT_STREQ(small, "NULL");
}

TEST(MoleculeSanitize, OptionsAndValidation) {
    // Without options: validation and salt removal, then the default steps.
    auto mol = parse("C[NH3+].[Cl-]");
    ASSERT_EQ(molecule_sanitize(mol.get(), nullptr, nullptr, 0), VOREL_OK);
    EXPECT_EQ(mol->num_atoms, 2);
    EXPECT_EQ(mol->atoms[1].charge, 0);
    EXPECT_EQ(mol->atoms[1].h_count, -1);  // a derivable count is not kept written

    // With options, only the selected steps run.
    sanitize_options_t opts = SANITIZE_OPTIONS_DEFAULT;
    opts.flags = SANITIZE_NEUTRALIZE;
    mol = parse("C[NH3+].[Cl-]");
    ASSERT_EQ(molecule_sanitize(mol.get(), &opts, nullptr, 0), VOREL_OK);
    EXPECT_EQ(mol->num_atoms, 3);

    // A broken graph fails validation with its message.
    opts.flags = SANITIZE_VALIDATE;
    mol = parse("CC");
    mol->atoms[0].neighbors[0] = 7;
    char err[64] = "";
    EXPECT_EQ(molecule_sanitize(mol.get(), &opts, err, sizeof err), VOREL_ERROR_INVALID_INPUT);
    EXPECT_STREQ(err, "Structure validation failed");
}

// Every preset over a slice of the data set: a sanitised text sanitised again
// is unchanged, and a random rewriting of the input gives the same text.
TEST(SmilesSanitize, OneTextAndFixedPointOnZinc) {
    const auto lines = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 300);
    ASSERT_FALSE(lines.empty());
    std::mt19937 rng(11);
    for (const char* preset : {"complete", "all", "kekulize", "standard"}) {
        const sanitize_flags_t flags = flags_of(preset);
        int checked = 0;
        for (const std::string& smiles : lines) {
            const std::string out = sanitized(smiles, flags);
            ASSERT_NE(out, "(null)") << smiles << " " << preset;
            EXPECT_EQ(sanitized(out, flags), out) << smiles << " " << preset;
            auto mol = parse(smiles);
            const std::string variant = vorel_test::random_smiles(mol.get(), rng);
            EXPECT_EQ(sanitized(variant, flags), out) << smiles << " / " << variant << " " << preset;
            ++checked;
        }
        EXPECT_EQ(checked, static_cast<int>(lines.size()));
    }
}

}  // namespace
