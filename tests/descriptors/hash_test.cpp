// XXH32 and the SMILES hash statistics.
#include "descriptors/smiles_text.hpp"
#include "descriptors/xxhash32.hpp"

#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using vorel::desc::collect_hash_stats;
using vorel::desc::hash_stats_t;
using vorel::desc::hash_values;
using vorel::desc::xxhash32;

// Registration order of the family.
enum Slot {
    // Indexes into the array that hash_values returns. The order must match the family's
    // registration order.
    HashFull0, HashFull1, HashFull2, HashBigram, HashTrigram, HashQuadgram, HashAromatic, HashAliphatic,
    HashHetero, HashRing, HashBranch, MinHash0, MinHash1, MinHash2, MinHash3, MinHash4, MinHash5, MinHash6,
    MinHash7, HashWindowMin, HashWindowMax, HashWindowMean, HashPosWeight, HashXorChain, HashTransition,
    HashAcidic, HashBasic, HashEntropy, HashMinVar, HashIonizable
};

// Factor that turns a uint32_t hash into the scaled double value the registry reports. The range
// checks below expect the results to fall in [0, 1).
constexpr double kScale = 2.3283064365386963e-10;

uint32_t xxh(const std::string& s, uint32_t seed) { return xxhash32(s.data(), s.size(), seed); }

// Fills a fresh statistics record from raw text. No molecule or parsing is involved.
hash_stats_t stats_of(const std::string& text) {
    hash_stats_t s;
    collect_hash_stats(text, &s);
    return s;
}

class HashTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
    static void TearDownTestSuite() { descriptors_cleanup(); }
};

// Pins the hash function to fixed reference outputs for four inputs.
TEST_F(HashTest, Xxhash32MatchesPublishedValues) {
    EXPECT_EQ(xxh("", 0), 46947589u);
    EXPECT_EQ(xxh("a", 0), 0x550D7456u);
    EXPECT_EQ(xxh("abc", 0), 0x32D153FFu);
    EXPECT_EQ(xxh("Nobody inspects the spammish repetition", 0), 0xE2293B2Fu);  // 16-byte lanes
}

// One character yields no bigrams and no four-character windows, so the min-hash and window values
// stay 0. With a single position, HashPosWeight equals HashFull0.
TEST_F(HashTest, OneCharacterTextHasNoPairsOrWindows) {
    const auto v = hash_values(stats_of("C"));
    for (int k = MinHash0; k <= MinHash7; ++k) EXPECT_EQ(v[static_cast<size_t>(k)], 0.0) << k;
    EXPECT_EQ(v[HashWindowMin], 0.0);
    EXPECT_EQ(v[HashWindowMax], 0.0);
    EXPECT_EQ(v[HashEntropy], 0.0);
    EXPECT_EQ(v[HashBigram], 0.0);
    EXPECT_EQ(v[HashMinVar], 0.0);
    EXPECT_EQ(v[HashTransition], 0.0);  // no transition into the first character
    EXPECT_DOUBLE_EQ(v[HashFull0], xxh("C", 0) * kScale);
    EXPECT_DOUBLE_EQ(v[HashAliphatic], xxh("C", 187) * kScale);
    EXPECT_DOUBLE_EQ(v[HashPosWeight], xxh("C", 0) * kScale);
}

TEST_F(HashTest, EmptyTextGivesZeros) {
    const auto v = hash_values(stats_of(""));
    for (size_t k = 0; k < v.size(); ++k) EXPECT_EQ(v[k], 0.0) << k;
}

// The seven-character text gives 7 − 2 + 1 = 6 bigrams, 5 trigrams and 4 windows of four. The
// transition hash XORs one term per change of character class, each seeded with the index of the
// second character. C→C at index 1 adds no term.
TEST_F(HashTest, StatisticsOfAShortText) {
    const std::string t = "CC(=O)O";
    const hash_stats_t s = stats_of(t);
    EXPECT_EQ(s.full_hash_s1, xxh(t, 0x12345678));
    EXPECT_EQ(s.n_bigrams, 6);
    EXPECT_EQ(s.n_trigrams, 5);
    EXPECT_EQ(s.n_windows, 4);
    // Only the O after ")" is acidic; neither O follows "=" two places back at i > 3.
    EXPECT_EQ(s.acidic_hash, xxh("O", 172));
    EXPECT_EQ(s.branch_hash, xxh("()", 238));
    EXPECT_EQ(s.hetero_hash, xxh("OO", 204));
    EXPECT_EQ(s.ring_hash, 0u);
    EXPECT_EQ(s.transition_hash, xxh("Ab", 2) ^ xxh("bo", 3) ^ xxh("oA", 4) ^ xxh("Ab", 5) ^ xxh("bA", 6));
    uint32_t min3 = 0xFFFFFFFFu;
    // MinHash slot 3 is the smallest bigram hash under seed 3·0x1111.
    for (size_t i = 0; i + 1 < t.size(); ++i) min3 = std::min(min3, xxh(t.substr(i, 2), 3 * 0x1111));
    EXPECT_EQ(s.minhash[3], min3);

    const auto v = hash_values(s);
    double mean = 0, sq = 0;
    for (int k = MinHash0; k <= MinHash7; ++k) {
        mean += v[static_cast<size_t>(k)] / 8;
        sq += v[static_cast<size_t>(k)] * v[static_cast<size_t>(k)] / 8;
    }
    // HashMinVar is the population variance of the eight scaled min-hashes, computed as the mean
    // of the squares minus the square of the mean.
    EXPECT_NEAR(v[HashMinVar], sq - mean * mean, 1e-15);
    EXPECT_GE(v[HashMinVar], 0.0);
    EXPECT_DOUBLE_EQ(v[HashIonizable], (s.acidic_hash ^ (s.basic_hash >> 1)) * kScale);
    // With 4 windows here, this is the window hash spread divided by the mean window hash, which
    // is why it is not bounded by 1.
    EXPECT_DOUBLE_EQ(v[HashEntropy], (double(s.window4_max) - s.window4_min) / (double(s.window4_sum) / 4));
    // Scaled hashes and their means lie in [0, 1); the position weights grow
    // with the length and the entropy is unscaled.
    for (size_t k = 0; k < v.size(); ++k) {
        EXPECT_GE(v[k], 0.0) << k;
        if (k != HashEntropy && k != HashPosWeight) {
            EXPECT_LT(v[k], 1.0) << k;
        }
    }
}

