// Electrotopological-state (E-state) values of the heavy atoms, shared by the
// E-state sums family and any other family that reads per-atom E-states:
//   const EStateIndices* es = shared_data<EStateIndices>(mol);
//
// Kier-Hall intrinsic state of a heavy atom: I = ((2 / N)^2 (Zv - h) + 1) / d,
// with Zv the valence electrons and N the principal quantum number from the
// element's place in the periodic table (the wildcard counts Zv 4, factor 1),
// h its total hydrogens and d its heavy neighbours (1 when it has none). E-state: S_i = I_i + sum over the
// other heavy atoms j it reaches of (I_i - I_j) / (d_ij + 1)^2, j in atom
// order, with d_ij the distance in bonds through heavy atoms (one
// breadth-first search per heavy atom). Hydrogen atoms get 0. Exact at every
// size: O(n m) searches and n^2 pair terms, linear memory.
#pragma once

#include "descriptors/family.hpp"

#include <vector>

namespace vorel::desc {

struct EStateIndices {
    std::vector<double> intrinsic;  // per atom, 0 for hydrogen
    std::vector<double> value;      // per atom E-state S, 0 for hydrogen
    std::vector<int> total_h;       // per atom total hydrogens (implicit plus H neighbours)

    bool compute(const molecule_t* mol);
};

// The intrinsic state of one heavy atom from its element, total hydrogens and
// heavy neighbours.
double estate_intrinsic_state(int element, int total_h, int heavy_neighbors);

}  // namespace vorel::desc
