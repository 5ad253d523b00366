// Neutralisation and nitro normalisation.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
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

std::string neutralized(const char* smiles, const sanitize_options_t* options = nullptr) {
    auto mol = parse(smiles);
    EXPECT_EQ(molecule_neutralize(mol.get(), options), VOREL_OK) << smiles;
    return write(mol.get());
}

TEST(Neutralize, FieldValuesOfSingleIons) {
    struct Case {
        const char* smiles;
        int atom, charge, h_count, implicit_h;
    };
    const Case cases[] = {
        {"CC(=O)[O-]", 3, 0, -1, 1},
        {"[NH4+]", 0, 0, 3, 3},
        {"[OH3+]", 0, 0, 2, 2},
        {"C[N+](C)(C)C", 1, 1, 0, 0},
        {"[Na+]", 0, 1, 0, 0},
        {"[Cl-]", 0, -1, 0, 0},
        {"C[S-]", 1, 0, -1, 1},
        {"C[NH-]", 1, 0, 2, 2},
    };
    for (const Case& c : cases) {
        auto mol = parse(c.smiles);
        ASSERT_EQ(molecule_neutralize(mol.get(), nullptr), VOREL_OK);
        const atom_t& a = mol->atoms[c.atom];
        EXPECT_EQ(a.charge, c.charge) << c.smiles;
        EXPECT_EQ(a.h_count, c.h_count) << c.smiles;
        EXPECT_EQ(a.implicit_h_count, c.implicit_h) << c.smiles;
    }
    EXPECT_EQ(molecule_neutralize(nullptr, nullptr), VOREL_ERROR_INVALID_INPUT);
}

