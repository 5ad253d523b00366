// Electrotopological-state (E-state) values of the heavy atoms, shared by the
// E-state sums family and any other family that reads per-atom E-states:
//   const EStateIndices* es = shared_data<EStateIndices>(mol);
//
// Intrinsic state of a heavy atom: I = (Zv - h) * (2 / N)^2 / delta + 1, with
// Zv valence electrons (4 for an element without an entry), N the principal
// quantum number (factor 1 when unknown), h its total hydrogens and delta its
// heavy neighbours (1 when it has none). E-state: S_i = I_i + sum over the
// other heavy atoms j at 1..99 bonds of (I_i - I_j) / (d_ij + 1)^2, j in atom
// order. Distances come from one breadth-first search per heavy atom over all
// atoms, hydrogen atoms included, cut at 99 bonds. Hydrogen atoms get 0.
//
// Computed for molecules of any size (one search per heavy atom, n^2 pair
// terms); the sums family itself reports 0 above its 512-atom limit.
#pragma once

#include "descriptors/family.hpp"

#include <vector>

namespace vorel::desc {

struct EStateIndices {
    static constexpr int kMaxDistance = 99;

    std::vector<double> intrinsic;  // per atom, 0 for hydrogen
    std::vector<double> value;      // per atom E-state S, 0 for hydrogen
    std::vector<int> total_h;       // per atom total hydrogens (implicit plus H neighbours)

    bool compute(const molecule_t* mol);
};

// The intrinsic state of one heavy atom from its element, total hydrogens and
// heavy neighbours.
double estate_intrinsic_state(int element, int total_h, int heavy_neighbors);

}  // namespace vorel::desc
