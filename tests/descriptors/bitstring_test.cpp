// Character and bit statistics of SMILES text.
#include "descriptors/smiles_text.hpp"
#include "descriptors/xxhash32.hpp"

#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Registration order of the family.
enum Slot {
    LowercaseRatio, CaseAlternation, Bit5Sum, CaseEntropy, BitColumnSum, BitColumnVariance, HighNibbleSum,
    LowNibbleSum, NibbleRatio, HammingDistanceSum, MeanHammingDistance, XORChainValue, BitTransitions,
    TotalPopcount, MeanPopcount, PopcountVariance, BitDensity, StructureCharCount, DigitCount, BranchDepth,
    ShannonEntropy, UniqueCharCount, StringLength, DJB2Hash, CharacterSum, HeteroCharSum, CarbonCharRatio,
    ENegPopcount, WeightedElemSum, MeanCharValue
};

// Fixture that builds the descriptor registry once for the whole suite and releases it after the
// last test, so every test can look descriptors up by name.
class BitstringTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
    static void TearDownTestSuite() { descriptors_cleanup(); }
};

// Goes through the registry by name rather than calling the text function, so it also checks that
// these descriptors read the molecule's SMILES text: "OCC" has 3 characters, 2 distinct ones, and
// 2 of the 3 are C.
TEST_F(BitstringTest, EthanolFromTheRegistry) {
    auto mol = vorel_test::parse("OCC");
    ASSERT_TRUE(mol);
    struct Case {
        const char* name;
        double expected;
    };
    for (const Case& c : {Case{"StringLength", 3}, Case{"DigitCount", 0}, Case{"BranchDepth", 0},
                          Case{"UniqueCharCount", 2}, Case{"CarbonCharRatio", 2.0 / 3}}) {
        descriptor_value_t value{};
        ASSERT_EQ(descriptor_compute(mol.get(), c.name, &value), VOREL_OK);
        EXPECT_DOUBLE_EQ(value.d, c.expected) << c.name;
    }
}

TEST_F(BitstringTest, ValuesOfAShortText) {
    // C = 0x43 (bits 0, 1, 6), O = 0x4F (bits 0-3, 6).
    const auto v = vorel::desc::bitstring_values("CCO");
    // Popcounts are summed over all characters: 3 + 3 + 5 = 11.
    EXPECT_DOUBLE_EQ(v[BitColumnSum], 11);
    // Population variance of the eight bit-column counts. Bits 0, 1 and 6 hold 3, bits 2 and 3
    // hold 1, and the other three hold 0, so the mean is 1.375. The squared deviations are
    // 3*2.640625 + 2*0.140625 + 3*1.890625 = 13.875, which is then divided by 8.
    EXPECT_DOUBLE_EQ(v[BitColumnVariance], 13.875 / 8);
    // C ^ C cancels, which leaves O.
    EXPECT_DOUBLE_EQ(v[XORChainValue], 'O');
    EXPECT_DOUBLE_EQ(v[DJB2Hash], 2250);  // 193452250 mod 10000
    // Each of the three characters has high nibble 4.
    EXPECT_DOUBLE_EQ(v[HighNibbleSum], 12);
    EXPECT_DOUBLE_EQ(v[LowNibbleSum], 3 + 3 + 15);
    EXPECT_DOUBLE_EQ(v[NibbleRatio], 12.0 / 21);
    // C to C differs in no bit and C to O (0x43 ^ 0x4F = 0x0C) differs in 2, so the sum is 2; the
    // mean divides by the 2 adjacent pairs.
    EXPECT_DOUBLE_EQ(v[HammingDistanceSum], 2);
    EXPECT_DOUBLE_EQ(v[MeanHammingDistance], 1);
    EXPECT_DOUBLE_EQ(v[BitTransitions], 3 + 2);  // popcount('C') + Hamming sum
    // Neither 'C' nor 'O' has bit 5 (0x20) set.
    EXPECT_DOUBLE_EQ(v[Bit5Sum], 0);
    EXPECT_DOUBLE_EQ(v[WeightedElemSum], 2.55 * 2 + 3.44);
    EXPECT_DOUBLE_EQ(v[ENegPopcount], 5);
    EXPECT_DOUBLE_EQ(v[HeteroCharSum], 'O');
    EXPECT_DOUBLE_EQ(v[MeanCharValue], (67.0 + 67 + 79) / 3);
    // Mean of the squares minus the squared mean, taken over popcounts 3, 3 and 5.
    EXPECT_DOUBLE_EQ(v[PopcountVariance], (9 + 9 + 25) / 3.0 - (11 / 3.0) * (11 / 3.0));
}

