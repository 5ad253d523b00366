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
// breadth-first search per heavy atom). Hydrogen atoms get 0. Up to
// kEStateKernelMinAtoms heavy atoms (and whenever a fused block has more than
// kEStateKernelMaxFusedBlock atoms): those O(n m) searches and n^2 pair terms.
// Above: the same sums, atoms grouped by intrinsic state, through the blocks
// of the heavy graph with an exponential-sum kernel, linear for trees and
// molecules of small rings and equal to the pairwise sums to about 1e-15
// relative (terms of equal intrinsic states stay exactly 0). Linear memory.
#pragma once

#include "descriptors/family.hpp"

#include <vector>

namespace vorel::desc {

inline constexpr int kEStateKernelMinAtoms = 512;
inline constexpr int kEStateKernelMaxFusedBlock = 256;

struct HeavyGraph;

struct EStateIndices {
    std::vector<double> intrinsic;  // per atom, 0 for hydrogen
    std::vector<double> value;      // per atom E-state S, 0 for hydrogen
    std::vector<int> total_h;       // per atom total hydrogens (implicit plus H neighbours)

    bool compute(const molecule_t* mol);

private:
    bool kernel_perturbations(const molecule_t* mol, const HeavyGraph& g, const std::vector<double>& own);
};

// The intrinsic state of one heavy atom from its element, total hydrogens and
// heavy neighbours.
double estate_intrinsic_state(int element, int total_h, int heavy_neighbors);

}  // namespace vorel::desc
