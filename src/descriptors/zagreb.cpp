// The Zagreb family: 24 degree- and distance-based indices of the
// hydrogen-suppressed graph, computed together into the per-thread family
// cache. Distance sums come through the blocks of the heavy graph
// (HeavyDistanceProfile: linear memory and, for trees and molecules of small
// rings, linear time), so the family has no size limit.
#include "descriptors/families.hpp"
#include "descriptors/topology_data.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace vorel::desc {

// Declared ahead so that batch can call it; the cache takes batch's address as a template
// argument.
int descriptors_compute_zagreb_all(const molecule_t* mol, descriptor_value_t* values);

namespace {

constexpr int kSlots = 24;

// Valence electrons by atomic number 0..53; 0 (no entry) and elements past
// the table count as 4.
constexpr std::array<int, 54> VALENCE_ELECTRONS = [] {
    std::array<int, 54> t{};
    t[ELEM_B] = 3;
    t[ELEM_C] = 4;
    t[ELEM_N] = 5;
    t[ELEM_O] = 6;
    t[ELEM_F] = 7;
    t[ELEM_Si] = 4;
    t[ELEM_P] = 5;
    t[ELEM_S] = 6;
    t[ELEM_Cl] = 7;
    t[ELEM_As] = 5;
    t[ELEM_Se] = 6;
    t[ELEM_Br] = 7;
    t[ELEM_I] = 7;
    return t;
}();

// Negative numbers, numbers past 53 and table entries left at zero all give 4.
int valence_electrons(int element) {
    if (element < 0 || element >= static_cast<int>(VALENCE_ELECTRONS.size())) return 4;
    return VALENCE_ELECTRONS[element] != 0 ? VALENCE_ELECTRONS[element] : 4;
}

int batch(const molecule_t* mol, descriptor_value_t* values) {
    return descriptors_compute_zagreb_all(mol, values);
}

using ZagrebCache = FamilyCache<kSlots, &batch>;

}  // namespace

int descriptors_compute_zagreb_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return VOREL_ERROR_INVALID_INPUT;
    try {
        // Zeroing comes before any early return, so a null shared structure or a bad_alloc leaves
        // all 24 values at 0; results are only copied out at the end.
        for (int k = 0; k < kSlots; ++k) values[k].d = 0.0;
        const HeavyGraph* g = shared_data<HeavyGraph>(mol);
        if (g == nullptr) return -1;
        const int n = g->num_heavy;
        // A molecule with no heavy atoms reports success with 24 zeros.
        if (n == 0) return kSlots;
        const HeavyDistanceSums* ds = shared_data<HeavyDistanceSums>(mol);
        if (ds == nullptr) return -1;
        // Zv is valence electrons minus attached hydrogens, floored at 0.1: a CH3 carbon gives 4 -
        // 3 = 1, and a methane carbon gives 4 - 4 = 0, so 0.1.
        auto valence_delta = [&](int h) {
            const int zv = valence_electrons(mol->atoms[g->atom_of_heavy[h]].element) - g->total_h[h];
            return zv < 1 ? 0.1 : static_cast<double>(zv);
        };

        // For a three-atom chain with degrees 1, 2, 1, M1 is 1 + 4 + 1 = 6 and M1_3 is 1 + 8 + 1 =
        // 10.
        double m1 = 0, m1v = 0, m1mod = 0, m1_3 = 0, narumi = 0;
        for (int h = 0; h < n; ++h) {
            const double d = g->degree[h];
            const double dv = valence_delta(h);
            m1 += d * d;
            m1v += dv * dv;
            m1_3 += d * d * d;
            // Atoms of degree 0 are left out of the modified index and the log product, which
            // would otherwise divide by zero or take log 0.
            if (d >= 1) {
                m1mod += 1.0 / (d * d);
                narumi += std::log(d);
            }
        }
        double m2 = 0, m2v = 0, m2mod = 0, azi = 0, randic = 0, harmonic = 0, sum_conn = 0, abc = 0, ga = 0;
        double balaban = 0;
        // k counts the heavy bonds the loop visits; it is the reported edge count and the
        // numerator of Balaban J.
        int64_t k = 0;
        for_each_heavy_bond(mol, *g, [&](int a, int b) {
            ++k;
            const double da = g->degree[a];
            const double db = g->degree[b];
            const double s = da + db;
            const double r = da * db;
            m2 += r;
            m2v += valence_delta(a) * valence_delta(b);
            m2mod += 1.0 / r;
            randic += 1.0 / std::sqrt(r);
            harmonic += 2.0 / s;
            sum_conn += 1.0 / std::sqrt(s);
            ga += 2.0 * std::sqrt(r) / s;
            // s is 2 only for a bond between two degree-1 atoms, a lone two-atom fragment; AZI and
            // ABC skip it to avoid dividing by s - 2 = 0.
            if (s >= 3) {
                const double q = r / (s - 2);
                azi += q * q * q;
                abc += std::sqrt((s - 2) / r);
            }
            // A bond with an end whose distance sum is zero adds nothing instead of dividing by
            // zero.
            if (ds->sum[a] > 0 && ds->sum[b] > 0) {
                balaban += 1.0 / std::sqrt(static_cast<double>(ds->sum[a]) * static_cast<double>(ds->sum[b]));
            }
        });
        double total = 0;
        for (const int64_t s : ds->sum) total += static_cast<double>(s);
        const double nd = n;
        // Each atom's sum counts every pair from both ends, so halving gives the Wiener index:
        // propane's sums 3, 2, 3 total 8, so W = 4 and the average distance is 2 x 4 / (3 x 2) =
        // 1.33.
        const double wiener = total / 2;
        // With fewer than two atoms there are no pairs, so the average is 0 rather than 0/0.
        const double avg_wiener = n >= 2 ? 2 * wiener / (nd * (nd - 1)) : 0.0;
        const double mu = g->cyclomatic_number();

        // Slot s here is the value described by row s of kRows, so both lists must change
        // together.
        const std::array<double, kSlots> out = {
            m1,
            m2,
            m1v,
            m2v,
            m1mod,
            m2mod,
            m1_3,
            azi,
            randic,
            harmonic,
            sum_conn,
            abc,
            ga,
            k > 0 ? static_cast<double>(k) / (mu + 1) * balaban : 0.0,
            wiener,
            wiener + wiener / nd,
            avg_wiener,
            narumi,
            m1 + 2 * m2,
            m2 * avg_wiener,
            static_cast<double>(k),
            mu,
            nd,
            m1 / nd,
        };
        for (int s = 0; s < kSlots; ++s) values[s].d = out[s];
        return kSlots;
    } catch (const std::bad_alloc&) {
        // values stays all zero here, since only the copy above writes results.
        return -1;
    }
}

