// Distribution shape of seven atomic properties over the heavy atoms (element
// not H, wildcards included): skewness, excess kurtosis, median, interquartile
// range, binned entropy and Gini coefficient of each, cached per thread.
//
// The per-atom values and their sorted copy live in per-thread buffers reused
// from molecule to molecule, so nothing is allocated once they have grown and
// no size of molecule needs stack space; a failed allocation gives -1 with all
// values 0.
#include "descriptors/element_masses.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

namespace vorel::desc {

namespace {

constexpr int kPropertyCount = 7;
constexpr int kStatisticCount = 6;
constexpr int kValueCount = kPropertyCount * kStatisticCount;
constexpr std::size_t kTableSize = 54;  // element numbers 0..53

// One row of the property tables; an entry of 0 means "not listed" and takes
// the property's default.
struct ElementRow {
    element_t element;
    std::array<double, kPropertyCount> values;  // mass (unused: see atom_mass), EN, pol, IP, EA, VdW, val
};

constexpr std::array<double, kPropertyCount> PROP_DEFAULTS = {12.011, 2.55, 1.76, 11.26, 1.26, 20.58, 4.0};

constexpr std::array<ElementRow, 22> kRows = {{
    {ELEM_H, {1.008, 2.2, 0.667, 13.598, 0.754, 7.24, 1}},
    {ELEM_Li, {6.941, 0.98, 24.3, 5.392, 0.618, 22.28, 1}},
    {ELEM_B, {10.811, 2.04, 3.03, 8.298, 0.277, 17.87, 3}},
    {ELEM_C, {12.011, 2.55, 1.76, 11.26, 1.262, 20.58, 4}},
    {ELEM_N, {14.007, 3.04, 1.1, 14.534, -0.07, 15.6, 5}},
    {ELEM_O, {15.999, 3.44, 0.802, 13.618, 1.461, 14.71, 6}},
    {ELEM_F, {18.998, 3.98, 0.557, 17.422, 3.401, 13.31, 7}},
    {ELEM_Na, {22.99, 0.93, 24.1, 5.139, 0.548, 38.79, 1}},
    {ELEM_Mg, {24.305, 1.31, 10.6, 7.646, 0, 25.08, 2}},
    {ELEM_Si, {28.086, 1.9, 5.38, 8.151, 1.389, 38.79, 4}},
    {ELEM_P, {30.974, 2.19, 3.63, 10.486, 0.746, 24.43, 5}},
    {ELEM_S, {32.065, 2.58, 2.9, 10.36, 2.077, 24.43, 6}},
    {ELEM_Cl, {35.453, 3.16, 2.18, 12.967, 3.612, 22.45, 7}},
    {ELEM_K, {39.098, 0.82, 43.4, 4.341, 0.501, 76.73, 1}},
    {ELEM_Ca, {40.078, 1, 22.8, 6.113, 0.024, 53.81, 2}},
    {ELEM_Fe, {55.845, 1.83, 8.4, 7.902, 0.151, 25.72, 2}},
    {ELEM_Cu, {63.546, 1.9, 6.2, 7.726, 1.235, 25.72, 1}},
    {ELEM_Zn, {65.38, 1.65, 5.75, 9.394, 0, 21.19, 2}},
    {ELEM_As, {74.922, 2.18, 4.31, 9.815, 0.804, 26.52, 5}},
    {ELEM_Se, {78.96, 2.55, 3.77, 9.752, 2.021, 28.73, 6}},
    {ELEM_Br, {79.904, 2.96, 3.05, 11.814, 3.364, 26.52, 7}},
    {ELEM_I, {126.904, 2.66, 4.7, 10.451, 3.059, 32.52, 7}},
}};

// PROP_TABLES[p][e]: property p of element e, the default already applied to
// unlisted elements, to entries of 0 and to element 0 (the wildcard).
constexpr std::array<std::array<double, kTableSize>, kPropertyCount> make_tables() {
    std::array<std::array<double, kTableSize>, kPropertyCount> tables{};
    for (int p = 0; p < kPropertyCount; ++p) tables[p].fill(PROP_DEFAULTS[p]);
    for (const auto& row : kRows) {
        for (int p = 0; p < kPropertyCount; ++p) {
            if (row.values[p] != 0.0) tables[p][static_cast<std::size_t>(row.element)] = row.values[p];
        }
    }
    return tables;
}

constexpr auto PROP_TABLES = make_tables();

// How many heavy atoms use each table row (element 1..53, or 0 for defaults).
struct RowCount {
    std::size_t row;
    std::size_t count;
};

struct MomentsScratch {
    std::vector<int> heavy_atoms;           // atom indices of the heavy atoms, in atom order
    std::vector<std::size_t> table_index;  // per heavy atom, in atom order
    std::vector<RowCount> rows;            // distinct rows, in order of first use
    std::vector<double> x;
    std::vector<double> sorted;
};

// The values of the heavy atoms sorted ascending. A molecule uses few distinct
// elements, so sorting those and repeating each value count times is cheaper
// than sorting one value per atom; the result is the same sequence.
void sorted_values(const std::array<double, kTableSize>& table, std::vector<RowCount>& rows,
                   std::vector<double>& sorted) {
    std::sort(rows.begin(), rows.end(),
              [&table](const RowCount& a, const RowCount& b) { return table[a.row] < table[b.row]; });
    auto out = sorted.begin();
    for (const RowCount& r : rows) out = std::fill_n(out, r.count, table[r.row]);
}

MomentsScratch& moments_scratch() {
    thread_local MomentsScratch scratch;
    return scratch;
}

// Q(q) of the sorted values, interpolating between neighbouring ranks.
double quantile(const std::vector<double>& s, double q) {
    const std::size_t n = s.size();
    const double pos = static_cast<double>(n - 1) * q;
    const auto lo = static_cast<std::size_t>(std::floor(pos));
    const auto hi = static_cast<std::size_t>(std::ceil(pos));
    if (lo == hi || hi >= n) return s[lo];
    const double t = pos - static_cast<double>(lo);
    return s[lo] * (1.0 - t) + s[hi] * t;
}

// The six statistics of x (atom order) and s (x sorted ascending).
void shape_statistics(const std::vector<double>& x, const std::vector<double>& s, descriptor_value_t* out) {
    const std::size_t count = x.size();
    const double n = static_cast<double>(count);
    double sum = 0.0;
    for (const double v : x) sum += v;
    const double mean = sum / n;
    double sq = 0.0;
    for (const double v : x) sq += (v - mean) * (v - mean);
    const double sd = std::sqrt(sq / n);
    const double min = s.front();
    const double max = s.back();

    double skew = 0.0;
    double kurt = 0.0;
    if (sd >= 1e-10 && count >= 3) {
        double z3 = 0.0;
        double z4 = 0.0;
        for (const double v : x) {
            const double z = (v - mean) / sd;
            z3 += z * z * z;
            z4 += z * z * z * z;
        }
        skew = z3 / n;
        if (count >= 4) kurt = z4 / n - 3.0;
    }

    const std::size_t half = count / 2;
    const double median = count % 2 == 1 ? s[half] : (s[half - 1] + s[half]) / 2.0;
    const double iqr = quantile(s, 0.75) - quantile(s, 0.25);

    double entropy = 0.0;
    if (max - min >= 1e-10) {
        std::array<int, 10> bins{};
        const double width = (max - min) / 10.0;
        for (const double v : x) {
            int bin = static_cast<int>((v - min) / width);
            bin = std::clamp(bin, 0, 9);
            ++bins[bin];
        }
        double e = 0.0;
        for (const int c : bins) {
            if (c == 0) continue;
            const double p = c / n;
            e -= p * std::log(p);
        }
        entropy = e / 2.302585092994046;
    }

    double gini = 0.0;
    if (count >= 2) {
        double sum_y = 0.0;
        double weighted = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double y = s[i] - s[0] + 1.0;
            sum_y += y;
            weighted += (2.0 * static_cast<double>(i + 1) - n - 1.0) * y;
        }
        if (sum_y >= 1e-10) gini = weighted / (n * sum_y);
    }

