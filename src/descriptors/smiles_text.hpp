// Numbers read from the characters of a SMILES text: the bitstring family
// (over the text written with the canonical output options) and the hash
// family (over the text written with the default options).
#pragma once

#include "descriptors/family.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorel::desc {

// The two SMILES texts of a molecule, written once per molecule state. The
// writer follows the molecule's canonical order only when the molecule is
// marked canonical and has that order; otherwise both option sets give the
// same text and it is written once.
struct WrittenSmiles {
    std::string default_text;    // molecule_to_smiles with the default options
    std::string canonical_text;  // molecule_to_canonical_smiles_str

    // False when a text cannot be written (no memory).
    bool compute(const molecule_t* mol);
};

inline constexpr std::size_t kBitstringCount = 30;
inline constexpr std::size_t kHashCount = 30;

// The 30 bitstring values of a text, in registration order.
std::array<double, kBitstringCount> bitstring_values(std::string_view text);

// Per-text statistics of the hash family.
struct hash_stats_t {
    uint32_t full_hash_s0, full_hash_s1, full_hash_s2;
    uint64_t bigram_sum, trigram_sum, quadgram_sum;
    int n_bigrams, n_trigrams, n_quadgrams;
    uint32_t aromatic_hash, aliphatic_hash, hetero_hash, ring_hash, branch_hash;
    uint32_t minhash[8];
    uint32_t window4_min, window4_max;
    uint64_t window4_sum;
    int n_windows;
    uint64_t pos_weighted_sum;
    uint32_t xor_chain, transition_hash, acidic_hash, basic_hash;
    std::size_t smiles_len;
};

void collect_hash_stats(std::string_view text, hash_stats_t* stats);

// The 30 hash values from the statistics, in registration order.
std::array<double, kHashCount> hash_values(const hash_stats_t& stats);

}  // namespace vorel::desc