TEST_F(BitstringTest, LettersCaseAndBranches) {
    const auto ring = vorel::desc::bitstring_values("c1ccccc1");
    // The ratio is taken over all 8 characters, digits included, so the two ring digits keep it
    // below 1.
    EXPECT_DOUBLE_EQ(ring[LowercaseRatio], 6.0 / 8);
    EXPECT_DOUBLE_EQ(ring[DigitCount], 2);
    EXPECT_DOUBLE_EQ(ring[CaseAlternation], 0);
    EXPECT_DOUBLE_EQ(ring[CaseEntropy], 0);
    // Every character here, 'c' (0x63) and '1' (0x31), has bit 5 set.
    EXPECT_DOUBLE_EQ(ring[Bit5Sum], 8);

    const auto mixed = vorel::desc::bitstring_values("Cc1C");
    EXPECT_DOUBLE_EQ(mixed[CaseAlternation], 2);  // the digit between c and C is not a letter
    EXPECT_NEAR(mixed[CaseEntropy], -(2.0 / 3) * std::log2(2.0 / 3) - (1.0 / 3) * std::log2(1.0 / 3), 1e-12);

    // Depth is the deepest parenthesis nesting, not the number of branches.
    EXPECT_DOUBLE_EQ(vorel::desc::bitstring_values("C(C(C))C")[BranchDepth], 2);
    EXPECT_DOUBLE_EQ(vorel::desc::bitstring_values("CCCC")[BranchDepth], 0);
    EXPECT_DOUBLE_EQ(vorel::desc::bitstring_values("C[C@H](F)/C=C\\#")[StructureCharCount], 9);

    // "Cl" and "Br" add both characters; their C also counts as carbon.
    const auto halides = vorel::desc::bitstring_values("ClCBr");
    EXPECT_DOUBLE_EQ(halides[HeteroCharSum], 'C' + 'l' + 'B' + 'r');
    // The C in "Cl" plus the lone C give 2 carbon characters out of 5.
    EXPECT_DOUBLE_EQ(halides[CarbonCharRatio], 2.0 / 5);
    // Only the two carbons add a weight; the halogen pairs add none.
    EXPECT_DOUBLE_EQ(halides[WeightedElemSum], 2 * 2.55);
}

TEST_F(BitstringTest, EmptyAndOneCharacterTexts) {
    const auto empty = vorel::desc::bitstring_values("");
    // There are thirty slots, one per Slot value. On empty text only DJB2Hash is nonzero, because
    // it keeps the hash's start value 5381.
    for (int k = 0; k < 30; ++k) {
        EXPECT_EQ(empty[static_cast<size_t>(k)], k == DJB2Hash ? 5381.0 : 0.0) << k;
    }
    const auto one = vorel::desc::bitstring_values("N");
    // One character has no adjacent pair, so the pair-based values stay 0 instead of dividing by
    // zero.
    EXPECT_EQ(one[MeanHammingDistance], 0.0);
    EXPECT_EQ(one[HammingDistanceSum], 0.0);
    EXPECT_EQ(one[PopcountVariance], 0.0);
    EXPECT_EQ(one[ShannonEntropy], 0.0);
    EXPECT_EQ(one[BitTransitions], 4.0);  // popcount of N (0x4E)
}

TEST_F(BitstringTest, CanonicalisedMoleculeUsesItsCanonicalTextAndHashesTheDefaultText) {
    // Ethanol written O first: its canonical text starts elsewhere, while the
    // default output (read by the hash family) keeps the atom order.
    auto mol = vorel_test::parse("OCC");
    ASSERT_TRUE(mol);
    // Canonicalisation must run before either text call, since the canonical text is read from its
    // result.
    ASSERT_EQ(molecule_canonicalize(mol.get(), nullptr), VOREL_OK);
    char* canonical = molecule_to_canonical_smiles_str(mol.get());
    char* plain = molecule_to_smiles(mol.get(), nullptr);
    ASSERT_NE(canonical, nullptr);
    ASSERT_NE(plain, nullptr);
    // Both returned buffers are copied into std::string before being released with std::free, so
    // the comparisons below do not touch freed memory.
    const std::string canonical_text = canonical;
    const std::string plain_text = plain;
    std::free(canonical);
    std::free(plain);
    // If the two texts were equal, the hash comparisons below could not tell which text each
    // family reads.
    ASSERT_NE(canonical_text, plain_text);
    descriptor_value_t value{};
    ASSERT_EQ(descriptor_compute(mol.get(), "DJB2Hash", &value), VOREL_OK);
    EXPECT_EQ(value.d, vorel::desc::bitstring_values(canonical_text)[DJB2Hash]);
    EXPECT_NE(value.d, vorel::desc::bitstring_values(plain_text)[DJB2Hash]);
    ASSERT_EQ(descriptor_compute(mol.get(), "HashFull0", &value), VOREL_OK);
    // HashFull0 is xxhash32 of the plain text with seed 0, multiplied by the fixed factor;
    // equality is exact because both sides use the same formula.
    EXPECT_EQ(value.d, vorel::desc::xxhash32(plain_text.data(), plain_text.size(), 0) * 2.3283064365386963e-10);
}

TEST_F(BitstringTest, MissingArgumentsAreRefused) {
    const descriptor_def_t* def = descriptor_get("DJB2Hash");
    ASSERT_NE(def, nullptr);
    auto mol = vorel_test::parse("C");
    descriptor_value_t value{};
    // Calls the compute pointer directly, bypassing descriptor_compute, so each null argument
    // reaches the descriptor itself.
    EXPECT_EQ(def->compute(nullptr, &value), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(def->compute(mol.get(), nullptr), VOREL_ERROR_INVALID_INPUT);
}

}  // namespace
