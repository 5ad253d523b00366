// Electronic descriptors: 30 values from the family's own partial charges,
// Pauling electronegativities, polarizabilities, molar refractivities and
// simple E-state variant (electronic_data.hpp), all over every atom of the
// molecule, hydrogen atoms included (n = number of atoms).
//
// The 30 values are computed together; each descriptor returns its slot, so
// one descriptor and the all-at-once routine give identical numbers. Means over
// n are 0 for a molecule without atoms (not 0/0), variances computed as
// mean square minus squared mean are clamped at 0, and the largest and smallest
// E-state of an empty molecule are 0.
#include "descriptors/electronic.hpp"

#include "descriptors/atom_terms.hpp"
#include "descriptors/electronic_data.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace vorel::desc {

namespace {

// Number of values the family produces; it sizes the working array, the row table and the count
// returned to the caller, so a caller's output buffer must hold this many entries.
constexpr std::size_t kCount = 30;

// Slot indices into the working array and the output; the order must match the rows of kRows one
// to one, because row i describes the value written at index i.
enum Slot : std::size_t {
    kTotalPositiveCharge, kTotalNegativeCharge, kMaxPositiveCharge, kMaxNegativeCharge, kChargeRange,
    kMeanAbsCharge, kChargeVariance, kRelativePositiveCharge, kSumChi, kChiPathSum, kChiAsymmetry,
    kChiBranching, kChiRingIndex, kMeanBondChi, kSumEState, kMaxEState, kMinEState, kEStateRange, kMeanEState,
    kEStateVariance, kTotalPolarizability, kTotalMolarRefractivity, kMeanPolarizability, kPolMRRatio,
    kHeavyPolarizability, kElectronicChi, kDipoleProxy, kElectronicTopoSum, kPolarSurfaceProxy,
    kChargeSeparation,
};

// One row per slot, in the enum's order; reordering rows without reordering the enum would attach
// names to the wrong numbers.
constexpr std::array<SlotSpec, kCount> kRows = {{
    {"TotalPositiveCharge", "Sum of positive partial charges", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"TotalNegativeCharge", "Sum of negative partial charges", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"MaxPositiveCharge", "Largest positive partial charge", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"MaxNegativeCharge", "Most negative partial charge", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"ChargeRangePEOE", "Range of partial charges", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"MeanAbsCharge", "Mean absolute partial charge", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"ChargeVariance", "Variance of partial charges", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"RelativePositiveCharge", "Positive share of total absolute charge", DESC_CATEGORY_ELECTRONIC,
     DESC_VALUE_DOUBLE},
    {"SumChi", "Sum of atomic electronegativities, hydrogens included", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"ChiPathSum", "Sum over bonds of geometric mean electronegativity", DESC_CATEGORY_ELECTRONIC,
     DESC_VALUE_DOUBLE},
    {"ChiAsymmetry", "Sum over bonds of electronegativity difference", DESC_CATEGORY_ELECTRONIC,
     DESC_VALUE_DOUBLE},
    {"ChiBranching", "Electronegativity at branch points", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"ChiRingIndex", "Ring-weighted electronegativity", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"MeanBondChi", "Mean bond electronegativity", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"SumEState", "Sum of simple E-state values", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"MaxEState", "Largest simple E-state value", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"MinEState", "Smallest simple E-state value", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EStateRange", "Range of simple E-state values", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"MeanEState", "Mean simple E-state value", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"EStateVariance", "Variance of simple E-state values", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"TotalPolarizability", "Sum of atomic polarizabilities, hydrogens included (implicit or written)", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"TotalMolarRefractivity", "Sum of atomic molar refractivities, hydrogens included", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"MeanPolarizability", "Mean atomic polarizability over all atoms and hydrogens", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"PolMRRatio", "Polarizability to molar refractivity ratio", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"HeavyPolarizability", "Sum of heavy-atom polarizabilities", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"ElectronicChi", "Electronegativity-weighted connectivity", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"DipoleProxy", "Electronegativity spread along atom order", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"ElectronicTopoSum", "Electronegativity per neighbour, summed", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
    {"PolarSurfaceProxy", "Electronegativity times polarizability of N, O, P, S", DESC_CATEGORY_ELECTRONIC,
     DESC_VALUE_DOUBLE},
    {"ChargeSeparation", "Product of extreme partial charges", DESC_CATEGORY_ELECTRONIC, DESC_VALUE_DOUBLE},
}};

// Guards means against empty input: a count of 0 or less gives 0 rather than a division by zero.
double mean_or_zero(double sum, int count) { return count > 0 ? sum / count : 0.0; }

// Accumulates into v with +=, so v must start zeroed. The extremes start at infinities and are
// only stored when n > 0. Example with charges {0.2, -0.3}: positive total 0.2, negative total
// -0.3, maxima 0.2 and -0.3, range 0.5, relative positive 0.2 / 0.5 = 0.4, separation 0.3 * 0.2 =
// 0.06.
void fill_charge_terms(std::span<const double> q, std::array<double, kCount>& v) {
    const int n = static_cast<int>(q.size());
    double sum = 0.0, sum_sq = 0.0, sum_abs = 0.0;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    for (const double x : q) {
        if (x > 0.0) v[kTotalPositiveCharge] += x;
        if (x < 0.0) v[kTotalNegativeCharge] += x;
        sum += x;
        sum_sq += x * x;
        sum_abs += std::fabs(x);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    if (n > 0) {
        // Clamping at 0 means a molecule whose charges are all negative reports 0 as its largest
        // positive charge, and likewise for the most negative charge.
        v[kMaxPositiveCharge] = std::max(0.0, highest);
        v[kMaxNegativeCharge] = std::min(0.0, lowest);
    }
    // A single atom has range 0 by this rule, not highest - lowest of one value (which is also 0).
    v[kChargeRange] = n >= 2 ? highest - lowest : 0.0;
    v[kMeanAbsCharge] = mean_or_zero(sum_abs, n);
    // Mean square minus squared mean can dip slightly below 0 through rounding when all charges
    // are nearly equal, hence the clamp.
    v[kChargeVariance] = n > 0 ? std::max(0.0, sum_sq / n - (sum / n) * (sum / n)) : 0.0;
    const double positive = v[kTotalPositiveCharge];
    const double negative = -v[kTotalNegativeCharge];
    // When the total absolute charge is at most 0.001 (for example every charge 0), the split is
    // reported as 0.5 instead of dividing by a near-zero total.
    v[kRelativePositiveCharge] = n == 0 || positive + negative <= 0.001 ? 0.5 : positive / (positive + negative);
    // Uses the clamped extremes, so the product is 0 unless the molecule has both a positive and a
    // negative charge.
    v[kChargeSeparation] = std::fabs(v[kMaxNegativeCharge]) * v[kMaxPositiveCharge];
}

// An empty list returns before writing, leaving every E-state slot at its zero start; the extremes
// start at s[0] so no infinity is ever stored.
void fill_estate_terms(std::span<const double> s, std::array<double, kCount>& v) {
    const int n = static_cast<int>(s.size());
    if (n == 0) return;
    double sum = 0.0, sum_sq = 0.0;
    double lowest = s[0], highest = s[0];
    for (const double x : s) {
        sum += x;
        sum_sq += x * x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    v[kSumEState] = sum;
    v[kMaxEState] = highest;
    v[kMinEState] = lowest;
    v[kEStateRange] = highest - lowest;
    v[kMeanEState] = sum / n;
    v[kEStateVariance] = std::max(0.0, sum_sq / n - (sum / n) * (sum / n));
}

void fill_electronic(const molecule_t* mol, const ElectronicCharges& charges, const ElectronicEStates& estates,
                     std::array<double, kCount>& v) {
    // A negative atom count is treated as 0, which skips both atom loops.
    const int n = std::max(mol->num_atoms, 0);
    fill_charge_terms(charges.q, v);
    fill_estate_terms(estates.s, v);

    // Implicit hydrogens add to the sums what written hydrogen atoms add.
    const double h_en = electronic_electronegativity(ELEM_H);
    const double h_pol = electronic_polarizability(ELEM_H);
    const double h_mr = electronic_molar_refractivity(ELEM_H);
    double sum_en = 0.0, atom_en = 0.0, weighted_position = 0.0;
    double sum_pol = 0.0, sum_mr = 0.0;
    // Divisor for the mean polarizability: written atoms plus all implicit hydrogens, matching the
    // sums that include hydrogen terms.
    int with_implicit_h = n;
    for (int i = 0; i < n; ++i) {
        const atom_t& atom = mol->atoms[i];
        const int element = atom.element;
        const double en = electronic_electronegativity(element);
        const double pol = electronic_polarizability(element);
        // Negative implicit counts are clamped to 0 so they cannot subtract hydrogen
        // contributions.
        const int implicit_h = std::max(atom.implicit_h_count, 0);
        with_implicit_h += implicit_h;
        sum_en += en + implicit_h * h_en;
        // Written atoms only, without implicit hydrogens; it is the total weight for the centre
        // computed below.
        atom_en += en;
        weighted_position += i * en;
        sum_pol += pol + implicit_h * h_pol;
        sum_mr += electronic_molar_refractivity(element) + implicit_h * h_mr;
        if (element != ELEM_H) {
            v[kHeavyPolarizability] += pol;
            const int heavy = terms::heavy_neighbor_count(mol, atom);
            // Only heavy atoms with at least three heavy neighbours count, each adding en times
            // (neighbours - 2); an atom with four heavy neighbours adds 2 * en.
            if (heavy >= 3) v[kChiBranching] += en * (heavy - 2);
        }
        // Weighted by ring membership count, so an atom in two rings adds twice its
        // electronegativity.
        if (atom.ring_count > 0) v[kChiRingIndex] += en * atom.ring_count;
        if (terms::neighbor_count(atom) > 0) v[kElectronicTopoSum] += en / terms::neighbor_count(atom);
        // Polar elements add electronegativity times their own polarizability, without implicit
        // hydrogen terms.
        if (element == ELEM_N || element == ELEM_O || element == ELEM_P || element == ELEM_S) {
            v[kPolarSurfaceProxy] += en * pol;
        }
    }
    v[kSumChi] = sum_en;
    v[kTotalPolarizability] = sum_pol;
    v[kTotalMolarRefractivity] = sum_mr;
    v[kMeanPolarizability] = mean_or_zero(sum_pol, with_implicit_h);
    // A molar refractivity sum at or below 0.001 gives 0 instead of an unbounded ratio.
    v[kPolMRRatio] = sum_mr <= 0.001 ? 0.0 : sum_pol / sum_mr;

    if (n > 0) {
        // The centre is the electronegativity-weighted mean atom index, and the spread is the
        // weighted second moment about it, divided by n. Two atoms with equal en at indices 0 and
        // 1: centre 0.5, spread 2 * en * 0.25, result en * 0.25.
        const double centre = atom_en > 0.0 ? weighted_position / atom_en : 0.0;
        double spread = 0.0;
        for (int i = 0; i < n; ++i) {
            const double offset = i - centre;
            spread += electronic_electronegativity(mol->atoms[i].element) * offset * offset;
        }
        v[kDipoleProxy] = spread / n;
    }

    int bonds = 0;
    double bond_chi = 0.0;
    // Bonds whose ends fail the validity check are skipped and not counted, so the mean bond value
    // is taken over valid bonds only.
    for (int b = 0; b < mol->num_bonds; ++b) {
        const bond_t& bond = mol->bonds[b];
        if (!terms::bond_ends_valid(mol, bond)) continue;
        const atom_t& a1 = mol->atoms[bond.atom1];
        const atom_t& a2 = mol->atoms[bond.atom2];
        const double en1 = electronic_electronegativity(a1.element);
        const double en2 = electronic_electronegativity(a2.element);
        ++bonds;
        v[kChiPathSum] += std::sqrt(en1 * en2);
        v[kChiAsymmetry] += std::fabs(en1 - en2);
        bond_chi += (en1 + en2) / 2.0;
        // Degrees here include implicit hydrogens; a bond with a zero-degree end adds nothing to
        // the connectivity term, avoiding a division by zero.
        const int d1 = terms::implicit_hydrogens(a1) + terms::neighbor_count(a1);
        const int d2 = terms::implicit_hydrogens(a2) + terms::neighbor_count(a2);
        if (d1 > 0 && d2 > 0) {
            v[kElectronicChi] += (std::sqrt(en1 * en2) / 2.55) / std::sqrt(static_cast<double>(d1) * d2);
        }
    }
    v[kMeanBondChi] = mean_or_zero(bond_chi, bonds);
}

using Cache = FamilyCache<kCount, &descriptors_compute_electronic_all>;

}  // namespace

// Computes every slot at once. A null molecule or output returns the invalid-input code; missing
// shared charge or E-state data, or an allocation failure, returns -1. On success it returns the
// slot count.
int descriptors_compute_electronic_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return VOREL_ERROR_INVALID_INPUT;
    // Zero-initialised because every fill step accumulates or leaves slots untouched on empty
    // input.
    std::array<double, kCount> v{};
    try {
        const ElectronicCharges* charges = shared_data<ElectronicCharges>(mol);
        const ElectronicEStates* estates = shared_data<ElectronicEStates>(mol);
        if (charges == nullptr || estates == nullptr) return -1;
        fill_electronic(mol, *charges, *estates, v);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // Results are copied only after every step has succeeded, so a failed call leaves the caller's
    // values unchanged.
    for (std::size_t i = 0; i < kCount; ++i) values[i].d = v[i];
    return static_cast<int>(kCount);
}

// Registers the rows with the cache built over the all-at-once routine, so a single descriptor
// reads its slot from the same computation.
void descriptors_register_electronic() { register_cached_family<Cache>(kRows); }

}  // namespace vorel::desc