    out[0].d = skew;
    out[1].d = kurt;
    out[2].d = median;
    out[3].d = iqr;
    out[4].d = entropy;
    out[5].d = gini;
}

}  // namespace

int descriptors_compute_moments_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return VOREL_ERROR_INVALID_INPUT;
    for (int i = 0; i < kValueCount; ++i) values[i].d = 0.0;
    try {
        MomentsScratch& s = moments_scratch();
        s.heavy_atoms.clear();
        s.table_index.clear();
        s.rows.clear();
        std::array<int, kTableSize> row_slot;
        row_slot.fill(-1);
        for (int i = 0; i < mol->num_atoms; ++i) {
            const element_t element = mol->atoms[i].element;
            if (element == ELEM_H) continue;
            const auto e = static_cast<unsigned>(element);
            const std::size_t row = e < kTableSize ? e : 0;  // 0 holds the defaults
            s.heavy_atoms.push_back(i);
            s.table_index.push_back(row);
            if (row_slot[row] < 0) {
                row_slot[row] = static_cast<int>(s.rows.size());
                s.rows.push_back({row, 0});
            }
            ++s.rows[static_cast<std::size_t>(row_slot[row])].count;
        }
        const std::size_t n = s.table_index.size();
        if (n == 0) return kValueCount;
        s.x.resize(n);
        s.sorted.resize(n);
        // Masses are per atom (every element, isotope labels honoured).
        for (std::size_t i = 0; i < n; ++i) s.x[i] = atom_mass(mol->atoms[s.heavy_atoms[i]]);
        s.sorted.assign(s.x.begin(), s.x.end());
        std::sort(s.sorted.begin(), s.sorted.end());
        shape_statistics(s.x, s.sorted, values);
        for (int p = 1; p < kPropertyCount; ++p) {
            for (std::size_t i = 0; i < n; ++i) s.x[i] = PROP_TABLES[p][s.table_index[i]];
            sorted_values(PROP_TABLES[p], s.rows, s.sorted);
            shape_statistics(s.x, s.sorted, values + p * kStatisticCount);
        }
        return kValueCount;
    } catch (const std::bad_alloc&) {
        for (int i = 0; i < kValueCount; ++i) values[i].d = 0.0;
        return -1;
    }
}

