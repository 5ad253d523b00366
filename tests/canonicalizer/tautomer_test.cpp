/*
 * Tests tautomer handling in four groups: site perception on single atoms, enumeration into a
 * tautomer_result_t, the text entry points tautomer_canonical and tautomer_family_canonical, and
 * bond re-assignment through plan_bonds. The helpers canon, call and Result wrap C calls that
 * return allocated text or arrays, so each test compares std::string values and everything is
 * freed on scope exit. Expected texts are produced by passing another spelling through canon, so
 * comparisons are always between canonical forms. formula supplies the composition a tautomer must
 * keep. The family tests require one text per family, whatever the spelling, atom order, option
 * set or thread.
 */
#include "canonicalizer/tautomer_bonds.hpp"
#include "canonicalizer/tautomer_internal.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using vorel_test::parse;

// Returns the canonical SMILES, or an empty string on failure, which lets callers detect a failure
// with empty(). The returned buffer is copied and then released with std::free.
std::string canon(const std::string& smiles) {
    char err[256] = {};
    char* text = smiles_canonicalize(smiles.c_str(), nullptr, err, sizeof err);
    std::string out = text != nullptr ? text : "";
    std::free(text);
    return out;
}

// Owns a zero-initialised result and releases it on scope exit. tautomer_enumerate writes directly
// into r.
struct Result {
    tautomer_result_t r{};
    ~Result() { tautomer_result_free(&r); }
    // Null entries become empty strings, so comparisons never read a null pointer.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (int i = 0; i < r.num_tautomers; ++i) out.push_back(r.smiles[i] != nullptr ? r.smiles[i] : "");
        return out;
    }
};

// Text and message of a C entry point that returns owned text.
struct Answer {
    std::string text;
    std::string message;
    bool ok;
};

// Works for any entry point with the (smiles, options, err, size) shape, both tautomer_canonical
// and tautomer_family_canonical here. ok records whether text came back. message is whatever the
// callee wrote into err, and stays empty if it wrote nothing.
template <typename Fn>
Answer call(Fn fn, const char* smiles, const tautomer_options_t* options) {
    char err[256] = {};
    char* text = fn(smiles, options, err, sizeof err);
    // The text is copied into the Answer before std::free releases the buffer.
    Answer a{text != nullptr ? text : "", err, text != nullptr};
    std::free(text);
    return a;
}

// Element counts with hydrogens and the net charge: what a tautomer keeps.
std::map<int, int> formula(const std::string& smiles) {
    // Elements are counted under their element value, with hydrogen under ELEM_H from both
    // explicit atoms and implicit counts, and the net charge under key 1000. Oc1ccccn1 gives five
    // C, one N, one O, five H and charge 0.
    std::map<int, int> f;
    auto mol = parse(smiles);
    // An unparsable text maps to key -1, which no real formula contains, so it never matches.
    if (!mol) return {{-1, 1}};
    for (int i = 0; i < mol->num_atoms; ++i) {
        ++f[mol->atoms[i].element];
        f[ELEM_H] += mol->atoms[i].implicit_h_count;
        f[1000] += mol->atoms[i].charge;
    }
    return f;
}

// Starts from the default options and changes only the count limit and whether the input is kept.
tautomer_options_t options(int max_tautomers, bool include_input) {
    tautomer_options_t o = TAUTOMER_OPTIONS_DEFAULT;
    o.max_tautomers = max_tautomers;
    o.include_input = include_input;
    return o;
}

// ---- Sites ---------------------------------------------------------------

struct SiteCase {
    const char* smiles;
    int atom;
    bool is_site;
    int h_count;
    bool donor;
    bool acceptor;
};

// Each case names one atom and states whether it is a site under SiteRules::kClassic, and if so
// its hydrogens and roles.
class TautomerSites : public ::testing::TestWithParam<SiteCase> {};

