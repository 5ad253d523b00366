// SMILES hash descriptors: XXH32 hashes of the text written with the default
// output options (the molecule's own atom order), of its n-grams, windows and
// character-class substrings, scaled to [0, 1). The statistics are
// collected once per molecule state and kept as per-molecule shared data.
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/smiles_text.hpp"
#include "descriptors/xxhash32.hpp"

#include <algorithm>
#include <limits>

// clang-format off
#define HASH_DESCRIPTORS(X) \
    X(HashFull0, hash_full0, "XXH32 of the SMILES, seed 0 (scaled)") \
    X(HashFull1, hash_full1, "XXH32 of the SMILES, seed 0x12345678 (scaled)") \
    X(HashFull2, hash_full2, "XXH32 of the SMILES, seed 0xDEADBEEF (scaled)") \
    X(HashBigram, hash_bigram, "Mean XXH32 of the character bigrams (scaled)") \
    X(HashTrigram, hash_trigram, "Mean XXH32 of the character trigrams (scaled)") \
    X(HashQuadgram, hash_quadgram, "Mean XXH32 of the character 4-grams (scaled)") \
    X(HashAromatic, hash_aromatic, "XXH32 of the lower-case letters (scaled)") \
    X(HashAliphatic, hash_aliphatic, "XXH32 of the upper-case letters (scaled)") \
    X(HashHetero, hash_hetero, "XXH32 of the heteroatom letters (scaled)") \
    X(HashRing, hash_ring, "XXH32 of the ring-closure digits (scaled)") \
    X(HashBranch, hash_branch, "XXH32 of the branch parentheses (scaled)") \
    X(MinHash0, minhash0, "MinHash of the bigrams, seed 0 (scaled)") \
    X(MinHash1, minhash1, "MinHash of the bigrams, seed 0x1111 (scaled)") \
    X(MinHash2, minhash2, "MinHash of the bigrams, seed 0x2222 (scaled)") \
    X(MinHash3, minhash3, "MinHash of the bigrams, seed 0x3333 (scaled)") \
    X(MinHash4, minhash4, "MinHash of the bigrams, seed 0x4444 (scaled)") \
    X(MinHash5, minhash5, "MinHash of the bigrams, seed 0x5555 (scaled)") \
    X(MinHash6, minhash6, "MinHash of the bigrams, seed 0x6666 (scaled)") \
    X(MinHash7, minhash7, "MinHash of the bigrams, seed 0x7777 (scaled)") \
    X(HashWindowMin, hash_window_min, "Smallest 4-character window hash (scaled)") \
    X(HashWindowMax, hash_window_max, "Largest 4-character window hash (scaled)") \
    X(HashWindowMean, hash_window_mean, "Mean 4-character window hash (scaled)") \
    X(HashPosWeight, hash_pos_weight, "Position-weighted character hash per character (scaled)") \
    X(HashXorChain, hash_xor_chain, "XOR of position-seeded character hashes (scaled)") \
    X(HashTransition, hash_transition, "XOR of character-class transition hashes (scaled)") \
    X(HashAcidic, hash_acidic, "XXH32 of the acidic-oxygen letters (scaled)") \
    X(HashBasic, hash_basic, "XXH32 of the basic-nitrogen letters (scaled)") \
    X(HashEntropy, hash_entropy, "Window hash range / mean window hash") \
    X(HashMinVar, hash_min_var, "Variance of the eight MinHash values") \
    X(HashIonizable, hash_ionizable, "Acidic hash XOR shifted basic hash (scaled)")
// clang-format on