// Registers one row per slot; the cache fills all 24 values through batch.
void descriptors_register_zagreb() {
    constexpr auto P = DESC_CATEGORY_PROPERTIES;
    constexpr auto D = DESC_VALUE_DOUBLE;
    static constexpr std::array<SlotSpec, kSlots> kRows = {{
        {"Zagreb_M1", "First Zagreb index M1 (sum of squared degrees)", P, D},
        {"Zagreb_M2", "Second Zagreb index M2 (sum of degree products over bonds)", P, D},
        {"Zagreb_M1v", "Valence first Zagreb index", P, D},
        {"Zagreb_M2v", "Valence second Zagreb index", P, D},
        {"Zagreb_M1mod", "Modified first Zagreb index (sum of 1/degree^2)", P, D},
        {"Zagreb_M2mod", "Modified second Zagreb index (sum of 1/degree product)", P, D},
        {"Zagreb_M1_3", "Third-power Zagreb index (sum of cubed degrees)", P, D},
        {"AZI", "Augmented Zagreb index", P, D},
        {"Randic", "Randic connectivity index", P, D},
        {"Harmonic", "Harmonic index", P, D},
        {"SumConn", "Sum-connectivity index", P, D},
        {"ABC", "Atom-bond connectivity index", P, D},
        {"GA", "Geometric-arithmetic index", P, D},
        {"Balaban_J", "Balaban J index (m / (cycles + 1) x sum over bonds of (s_i s_j)^-1/2)", P, D},
        {"Wiener", "Wiener index", P, D},
        {"HyperWiener", "Hyper-Wiener index (W + W/n)", P, D},
        {"AvgWiener", "Average topological distance", P, D},
        {"NarumiKatayama", "Narumi-Katayama index (log of degree product)", P, D},
        {"Schultz", "Schultz-type index (M1 + 2 M2)", P, D},
        {"Gutman", "Gutman-type index (M2 x average distance)", P, D},
        {"ZagEdgeCount", "Heavy bonds", P, D},
        {"Cyclomatic", "Cyclomatic number of the heavy graph (bonds - atoms + fragments)", P, D},
        {"ZagVertexCount", "Heavy atoms", P, D},
        {"AvgZagreb_M1", "First Zagreb index per heavy atom", P, D},
    }};
    register_cached_family<ZagrebCache>(kRows);
}

}  // namespace vorel::desc