TEST_P(TautomerSites, UseTheAtomsRealHydrogenCount) {
    const SiteCase& c = GetParam();
    auto mol = parse(c.smiles);
    ASSERT_TRUE(mol);
    const auto sites = vorel::find_tautomer_sites(mol.get(), vorel::SiteRules::kClassic);
    const tautomer_site_t* found = nullptr;
    // If several sites share the atom index, the last one is kept.
    for (const auto& s : sites) found = s.atom_idx == c.atom ? &s : found;
    ASSERT_EQ(found != nullptr, c.is_site);
    if (found == nullptr) return;
    EXPECT_EQ(found->h_count, c.h_count);
    EXPECT_EQ(found->is_donor, c.donor);
    EXPECT_EQ(found->is_acceptor, c.acceptor);
}

// The cases cover several points. A bracket count [NH2] is not counted twice. Explicit [H] atoms
// count as hydrogens. A third neighbour removes the acceptor role. In CC=O the site is carbon 1,
// with one hydrogen, not the oxygen, while the hydrogen-free carbon of CC(C)=O is no site.
INSTANTIATE_TEST_SUITE_P(Cases, TautomerSites,
                         ::testing::Values(SiteCase{"CN", 1, true, 2, true, true},
                                           // a bracket count is not counted twice
                                           SiteCase{"C[NH2]", 1, true, 2, true, true},
                                           // hydrogen atoms count; three neighbours: no acceptor
                                           SiteCase{"[H]N([H])C", 1, true, 2, true, false},
                                           SiteCase{"CN(C)C", 1, false, 0, false, false},
                                           SiteCase{"C=NC", 1, true, 0, false, true},
                                           SiteCase{"CO", 1, true, 1, true, false},
                                           SiteCase{"CC=O", 2, false, 0, false, false},
                                           SiteCase{"CC=O", 1, true, 1, true, true},
                                           SiteCase{"CC(C)=O", 1, false, 0, false, false}));

// ---- Enumeration -----------------------------------------------------------

TEST(TautomerEnumerate, WithoutSitesHoldsOnlyTheInput) {
    // With no sites, the default result holds only the input's canonical text, with score 0.0 and
    // canonical_idx 0. Asking to leave the input out gives an empty result.
    auto mol = parse("CCCC");
    Result with_input;
    ASSERT_EQ(tautomer_enumerate(mol.get(), nullptr, &with_input.r), VOREL_OK);
    EXPECT_EQ(with_input.texts(), std::vector<std::string>{canon("CCCC")});
    EXPECT_EQ(with_input.r.scores[0], 0.0);
    EXPECT_EQ(with_input.r.canonical_idx, 0);

    Result without;
    const tautomer_options_t o = options(100, false);
    ASSERT_EQ(tautomer_enumerate(mol.get(), &o, &without.r), VOREL_OK);
    EXPECT_EQ(without.r.num_tautomers, 0);
}

