// Aromaticity and Kekulé structures shared by the reader, perception and the
// standardisation.
#pragma once

#include "vorel/molecule.h"

#include <string>
#include <vector>

namespace vorel {

// One flag per bond: the bond lies on a cycle of the graph (it is not a
// bridge). Independent of the stored rings, so rings of any size count.
std::vector<unsigned char> cyclic_bonds(const molecule_t* mol);

// True when the aromatic atom has a free valence left after its sigma bonds
// (aromatic bonds counted as one), its other bonds and its hydrogens: it
// takes exactly one double bond in a Kekulé structure.
bool aromatic_atom_needs_double_bond(const molecule_t* mol, const atom_t& atom);

// Gives the aromatic bonds single and double orders so that every aromatic
// atom that needs a double bond (above) gets exactly one: a perfect matching
// over the aromatic bonds, those on cycles first. Hydrogen counts must be
// current; they are kept, and afterwards the valence rule derives them from
// the Kekulé bonds. Atoms and bonds are no longer aromatic on success.
//
// On failure the molecule is unchanged, false is returned, and `failed` (when
// given) lists, in index order, the atoms of every connected aromatic part
// that has no Kekulé structure. A bond typed aromatic with an end that is not
// an aromatic atom is a single bond.
//
// The reader calls this right after parsing (every lower-case atom gets its
// hydrogens and its double bond here); perception calls it for molecules
// that still carry aromatic bonds.
bool kekulize_aromatic_atoms(molecule_t* mol, std::vector<int>* failed);

// Perceives aromaticity from the molecule's bonds (aromatic bonds are first
// given a Kekulé structure) and sets the aromatic flags, bond types and pi
// electrons of atoms, bonds and stored rings. Hydrogen counts stay what they
// were: where the valence rule would now derive another count, the count is
// written on the atom. Throws std::bad_alloc.
void perceive_aromaticity(molecule_t* mol);

// "0-4", "0-2, 5, 7-9": atom indices in ascending order as ranges.
std::string format_atom_ranges(const std::vector<int>& atoms);

}  // namespace vorel
