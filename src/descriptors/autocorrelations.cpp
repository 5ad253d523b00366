// Topological autocorrelations (Moreau-Broto ATS, averaged AATS, centred
// ATSC, Moran MATS, Geary GATS) of six atomic properties over the
// hydrogen-suppressed graph, lags 0..8. One pass over the pairs of heavy atoms
// buckets every pair by its distance and accumulates all six properties and
// all three pair sums at once; the 246 values follow from the buckets.
#include "descriptors/autocorrelations.hpp"

#include "descriptors/autocorr_charges.hpp"
#include "descriptors/close_pairs.hpp"
#include "descriptors/element_tables.hpp"
#include "descriptors/element_masses.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"

#include <cstdio>
#include <new>
#include <vector>

namespace vorel::desc {

namespace {

// This order fixes both the property index p in every array and the name letters used at
// registration.
constexpr int kProperties = 6;  // m, v, e, p, i, c
constexpr int kMaxLag = 8;
// The layout is ATS with 6 properties × 9 lags = 54 slots, followed by four blocks of 6 × 8 = 48
// slots each: 54, 102, 150, 198, ending at 246.
constexpr std::size_t kCount = 246;
constexpr int kAtsOffset = 0;     // lags 0..8
constexpr int kAatsOffset = 54;   // lags 1..8 from here on
constexpr int kAtscOffset = 102;
constexpr int kMatsOffset = 150;
constexpr int kGatsOffset = 198;

// VDW_VOLUME, ELECTRONEGATIVITY, POLARIZABILITY, IONIZATION_POTENTIAL of this
// family. Missing elements (and elements outside 1..53) take carbon's row.
// Masses come from element_masses.hpp for every element and isotope.
struct AutocorrElement {
    int z;
    double vdw_volume, electronegativity, polarizability, ionization;
};

// Same values as the carbon row, used for any element the table lacks.
constexpr AutocorrElement kDefaultElement = {ELEM_C, 20.58, 2.75, 1.76, 11.26};

constexpr auto kAutocorrElements = by_atomic_number(std::array<AutocorrElement, 14>{{
    {ELEM_H, 7.24, 2.59, 0.387, 13.598},
    {ELEM_B, 29.64, 2.28, 3.03, 8.298},
    {ELEM_C, 20.58, 2.75, 1.76, 11.26},
    {ELEM_N, 15.6, 3.19, 1.1, 14.534},
    {ELEM_O, 14.71, 3.65, 0.802, 13.618},
    {ELEM_F, 13.31, 4, 0.557, 17.422},
    {ELEM_Si, 38.79, 2.14, 5.38, 8.151},
    {ELEM_P, 24.43, 2.52, 3.63, 10.486},
    {ELEM_S, 24.43, 2.96, 2.9, 10.36},
    {ELEM_Cl, 22.45, 3.48, 2.18, 12.967},
    {ELEM_As, 26.52, 2.26, 4.31, 9.815},
    {ELEM_Se, 28.73, 2.76, 3.77, 9.752},
    {ELEM_Br, 26.52, 3.22, 3.05, 11.814},
    {ELEM_I, 32.52, 2.78, 4.7, 10.451},
}});

const AutocorrElement& element_row(int element) {
    if (!in_element_table(element)) return kDefaultElement;
    const AutocorrElement& row = kAutocorrElements[static_cast<std::size_t>(element)];
    // A row left at ELEM_UNKNOWN marks a gap in the table, and it takes carbon's values.
    return row.z == ELEM_UNKNOWN ? kDefaultElement : row;
}

// Per-lag sums of one property over the pairs at that distance.
struct LagSums {
    double product = 0.0;   // sum p_k p_l
    double centred = 0.0;   // sum (p_k - mean)(p_l - mean)
    double squared = 0.0;   // sum (p_k - p_l)^2
};

struct AutocorrScratch {
    std::vector<std::array<double, kProperties>> props;     // per heavy atom
    std::vector<std::array<double, kProperties>> centred;   // per heavy atom, p - mean
};

// Expects n ≥ 1, which the caller guarantees, since every mean divides by n. It computes means,
// population variances and lag-0 sums of squares, then makes one walk over pairs up to distance 8
// and writes all 246 values into v.
bool fill_autocorr(const molecule_t* mol, const HeavyGraph& g, const AutocorrCharges& charges, double* v) {
    thread_local AutocorrScratch scratch;
    const int n = g.num_heavy;
    scratch.props.resize(static_cast<std::size_t>(n));
    scratch.centred.resize(static_cast<std::size_t>(n));

    std::array<double, kProperties> mean{};
    for (int h = 0; h < n; ++h) {
        const int atom = g.atom_of_heavy[h];
        const AutocorrElement& row = element_row(mol->atoms[atom].element);
        scratch.props[h] = {atom_mass(mol->atoms[atom]), row.vdw_volume, row.electronegativity, row.polarizability, row.ionization,
                            charges.q[atom]};
        for (int p = 0; p < kProperties; ++p) mean[p] += scratch.props[h][p];
    }
    for (int p = 0; p < kProperties; ++p) mean[p] /= n;
    std::array<double, kProperties> var{};
    std::array<double, kProperties> lag0{};
    for (int h = 0; h < n; ++h) {
        for (int p = 0; p < kProperties; ++p) {
            const double x = scratch.props[h][p];
            scratch.centred[h][p] = x - mean[p];
            var[p] += (x - mean[p]) * (x - mean[p]);
            lag0[p] += x * x;
        }
    }
    // The variance divides by n rather than n - 1.
    for (int p = 0; p < kProperties; ++p) var[p] /= n;

    std::array<int64_t, kMaxLag + 1> pairs{};
    std::array<std::array<LagSums, kProperties>, kMaxLag + 1> sums{};
    // Pairs up to the largest lag only: the shared matrix for small molecules,
    // depth-limited searches (linear memory) for large ones.
    const bool ok = for_each_close_heavy_pair(mol, kMaxLag, [&](int k, int l, int d) {
        // d indexes arrays of size 9, so it relies on the walk never reporting a distance above
        // kMaxLag.
        ++pairs[d];
        const auto& pk = scratch.props[k];
        const auto& ck = scratch.centred[k];
        const auto& pl = scratch.props[l];
        const auto& cl = scratch.centred[l];
        for (int p = 0; p < kProperties; ++p) {
            LagSums& s = sums[d][p];
            s.product += pk[p] * pl[p];
            s.centred += ck[p] * cl[p];
            const double diff = pk[p] - pl[p];
            s.squared += diff * diff;
        }
    });
    if (!ok) return false;

    for (int p = 0; p < kProperties; ++p) {
        // Lag 0 is the plain sum of squares, with no factor 2.
        v[kAtsOffset + p * (kMaxLag + 1)] = lag0[p];
        // With near-zero variance or a single atom, MATS and GATS stay 0 from the zeroed v. For
        // example, a molecule whose heavy atoms are all one element leaves MATSv and GATSv at 0.
        const bool spread = var[p] >= 1e-10 && n >= 2;
        for (int d = 1; d <= kMaxLag; ++d) {
            const LagSums& s = sums[d][p];
            const double count = static_cast<double>(pairs[d]);
            // Index within the 48-slot blocks. For example, electronegativity (p = 2) at d = 3
            // gives 2 × 8 + 2 = 18, so MATSe3 lands in slot 150 + 18 = 168. The ATS index is p × 9
            // + d = 21 instead.
            const int lag = p * kMaxLag + (d - 1);
            // ATS and ATSC report twice the pair sum, whereas AATS, MATS and GATS divide the
            // single sum by the pair count.
            v[kAtsOffset + p * (kMaxLag + 1) + d] = 2.0 * s.product;
            v[kAatsOffset + lag] = pairs[d] > 0 ? s.product / count : 0.0;
            v[kAtscOffset + lag] = 2.0 * s.centred;
            if (spread && pairs[d] > 0) {
                v[kMatsOffset + lag] = s.centred / (var[p] * count);
                // This is the Geary ratio: the mean squared difference over pairs, divided by
                // twice the variance and scaled by (n - 1) / n.
                v[kGatsOffset + lag] = (n - 1) * s.squared / (2.0 * count * var[p] * n);
            }
        }
    }
    return true;
}

using Cache = FamilyCache<kCount, &descriptors_compute_autocorr_all>;

}  // namespace

int descriptors_compute_autocorr_all(const molecule_t* mol, descriptor_value_t* values) {
    // Null arguments report VOREL_ERROR_INVALID_INPUT, and every other failure reports -1. On
    // failure nothing is written to values.
    if (mol == nullptr || values == nullptr) return VOREL_ERROR_INVALID_INPUT;
    // The zeroed buffer makes a molecule with no heavy atoms yield 246 zeros.
    std::array<double, kCount> v{};
    try {
        const HeavyGraph* g = shared_data<HeavyGraph>(mol);
        if (g == nullptr) return -1;
        if (g->num_heavy > 0) {
            // Charges are requested only when there is at least one heavy atom.
            const AutocorrCharges* charges = shared_data<AutocorrCharges>(mol);
            if (charges == nullptr) return -1;
            if (!fill_autocorr(mol, *g, *charges, v.data())) return -1;
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    for (std::size_t i = 0; i < kCount; ++i) values[i].d = v[i];
    return static_cast<int>(kCount);
}

void descriptors_register_autocorrelations() {
    struct Texts {
        std::array<char, DESCRIPTOR_NAME_SIZE> name;
        std::array<char, DESCRIPTOR_DESCRIPTION_SIZE> description;
    };
    static constexpr std::array<const char*, kProperties> kLetters = {"m", "v", "e", "p", "i", "c"};
    static constexpr std::array<const char*, kProperties> kWords = {
        "mass", "volume", "electronegativity", "polarizability", "ionization potential", "charge"};
    static constexpr std::array<const char*, kProperties> kCapitalWords = {
        "Mass", "Volume", "Electronegativity", "Polarizability", "Ionization potential", "Charge"};
    struct Block {
        const char* prefix;
        const char* description_prefix;  // empty for ATS, whose description starts with the property word
        int first_lag;
    };
    static constexpr std::array<Block, 5> kBlocks = {{
        {"ATS", "", 0}, {"AATS", "Avg", 1}, {"ATSC", "Centered", 1}, {"MATS", "Moran", 1}, {"GATS", "Geary", 1},
    }};

    std::array<Texts, kCount> texts{};
    std::array<SlotSpec, kCount> rows{};
    std::size_t slot = 0;
    // The loop order (block, then property, then lag) reproduces the offset layout used in
    // fill_autocorr. For example, the slots run ATSm0..ATSm8, then ATSv0, and so on.
    for (const Block& block : kBlocks) {
        for (int p = 0; p < kProperties; ++p) {
            for (int lag = block.first_lag; lag <= kMaxLag; ++lag) {
                Texts& t = texts[slot];
                std::snprintf(t.name.data(), t.name.size(), "%s%s%d", block.prefix, kLetters[p], lag);
                // An empty description prefix selects the capitalised form, for example "Mass
                // autocorr lag 0" rather than "Moran mass autocorr lag 3".
                if (block.description_prefix[0] == '\0') {
                    std::snprintf(t.description.data(), t.description.size(), "%s autocorr lag %d",
                                  kCapitalWords[p], lag);
                } else {
                    std::snprintf(t.description.data(), t.description.size(), "%s %s autocorr lag %d",
                                  block.description_prefix, kWords[p], lag);
                }
                rows[slot] = {t.name.data(), t.description.data(), DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE};
                ++slot;
            }
        }
    }
    register_cached_family<Cache>(rows);
}

}  // namespace vorel::desc
