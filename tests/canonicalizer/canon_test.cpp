// Canonical order and canonical SMILES: one text per molecule, whatever the
// input order, and different texts for different molecules.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using vorel_test::canonical;
using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

// The canonical text need not begin with the input's first atom. OCC and CCO both give CCO, both
// phenol spellings give c1ccccc1O, and both acetic acid spellings give C(O)(=O)C.
TEST(Canon, WorkedExamples) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"OCC", "CCO"},
        {"CCO", "CCO"},
        {"Cc1ccccc1", "Cc1ccccc1"},
        {"c1ccc(C)cc1", "Cc1ccccc1"},
        {"Oc1ccccc1", "c1ccccc1O"},
        {"c1ccccc1O", "c1ccccc1O"},
        {"CC(=O)O", "C(O)(=O)C"},
        {"OC(C)=O", "C(O)(=O)C"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(canonical(input), expected) << input;
}

// Different spellings of one molecule, each group giving one text.
TEST(Canon, SpellingsOfOneMoleculeGiveOneText) {
    // In each group, every spelling must give the text of the group's first entry, and that text
    // must not be an error. Flipping every slash around a double bond keeps its geometry.
    // Reordering the neighbours of a chiral atom together with @/@@ keeps its configuration.
    // Reordering dot-separated components changes nothing.
    const std::vector<std::vector<std::string>> groups = {
        {"F/C=C/F", "F\\C=C\\F", "C(\\F)=C/F", "C(/F)=C\\F"},
        {"F/C=C\\F", "F\\C=C/F", "C(/F)=C/F"},
        {"F[C@H](Cl)Br", "[C@@H](F)(Cl)Br", "Cl[C@@H](F)Br", "Br[C@@H](Cl)F", "[C@H](Cl)(F)Br"},
        {"[S@](=O)(C)c1ccc(C)cc1", "C[S@](=O)c1ccc(C)cc1"},
        // Meso forms whose like ends are three-connected centres: the lone
        // pair takes its place among the neighbours wherever a centre is
        // written, also when ties between the ends are split by hand.
        {"[S@](Br)(O)N[S@@](Br)(O)N[S@](Br)(O)", "N(S(N[S@](Br)O)(O)Br)[S@@](Br)O", "N(S(N[S@@](Br)O)(O)Br)[S@](Br)O"},
        {"[S@@](=O)(C)CC[S@@](=O)C", "O=[S@@](C)CC[S@@](C)=O", "C[S@](=O)CC[S@](=O)C", "C[S@@](=O)CC[S@@](=O)C"},
        {"c1ccccc1-c1ccccc1", "c1ccccc1c1ccccc1", "C1=CC=CC=C1C1=CC=CC=C1"},
        {"c1ccc(cc1)-c1ccc(cc1)c1ccccc1", "c1ccc(cc1)c1ccc(cc1)-c1ccccc1"},
        {"[13CH4].[269CH4]", "[269CH4].[13CH4]"},
        {"[C@H](F)(F)Cl", "[C@@H](F)(F)Cl", "[CH](F)(F)Cl"},  // no centre: the mark means nothing
        {"F/C=C(/F)F", "FC=C(F)F"},
        {"C1CC1.C1CCC1", "C1CCC1.C1CC1"},
        {"C1CC2CCC1CC2", "C1CC2CCC1CC2", "C12CCC(CC1)CC2"},
    };
    for (const auto& group : groups) {
        const std::string first = canonical(group.front());
        // Error results are recognised by a leading "ERROR". rfind(…, 0) tests only for that
        // prefix.
        EXPECT_EQ(first.rfind("ERROR", 0), std::string::npos) << group.front() << ": " << first;
        for (const auto& smi : group) EXPECT_EQ(canonical(smi), first) << smi << " vs " << group.front();
    }
}

// Pairs of different molecules (stereoisomers included) never share a text.
TEST(Canon, DifferentMoleculesGiveDifferentTexts) {
    // Each pair is checked both ways: the canonical texts must differ, and smiles_are_equivalent
    // must say false.
    const std::vector<std::pair<const char*, const char*>> pairs = {
        {"F/C=C/F", "F/C=C\\F"},
        {"F[C@H](Cl)Br", "F[C@@H](Cl)Br"},
        {"N[C@@H](C)C(=O)O", "N[C@H](C)C(=O)O"},
        {"C[S@](=O)c1ccc(C)cc1", "C[S@@](=O)c1ccc(C)cc1"},
        {"C[C@H]1CC[C@@H](C)CC1", "C[C@H]1CC[C@H](C)CC1"},
        {"C/C=C/C=C/C", "C/C=C\\C=C/C"},
        {"C1CCCCCC/C=C/CCC1", "C1CCCCCC/C=C\\CCC1"},  // a twelve-membered ring carries cis/trans
        {"CC", "C=C"},
        {"[13CH4]", "C"},
        {"C1CC1.C1CCC1", "C1CCCCCC1"},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_NE(canonical(a), canonical(b)) << a << " vs " << b;
        // Checking equivalence as well guards against two different texts that the comparison
        // function still treats as one molecule.
        EXPECT_FALSE(smiles_are_equivalent(a, b)) << a << " vs " << b;
    }
}

