// Bitstring descriptors: character, bit and nibble statistics of the SMILES
// text written with the canonical output options. The 30 values are
// computed once per molecule state and kept as per-molecule shared data.
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/smiles_text.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

// clang-format off
#define BITSTRING_DESCRIPTORS(X) \
    X(LowercaseRatio, lowercase_ratio, "Lower-case letters / SMILES length") \
    X(CaseAlternation, case_alternation, "Case changes between consecutive letters of the SMILES") \
    X(Bit5Sum, bit5_sum, "SMILES characters with bit 5 (0x20) set") \
    X(CaseEntropy, case_entropy, "Shannon entropy of upper/lower case letters (bits)") \
    X(BitColumnSum, bit_column_sum, "Total 1 bits over the SMILES characters") \
    X(BitColumnVariance, bit_column_variance, "Variance of the 8 bit-position counts of the SMILES") \
    X(HighNibbleSum, high_nibble_sum, "Sum of the high nibbles of the SMILES characters") \
    X(LowNibbleSum, low_nibble_sum, "Sum of the low nibbles of the SMILES characters") \
    X(NibbleRatio, nibble_ratio, "High nibble sum / low nibble sum") \
    X(HammingDistanceSum, hamming_distance_sum, "Bit differences between consecutive SMILES characters") \
    X(MeanHammingDistance, mean_hamming_distance, "Mean bit difference between consecutive SMILES characters") \
    X(XORChainValue, xor_chain_value, "XOR of all SMILES characters") \
    X(BitTransitions, bit_transitions, "Bit transitions along the SMILES, from a zero byte") \
    X(TotalPopcount, total_popcount, "Sum of the popcounts of the SMILES characters") \
    X(MeanPopcount, mean_popcount, "Mean popcount per SMILES character") \
    X(PopcountVariance, popcount_variance, "Variance of the per-character popcounts") \
    X(BitDensity, bit_density, "Fraction of 1 bits in the SMILES") \
    X(StructureCharCount, structure_char_count, "SMILES characters # ( ) / = @ [ \\ ]") \
    X(DigitCount, digit_count, "Digits (ring closures) in the SMILES") \
    X(BranchDepth, branch_depth, "Deepest branch nesting in the SMILES") \
    X(ShannonEntropy, shannon_entropy, "Shannon entropy of the SMILES characters (bits)") \
    X(UniqueCharCount, unique_char_count, "Distinct characters in the SMILES") \
    X(StringLength, string_length, "Length of the canonical SMILES") \
    X(DJB2Hash, djb2_hash, "DJB2 hash of the SMILES modulo 10000") \
    X(CharacterSum, character_sum, "Sum of the SMILES character codes") \
    X(HeteroCharSum, hetero_char_sum, "Sum of the character codes of heteroatom symbols") \
    X(CarbonCharRatio, carbon_char_ratio, "Carbon symbols (C, c) / SMILES length") \
    X(ENegPopcount, eneg_popcount, "Popcount over the symbols F, N, O, S, n, o, s") \
    X(WeightedElemSum, weighted_elem_sum, "Electronegativity-weighted sum of element letters") \
    X(MeanCharValue, mean_char_value, "Mean character code of the SMILES")
// clang-format on

namespace vorel::desc {

// X-macro pass giving each descriptor an enum slot kBits_<name> in list order, so slot order,
// value order and registration order all follow the list, with kBitstringSlotCount as the final
// count.
#define VOREL_BITSTRING_SLOT(name, snake, description) kBits_##name,
enum BitstringSlot : std::size_t { BITSTRING_DESCRIPTORS(VOREL_BITSTRING_SLOT) kBitstringSlotCount };
#undef VOREL_BITSTRING_SLOT
// Fails to compile if the list length differs from kBitstringCount, which sizes the value arrays.
static_assert(kBitstringSlotCount == kBitstringCount);

// Declares one desc_<snake> accessor per list entry; the definitions come from the same list
// further down.
#define VOREL_BITSTRING_DECLARE(name, snake, description) \
    vorel_status_t desc_##snake(const molecule_t* mol, descriptor_value_t* value);
BITSTRING_DESCRIPTORS(VOREL_BITSTRING_DECLARE)
#undef VOREL_BITSTRING_DECLARE

int descriptors_compute_bitstring_all(const molecule_t* mol, descriptor_value_t* values);

namespace {

// Plain ASCII range tests, independent of the C locale.
bool is_lower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Ratio that is 0 for a zero denominator, so an empty SMILES gives 0 for every ratio and mean.
double share(double num, double den) { return den != 0.0 ? num / den : 0.0; }

// Weights single characters, not element symbols: in "Cl" the C adds 2.55 and the l adds nothing.
double letter_electronegativity(unsigned char c) {
    switch (c) {
        case 'C': case 'c': return 2.55;
        case 'N': case 'n': return 3.04;
        case 'O': case 'o': return 3.44;
        case 'S': case 's': return 2.58;
        case 'P': case 'p': return 2.19;
        case 'F': return 3.98;
        default: return 0.0;
    }
}

// Single-letter heteroatom symbols; Cl and Br are recognised as two-character pairs inside
// bitstring_values, and a lone B is not counted.
bool is_hetero_char(unsigned char c) {
    switch (c) {
        case 'F': case 'I': case 'N': case 'O': case 'P': case 'S': case 'n': case 'o': case 'p': case 's': return true;
        default: return false;
    }
}

// Unlike is_hetero_char, this excludes I, P and p.
bool is_electronegative_char(unsigned char c) {
    switch (c) {
        case 'F': case 'N': case 'O': case 'S': case 'n': case 'o': case 's': return true;
        default: return false;
    }
}

bool is_structure_char(unsigned char c) {
    switch (c) {
        case '#': case '(': case ')': case '/': case '=': case '@': case '[': case '\\': case ']': return true;
        default: return false;
    }
}

// Per-molecule cache of all 30 values, filled from the canonical SMILES text; compute returns
// false when the written SMILES cannot be obtained.
struct BitstringValues {
    std::array<double, kBitstringCount> v{};