TEST(TautomerEnumerate, RefusesBadArgumentsAndClearsTheResult) {
    auto mol = parse("Oc1ccccn1");
    // A limit of zero or below is rejected, and the result is reset. The stale count of 7 becomes
    // 0 and smiles becomes null, so the Result destructor has nothing to release.
    for (int max : {0, -5}) {
        Result res;
        res.r.num_tautomers = 7;  // stale contents are overwritten
        const tautomer_options_t o = options(max, true);
        EXPECT_EQ(tautomer_enumerate(mol.get(), &o, &res.r), VOREL_ERROR_INVALID_INPUT);
        EXPECT_EQ(res.r.smiles, nullptr);
        EXPECT_EQ(res.r.num_tautomers, 0);
    }
    Result res;
    EXPECT_EQ(tautomer_enumerate(nullptr, nullptr, &res.r), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(tautomer_enumerate(mol.get(), nullptr, nullptr), VOREL_ERROR_INVALID_INPUT);
}

// The default result is the input followed by the pyridone, whose score is expected to be 1.0.
// canonical_idx still points at the input, entry 0.
TEST(TautomerEnumerate, HydroxypyridineGivesPyridoneNotAnOxygenRadical) {
    auto mol = parse("Oc1ccccn1");
    Result res;
    ASSERT_EQ(tautomer_enumerate(mol.get(), nullptr, &res.r), VOREL_OK);
    EXPECT_EQ(res.texts(), (std::vector<std::string>{canon("Oc1ccccn1"), canon("O=C1NC=CC=C1")}));
    EXPECT_EQ(res.r.scores[1], 1.0);
    EXPECT_EQ(res.r.canonical_idx, 0);
}

TEST(TautomerEnumerate, MovesTheDoubleBondWithTheHydrogen) {
    // amidine: the NH2 gives, the imine N takes; imidazole: the ring is re-assigned
    auto amidine = parse("CC(N)=NC");
    Result a;
    ASSERT_EQ(tautomer_enumerate(amidine.get(), nullptr, &a.r), VOREL_OK);
    EXPECT_EQ(a.texts(), (std::vector<std::string>{canon("CC(N)=NC"), canon("CC(=N)NC")}));

    auto imidazole = parse("Cc1c[nH]cn1");
    Result b;
    ASSERT_EQ(tautomer_enumerate(imidazole.get(), nullptr, &b.r), VOREL_OK);
    EXPECT_EQ(b.texts(), (std::vector<std::string>{canon("Cc1c[nH]cn1"), canon("Cc1cnc[nH]1")}));
}

// Shifting from either NH2 of guanidine rebuilds the same molecule, so with the input left out
// exactly one text is stored. Capping at two gives the first two entries of the uncapped list in
// the same order, so the cap truncates a fixed enumeration order.
TEST(TautomerEnumerate, StoresEqualTextsOnceAndRespectsTheCapacity) {
    // Both NH2 groups of guanidine give the molecule back.
    auto guanidine = parse("NC(N)=N");
    Result once;
    const tautomer_options_t no_input = options(100, false);
    ASSERT_EQ(tautomer_enumerate(guanidine.get(), &no_input, &once.r), VOREL_OK);
    EXPECT_EQ(once.texts(), std::vector<std::string>{canon("NC(N)=N")});

    auto mol = parse("Oc1nc(O)cc(N)n1");
    Result all;
    ASSERT_EQ(tautomer_enumerate(mol.get(), nullptr, &all.r), VOREL_OK);
    ASSERT_GT(all.r.num_tautomers, 2);
    Result two;
    const tautomer_options_t cap = options(2, true);
    ASSERT_EQ(tautomer_enumerate(mol.get(), &cap, &two.r), VOREL_OK);
    EXPECT_EQ(two.texts(), (std::vector<std::string>{all.texts()[0], all.texts()[1]}));
}

// Freeing clears the pointers and the count, so a second free, or a free of a null result, does
// nothing.
TEST(TautomerEnumerate, ResultFreeTwiceReleasesNothingTheSecondTime) {
    auto mol = parse("Oc1ccccn1");
    tautomer_result_t r{};
    ASSERT_EQ(tautomer_enumerate(mol.get(), nullptr, &r), VOREL_OK);
    tautomer_result_free(&r);
    EXPECT_EQ(r.smiles, nullptr);
    EXPECT_EQ(r.scores, nullptr);
    EXPECT_EQ(r.num_tautomers, 0);
    tautomer_result_free(&r);
    tautomer_result_free(nullptr);
}

// Every generated text reads back as a structure with the input's atoms,
// hydrogens and charge, and is its own canonical SMILES.
TEST(TautomerEnumerate, EveryTautomerKeepsTheFormulaAndIsCanonical) {
    // Hand-picked inputs are combined with molecules read from the data set files. For each stored
    // text, the test checks the formula against the input and checks that canon returns the text
    // unchanged.
    std::vector<std::string> inputs = {"Oc1ccccn1", "Oc1nc(O)cc(N)n1", "O=C(N)c1ccc[nH]1", "Nc1ncnc2[nH]cnc12",
                                       "C[NH+]=C(N)N", "OC(=N)c1cccs1", "[H]OC1=NC=CC=C1"};
    const auto zinc = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 300);
    inputs.insert(inputs.end(), zinc.begin(), zinc.end());
    for (const std::string& smiles : inputs) {
        auto mol = parse(smiles);
        ASSERT_TRUE(mol) << smiles;
        Result res;
        ASSERT_EQ(tautomer_enumerate(mol.get(), nullptr, &res.r), VOREL_OK) << smiles;
        const auto expected = formula(smiles);
        for (const std::string& t : res.texts()) {
            EXPECT_EQ(formula(t), expected) << smiles << " -> " << t;
            EXPECT_EQ(canon(t), t) << smiles << " -> " << t;
        }
    }
}

