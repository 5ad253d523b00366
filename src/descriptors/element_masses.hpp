// Atomic masses for the descriptor families: the standard atomic weight of
// every element (IUPAC conventional values; the mass number of the longest-
// lived isotope for elements without a stable one) and the exact masses of
// the isotopes written in labels such as [13CH3] or [2H].
#pragma once

#include "vorel/atom.h"
#include "vorel/molecule.h"

namespace vorel::desc {

inline constexpr double kHydrogenMass = 1.008;

// Standard atomic weight of element z (1..118); 0 for the wildcard and for
// values outside the table.
double average_mass(int z);

// Exact mass of the isotope with this mass number; the mass number itself
// for isotopes outside the table (exact masses differ from it by < 0.1 %).
double isotope_mass(int z, int mass_number);

// The atom's own mass: its isotope's when it is labelled, the element's
// standard atomic weight otherwise. Implicit hydrogens are not included.
double atom_mass(const atom_t& atom);

// Sum of the atom masses plus kHydrogenMass per implicit hydrogen: written and
// implicit hydrogens weigh the same.
double molecular_mass(const molecule_t* mol);

}  // namespace vorel::desc