    bool compute(const molecule_t* mol) {
        const WrittenSmiles* texts = shared_data<WrittenSmiles>(mol);
        if (texts == nullptr) return false;
        v = bitstring_values(texts->canonical_text);
        return true;
    }
};

// Null arguments give VOREL_ERROR_INVALID_INPUT; a missing cache is reported as
// VOREL_ERROR_MEMORY.
vorel_status_t read_bitstring(const molecule_t* mol, descriptor_value_t* value, BitstringSlot slot) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const BitstringValues* values = shared_data<BitstringValues>(mol);
    if (values == nullptr) return VOREL_ERROR_MEMORY;
    value->d = values->v[slot];
    return VOREL_OK;
}

}  // namespace

// One pass over the bytes gathers every count and sum, then the statistics are derived and written
// into their slots; an empty text leaves all 30 values 0.
std::array<double, kBitstringCount> bitstring_values(std::string_view text) {
    std::array<double, kBitstringCount> out{};
    const auto set = [&out](BitstringSlot slot, double v) { out[slot] = v; };
    const std::size_t n = text.size();

    // Indexed by byte value, so it covers every possible unsigned char.
    std::array<std::size_t, 256> frequency{};
    std::array<double, 8> bit_counts{};
    double lower = 0, upper = 0, case_changes = 0, bit5 = 0, high_nibbles = 0, low_nibbles = 0, hamming = 0;
    double popcount_sum = 0, popcount_sq = 0, structure = 0, digits = 0, char_sum = 0, hetero_sum = 0;
    double carbon = 0, eneg_popcount = 0, weighted = 0;
    unsigned xor_all = 0;
    int depth = 0, max_depth = 0;
    // Non-letters do not reset this, so case changes are counted between consecutive letters only:
    // in "CC(=O)c" only the O to c step counts, giving 1.
    int last_letter_case = -1;  // -1 none yet, 0 lower, 1 upper
    // Unsigned arithmetic wraps modulo 2^64, and the hash is reduced modulo 10000 only at the end.
    uint64_t djb2 = 5381;

    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int pop = std::popcount(static_cast<unsigned>(c));
        ++frequency[c];
        for (int b = 0; b < 8; ++b) bit_counts[static_cast<std::size_t>(b)] += (c >> b) & 1U;
        if (is_lower(c) || is_upper(c)) {
            const int letter_case = is_upper(c) ? 1 : 0;
            if (last_letter_case >= 0 && letter_case != last_letter_case) ++case_changes;
            last_letter_case = letter_case;
            (letter_case != 0 ? upper : lower) += 1;
        }
        bit5 += (c & 0x20U) != 0;
        // c / 16 is the high nibble and c & 15 the low one; for 'C' (67) they are 4 and 3.
        high_nibbles += c / 16;
        low_nibbles += c & 15U;
        // XOR of neighbouring bytes leaves exactly the differing bits, so popcount counts them.
        if (i > 0) hamming += std::popcount(static_cast<unsigned>(c ^ static_cast<unsigned char>(text[i - 1])));
        xor_all ^= c;
        popcount_sum += pop;
        popcount_sq += static_cast<double>(pop) * pop;
        structure += is_structure_char(c);
        digits += is_digit(c);
        // Branch depth rises on '(' and falls on ')'; an unmatched ')' can push depth negative
        // without lowering max_depth.
        if (c == '(') {
            max_depth = std::max(max_depth, ++depth);
        } else if (c == ')') {
            --depth;
        }
        djb2 = djb2 * 33 + c;
        char_sum += c;
        if (is_hetero_char(c)) hetero_sum += c;
        // Cl and Br add both character codes as one symbol: 'C' + 'l' = 67 + 108 = 175, and 'B' +
        // 'r' = 66 + 114 = 180.
        if (i + 1 < n) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if ((c == 'C' && next == 'l') || (c == 'B' && next == 'r')) hetero_sum += c + next;
        }
        carbon += c == 'C' || c == 'c';
        if (is_electronegative_char(c)) eneg_popcount += pop;
        weighted += letter_electronegativity(c);
    }

    const double len = static_cast<double>(n);
    const double letters = lower + upper;
    // Binary entropy of the upper/lower letter split; letters is positive whenever a count is, so
    // no division by zero. Three upper and one lower give -(0.75 log2 0.75 + 0.25 log2 0.25) ≈
    // 0.811.
    double case_entropy = 0.0;
    for (const double count : {lower, upper}) {
        if (count > 0.0) {
            const double p = count / letters;
            case_entropy -= p * std::log2(p);
        }
    }
    // Population variance (dividing by 8) of how many characters set each of the 8 bit positions.
    double bit_mean = 0.0;
    for (const double count : bit_counts) bit_mean += count;
    bit_mean /= 8.0;
    double bit_variance = 0.0;
    for (const double count : bit_counts) bit_variance += (count - bit_mean) * (count - bit_mean);
    bit_variance /= 8.0;
    double entropy = 0.0;
    double unique = 0.0;
    // Entropy over distinct byte values; a nonzero count implies n > 0, so len is never zero here.
    for (const std::size_t count : frequency) {
        if (count == 0) continue;
        ++unique;
        const double p = static_cast<double>(count) / len;
        entropy -= p * std::log2(p);
    }
    const double mean_popcount = share(popcount_sum, len);
    // Transitions counted from a zero byte: the first character differs from zero in popcount
    // bits, and each later step adds its Hamming distance.
    const double first_popcount = n > 0 ? std::popcount(static_cast<unsigned>(static_cast<unsigned char>(text[0]))) : 0;

    set(kBits_LowercaseRatio, share(lower, len));
    set(kBits_CaseAlternation, case_changes);
    set(kBits_Bit5Sum, bit5);
    set(kBits_CaseEntropy, case_entropy);
    set(kBits_BitColumnSum, popcount_sum);
    set(kBits_BitColumnVariance, bit_variance);
    set(kBits_HighNibbleSum, high_nibbles);
    set(kBits_LowNibbleSum, low_nibbles);
    set(kBits_NibbleRatio, share(high_nibbles, low_nibbles));
    set(kBits_HammingDistanceSum, hamming);
    set(kBits_MeanHammingDistance, n >= 2 ? hamming / (len - 1.0) : 0.0);
    set(kBits_XORChainValue, xor_all);
    set(kBits_BitTransitions, first_popcount + hamming);
    set(kBits_TotalPopcount, popcount_sum);
    set(kBits_MeanPopcount, mean_popcount);
    // Mean of squares minus squared mean can round below zero.
    set(kBits_PopcountVariance, std::max(0.0, share(popcount_sq, len) - mean_popcount * mean_popcount));
    set(kBits_BitDensity, share(popcount_sum, 8.0 * len));
    set(kBits_StructureCharCount, structure);
    set(kBits_DigitCount, digits);
    set(kBits_BranchDepth, max_depth);
    set(kBits_ShannonEntropy, entropy);
    set(kBits_UniqueCharCount, unique);
    set(kBits_StringLength, len);
    set(kBits_DJB2Hash, static_cast<double>(djb2 % 10000));
    set(kBits_CharacterSum, char_sum);
    set(kBits_HeteroCharSum, hetero_sum);
    set(kBits_CarbonCharRatio, share(carbon, len));
    set(kBits_ENegPopcount, eneg_popcount);
    set(kBits_WeightedElemSum, weighted);
    set(kBits_MeanCharValue, share(char_sum, len));
    return out;
}

