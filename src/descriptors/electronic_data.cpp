/*
 * Serves the electronic family's element lookups and its two per-atom results. Fourteen-row
 * property and coefficient tables are expanded by by_atomic_number into arrays indexed by atomic
 * number, where an all-zero row marks an element without data. The public lookups swap missing or
 * non-positive entries for carbon's values. ElectronicCharges::compute fills q by bond-wise
 * electronegativity equalisation, or by an electronegativity-only shortcut for large molecules,
 * and ElectronicEStates::compute fills s from adjusted intrinsic states. Both size their vector to
 * the atom count and return false only on std::bad_alloc.
 */
#include "descriptors/electronic_data.hpp"

#include "descriptors/atom_terms.hpp"
#include "descriptors/element_tables.hpp"

#include <algorithm>
#include <new>

namespace vorel::desc {

namespace {

// ELECTRONEGATIVITY (Pauling), POLARIZABILITY, MOLAR_REFRACTIVITY and
// INTRINSIC_STATE of the electronic family.
struct ElectronicElement {
    // by_atomic_number uses z as the row's index in the expanded table.
    int z;
    double electronegativity, polarizability, molar_refractivity, intrinsic_state;
};

// Elements without a row, such as iron (26), become all-zero entries. The lookups below read zero
// as missing, except intrinsic_state(), which returns it as is.
constexpr auto kElectronicElements = by_atomic_number(std::array<ElectronicElement, 14>{{
    {ELEM_H, 2.2, 0.667, 1.057, 0},
    {ELEM_B, 2.04, 3.03, 3.71, 1.5},
    {ELEM_C, 2.55, 1.76, 2.503, 2},
    {ELEM_N, 3.04, 1.1, 2.262, 3},
    {ELEM_O, 3.44, 0.802, 1.607, 4},
    {ELEM_F, 3.98, 0.557, 0.997, 5},
    {ELEM_Si, 1.9, 5.38, 6.84, 2},
    {ELEM_P, 2.19, 3.63, 6.92, 2},
    {ELEM_S, 2.58, 2.9, 7.365, 3},
    {ELEM_Cl, 3.16, 2.18, 5.853, 4},
    {ELEM_As, 2.18, 4.31, 6.28, 2.5},
    {ELEM_Se, 2.55, 3.77, 7.99, 3},
    {ELEM_Br, 2.96, 3.05, 8.927, 4},
    {ELEM_I, 2.66, 4.7, 13.9, 4},
}});

// Defaults for elements outside 1..53 and for entries that are not positive.
constexpr double kDefaultElectronegativity = 2.55;
constexpr double kDefaultPolarizability = 1.76;
constexpr double kDefaultMolarRefractivity = 2.503;
// Only numbers outside 1..53 get 2.0. An in-range element without a row keeps its zero intrinsic
// state.
constexpr double kOutOfRangeIntrinsicState = 2.0;

// GM_PARAMS: chi(q) = a + b q + c q^2.
struct GmParams {
    int z;
    double a, b, c;
};

// Expanded the same way as kElectronicElements; an all-zero entry means no coefficients.
constexpr auto kGmParams = by_atomic_number(std::array<GmParams, 14>{{
    {ELEM_H, 7.17, 6.24, -0.56},
    {ELEM_B, 6.0, 5.5, 0.5},
    {ELEM_C, 7.98, 9.18, 1.88},
    {ELEM_N, 11.54, 10.82, 1.36},
    {ELEM_O, 14.18, 12.92, 1.39},
    {ELEM_F, 14.66, 13.85, 2.31},
    {ELEM_Si, 7.3, 6.56, 0.7},
    {ELEM_P, 8.9, 8.24, 0.96},
    {ELEM_S, 10.14, 9.13, 1.38},
    {ELEM_Cl, 11.0, 9.69, 1.35},
    {ELEM_As, 9.0, 7.8, 1.0},
    {ELEM_Se, 10.0, 8.5, 1.2},
    {ELEM_Br, 10.08, 8.47, 1.16},
    {ELEM_I, 9.9, 7.96, 0.96},
}});

// Carbon's coefficients. They serve both out-of-range elements and in-range elements whose row is
// all zero.
constexpr GmParams kDefaultGmParams = {ELEM_C, 7.98, 9.18, 1.88};

// Returns a reference into constant static tables, so the caller can keep it for the whole bond
// step.
const GmParams& gm_params_of(int element) {
    if (!in_element_table(element)) return kDefaultGmParams;
    const GmParams& p = kGmParams[static_cast<std::size_t>(element)];
    return p.a == 0.0 && p.b == 0.0 && p.c == 0.0 ? kDefaultGmParams : p;
}

// Zero, negative and NaN values all fail the comparison and take the fallback.
double positive_or(double value, double fallback) { return value > 0.0 ? value : fallback; }

// No positive_or here, so hydrogen's 0 and the 0 of elements without a row both reach the E-state
// formula.
double intrinsic_state(int element) {
    if (!in_element_table(element)) return kOutOfRangeIntrinsicState;
    return kElectronicElements[static_cast<std::size_t>(element)].intrinsic_state;
}

}  // namespace

// For example, nitrogen (7) gives 3.04, iron (26) has a zero entry and gives 2.55, and the
// wildcard 0 gives 2.55.
double electronic_electronegativity(int element) {
    if (!in_element_table(element)) return kDefaultElectronegativity;
    return positive_or(kElectronicElements[static_cast<std::size_t>(element)].electronegativity,
                       kDefaultElectronegativity);
}

double electronic_polarizability(int element) {
    if (!in_element_table(element)) return kDefaultPolarizability;
    return positive_or(kElectronicElements[static_cast<std::size_t>(element)].polarizability,
                       kDefaultPolarizability);
}

double electronic_molar_refractivity(int element) {
    if (!in_element_table(element)) return kDefaultMolarRefractivity;
    return positive_or(kElectronicElements[static_cast<std::size_t>(element)].molar_refractivity,
                       kDefaultMolarRefractivity);
}

bool ElectronicCharges::compute(const molecule_t* mol) {
    try {
        const int n = std::max(mol->num_atoms, 0);
        q.assign(static_cast<std::size_t>(n), 0.0);
        // Shortcut: q_i is the atom's deviation from the mean electronegativity, divided by 10, so
        // the charges sum to zero. n > 1024 here, so the division by n never sees zero.
        if (n > kElectronicIterationLimit) {
            double mean = 0.0;
            for (int i = 0; i < n; ++i) mean += electronic_electronegativity(mol->atoms[i].element);
            mean /= n;
            for (int i = 0; i < n; ++i) q[i] = (electronic_electronegativity(mol->atoms[i].element) - mean) / 10.0;
            return true;
        }
        // Halved before first use, so the six sweeps use f = 0.5, 0.25, ... 0.015625.
        double damping = 1.0;
        for (int iteration = 1; iteration <= 6; ++iteration) {
            damping *= 0.5;
            // Charges are updated in place, so a bond sees the changes made by earlier bonds in
            // the same sweep. Reordering the bonds changes the result.
            for (int b = 0; b < mol->num_bonds; ++b) {
                const bond_t& bond = mol->bonds[b];
                if (!terms::bond_ends_valid(mol, bond)) continue;
                const int i = bond.atom1;
                const int j = bond.atom2;
                const GmParams& pi = gm_params_of(mol->atoms[i].element);
                const GmParams& pj = gm_params_of(mol->atoms[j].element);
                const double chi_i = pi.a + pi.b * q[i] + pi.c * q[i] * q[i];
                const double chi_j = pj.a + pj.b * q[j] + pj.c * q[j] * q[j];
                const double w = chi_j - chi_i;
                // Worked case: carbon i bonded to oxygen j, both at q = 0. chi_i = 7.98 and chi_j
                // = 14.18, so w = 6.2 > 0. That gives d = 6.2 / (7.98 + 9.18 + 1.88) * 0.5 ≈
                // 0.163, so carbon ends near +0.163 and oxygen near -0.163.
                const double d = w > 0.0 ? w / (pi.a + pi.b + pi.c) * damping : w / (pj.a + pj.b + pj.c) * damping;
                // Equal and opposite updates keep the total charge at zero after every bond.
                q[i] += d;
                q[j] -= d;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ElectronicEStates::compute(const molecule_t* mol) {
    try {
        const int n = std::max(mol->num_atoms, 0);
        s.assign(static_cast<std::size_t>(n), 0.0);
        // Per-thread scratch is reused across calls. It is not cleared, but the first loop writes
        // every entry 0..n-1 before the second loop reads any.
        thread_local std::vector<double> adjusted;
        adjusted.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const atom_t& atom = mol->atoms[i];
            const double i0 = intrinsic_state(atom.element);
            adjusted[i] = i0;
            // Atoms without neighbours keep I0. Example: a carbon with 2 neighbours and 2
            // hydrogens from terms::total_hydrogens gets 2 * (2.55 - 1) / (2 + 2) = 0.775.
            if (terms::neighbor_count(atom) > 0) {
                const int h = terms::total_hydrogens(mol, atom);
                adjusted[i] =
                    i0 * (electronic_electronegativity(atom.element) - 1.0) / (terms::neighbor_count(atom) + h);
            }
        }
        for (int i = 0; i < n; ++i) {
            const atom_t& atom = mol->atoms[i];
            double value = adjusted[i];
            // The neighbour's unadjusted I0 is subtracted, and adjusted[i] is added once per
            // neighbour. Continuing the example, two carbon neighbours give S = 0.775 + 2 * (0.775
            // - 2) = -1.675. Neighbour indices outside 0..n-1 are skipped.
            for (int k = 0; k < terms::neighbor_count(atom); ++k) {
                const int nb = atom.neighbors[k];
                if (nb < 0 || nb >= n) continue;
                value += adjusted[i] - intrinsic_state(mol->atoms[nb].element);
            }
            s[i] = value;
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vorel::desc