// ---- tautomer_canonical ----------------------------------------------------

TEST(TautomerCanonical, ReportsFailuresWithTheirMessages) {
    // The parser's own message for the unclosed ring C1CC is obtained first. Both entry points
    // must then pass that message through unchanged.
    char parser_msg[256] = {};
    ASSERT_EQ(smiles_to_molecule("C1CC", parser_msg, sizeof parser_msg), nullptr);
    struct Case {
        const char* smiles;
        std::string message;
    };
    // A maximum of zero makes enumeration fail, which gives the generic enumeration message.
    const tautomer_options_t none = options(0, true);
    for (auto fn : {tautomer_canonical, tautomer_family_canonical}) {
        for (const Case& c :
             {Case{nullptr, "NULL SMILES"}, Case{"C1CC", parser_msg}, Case{"", "No atoms in SMILES"}}) {
            const Answer a = call(fn, c.smiles, nullptr);
            EXPECT_FALSE(a.ok);
            EXPECT_EQ(a.message, c.message);
        }
        EXPECT_EQ(call(fn, "Oc1ccccn1", &none).message, "Tautomer enumeration failed");
    }
}

// With defaults, tautomer_canonical keeps the input's form. Once the input is excluded, the
// pyridone, the only other member, is returned.
TEST(TautomerCanonical, KeepsTheInputByDefault) {
    EXPECT_EQ(call(tautomer_canonical, "Oc1ccccn1", nullptr).text, canon("Oc1ccccn1"));
    const tautomer_options_t no_input = options(100, false);
    EXPECT_EQ(call(tautomer_canonical, "Oc1ccccn1", &no_input).text, canon("O=C1NC=CC=C1"));
}

// ---- Families ----------------------------------------------------------------

struct FamilyCase {
    std::vector<const char*> members;   // spellings of tautomers, from different start atoms
    std::vector<const char*> expected;  // the preferred form (any spelling); several where the
                                        // forms differ only by which of two alike sites holds the H
};

class TautomerFamily : public ::testing::TestWithParam<FamilyCase> {};