// Unlike the per-descriptor accessors, this reports both null arguments and a missing cache as -1;
// on success it returns the value count.
int descriptors_compute_bitstring_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return -1;
    const BitstringValues* computed = shared_data<BitstringValues>(mol);
    if (computed == nullptr) return -1;
    for (std::size_t k = 0; k < kBitstringCount; ++k) values[k].d = computed->v[k];
    return static_cast<int>(kBitstringCount);
}

// Each accessor only reads its own slot from the shared per-molecule values, so computing any one
// descriptor fills all 30.
#define VOREL_BITSTRING_DEFINE(name, snake, description)                             \
    vorel_status_t desc_##snake(const molecule_t* mol, descriptor_value_t* value) { \
        return read_bitstring(mol, value, kBits_##name);                             \
    }
BITSTRING_DESCRIPTORS(VOREL_BITSTRING_DEFINE)
#undef VOREL_BITSTRING_DEFINE

void descriptors_register_bitstring() {
// One registry row per list entry: the enum-style name as text, its description, the bitstring
// category, a double value and the accessor.
#define VOREL_BITSTRING_ROW(name, snake, description) \
    {#name, description, DESC_CATEGORY_BITSTRING, DESC_VALUE_DOUBLE, &desc_##snake},
    static constexpr DescriptorSpec kRows[] = {BITSTRING_DESCRIPTORS(VOREL_BITSTRING_ROW)};
#undef VOREL_BITSTRING_ROW
    register_family(kRows);
}

}  // namespace vorel::desc
