// Large and highly symmetric inputs: each gives a canonical text that reads
// back to itself, or a clear error, on a thread with a 1 MB stack (nothing
// recurses as deep as the input is long). The sizes keep the test quick; the
// size benchmark takes them further.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::string repeat(const std::string& unit, int n, const std::string& separator = "") {
    std::string out;
    out.reserve((unit.size() + separator.size()) * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (i > 0) out.append(separator);
        out.append(unit);
    }
    return out;
}

std::string concat(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) out.append(p);
    return out;
}

// A square grid of w x w carbons, written row by row: each row a chain, and
// each atom bonded to the one below it through a ring-closure number.
std::string square_grid(int w) {
    std::string out;
    std::vector<int> free_numbers;
    for (int k = 2 * w + 10; k >= 1; --k) free_numbers.push_back(k);
    std::vector<int> closes_at(static_cast<size_t>(w) * static_cast<size_t>(w), 0);
    auto number = [](int k) { return k > 9 ? "%(" + std::to_string(k) + ")" : std::to_string(k); };
    for (int i = 0; i < w * w; ++i) {
        if (i % w == 0 && i > 0) out += '.';
        out += 'C';
        if (closes_at[i] != 0) {
            out += number(closes_at[i]);
            free_numbers.push_back(closes_at[i]);
        }
        if (i + w < w * w) {
            closes_at[i + w] = free_numbers.back();
            free_numbers.pop_back();
            out += number(closes_at[i + w]);
        }
    }
    return out;
}

struct LargeCase {
    const char* name;
    std::string smiles;
};

std::vector<LargeCase> cases() {
    return {
        {"isolated_atoms", repeat("C", 20000, ".")},
        {"ion_pairs", repeat("[Na+].[Cl-]", 10000, ".")},
        {"pyridones", repeat("O=c1cccc[nH]1", 300, ".")},
        {"conjugated_polyamide", concat({"OC(=O)", repeat("c1ccc(cc1)NC(=O)", 120), "N"})},
        {"few_ion_pairs", repeat("[Na+].[Cl-]", 300, ".")},
        {"ethanes", repeat("CC", 1000, ".")},
        {"chain", repeat("C", 2000)},
        {"ring", concat({"C1", repeat("C", 800), "C1"})},
        {"dendrimer", concat({"C", repeat("C(CC)(CC)", 300), "C"})},
        {"nested_branches", concat({"C", repeat("(C", 2000), repeat(")", 2000)})},
        {"peptide", concat({repeat("NCC(=O)", 400), "O"})},
        {"polyphenyl", concat({"c1ccccc1", repeat("-c1ccccc1", 200)})},
        {"ladder", concat({"C1C2", repeat("C3C(C1)C1C3C2C2", 20), "C1C2"})},
        {"benzenes", repeat("c1ccccc1", 300, ".")},
        // One ring system too large to count its rings exactly.
        {"square_grid", square_grid(110)},
    };
}

// Runs `body` on a thread whose stack is 1 MB.
void on_small_stack(const std::function<void()>& body) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 1 << 20), 0);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

std::string canonical(const std::string& smiles, std::string& error) {
    char err[256] = "";
    char* text = smiles_canonicalize(smiles.c_str(), nullptr, err, sizeof err);
    error = err;
    std::string out = text != nullptr ? text : "";
    std::free(text);
    return out;
}

class LargeInput : public ::testing::TestWithParam<LargeCase> {};

