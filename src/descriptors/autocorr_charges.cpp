/*
 * Estimates one partial charge per atom by iterative electronegativity equalisation along bonds.
 * AutocorrCharges::compute sizes q to the atom count and hands it to compute_gasteiger_charges.
 * params_of supplies each atom's polynomial coefficients, falling back to carbon's, and chi
 * evaluates them at a clamped charge. The per-bond changes of one iteration are all gathered
 * before any charge moves, so bond order does not affect the result.
 */
#include "descriptors/autocorr_charges.hpp"

#include "descriptors/atom_terms.hpp"
#include "descriptors/element_tables.hpp"

#include <algorithm>
#include <new>

namespace vorel::desc {

namespace {

// GASTEIGER_PARAMS: chi(q) = a + b q + c q^2.
struct GasteigerParams {
    int z;
    double a, b, c;
};

constexpr auto kGasteigerParams = by_atomic_number(std::array<GasteigerParams, 10>{{
    {ELEM_H, 7.17, 6.24, -0.56},
    {ELEM_C, 7.98, 9.18, 1.88},
    {ELEM_N, 11.54, 10.82, 1.36},
    {ELEM_O, 14.18, 12.92, 1.39},
    {ELEM_F, 14.66, 13.85, 2.31},
    {ELEM_P, 8.9, 8.24, 1.62},
    {ELEM_S, 10.14, 9.13, 1.38},
    {ELEM_Cl, 11.0, 9.69, 1.35},
    {ELEM_Br, 10.08, 8.47, 1.16},
    {ELEM_I, 9.9, 7.96, 0.96},
}});

constexpr GasteigerParams kDefaultParams = {ELEM_C, 7.98, 9.18, 1.88};

const GasteigerParams& params_of(int element) {
    // Elements outside the table, or rows with a not positive (such as gaps in the table), fall
    // back to carbon.
    if (!in_element_table(element)) return kDefaultParams;
    const GasteigerParams& p = kGasteigerParams[static_cast<std::size_t>(element)];
    return p.a > 0.0 ? p : kDefaultParams;
}

double chi(const GasteigerParams& p, double q) {
    const double c = std::clamp(q, -1.0, 1.0);
    return p.a + p.b * c + p.c * c * c;
}

}  // namespace

void compute_gasteiger_charges(const molecule_t* mol, std::span<double> charges) {
    // Per-thread buffer reused between calls; it is resized to the atom count on each call.
    thread_local std::vector<double> change;
    const int n = static_cast<int>(charges.size());
    change.assign(charges.size(), 0.0);
    for (int i = 0; i < n; ++i) charges[i] = mol->atoms[i].charge;
    double damping = 1.0;
    for (int iteration = 1; iteration <= 6; ++iteration) {
        damping *= 0.5;
        std::fill(change.begin(), change.end(), 0.0);
        for (int b = 0; b < mol->num_bonds; ++b) {
            const bond_t& bond = mol->bonds[b];
            // Bonds whose ends are invalid or lie beyond the charge span are skipped.
            if (!terms::bond_ends_valid(mol, bond) || bond.atom1 >= n || bond.atom2 >= n) continue;
            const int i = bond.atom1;
            const int j = bond.atom2;
            const GasteigerParams& pi = params_of(mol->atoms[i].element);
            const GasteigerParams& pj = params_of(mol->atoms[j].element);
            const double d =
                std::clamp((chi(pj, charges[j]) - chi(pi, charges[i])) / (pi.b + pj.b) * damping, -0.1, 0.1);
            change[i] += d;
            change[j] -= d;
        }
        for (int i = 0; i < n; ++i) charges[i] = std::clamp(charges[i] + change[i], -2.0, 2.0);
    }
}

bool AutocorrCharges::compute(const molecule_t* mol) {
    try {
        // A negative num_atoms gives an empty span, so nothing is computed.
        q.assign(static_cast<std::size_t>(std::max(mol->num_atoms, 0)), 0.0);
        compute_gasteiger_charges(mol, q);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vorel::desc