// The first member's text must be one of the accepted forms, and every other member must give
// exactly that same text. When several forms are accepted, any one may be chosen, but all members
// must agree on it.
TEST_P(TautomerFamily, EveryMemberGivesThePreferredForm) {
    const FamilyCase& c = GetParam();
    std::vector<std::string> expected;
    for (const char* e : c.expected) {
        expected.push_back(canon(e));
        ASSERT_FALSE(expected.back().empty()) << e;
    }
    const std::string first = call(tautomer_family_canonical, c.members[0], nullptr).text;
    EXPECT_NE(std::find(expected.begin(), expected.end(), first), expected.end()) << c.members[0] << " gave " << first;
    for (const char* smiles : c.members) {
        const Answer a = call(tautomer_family_canonical, smiles, nullptr);
        EXPECT_TRUE(a.ok) << smiles << ": " << a.message;
        EXPECT_EQ(a.text, first) << smiles;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TautomerFamily,
    ::testing::Values(
        // lactams, pyridones and quinolones: C=O and N-H (1,3 and 1,5 shifts)
        FamilyCase{{"Oc1ccccn1", "n1ccccc1O", "O=c1cccc[nH]1", "O=C1NC=CC=C1", "C1=CC(=O)NC=C1"}, {"O=C1NC=CC=C1"}},
        FamilyCase{{"Oc1ccncc1", "O=c1cc[nH]cc1", "O=C1C=CNC=C1"}, {"O=C1C=CNC=C1"}},
        FamilyCase{{"Oc1ccnc2ccccc12", "O=c1cc[nH]c2ccccc12"}, {"O=C1C=CNc2ccccc12"}},
        FamilyCase{{"CC(=O)N", "CC(O)=N", "N=C(O)C"}, {"CC(N)=O"}},
        // nucleobases in their amino-oxo forms
        FamilyCase{{"Nc1nc2[nH]cnc2c(=O)[nH]1", "N=c1[nH]c(=O)c2[nH]cnc2[nH]1", "Nc1nc(O)c2[nH]cnc2n1",
                    "Nc1nc(O)c2nc[nH]c2n1", "Nc1nc2nc[nH]c2c(=O)[nH]1"},
                   {"NC1=Nc2[nH]cnc2C(=O)N1", "NC1=Nc2nc[nH]c2C(=O)N1"}},
        FamilyCase{{"Nc1cc[nH]c(=O)n1", "Nc1ccnc(O)n1", "N=c1cc[nH]c(=O)[nH]1"}, {"NC1=NC(=O)NC=C1"}},
        FamilyCase{{"O=c1cc[nH]c(=O)[nH]1", "Oc1ccnc(O)n1", "Oc1cc[nH]c(=O)n1"}, {"O=C1C=CNC(=O)N1"}},
        FamilyCase{{"Cc1c[nH]c(=O)[nH]c1=O", "Cc1cnc(O)nc1O"}, {"CC1=CNC(=O)NC1=O"}},
        FamilyCase{{"O=c1[nH]cnc2[nH]cnc12", "Oc1ncnc2nc[nH]c12", "Oc1ncnc2[nH]cnc12"},
                   {"O=C1NC=Nc2[nH]cnc21", "O=C1NC=Nc2nc[nH]c21"}},
        // a nucleoside: the sugar's stereo stays, the base takes its amino-oxo form
        FamilyCase{{"Nc1ccn([C@@H]2O[C@H](CO)[C@@H](O)[C@H]2O)c(=O)n1",
                    "N=c1ccn([C@@H]2O[C@H](CO)[C@@H](O)[C@H]2O)c(=O)[nH]1"},
                   {"NC1=NC(=O)N([C@@H]2O[C@H](CO)[C@@H](O)[C@H]2O)C=C1"}},
        FamilyCase{{"Oc1nc(O)cc(N)n1", "O=c1cc(N)[nH]c(=O)[nH]1", "Nc1cc(O)nc(O)n1"}, {"O=C1NC(=O)C=C(N)N1"}},
        // amino over imino heterocycles, amidine, guanidine
        FamilyCase{{"Nc1ccccn1", "N=c1cccc[nH]1"}, {"Nc1ccccn1"}},
        FamilyCase{{"CC(=NC)N", "CC(NC)=N"}, {"CC(=NC)N", "CC(NC)=N"}},
        FamilyCase{{"CN=C(N)N", "CNC(N)=N"}, {"CN=C(N)N", "CNC(N)=N"}},
        // ring N-H of azoles and fused azoles
        FamilyCase{{"Cc1c[nH]cn1", "Cc1cnc[nH]1", "c1nc(C)c[nH]1"}, {"Cc1cnc[nH]1", "Cc1c[nH]cn1"}},
        FamilyCase{{"c1ccc2[nH]cnc2c1", "c1ccc2nc[nH]c2c1"}, {"c1ccc2[nH]cnc2c1"}},
        FamilyCase{{"Cc1cc[nH]n1", "Cc1ccn[nH]1"}, {"Cc1cc[nH]n1", "Cc1ccn[nH]1"}},
        FamilyCase{{"Cc1nn[nH]n1", "Cc1n[nH]nn1", "Cc1nnn[nH]1"}, {"Cc1nn[nH]n1", "Cc1nnn[nH]1"}},
        // carbon shifts: keto over enol, imine over enamine, oxime over nitroso, phenols over dienones
        FamilyCase{{"CC(C)=O", "CC(O)=C"}, {"CC(C)=O"}},
        FamilyCase{{"CC(=O)CC(C)=O", "CC(O)=CC(C)=O"}, {"CC(=O)CC(C)=O"}},
        FamilyCase{{"CC=NC", "C=CNC"}, {"CC=NC"}},
        FamilyCase{{"CC=NO", "CCN=O", "C=CNO"}, {"CC=NO"}},
        FamilyCase{{"Oc1ccccc1", "O=C1C=CCC=C1", "O=C1CC=CC=C1"}, {"Oc1ccccc1"}},
        FamilyCase{{"Oc1cc(O)cc(O)c1", "O=C1CC(=O)CC(=O)C1"}, {"Oc1cc(O)cc(O)c1"}},
        // sulfur: thiones, sulfonamides; a sulfur with hydrogens keeps valence 2
        FamilyCase{{"CS(=O)(=O)NC", "CN=S(C)(O)=O"}, {"CNS(C)(=O)=O"}},
        FamilyCase{{"Sc1ccccn1", "S=c1cccc[nH]1"}, {"S=C1NC=CC=C1"}},
        FamilyCase{{"Oc1cccs1", "c1csc(O)c1"}, {"Oc1cccs1"}},
        // a hydrogen shift leaves C=C configurations alone
        FamilyCase{{"C/C=C/C(O)=N", "N=C(O)/C=C/C"}, {"C/C=C/C(N)=O"}},
        FamilyCase{{"CCCC", "C(C)CC"}, {"CCCC"}},
        // several regions, in one molecule and in several fragments: each is solved on its own
        FamilyCase{{"Oc1ccc(-c2ccc(O)nc2)cn1", "O=c1ccc(-c2ccc(=O)[nH]c2)c[nH]1", "Oc1ccc(-c2ccc(=O)[nH]c2)cn1"},
                   {"O=C1C=CC(=CN1)C1=CNC(=O)C=C1"}},
        FamilyCase{{"Oc1ccccn1.Oc1ccncc1.CC(O)=C.Oc1ccccn1", "O=c1cccc[nH]1.O=c1cc[nH]cc1.CC(C)=O.Oc1ccccn1",
                    "C=C(C)O.n1ccccc1O.Oc1ccncc1.O=c1cccc[nH]1"},
                   {"O=C1NC=CC=C1.O=C1C=CNC=C1.CC(C)=O.O=C1NC=CC=C1"}}));

// Each option flag turns its kind of shift off: the two forms then stay apart.
TEST(TautomerFamily, OptionFlagsSelectTheShifts) {
    struct Case {
        const char* a;
        const char* b;
        // A pointer to the option flag under test, so one loop can switch each flag on or off in a
        // copy of the defaults.
        bool tautomer_options_t::*flag;
        // Phosphate shifts are off by default, so that pair stays apart unless the flag is set.
        bool joined_by_default;
    };
    for (const Case& c : {Case{"CC(C)=O", "CC(O)=C", &tautomer_options_t::keto_enol, true},
                          Case{"CC(=O)N", "CC(O)=N", &tautomer_options_t::amide_imidic, true},
                          Case{"O=c1cccc[nH]1", "Oc1ccccn1", &tautomer_options_t::lactam_lactim, true},
                          Case{"CC=NO", "CCN=O", &tautomer_options_t::nitroso_oxime, true},
                          Case{"Cc1c[nH]cn1", "Cc1cnc[nH]1", &tautomer_options_t::consider_rings, true},
                          Case{"COP(O)OC", "CO[PH](=O)OC", &tautomer_options_t::phosphate, false}}) {
        tautomer_options_t on = TAUTOMER_OPTIONS_DEFAULT;
        tautomer_options_t off = TAUTOMER_OPTIONS_DEFAULT;
        on.*c.flag = true;
        off.*c.flag = false;
        if (c.flag == &tautomer_options_t::nitroso_oxime) off.keto_enol = false;  // keto/enol joins them too
        EXPECT_EQ(call(tautomer_family_canonical, c.a, &on).text, call(tautomer_family_canonical, c.b, &on).text) << c.a;
        EXPECT_NE(call(tautomer_family_canonical, c.a, &off).text, call(tautomer_family_canonical, c.b, &off).text)
            << c.a;
        // With null options the defaults apply, and they must join or separate the pair as the
        // case says.
        const bool joined = call(tautomer_family_canonical, c.a, nullptr).text ==
                            call(tautomer_family_canonical, c.b, nullptr).text;
        EXPECT_EQ(joined, c.joined_by_default) << c.a;
    }
}

// The text does not depend on atom order and is its own canonical tautomer,
// also when the families are cut short.
TEST(TautomerFamily, FixedPointWhateverTheAtomOrder) {
    const std::vector<std::string> large = {
        // protoporphyrin IX
        "C=CC1=C(C)c2cc3[nH]c(cc4[nH]c(cc5nc(cc1n2)C(C=C)=C5C)c(C)c4CCC(=O)O)c(CCC(=O)O)c3C",
        // the DNA tetranucleotide ACGT
        "Cc1cn([C@H]2C[C@H](O)[C@@H](COP(=O)(O)O[C@H]3C[C@H](n4cnc5c(=O)[nH]c(N)nc54)O[C@@H]3COP(=O)(O)O[C@H]3C"
        "[C@H](n4ccc(N)nc4=O)O[C@@H]3COP(=O)(O)O[C@H]3C[C@H](n4cnc5c(N)ncnc54)O[C@@H]3CO)O2)c(=O)[nH]c1=O"};
    std::vector<std::string> smiles = large;
    for (const std::string& s : vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 150)) smiles.push_back(s);
    // A fixed seed keeps the shuffled spellings the same from run to run.
    std::mt19937 rng(7);
    // A limit of 3 cuts the large families short, and the text must still be stable and
    // independent of order.
    for (int max_tautomers : {100, 3}) {
        const tautomer_options_t opts = options(max_tautomers, true);
        for (size_t i = 0; i < smiles.size(); ++i) {
            const std::string expected = call(tautomer_family_canonical, smiles[i].c_str(), &opts).text;
            ASSERT_FALSE(expected.empty()) << smiles[i];
            // The family text of the family text must be itself.
            EXPECT_EQ(call(tautomer_family_canonical, expected.c_str(), &opts).text, expected) << smiles[i];
            auto mol = parse(smiles[i]);
            ASSERT_TRUE(mol);
            // The two large molecules get ten shuffled spellings each, and the data-set molecules
            // get two each.
            const int orders = i < large.size() ? 10 : 2;
            for (int k = 0; k < orders; ++k) {
                const std::string shuffled = vorel_test::random_smiles(mol.get(), rng);
                EXPECT_EQ(call(tautomer_family_canonical, shuffled.c_str(), &opts).text, expected)
                    << smiles[i] << " as " << shuffled << " (max " << max_tautomers << ")";
            }
        }
    }
}