// Molecules whose symmetry, rings or stereo make canonical order hard.
const std::vector<std::string>& hard_molecules() {
    // The list is a function-local static, so it is built once on first call and shared by every
    // later test.
    static const std::vector<std::string> set = {
        "C12C3C4C1C5C2C3C45",                                   // cubane
        "C1C2CC3CC1CC(C2)C3",                                   // adamantane
        "C1CC2CCC1CC2", "C1CN2CCN1CC2",                          // bicyclo[2.2.2]octane, DABCO
        "c1cc2ccc3ccc4ccc5ccc6ccc1c7c2c3c4c5c67",              // coronene
        "C1CCC2CC3CCCCC3CC2C1", "c1ccc2cc3ccccc3cc2c1",          // perhydroanthracene, anthracene
        "C[C@]12CC[C@H]3[C@@H](CC=C4C[C@@H](O)CC[C@]34C)[C@@H]1CC[C@@H]2O",
        "CC(C)(C)c1cc(C(C)(C)C)cc(C(C)(C)C)c1", "FC(F)(F)c1cc(C(F)(F)F)cc(C(F)(F)F)c1",
        "O=C(O)[C@@H]1CCCN1C(=O)[C@@H](N)CS", "C/C=C/C=C/C=C/C(=O)O",
        "c1ccc2c(c1)-c1ccccc1-2", "c1ccc2c(c1)Cc1ccccc1-2",     // biphenylene, fluorene
        "O=[N+]([O-])c1ccccc1", "C[N+](C)(C)C", "[O-][n+]1ccccc1",
        "C1CCC(CC1)C1CCCCC1", "C(C1CCCCC1)C1CCCCC1",
        "N[C@@H](Cc1ccccc1)C(=O)N[C@@H](Cc1ccccc1)C(=O)O",
        "C[C@H]1CC[C@@H](C)CC1", "C[C@H]1CC[C@H](C)CC1", "O[C@H]1[C@H](O)[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O",
        "F/C=C/c1ccc(/C=C/F)cc1", "[2H]C([2H])([2H])C", "CC(=O)Oc1ccccc1C(=O)O",
        "C1CC1.C1CCC1", "c1ccccc1.c1ccccc1.O", "[Na+].[Cl-]", "C12(CCCCC1)CCCCC2",
    };
    return set;
}

// The molecule is parsed once and its canonical text taken. That text must be error-free and a
// fixed point of canonicalisation. In each of the `orders` rounds, the parsed molecule is written
// again with random_smiles using the shared generator. The rewritten text must canonicalise to the
// same text and be equivalent to the input. A failing ASSERT here leaves only this helper, not the
// calling test.
void expect_order_independent(const std::string& smi, std::mt19937& rng, int orders) {
    MoleculePtr mol = parse(smi);
    ASSERT_NE(mol, nullptr) << smi;
    const std::string expected = canonical(smi);
    ASSERT_EQ(expected.rfind("ERROR", 0), std::string::npos) << smi;
    // Canonicalising canonical output must return it unchanged. Otherwise stored canonical texts
    // would drift when processed again.
    EXPECT_EQ(canonical(expected), expected) << "not a fixed point: " << smi;
    for (int k = 0; k < orders; ++k) {
        const std::string variant = vorel_test::random_smiles(mol.get(), rng);
        ASSERT_EQ(canonical(variant), expected) << smi << " rewritten as " << variant;
        ASSERT_TRUE(smiles_are_equivalent(variant.c_str(), smi.c_str())) << variant;
    }
}

TEST(Canon, HardMoleculesAreOrderIndependent) {
    // A fixed seed gives the same random spellings on every run, so any failure reproduces.
    std::mt19937 rng(7);
    for (const auto& smi : hard_molecules()) expect_order_independent(smi, rng, 12);
}

