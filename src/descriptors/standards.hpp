// The everyday standards family: molecular weight, exact mass, polar surface
// area and the other first numbers a chemist filters a library by, defined as
// the common toolkits define them. One pass fills every value.
#pragma once

#include "vorel/descriptor.h"

namespace vorel::desc {

inline constexpr int kStandardsCount = 9;

// Fills the values in registration order: MolecularWeight, ExactMass,
// HeavyAtomMolWt, TPSA, FractionCSP3 (doubles), NHOHCount, NOCount,
// NumValenceElectrons (integers), LabuteASA (double). Returns the count, or -1
// for a null argument or when memory runs out.
int descriptors_compute_standards_all(const molecule_t* mol, descriptor_value_t* values);

// Ertl's polar surface contribution of one nitrogen or oxygen from its heavy
// neighbours, hydrogens, formal charge, bonds to heavy neighbours by kind and
// whether it lies in a three-membered ring; 0 for other elements.
struct PolarAtom {
    int element;
    int heavy_neighbors;
    int hydrogens;
    int charge;
    int single_bonds;
    int double_bonds;
    int triple_bonds;
    int aromatic_bonds;
    bool in_three_ring;
};
double tpsa_contribution(const PolarAtom& atom);

}  // namespace vorel::desc