TEST_P(LargeInput, FinishesOnASmallStackAndItsCanonicalTextReadsBack) {
    const LargeCase& c = GetParam();
    on_small_stack([&] {
        std::string error;
        const std::string text = canonical(c.smiles, error);
        ASSERT_FALSE(text.empty()) << error;
        EXPECT_EQ(canonical(text, error), text) << error;

        char err[256] = "";
        char* sanitized = smiles_sanitize(c.smiles.c_str(), SANITIZE_ALL, err, sizeof err);
        EXPECT_TRUE(sanitized != nullptr || err[0] != '\0');
        std::free(sanitized);
        err[0] = '\0';
        char* tautomer = tautomer_family_canonical(c.smiles.c_str(), nullptr, err, sizeof err);
        EXPECT_TRUE(tautomer != nullptr || err[0] != '\0');
        std::free(tautomer);
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, LargeInput, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<LargeCase>& info) { return std::string(info.param.name); });

// The same molecule spelled from the other end gives the same text.
TEST(LargeInput, SpellingDoesNotChangeTheText) {
    std::string error;
    const std::string chain = concat({repeat("C", 1000), "O"});
    const std::string reversed = concat({"O", repeat("C", 1000)});
    EXPECT_EQ(canonical(chain, error), canonical(reversed, error));
    const std::string salts = repeat("[Na+].[Cl-]", 500, ".");
    const std::string swapped = repeat("[Cl-].[Na+]", 500, ".");
    EXPECT_EQ(canonical(salts, error), canonical(swapped, error));
}

// Molecules above the size where the splitter refinement takes over: every
// random spelling gives the text of the written one.
TEST(LargeInput, RandomSpellingsOfLargeMoleculesGiveOneText) {
    const std::vector<std::pair<const char*, std::string>> molecules = {
        {"chain with an end group", concat({repeat("C", 3000), "O"})},
        {"substituted macrocycle", concat({"C1", repeat("C", 1500), "C(O)", repeat("C", 700), "C1"})},
        {"dendrimer", concat({"C", repeat("C(CC)(CC)", 400), "O"})},
        {"polyene", concat({"C", repeat("/C=C/C", 500), "\\C=C/O"})},
        {"chiral chain", concat({"C", repeat("[C@H](O)", 700), "C"})},
        {"ethanols", repeat("OCC", 600, ".")},
        {"polystyrene", concat({"C", repeat("C(c1ccc(F)cc1)C", 150), "C"})},
        {"amide homopolymer", concat({"N", repeat("c1ccc(cc1)C(=O)N", 150), "C"})},
        {"ladder", concat({"C1C2", repeat("C3C(C1)C1C3C2C2", 150), "C1C2"})},
        {"two macrocycles", concat({"C1", repeat("C", 700), "C1.C1", repeat("C", 705), "C1"})},
        // Each ring's two stereocentres are mirror images: only their stereo
        // tells which ring carbon comes first.
        {"meso rings", concat({"O", repeat("CC(N1C[C@@H](C)O[C@@H](C)C1)", 120), "C"})},
        {"meso alkenes", concat({"O", repeat("CC(C(/C=C/C)/C=C\\C)", 120), "C"})},
    };
    std::mt19937 rng(11);
    for (const auto& [name, smiles] : molecules) {
        vorel_test::MoleculePtr mol(smiles_to_molecule(smiles.c_str(), nullptr, 0));
        ASSERT_TRUE(mol) << name;
        ASSERT_GT(mol->num_atoms, 1024) << name;
        const std::string expected = vorel_test::canonical(smiles);
        ASSERT_EQ(expected.rfind("ERROR", 0), std::string::npos) << name << ": " << expected;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(vorel_test::canonical(vorel_test::random_smiles(mol.get(), rng)), expected) << name;
    }
}

// Below the large-molecule size, with more tied orderings than are
// compared: mirror-image centres and E/Z-different branches still give one
// text.
TEST(LargeInput, StereoSettlesTiesBeyondTheOrderingsCompared) {
    const std::vector<std::string> molecules = {
        concat({"O", repeat("CC(N1C[C@@H](C)O[C@@H](C)C1)", 40), "C"}),
        concat({"O", repeat("CC(C(/C=C/C)/C=C\\C)", 40), "C"}),
    };
    std::mt19937 rng(5);
    for (const std::string& smiles : molecules) {
        vorel_test::MoleculePtr mol(smiles_to_molecule(smiles.c_str(), nullptr, 0));
        ASSERT_TRUE(mol);
        const std::string expected = vorel_test::canonical(smiles);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(vorel_test::canonical(vorel_test::random_smiles(mol.get(), rng)), expected);
    }
}

// Rings of 60 and 72 atoms look alike atom by atom; with more tied
// orderings than are compared, the order still may not depend on which ring
// is written first.
TEST(LargeInput, UnlikeComponentsThatRefinementCannotTellApartGiveOneText) {
    const std::string small = concat({"C1", repeat("C", 58), "C1"});
    const std::string large = concat({"C1", repeat("C", 70), "C1"});
    EXPECT_EQ(vorel_test::canonical(small + "." + large), vorel_test::canonical(large + "." + small));
}

// Beside a chain of 150 atoms the hash refinement runs long enough to give
// the C and O of methanol one hash; the text still may not depend on which
// of them is written first.
TEST(LargeInput, LongRefinementKeepsUnlikeAtomsApart) {
    const std::string chain = concat({repeat("C", 150), "N."});
    EXPECT_EQ(vorel_test::canonical(chain + "CO"), vorel_test::canonical(chain + "OC"));
}

}  // namespace