namespace vorel::desc {

// Expands each X-macro row to an enumerator, so the slot order is the row order of
// HASH_DESCRIPTORS and every per-descriptor reader and registration row indexes the same position.
#define VOREL_HASH_SLOT(name, snake, description) kHash_##name,
enum HashSlot : std::size_t { HASH_DESCRIPTORS(VOREL_HASH_SLOT) kHashSlotCount };
#undef VOREL_HASH_SLOT
// Keeps the macro table and the declared count in step: adding or removing a row without updating
// kHashCount fails to compile.
static_assert(kHashSlotCount == kHashCount);

// Declares one reader per row; the definitions further down come from the same macro, so the names
// always match the enum slots.
#define VOREL_HASH_DECLARE(name, snake, description) \
    vorel_status_t desc_##snake(const molecule_t* mol, descriptor_value_t* value);
HASH_DESCRIPTORS(VOREL_HASH_DECLARE)
#undef VOREL_HASH_DECLARE

int descriptors_compute_hash_all(const molecule_t* mol, descriptor_value_t* values);

namespace {

// All bits set marks "no value seen yet" for the running minima; hash_values maps a minimum still
// equal to it back to 0.
constexpr uint32_t kAllBits = std::numeric_limits<uint32_t>::max();
constexpr double kScale = 2.3283064365386963e-10;  // 2^-32

// Only the first characters take part in the class scan.
constexpr std::size_t kScanLimit = 500;

// A class string with a fixed capacity: characters past it are dropped, so
// a long SMILES never writes past the buffer and strings that fit keep their
// hashes.
template <std::size_t Capacity>
class ClassString {
public:
    // Silently drops characters past Capacity, so hashes of strings that fit are unaffected by the
    // cap.
    void push(char c) {
        if (size_ < Capacity) chars_[size_++] = c;
    }
    // An empty class string hashes to 0 rather than to the seeded hash of zero bytes, so a SMILES
    // with no ring digits gives HashRing 0.
    uint32_t hash(uint32_t seed) const { return size_ > 0 ? xxhash32(chars_.data(), size_, seed) : 0; }

private:
    std::array<char, Capacity> chars_{};
    std::size_t size_ = 0;
};

// Maps a character to one of five class letters; the scan sorts by it and HashTransition hashes
// pairs of it. For example '(' and ')' both give 'b', '=' and '[' both give 'o'.
char class_letter(unsigned char c) {
    if (c >= 'a' && c <= 'z') return 'a';
    if (c >= 'A' && c <= 'Z') return 'A';
    if (c >= '0' && c <= '9') return 'd';
    if (c == '(' || c == ')') return 'b';
    return 'o';
}

bool is_hetero_letter(unsigned char c) {
    switch (c) {
        case 'N': case 'n': case 'O': case 'o': case 'F': case 'I': case 'P': case 'S': case 'p': case 's': return true;
        default: return false;
    }
}

// Multiplies by 2^-32, so a 32-bit hash lands in [0, 1): 2^31 gives 0.5 and the largest hash gives
// just under 1.
double scaled(double v) { return v * kScale; }

// The per-molecule shared record of all hash values, in slot order; every reader copies from it.
struct HashValues {
    std::array<double, kHashCount> v{};

    // Hashes the default SMILES text; a null WrittenSmiles yields false and no values.
    bool compute(const molecule_t* mol) {
        const WrittenSmiles* texts = shared_data<WrittenSmiles>(mol);
        if (texts == nullptr) return false;
        hash_stats_t stats;
        collect_hash_stats(texts->default_text, &stats);
        v = hash_values(stats);
        return true;
    }
};

vorel_status_t read_hash(const molecule_t* mol, descriptor_value_t* value, HashSlot slot) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const HashValues* values = shared_data<HashValues>(mol);
    // A null shared record is reported as a memory error.
    if (values == nullptr) return VOREL_ERROR_MEMORY;
    value->d = values->v[slot];
    return VOREL_OK;
}

}  // namespace