TEST(Neutralize, KeepsChargesThatBelongToTheStructure) {
    const std::pair<const char*, const char*> cases[] = {
        // an anion on a cation without a hydrogen to lose
        {"C[N+](=O)[O-]", "C[N+](=O)[O-]"},
        {"[O-][n+]1ccccc1", "[O-][n+]1ccccc1"},
        {"CN=[N+]=[N-]", "CN=[N+]=[N-]"},
        {"C[N+](C)(C)[O-]", "C[N+](C)(C)[O-]"},
        // anions that balance a cation that cannot be neutralised
        {"C[N+](C)(C)CC(=O)[O-]", "C[N+](C)(C)CC(=O)[O-]"},
        {"C[N+](C)(C)CCCC(=O)[O-].CC(=O)[O-]", "C[N+](C)(C)CCCC(=O)[O-].CC(=O)O"},
        {"CC(=O)[O-].[Na+]", "CC(=O)[O-].[Na+]"},
        // cations that lose a hydrogen free their counter-anions
        {"[NH3+]CC(=O)[O-]", "NCC(=O)O"},
        {"C[NH3+].[O-]C(=O)C", "CN.OC(=O)C"},
        {"C[N+](=O)[O-].CC(=O)[O-]", "C[N+](=O)[O-].CC(=O)O"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(neutralized(input), canonical(expected)) << input;
}

TEST(Neutralize, TheMostAcidicAnionKeepsTheBalancingCharge) {
    // One cation, a sulfonate and a carboxylate: the sulfonate stays charged,
    // whichever order the input lists them in.
    const char* inputs[] = {"C[N+](C)(C)CCS(=O)(=O)[O-].CC(=O)[O-]", "CC(=O)[O-].C[N+](C)(C)CCS(=O)(=O)[O-]"};
    for (const char* input : inputs) {
        EXPECT_EQ(neutralized(input), canonical("C[N+](C)(C)CCS(=O)(=O)[O-].CC(=O)O")) << input;
    }
    // Two carboxylates and one cation: one text for every input order.
    const char* smiles = "C[N+](C)(C)Cc1ccc(C(=O)[O-])cc1C(=O)[O-]";
    const std::string expected = neutralized(smiles);
    auto mol = parse(smiles);
    std::mt19937 rng(3);
    for (int k = 0; k < 10; ++k) {
        const std::string variant = vorel_test::random_smiles(mol.get(), rng);
        EXPECT_EQ(neutralized(variant.c_str()), expected) << variant;
    }
}

TEST(Neutralize, OptionsSwitchSidesOff) {
    sanitize_options_t no_acids = SANITIZE_OPTIONS_DEFAULT;
    no_acids.neutralize_acids = false;
    EXPECT_EQ(neutralized("CC(=O)[O-]", &no_acids), canonical("CC(=O)[O-]"));
    EXPECT_EQ(neutralized("C[NH3+]", &no_acids), canonical("CN"));

    sanitize_options_t no_bases = SANITIZE_OPTIONS_DEFAULT;
    no_bases.neutralize_bases = false;
    EXPECT_EQ(neutralized("C[NH3+]", &no_bases), canonical("C[NH3+]"));
    // The ammonium keeps its charge, so the carboxylate balances it.
    EXPECT_EQ(neutralized("[NH3+]CC(=O)[O-]", &no_bases), canonical("[NH3+]CC(=O)[O-]"));

    sanitize_options_t quaternary = SANITIZE_OPTIONS_DEFAULT;
    quaternary.preserve_quaternary_n = false;
    EXPECT_EQ(neutralized("C[N+](C)(C)C", &quaternary), canonical("C[N+](C)(C)C"));
}

TEST(Normalize, NitroFormsMeetInTheChargeSeparatedForm) {
    const std::string expected = canonical("C[N+](=O)[O-]");
    for (const char* input : {"CN(=O)=O", "C[N+](=O)[O-]", "C[N+]([O-])=O", "[O-][N+](C)=O"}) {
        auto mol = parse(input);
        ASSERT_EQ(molecule_normalize(mol.get()), VOREL_OK);
        EXPECT_EQ(write(mol.get()), expected) << input;
        ASSERT_EQ(molecule_normalize(mol.get()), VOREL_OK);
        EXPECT_EQ(write(mol.get()), expected) << input;
    }
    auto nitro = parse("CN(=O)=O");
    ASSERT_EQ(molecule_normalize(nitro.get()), VOREL_OK);
    EXPECT_EQ(nitro->atoms[1].charge, 1);
    EXPECT_EQ(nitro->bonds[1].type, BOND_DOUBLE);
    EXPECT_EQ(nitro->atoms[2].charge, 0);
    EXPECT_EQ(nitro->bonds[2].type, BOND_SINGLE);
    EXPECT_EQ(nitro->atoms[3].charge, -1);
    EXPECT_EQ(molecule_normalize(nullptr), VOREL_ERROR_INVALID_INPUT);
}

TEST(Normalize, LeavesWhatIsNoNitroGroup) {
    // Charged N-O groups that look like nitro but are not: rewriting them into
    // the nitro form would change the net charge.
    for (const char* input : {"CN(O)O", "[O-][N+](=O)[O-]", "C=[N+]([O-])O", "CN=O", "CC(=O)O", "CN(=O)[O-]",
                              "O=N([O-])c1ccccc1", "C[N+]([O-])[O-]", "C[N+](=O)[O-].O=N([O-])C"}) {
        auto mol = parse(input);
        const std::string before = write(mol.get());
        ASSERT_EQ(molecule_normalize(mol.get()), VOREL_OK);
        EXPECT_EQ(write(mol.get()), before) << input;
    }
    // Normalisation through the pipeline keeps the nitroso anion's charge.
    char buf[128];
    char* text = smiles_sanitize("O=N([O-])c1ccccc1", SANITIZE_NORMALIZE, buf, sizeof buf);
    ASSERT_NE(text, nullptr) << buf;
    EXPECT_EQ(std::string(text), canonical("O=N([O-])c1ccccc1"));
    std::free(text);
    // A nitrate ester carries a nitro group on its oxygen.
    auto ester = parse("CON(=O)=O");
    ASSERT_EQ(molecule_normalize(ester.get()), VOREL_OK);
    EXPECT_EQ(write(ester.get()), canonical("CO[N+](=O)[O-]"));
}

}  // namespace