// A symmetric skeleton whose placements all score alike: the whole family is
// examined, and the choice among them may not follow atom indices within a
// symmetry class.
TEST(TautomerFamily, AlikePlacementsOnASymmetricSkeleton) {
    // Each input gets twelve random spellings. Every spelling must give the same family text as
    // the first call, even though all placements score alike.
    for (const char* smiles : {"NNN=NNNN.NNN", "NN=NNN"}) {
        const std::string expected = call(tautomer_family_canonical, smiles, nullptr).text;
        ASSERT_FALSE(expected.empty()) << smiles;
        EXPECT_EQ(call(tautomer_family_canonical, expected.c_str(), nullptr).text, expected) << smiles;
        auto mol = parse(smiles);
        std::mt19937 rng(3);
        for (int k = 0; k < 12; ++k) {
            const std::string shuffled = vorel_test::random_smiles(mol.get(), rng);
            EXPECT_EQ(call(tautomer_family_canonical, shuffled.c_str(), nullptr).text, expected) << shuffled;
        }
    }
}

// The family text is its own family text also where solving does not settle
// at once: two placements of a large conjugated region that each lead to the
// other, and radical centres whose stereo marks hide, on the first pass, that
// they pair up into double bonds.
TEST(TautomerFamily, TextsThatTakeMoreThanOnePassSettle) {
    // Only the fixed point is checked here: a second pass over the result must return it
    // unchanged.
    for (const char* smiles : {"CC(C)(C)c1ccc2occ(C(C=1ccc2occ(C(C=O)Nc3cccccCc13F)c2cO)Nc3cSPccCc13F)c2c",
                               "CC#C[C@H]C=1C#C[C@H]C=1NC"}) {
        const std::string expected = call(tautomer_family_canonical, smiles, nullptr).text;
        ASSERT_FALSE(expected.empty()) << smiles;
        EXPECT_EQ(call(tautomer_family_canonical, expected.c_str(), nullptr).text, expected) << smiles;
    }
}