// Resets every statistic first, then seeds the minima with all bits, so an empty text returns with
// zero sums and sentinel minima, and every derived value becomes 0.
void collect_hash_stats(std::string_view text, hash_stats_t* stats) {
    hash_stats_t& s = *stats;
    s = hash_stats_t{};
    s.window4_min = kAllBits;
    std::fill(std::begin(s.minhash), std::end(s.minhash), kAllBits);
    const std::size_t n = text.size();
    s.smiles_len = n;
    if (n == 0) return;
    const char* t = text.data();

    s.full_hash_s0 = xxhash32(t, n, 0);
    s.full_hash_s1 = xxhash32(t, n, 0x12345678U);
    s.full_hash_s2 = xxhash32(t, n, 0xDEADBEEFU);

    // The three large buffers (510) exceed the 500 scanned characters and never drop anything;
    // ring (62) and branch, acidic and basic (126) can fill up on long SMILES.
    ClassString<510> aromatic, aliphatic, hetero;
    ClassString<62> ring;
    ClassString<126> branch, acidic, basic;
    // Only the class hashes, transitions, XOR chain and position sum are limited to the first 500
    // characters; the full-text and n-gram hashes below read the whole text.
    const std::size_t scan = std::min(n, kScanLimit);
    for (std::size_t i = 0; i < scan; ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        const char cls = class_letter(c);
        switch (cls) {
            case 'a': aromatic.push(t[i]); break;
            case 'A': aliphatic.push(t[i]); break;
            case 'd': ring.push(t[i]); break;
            case 'b': branch.push(t[i]); break;
            default: break;
        }
        if (is_hetero_letter(c)) hetero.push(t[i]);
        // An 'O' counts as acidic when the character before it is ')' (from index 2) or the one
        // two back is '=' (from index 4).
        if (c == 'O' && ((i > 1 && t[i - 1] == ')') || (i > 3 && t[i - 2] == '='))) acidic.push('O');
        // An N or n counts as basic unless directly preceded by '='.
        if ((c == 'N' || c == 'n') && (i == 0 || t[i - 1] != '=')) basic.push(t[i]);

        // The first character has no predecessor and so no transition.
        if (i > 0) {
            // Example: in "CC(" at i = 2 the previous class is 'A' and the current 'b', so the
            // pair "Ab" is hashed with seed 2 and XORed in; runs of one class add nothing.
            const char previous = class_letter(static_cast<unsigned char>(t[i - 1]));
            if (previous != cls) {
                const char pair[2] = {previous, cls};
                s.transition_hash ^= xxhash32(pair, 2, static_cast<uint32_t>(i));
            }
        }
        // Seeding each one-character hash with 31 x i makes the XOR chain depend on where each
        // character sits, not just which characters occur.
        s.xor_chain ^= xxhash32(t + i, 1, static_cast<uint32_t>(31 * i));
        // Weights each character hash by its 1-based position into a 64-bit sum; HashPosWeight
        // later divides the scaled sum by the full text length.
        s.pos_weighted_sum += static_cast<uint64_t>(i + 1) * xxhash32(t + i, 1, 0);
    }
    s.aromatic_hash = aromatic.hash(170);
    s.aliphatic_hash = aliphatic.hash(187);
    s.hetero_hash = hetero.hash(204);
    s.ring_hash = ring.hash(221);
    s.branch_hash = branch.hash(238);
    s.acidic_hash = acidic.hash(172);
    s.basic_hash = basic.hash(186);

    // A text of n characters has n-1 bigrams, n-2 trigrams and n-3 windows; "CCO" gives 2 bigrams,
    // 1 trigram and no window.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        s.bigram_sum += xxhash32(t + i, 2, 0x2222U);
        // MinHash k keeps the smallest bigram hash under seed k x 0x1111, so k = 0 uses seed 0 and
        // k = 7 uses 0x7777, matching the row descriptions.
        for (uint32_t k = 0; k < 8; ++k) s.minhash[k] = std::min(s.minhash[k], xxhash32(t + i, 2, k * 0x1111U));
        ++s.n_bigrams;
    }
    for (std::size_t i = 0; i + 2 < n; ++i) {
        s.trigram_sum += xxhash32(t + i, 3, 0x3333U);
        ++s.n_trigrams;
    }
    for (std::size_t i = 0; i + 3 < n; ++i) {
        s.quadgram_sum += xxhash32(t + i, 4, 0x4444U);
        // The window hash uses its own seed, distinct from the 4-gram hash on the line before,
        // though both cover the same four characters.
        const uint32_t w = xxhash32(t + i, 4, 0xAAAAU);
        s.window4_sum += w;
        s.window4_min = std::min(s.window4_min, w);
        s.window4_max = std::max(s.window4_max, w);
        ++s.n_quadgrams;
        ++s.n_windows;
    }
}