TEST(Canon, DataSetSamplesAreOrderIndependent) {
    std::mt19937 rng(11);
    // Every sample from the first set must parse, since the helper asserts on parse failure. One
    // generator serves both loops, so the second set's spellings depend on how many draws the
    // first set used.
    for (const auto& smi : vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 300)) {
        expect_order_independent(smi, rng, 4);
    }
    for (const auto& smi : vorel_test::read_data_set("diverse.smi", "diverse_sample.smi", 300)) {
        // The second set may hold records the parser rejects. Those are skipped here;
        // data_sets_test counts them.
        if (parse(smi) == nullptr) continue;
        expect_order_independent(smi, rng, 4);
    }
}

TEST(Canon, EntryPointErrors) {
    char buf[128];
    // On a null result, the buffer receives the reason. Each case below pins the exact message for
    // one kind of bad input.
    EXPECT_EQ(smiles_canonicalize(nullptr, nullptr, buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "NULL SMILES input");
    EXPECT_EQ(smiles_canonicalize("C1CC", nullptr, buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "Unclosed ring 1");
    EXPECT_EQ(smiles_canonicalize("", nullptr, buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "No atoms in SMILES");
    EXPECT_FALSE(smiles_are_equivalent(nullptr, "C"));
    // A text that fails to parse ("C1" leaves ring 1 open) makes the comparison false rather than
    // raising an error.
    EXPECT_FALSE(smiles_are_equivalent("C", "C1"));
    EXPECT_TRUE(smiles_are_equivalent("OCC", "CCO"));
    EXPECT_EQ(molecule_to_canonical_smiles(nullptr, nullptr), nullptr);
    EXPECT_EQ(molecule_canonicalize(nullptr, nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(canon_context_create(nullptr, nullptr), nullptr);
    EXPECT_EQ(canon_canonicalize(nullptr), VOREL_ERROR_INVALID_INPUT);
}

// Before canon_canonicalize runs, there is no order and every rank is -1. After it, the atom first
// in the order has rank 0. Acetic acid has four heavy atoms (0 to 3), so index 4 is out of range
// and gives -1.
TEST(Canon, ContextAnswersOnlyAfterARun) {
    MoleculePtr mol = parse("CC(=O)O");
    canon_context_t* ctx = canon_context_create(mol.get(), &CANON_OPTIONS_MINIMAL);
    ASSERT_NE(ctx, nullptr);
    // The minimal options create no stereo data, whereas the default options (nullptr) do.
    EXPECT_EQ(ctx->stereo, nullptr);
    EXPECT_EQ(canon_get_order(ctx), nullptr);
    EXPECT_EQ(canon_get_rank(ctx, 0), -1);
    ASSERT_EQ(canon_canonicalize(ctx), VOREL_OK);
    ASSERT_NE(canon_get_order(ctx), nullptr);
    EXPECT_EQ(canon_get_rank(ctx, canon_get_order(ctx)[0]), 0);
    EXPECT_EQ(canon_get_rank(ctx, 4), -1);
    canon_context_free(ctx);

    ctx = canon_context_create(mol.get(), nullptr);
    ASSERT_NE(ctx, nullptr);
    EXPECT_NE(ctx->stereo, nullptr);
    canon_context_free(ctx);
}

TEST(Canon, MoleculeKeepsItsCanonicalOrder) {
    // molecule_canonicalize stores its result in the molecule. Because the set keeps only distinct
    // values, a size equal to num_atoms shows canon_order is a permutation. The atom it names
    // first must have rank 0.
    MoleculePtr mol = parse("OC(C)=O");
    ASSERT_EQ(molecule_canonicalize(mol.get(), nullptr), VOREL_OK);
    EXPECT_TRUE(mol->is_canonical);
    ASSERT_NE(mol->canon_order, nullptr);
    std::set<int> seen(mol->canon_order, mol->canon_order + mol->num_atoms);
    EXPECT_EQ(seen.size(), static_cast<size_t>(mol->num_atoms));
    EXPECT_EQ(mol->atoms[mol->canon_order[0]].canon_rank, 0);
    char* text = molecule_to_canonical_smiles_str(mol.get());
    ASSERT_NE(text, nullptr);
    // The _str variant returns a malloc'd copy that the caller frees with std::free.
    EXPECT_STREQ(text, "C(O)(=O)C");
    std::free(text);
}

TEST(Canon, OptionsControlStereoAndIsotopes) {
    MoleculePtr mol = parse("[13CH3][C@H](F)Cl");
    ASSERT_NE(mol, nullptr);
    // The lambda turns the malloc'd result into a std::string and frees the result. A null result
    // becomes an empty string.
    auto text_with = [&](const canon_options_t* options) {
        char* t = molecule_to_canonical_smiles(mol.get(), options);
        std::string s = t != nullptr ? t : "";
        std::free(t);
        return s;
    };
    const std::string minimal = text_with(&CANON_OPTIONS_MINIMAL);
    const std::string full = text_with(nullptr);
    // The minimal options drop both the chirality marks and the isotope label. The defaults keep
    // both.
    EXPECT_EQ(minimal.find('@'), std::string::npos) << minimal;
    EXPECT_EQ(minimal.find("13"), std::string::npos) << minimal;
    EXPECT_NE(full.find('@'), std::string::npos) << full;
    EXPECT_NE(full.find("13"), std::string::npos) << full;
    // The caller's molecule is not changed by writing its canonical text.
    EXPECT_FALSE(mol->is_canonical);
    // Without stereo, the trans and cis forms collapse to one text.
    EXPECT_EQ(canonical("F/C=C/F", &CANON_OPTIONS_MINIMAL), canonical("F/C=C\\F", &CANON_OPTIONS_MINIMAL));
}

TEST(Canon, LargeInputsAreWrittenWithoutRecursion) {
    // A 2000-atom chain is written and read back. It must survive a canonical round trip with its
    // atom count intact.
    const std::string text = canonical(std::string(2000, 'C'));
    EXPECT_EQ(canonical(text), text);
    MoleculePtr chain = parse(text);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->num_atoms, 2000);
    // More ring closures than ring numbers: a ladder of 150 fused rings.
    std::string ladder;
    // Every even position opens a ring and every odd position from 3 on closes one, alternating
    // the digits 1 and 2. The trace runs C1 C C2 C1 C1 C2 …: the ring opened at position 2k closes
    // at 2k+3, using digit k%2. That gives 149 four-membered rings over 300 atoms, with the two
    // digits reused throughout.
    for (int pos = 0; pos < 300; ++pos) {
        ladder += 'C';
        if (pos % 2 == 0 && pos / 2 < 149) ladder += (pos / 2) % 2 == 0 ? '1' : '2';
        if (pos % 2 == 1 && pos >= 3) ladder += ((pos - 3) / 2) % 2 == 0 ? '1' : '2';
    }
    const std::string canon_ladder = canonical(ladder);
    EXPECT_EQ(canonical(canon_ladder), canon_ladder);
    MoleculePtr back = parse(canon_ladder);
    ASSERT_NE(back, nullptr);
    // With 299 chain bonds plus 149 closures, 300 atoms and one fragment, the ring count is 299 +
    // 149 - 300 + 1 = 149.
    EXPECT_EQ(back->num_rings, 149);
}

TEST(Canon, AtomMapsOnRequest) {
    // These are the default options with atom-map removal turned off.
    canon_options_t keep = CANON_OPTIONS_DEFAULT;
    keep.remove_atom_maps = false;
    // Dropped by default, and then they change nothing.
    EXPECT_EQ(canonical("[*:1]C(=O)N[*:2]"), canonical("[*]C(=O)N[*]"));
    EXPECT_EQ(canonical("[CH3:7]CO"), canonical("CCO"));
    // Kept: every spelling of one mapping gives one text, which reads back to itself.
    const std::string mapped = canonical("[*:1]C(=O)N[*:2]", &keep);
    EXPECT_NE(mapped.find("[*:1]"), std::string::npos) << mapped;
    EXPECT_NE(mapped.find("[*:2]"), std::string::npos) << mapped;
    EXPECT_EQ(canonical("[*:2]NC(=O)[*:1]", &keep), mapped);
    EXPECT_EQ(canonical("O=C([*:1])N[*:2]", &keep), mapped);
    EXPECT_EQ(canonical(mapped, &keep), mapped);
    // Different mappings of one graph are different texts.
    EXPECT_NE(canonical("[*:2]C(=O)N[*:1]", &keep), mapped);
    // Different map labels on the ends of propane give different texts. Swapping labels 1 and 2
    // between the two symmetric ends gives the same mapped molecule, hence the same text.
    EXPECT_NE(canonical("[CH3:1]C[CH3:2]", &keep), canonical("[CH3:2]C[CH3:2]", &keep));
    EXPECT_EQ(canonical("[CH3:1]C[CH3:2]", &keep), canonical("[CH3:2]C[CH3:1]", &keep));
    // The strict options give the same text here as the options that keep atom maps.
    EXPECT_EQ(canonical("[CH3:1]C[CH3:2]", &CANON_OPTIONS_STRICT), canonical("[CH3:1]C[CH3:2]", &keep));
}

}  // namespace
