// What the BCUT and extended BCUT families share: the 48-value layout (six
// extreme eigenvalues for each of eight properties, slot = 6 * property +
// suffix), the registration texts and the all-at-once driver.
#pragma once

#include "descriptors/bcut_eigen.hpp"

#include <array>
#include <cstdio>
#include <new>
#include <span>
#include <vector>

namespace vorel::desc {

inline constexpr std::size_t kBcutProperties = 8;
inline constexpr std::size_t kBcutCount = 48;

// Writes property `index` of every heavy atom (heavy-atom order) into out.
using BcutPropertyFn = void (*)(const molecule_t* mol, const BurdenGraph& graph, std::size_t index,
                                std::span<double> out);

// True when q = p + shift on every heavy atom, for one shift; then the Burden
// matrix of q is that of p plus shift times the identity, and its eigenvalues
// are p's plus shift. (In a molecule without boron, lone pairs are valence
// electrons minus 4 on every heavy atom; a property that is the same on every
// atom is a shift of any other such property.)
inline bool shifted_copy(std::span<const double> p, std::span<const double> q, double& shift) {
    shift = q[0] - p[0];
    for (std::size_t k = 1; k < p.size(); ++k) {
        if (q[k] - p[k] != shift) return false;
    }
    return true;
}

// Fills the 48 values and returns 48; VOREL_ERROR_INVALID_INPUT for null
// arguments; -1 without memory. All 0 below two heavy atoms. A property that
// is a shifted copy of an earlier one reuses its eigenvalues.
inline int compute_bcut_values(const molecule_t* mol, descriptor_value_t* values, BcutPropertyFn fill_property) {
    if (mol == nullptr || values == nullptr) return VOREL_ERROR_INVALID_INPUT;
    std::array<double, kBcutCount> v{};
    try {
        const BurdenGraph* graph = shared_data<BurdenGraph>(mol);
        if (graph == nullptr) return -1;
        if (graph->n >= 2) {
            const auto n = static_cast<std::size_t>(graph->n);
            thread_local std::vector<double> properties;
            properties.resize(n * kBcutProperties);
            for (std::size_t p = 0; p < kBcutProperties; ++p) {
                const std::span<double> property(properties.data() + p * n, n);
                fill_property(mol, *graph, p, property);
                std::size_t source = p;
                double shift = 0.0;
                for (std::size_t earlier = 0; earlier < p && source == p; ++earlier) {
                    if (shifted_copy({properties.data() + earlier * n, n}, property, shift)) source = earlier;
                }
                if (source == p) {
                    const std::array<double, 6> extremes = burden_extremes(*graph, property);
                    for (std::size_t s = 0; s < 6; ++s) v[6 * p + s] = extremes[s];
                } else {
                    for (std::size_t s = 0; s < 6; ++s) {
                        // With two heavy atoms the third eigenvalues are 0, not shifted.
                        const bool missing = graph->n < 3 && (s == 2 || s == 5);
                        v[6 * p + s] = missing ? 0.0 : v[6 * source + s] + shift;
                    }
                }
            }
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    for (std::size_t i = 0; i < kBcutCount; ++i) values[i].d = v[i];
    return static_cast<int>(kBcutCount);
}

// Names "BCUT" + letter + suffix and descriptions "<word> BCUT ... eigenvalue".
struct BcutTexts {
    std::array<std::array<char, DESCRIPTOR_NAME_SIZE>, kBcutCount> names{};
    std::array<std::array<char, DESCRIPTOR_DESCRIPTION_SIZE>, kBcutCount> descriptions{};
    std::array<SlotSpec, kBcutCount> rows{};

    BcutTexts(const std::array<const char*, kBcutProperties>& letters,
              const std::array<const char*, kBcutProperties>& words) {
        static constexpr std::array<const char*, 6> kSuffixes = {"_hi1", "_hi2", "_hi3", "_lo1", "_lo2", "_lo3"};
        static constexpr std::array<const char*, 6> kRanks = {
            "highest", "2nd highest", "3rd highest", "lowest", "2nd lowest", "3rd lowest"};
        for (std::size_t p = 0; p < kBcutProperties; ++p) {
            for (std::size_t s = 0; s < 6; ++s) {
                const std::size_t slot = 6 * p + s;
                std::snprintf(names[slot].data(), names[slot].size(), "BCUT%s%s", letters[p], kSuffixes[s]);
                std::snprintf(descriptions[slot].data(), descriptions[slot].size(), "%s BCUT %s eigenvalue",
                              words[p], kRanks[s]);
                rows[slot] = {names[slot].data(), descriptions[slot].data(), DESC_CATEGORY_PROPERTIES,
                              DESC_VALUE_DOUBLE};
            }
        }
    }
};

}  // namespace vorel::desc