std::array<double, kHashCount> hash_values(const hash_stats_t& s) {
    std::array<double, kHashCount> out{};
    const auto set = [&out](HashSlot slot, double v) { out[slot] = v; };
    // Means of an empty n-gram set are 0, so texts shorter than two, three or four characters give
    // 0 for the bigram, trigram or 4-gram values.
    const auto mean = [](uint64_t sum, int count) {
        return count > 0 ? static_cast<double>(sum) / static_cast<double>(count) : 0.0;
    };
    set(kHash_HashFull0, scaled(s.full_hash_s0));
    set(kHash_HashFull1, scaled(s.full_hash_s1));
    set(kHash_HashFull2, scaled(s.full_hash_s2));
    set(kHash_HashBigram, scaled(mean(s.bigram_sum, s.n_bigrams)));
    set(kHash_HashTrigram, scaled(mean(s.trigram_sum, s.n_trigrams)));
    set(kHash_HashQuadgram, scaled(mean(s.quadgram_sum, s.n_quadgrams)));
    set(kHash_HashAromatic, scaled(s.aromatic_hash));
    set(kHash_HashAliphatic, scaled(s.aliphatic_hash));
    set(kHash_HashHetero, scaled(s.hetero_hash));
    set(kHash_HashRing, scaled(s.ring_hash));
    set(kHash_HashBranch, scaled(s.branch_hash));

    double minhash_sum = 0.0;
    double minhash_sq = 0.0;
    for (std::size_t k = 0; k < 8; ++k) {
        // Relies on MinHash0 to MinHash7 being consecutive rows of the macro table; a minimum
        // still at all bits (fewer than two characters) becomes 0.
        const double m = s.minhash[k] == kAllBits ? 0.0 : scaled(s.minhash[k]);
        out[kHash_MinHash0 + k] = m;
        minhash_sum += m;
        minhash_sq += m * m;
    }
    set(kHash_HashWindowMin, s.window4_min == kAllBits ? 0.0 : scaled(s.window4_min));
    set(kHash_HashWindowMax, scaled(s.window4_max));
    // The unscaled window mean is kept because HashEntropy divides the unscaled max-min range by
    // it.
    const double window_mean = mean(s.window4_sum, s.n_windows);
    set(kHash_HashWindowMean, scaled(window_mean));
    set(kHash_HashPosWeight,
        s.smiles_len > 0 ? scaled(static_cast<double>(s.pos_weighted_sum)) / static_cast<double>(s.smiles_len) : 0.0);
    set(kHash_HashXorChain, scaled(s.xor_chain));
    set(kHash_HashTransition, scaled(s.transition_hash));
    set(kHash_HashAcidic, scaled(s.acidic_hash));
    set(kHash_HashBasic, scaled(s.basic_hash));
    set(kHash_HashEntropy, s.n_windows > 0 && window_mean > 0.0
                               ? (static_cast<double>(s.window4_max) - static_cast<double>(s.window4_min)) / window_mean
                               : 0.0);
    // Population variance over the eight scaled MinHash values, dividing by 8, not 7.
    const double minhash_mean = minhash_sum / 8.0;
    // Mean of squares minus squared mean can round below zero.
    set(kHash_HashMinVar, std::max(0.0, minhash_sq / 8.0 - minhash_mean * minhash_mean));
    set(kHash_HashIonizable, scaled(s.acidic_hash ^ (s.basic_hash >> 1)));
    return out;
}

// Copies every slot in order and returns the count, or -1 when an argument or the shared record is
// null.
int descriptors_compute_hash_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return -1;
    const HashValues* computed = shared_data<HashValues>(mol);
    if (computed == nullptr) return -1;
    for (std::size_t k = 0; k < kHashCount; ++k) values[k].d = computed->v[k];
    return static_cast<int>(kHashCount);
}

// Each generated reader forwards to read_hash with its own slot, so all of them share one
// computation per molecule.
#define VOREL_HASH_DEFINE(name, snake, description)                                  \
    vorel_status_t desc_##snake(const molecule_t* mol, descriptor_value_t* value) { \
        return read_hash(mol, value, kHash_##name);                                  \
    }
HASH_DESCRIPTORS(VOREL_HASH_DEFINE)
#undef VOREL_HASH_DEFINE

void descriptors_register_hash() {
#define VOREL_HASH_ROW(name, snake, description) \
    {#name, description, DESC_CATEGORY_FINGERPRINT, DESC_VALUE_DOUBLE, &desc_##snake},
    // Rows are built from the same macro as the enum, so registration order equals slot order and
    // each row points at its own reader.
    static constexpr DescriptorSpec kRows[] = {HASH_DESCRIPTORS(VOREL_HASH_ROW)};
#undef VOREL_HASH_ROW
    register_family(kRows);
}

}  // namespace vorel::desc
