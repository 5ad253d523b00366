// E-state sums: 32 sums and statistics of the heavy atoms' E-state values
// (estate_data.hpp), computed in one pass into the family's per-thread cache.
//
// A molecule with no atoms gives 0 for all 32 values; one of hydrogens only has
// no heavy atoms: its means and averages are 0 as well.
#include "descriptors/estate_sums.hpp"

#include "descriptors/estate_data.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"

#include <algorithm>
#include <cmath>
#include <new>

namespace vorel::desc {

namespace {

// Number of values in the family. Slot, kRows and the output array all have this length, and it is
// what descriptors_compute_estate_sums_all returns on success.
constexpr std::size_t kCount = 32;

// Slot order is output order: each enumerator indexes both the kRows row of the same name and the
// value written to values, so the two lists must change together.
enum Slot : std::size_t {
    kSumC, kSumN, kSumO, kSumS, kSumP, kSumF, kSumCl, kSumBr, kSumHal, kSumHet, kSumAll,
    kMin, kMax, kMean, kVar, kRange, kMaxPos, kMaxNeg, kPolarity, kHHet, kNHHet,
    kAvgC, kAvgN, kAvgO, kAvgS, kFracC, kFracHet, kStd, kSkew, kAbsSum, kNHeavy, kMeanAbs,
};

constexpr std::array<SlotSpec, kCount> kRows = {{
    {"EState_Sum_C", "Sum of E-state values of carbon atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Sum_N", "Sum of E-state values of nitrogen atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Sum_O", "Sum of E-state values of oxygen atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Sum_S", "Sum of E-state values of sulfur atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Sum_P", "Sum of E-state values of phosphorus atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Sum_F", "Sum of E-state values of fluorine atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Sum_Cl", "Sum of E-state values of chlorine atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Sum_Br", "Sum of E-state values of bromine atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Sum_Hal", "Sum of E-state values of halogen atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Sum_Het", "Sum of E-state values of non-carbon, non-halogen atoms", DESC_CATEGORY_ELECTRONIC,
     DESC_VALUE_DOUBLE},
    {"EState_Sum_All", "Sum of E-state values of all heavy atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Min", "Smallest atomic E-state value", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Max", "Largest atomic E-state value", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Mean", "Mean atomic E-state value", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Var", "Variance of atomic E-state values", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Range", "Range of atomic E-state values", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_MaxPos", "Largest positive E-state value", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_MaxNeg", "Most negative E-state value", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Polarity", "E-state polarity (MaxPos - MaxNeg)", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_H_Het", "Hydrogen-weighted E-state of N, O and S atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_nH_Het", "Hydrogens on N, O and S atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Avg_C", "Mean E-state value of carbon atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Avg_N", "Mean E-state value of nitrogen atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Avg_O", "Mean E-state value of oxygen atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Avg_S", "Mean E-state value of sulfur atoms", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Frac_C", "Carbon share of the E-state sum", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Frac_Het", "Heteroatom share of the E-state sum", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Std", "Standard deviation of atomic E-state values", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_Skew", "Skewness of atomic E-state values", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_AbsSum", "Sum of absolute E-state values", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_nHeavy", "Heavy atoms with an E-state value", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EState_MeanAbs", "Mean absolute E-state value", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
}};

// A zero denominator gives 0 instead of inf or NaN. No nitrogen atoms leaves EState_Avg_N at 0,
// and an E-state sum of exactly 0 leaves both fractions at 0.
double ratio_or_zero(double numerator, double denominator) { return denominator != 0.0 ? numerator / denominator : 0.0; }

// Accumulates into v with +=, so v must arrive zeroed, as the caller's value-initialised array
// does. One pass over heavy atoms gathers sums, counts and extremes, and the derived statistics
// follow. Skewness needs a second pass because it uses the mean.
void fill_sums(const molecule_t* mol, const EStateIndices& es, std::array<double, kCount>& v) {
    int n_heavy = 0;
    int count_c = 0, count_n = 0, count_o = 0, count_s = 0;
    double sum_sq = 0.0;
    // These sentinels survive only when there are no heavy atoms; the 1e9 checks below then map
    // min and max to 0.
    double lowest = 1e10;
    double highest = -1e10;
    for (int i = 0; i < mol->num_atoms; ++i) {
        const int element = mol->atoms[i].element;
        if (element == ELEM_H) continue;
        const double s = es.value[i];
        ++n_heavy;
        v[kSumAll] += s;
        sum_sq += s * s;
        v[kAbsSum] += std::fabs(s);
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
        // Phosphorus, fluorine, chlorine and bromine get sums without counts, since only C, N, O
        // and S have averages. Iodine reaches only the total and halogen sums; other unlisted
        // elements reach the total and heteroatom sums.
        switch (element) {
            case ELEM_C: v[kSumC] += s; ++count_c; break;
            case ELEM_N: v[kSumN] += s; ++count_n; break;
            case ELEM_O: v[kSumO] += s; ++count_o; break;
            case ELEM_S: v[kSumS] += s; ++count_s; break;
            case ELEM_P: v[kSumP] += s; break;
            case ELEM_F: v[kSumF] += s; break;
            case ELEM_Cl: v[kSumCl] += s; break;
            case ELEM_Br: v[kSumBr] += s; break;
            default: break;
        }
        const bool halogen = element == ELEM_F || element == ELEM_Cl || element == ELEM_Br || element == ELEM_I;
        if (halogen) v[kSumHal] += s;
        // The heteroatom sum takes every heavy atom that is neither carbon nor a halogen, so
        // phosphorus and any other such element count here too.
        if (!halogen && element != ELEM_C) v[kSumHet] += s;
        if (element == ELEM_N || element == ELEM_O || element == ELEM_S) {
            v[kHHet] += es.total_h[i] * s * 0.3;
            v[kNHHet] += es.total_h[i];
        }
    }
    const double n = n_heavy;
    v[kMin] = lowest >= 1e9 ? 0.0 : lowest;
    v[kMax] = highest <= -1e9 ? 0.0 : highest;
    // The mean divides by the heavy count. The variance below is the sample variance with n - 1:
    // E-states 1 and 3 give (10 - 16 / 2) / 1 = 2. Fewer than two heavy atoms give 0.
    v[kMean] = ratio_or_zero(v[kSumAll], n);
    // The textbook formula can cancel to a tiny negative number: clamp.
    v[kVar] = n_heavy >= 2 ? std::max(0.0, (sum_sq - v[kSumAll] * v[kSumAll] / n) / (n - 1)) : 0.0;
    const double range = v[kMax] - v[kMin];
    // Only a positive range below 1e9 is kept; equal min and max give 0.
    v[kRange] = range > 0.0 && range < 1e9 ? range : 0.0;
    // MaxPos and MaxNeg clamp at 0, so polarity spans across zero. Min -1 and max 3 give MaxPos 3,
    // MaxNeg -1 and polarity 4. Values from 2 to 5 give MaxNeg 0 and polarity 5.
    v[kMaxPos] = std::max(0.0, v[kMax]);
    v[kMaxNeg] = std::min(0.0, v[kMin]);
    v[kPolarity] = v[kMaxPos] - v[kMaxNeg];
    v[kAvgC] = ratio_or_zero(v[kSumC], count_c);
    v[kAvgN] = ratio_or_zero(v[kSumN], count_n);
    v[kAvgO] = ratio_or_zero(v[kSumO], count_o);
    v[kAvgS] = ratio_or_zero(v[kSumS], count_s);
    v[kFracC] = ratio_or_zero(v[kSumC], v[kSumAll]);
    v[kFracHet] = ratio_or_zero(v[kSumHet], v[kSumAll]);
    v[kStd] = v[kVar] > 0.0 ? std::sqrt(v[kVar]) : 0.0;
    // Skewness needs a nonzero variance and more than two heavy atoms, otherwise it stays 0. It is
    // the cube sum of z-scores divided by the heavy count, each z using the n - 1 standard
    // deviation above.
    if (v[kVar] > 0.0 && n_heavy > 2) {
        double cubes = 0.0;
        for (int i = 0; i < mol->num_atoms; ++i) {
            if (mol->atoms[i].element == ELEM_H) continue;
            const double z = (es.value[i] - v[kMean]) / v[kStd];
            cubes += z * z * z;
        }
        v[kSkew] = cubes / n;
    }
    // The heavy-atom count is stored as a double like every other slot.
    v[kNHeavy] = n;
    v[kMeanAbs] = ratio_or_zero(v[kAbsSum], n);
}

using Cache = FamilyCache<kCount, &descriptors_compute_estate_sums_all>;

}  // namespace

// Null arguments give VOREL_ERROR_INVALID_INPUT. A null E-state table or an allocation failure
// gives -1 and writes nothing to values. Otherwise all 32 slots are written as doubles and 32 is
// returned. When num_atoms is 0 or less, the E-state lookup is skipped entirely.
int descriptors_compute_estate_sums_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return VOREL_ERROR_INVALID_INPUT;
    std::array<double, kCount> v{};
    if (mol->num_atoms > 0) {
        try {
            const EStateIndices* es = shared_data<EStateIndices>(mol);
            if (es == nullptr) return -1;
            fill_sums(mol, *es, v);
        } catch (const std::bad_alloc&) {
            return -1;
        }
    }
    for (std::size_t i = 0; i < kCount; ++i) values[i].d = v[i];
    return static_cast<int>(kCount);
}

// Registers the 32 rows of kRows with the family cache, whose fill function is
// descriptors_compute_estate_sums_all.
void descriptors_register_estate_sums() { register_cached_family<Cache>(kRows); }

}  // namespace vorel::desc