TEST_F(HashTest, BasicNitrogensAreThoseNotAfterADoubleBond) {
    // Only the first N counts: the last N follows "=". In "C=N" the single N follows "=" and
    // nothing is hashed.
    EXPECT_EQ(stats_of("N=CC=N").basic_hash, xxh("N", 186));
    EXPECT_EQ(stats_of("c1ccncc1").basic_hash, xxh("n", 186));
    EXPECT_EQ(stats_of("C=N").basic_hash, 0u);
}

TEST_F(HashTest, LongTextsStopAtTheClassStringCapacities) {
    // More ring digits and parentheses than the class strings hold; the
    // strings keep their first characters.
    std::string t;
    // The text is 80 "N1" (160 chars), 70 "(C)O" (280 chars) and 300 'c', 740 characters in all.
    for (int i = 0; i < 80; ++i) t += "N1";
    for (int i = 0; i < 70; ++i) t += "(C)O";
    t += std::string(300, 'c');
    ASSERT_GT(t.size(), 500u);
    const hash_stats_t s = stats_of(t);
    // The ring string stops at 62 digits and the branch string at 126 characters, while the 80 N
    // and 70 O still fit.
    EXPECT_EQ(s.ring_hash, xxh(std::string(62, '1'), 221));
    std::string branches;
    for (int i = 0; i < 63; ++i) branches += "()";
    EXPECT_EQ(s.branch_hash, xxh(branches, 238));
    EXPECT_EQ(s.basic_hash, xxh(std::string(80, 'N'), 186));
    EXPECT_EQ(s.acidic_hash, xxh(std::string(70, 'O'), 172));
    // 500 characters are scanned: 160 + 280 before the aromatic run, so 60 'c'.
    EXPECT_EQ(s.aromatic_hash, xxh(std::string(60, 'c'), 170));
    // The full hash and length still cover all 740 characters, not only the 500 scanned.
    EXPECT_EQ(s.full_hash_s0, xxh(t, 0));
    EXPECT_EQ(s.smiles_len, t.size());

    // Past the capacity of the acidic and basic strings too.
    const std::string acids = std::string(1, 'C') + [] {
        std::string a;
        for (int i = 0; i < 150; ++i) a += ")O";
        return a;
    }();
    EXPECT_EQ(stats_of(acids).acidic_hash, xxh(std::string(126, 'O'), 172));
    // 400 N likewise stop at 126 in the basic string.
    EXPECT_EQ(stats_of(std::string(400, 'N')).basic_hash, xxh(std::string(126, 'N'), 186));
}

// The registry hashes the text from molecule_to_smiles, not the input "OCC", so the expected
// values are rebuilt from that text. The caller owns the returned buffer and releases it with
// std::free.
TEST_F(HashTest, RegistryValuesComeFromTheMoleculesOwnSmiles) {
    auto mol = vorel_test::parse("OCC");
    ASSERT_TRUE(mol);
    char* text = molecule_to_smiles(mol.get(), nullptr);
    ASSERT_NE(text, nullptr);
    const std::string smiles = text;
    std::free(text);
    descriptor_value_t value{};
    ASSERT_EQ(descriptor_compute(mol.get(), "HashFull0", &value), VOREL_OK);
    EXPECT_DOUBLE_EQ(value.d, xxh(smiles, 0) * kScale);
    // HashFull2 hashes the same text as HashFull0 under a different seed.
    ASSERT_EQ(descriptor_compute(mol.get(), "HashFull2", &value), VOREL_OK);
    EXPECT_DOUBLE_EQ(value.d, xxh(smiles, 0xDEADBEEF) * kScale);
    const descriptor_def_t* def = descriptor_get("HashIonizable");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->compute(nullptr, &value), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(def->compute(mol.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
}

}  // namespace
