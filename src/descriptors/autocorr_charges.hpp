// Gasteiger-type partial charges of the autocorrelation family, one per atom
// (hydrogen atoms included), shared through
//   const AutocorrCharges* q = shared_data<AutocorrCharges>(mol);
//
// Seeded with the formal charges; six iterations k = 1..6 with damping
// f = 0.5^k. In each iteration every bond (atom1 i, atom2 j, bond order) adds
// d = clamp((chi_j - chi_i) / (b_i + b_j) * f, -0.1, 0.1) to the change of i
// and subtracts it from the change of j, where chi(q) = a + b q + c q^2 is
// evaluated at the current charges clamped to [-1, 1]; after all bonds each
// charge moves by its change and is clamped to [-2, 2]. Elements without
// coefficients (or with a <= 0) use carbon's.
//
// This scheme differs on purpose from the electronic family's charges
// (electronic_data.hpp): do not mix them.
#pragma once

#include "descriptors/family.hpp"

#include <span>
#include <vector>

namespace vorel::desc {

// Writes one charge per atom into charges (size num_atoms).
void compute_gasteiger_charges(const molecule_t* mol, std::span<double> charges);

struct AutocorrCharges {
    std::vector<double> q;  // per atom

    bool compute(const molecule_t* mol);
};

}  // namespace vorel::desc