// Each thread has its own scratch molecules: threads at work side by side give
// the texts one thread gives.
TEST(TautomerFamily, ThreadsAgreeWithOneThread) {
    const auto smiles = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 120);
    std::vector<std::string> expected;
    // The expected texts are computed on one thread before any worker starts.
    for (const std::string& s : smiles) expected.push_back(call(tautomer_family_canonical, s.c_str(), nullptr).text);
    std::vector<std::string> got(smiles.size());
    // Each thread takes the indices of one parity, even or odd. The two threads never write the
    // same element of got.
    auto work = [&](size_t first) {
        for (size_t i = first; i < smiles.size(); i += 2) {
            got[i] = call(tautomer_family_canonical, smiles[i].c_str(), nullptr).text;
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(got, expected);
}

// ---- Bond re-assignment ------------------------------------------------------

std::string ring_label(int k) {
    std::string label(k < 10 ? "" : "%");
    label += std::to_string(k);
    return label;
}

// Linear fused benzene rings written aromatic: 4n+2 carbons, 2n+1 double bonds.
std::string acene(int rings) {
    std::string s = "c1ccc2";
    for (int k = 3; k <= rings; ++k) s += "cc" + ring_label(k);
    s += "ccccc" + ring_label(rings);
    for (int k = rings - 1; k >= 2; --k) s += "cc" + ring_label(k);
    return s + "c1";
}

// plan_bonds is given an empty second argument and a default HydrogenShift. It must place one
// double bond per atom that needs one, or return no plan. The five-carbon ring c1cccc1 has no such
// placement, while acene(60) needs 121 double bonds.
TEST(TautomerBonds, AssignsOneDoubleBondWhereNeededOrFails) {
    struct Case {
        std::string smiles;
        bool solvable;
        int doubles;
    };
    for (const Case& c : {Case{"c1ccccc1", true, 3}, Case{"c1cc[nH]c1", true, 2}, Case{"c1c[nH]cn1", true, 2},
                          Case{"c1cscn1", true, 2}, Case{"c1cocn1", true, 2}, Case{"C[n+]1ccccc1", true, 3},
                          Case{"c1cccc1", false, 0}, Case{acene(60), true, 121}}) {
        // The reader refuses "c1cccc1"; as a bare graph it reaches the planner.
        auto mol = c.solvable ? parse(c.smiles) : vorel_test::graph(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        const auto plan = vorel::plan_bonds(mol.get(), {}, vorel::HydrogenShift{});
        ASSERT_EQ(plan.has_value(), c.solvable) << c.smiles;
        if (plan) {
            EXPECT_EQ(static_cast<int>(plan->doubles.size()), c.doubles) << c.smiles;
        }
    }
}

}  // namespace
