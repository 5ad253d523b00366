// Per-atom data of the electronic family, shared through shared_data<T>(mol):
// its own partial charges and its own simple E-state variant. Both cover every
// atom, hydrogen atoms included, and are sized to the molecule.
//
// ElectronicCharges: molecules of more than 1024 atoms get
// q_i = (EN_i - mean EN) / 10 with the family's Pauling electronegativities and
// no iteration. Otherwise every charge starts at 0 (formal charges are not
// used) and six iterations k = 1..6 with f = 0.5^k walk the bonds in order
// (atom1 i, atom2 j): with chi(q) = a + b q + c q^2 at the current, unclamped
// charges, w = chi_j - chi_i; d = w / (a_i + b_i + c_i) * f when w > 0, else
// w / (a_j + b_j + c_j) * f; q_i += d and q_j -= d at once. Elements without
// coefficients use carbon's.
//
// This scheme differs on purpose from the autocorrelation family's charges
// (autocorr_charges.hpp): do not mix them.
//
// ElectronicEStates: I0 from the family's intrinsic-state table (2 for
// elements outside 1..53, 0 for elements without an entry, hydrogen included);
// an atom with neighbours gets I = I0 * (EN - 1) / (neighbours + total H);
// S_i = I_i + sum over its direct neighbours j of (I_i - I0_j).
#pragma once

#include "descriptors/family.hpp"

#include <vector>

namespace vorel::desc {

inline constexpr int kElectronicIterationLimit = 1024;  // atoms; above it the charges come from EN alone

struct ElectronicCharges {
    std::vector<double> q;  // per atom

    bool compute(const molecule_t* mol);
};

struct ElectronicEStates {
    std::vector<double> s;  // per atom

    bool compute(const molecule_t* mol);
};

// The family's element properties, with its defaults applied.
double electronic_electronegativity(int element);
double electronic_polarizability(int element);
double electronic_molar_refractivity(int element);

}  // namespace vorel::desc