namespace {

using MomentsCache = FamilyCache<kValueCount, &descriptors_compute_moments_all>;

constexpr descriptor_category_t kProps = DESC_CATEGORY_PROPERTIES;
constexpr descriptor_value_type_t kDouble = DESC_VALUE_DOUBLE;

constexpr std::array<SlotSpec, kValueCount> kMomentsRows = {{
    {"Mass_Skew", "Skewness of atomic mass over heavy atoms", kProps, kDouble},
    {"Mass_Kurt", "Excess kurtosis of atomic mass", kProps, kDouble},
    {"Mass_Median", "Median atomic mass", kProps, kDouble},
    {"Mass_IQR", "Interquartile range of atomic mass", kProps, kDouble},
    {"Mass_Entropy", "Binned entropy of atomic mass", kProps, kDouble},
    {"Mass_Gini", "Gini coefficient of atomic mass", kProps, kDouble},
    {"EN_Skew", "Skewness of electronegativity over heavy atoms", kProps, kDouble},
    {"EN_Kurt", "Excess kurtosis of electronegativity", kProps, kDouble},
    {"EN_Median", "Median electronegativity", kProps, kDouble},
    {"EN_IQR", "Interquartile range of electronegativity", kProps, kDouble},
    {"EN_Entropy", "Binned entropy of electronegativity", kProps, kDouble},
    {"EN_Gini", "Gini coefficient of electronegativity", kProps, kDouble},
    {"Pol_Skew", "Skewness of polarizability over heavy atoms", kProps, kDouble},
    {"Pol_Kurt", "Excess kurtosis of polarizability", kProps, kDouble},
    {"Pol_Median", "Median polarizability", kProps, kDouble},
    {"Pol_IQR", "Interquartile range of polarizability", kProps, kDouble},
    {"Pol_Entropy", "Binned entropy of polarizability", kProps, kDouble},
    {"Pol_Gini", "Gini coefficient of polarizability", kProps, kDouble},
    {"IP_Skew", "Skewness of ionization potential over heavy atoms", kProps, kDouble},
    {"IP_Kurt", "Excess kurtosis of ionization potential", kProps, kDouble},
    {"IP_Median", "Median ionization potential", kProps, kDouble},
    {"IP_IQR", "Interquartile range of ionization potential", kProps, kDouble},
    {"IP_Entropy", "Binned entropy of ionization potential", kProps, kDouble},
    {"IP_Gini", "Gini coefficient of ionization potential", kProps, kDouble},
    {"EA_Skew", "Skewness of electron affinity over heavy atoms", kProps, kDouble},
    {"EA_Kurt", "Excess kurtosis of electron affinity", kProps, kDouble},
    {"EA_Median", "Median electron affinity", kProps, kDouble},
    {"EA_IQR", "Interquartile range of electron affinity", kProps, kDouble},
    {"EA_Entropy", "Binned entropy of electron affinity", kProps, kDouble},
    {"EA_Gini", "Gini coefficient of electron affinity", kProps, kDouble},
    {"VdW_Skew", "Skewness of van der Waals volume over heavy atoms", kProps, kDouble},
    {"VdW_Kurt", "Excess kurtosis of van der Waals volume", kProps, kDouble},
    {"VdW_Median", "Median van der Waals volume", kProps, kDouble},
    {"VdW_IQR", "Interquartile range of van der Waals volume", kProps, kDouble},
    {"VdW_Entropy", "Binned entropy of van der Waals volume", kProps, kDouble},
    {"VdW_Gini", "Gini coefficient of van der Waals volume", kProps, kDouble},
    {"Val_Skew", "Skewness of valence electrons over heavy atoms", kProps, kDouble},
    {"Val_Kurt", "Excess kurtosis of valence electrons", kProps, kDouble},
    {"Val_Median", "Median valence electron count", kProps, kDouble},
    {"Val_IQR", "Interquartile range of valence electrons", kProps, kDouble},
    {"Val_Entropy", "Binned entropy of valence electrons", kProps, kDouble},
    {"Val_Gini", "Gini coefficient of valence electrons", kProps, kDouble},
}};

}  // namespace

void descriptors_register_moments() { register_cached_family<MomentsCache>(kMomentsRows); }

}  // namespace vorel::desc
