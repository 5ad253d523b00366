// Writer facts shared inside the library.
#pragma once

#include "vorel/molecule.h"

namespace vorel {

// True for the elements a SMILES reader accepts in lower case (aromatic):
// B, C, N, O, P, S, Se, As.
bool has_aromatic_symbol(element_t e);

// True when the atom, written without brackets, gets `hydrogens` hydrogens
// from every common reader: this library's, the OpenSMILES valences (N and P
// 3 or 5, S 2, 4 or 6) and those of other toolkits (P up to 7, I 1, 3 or 5).
// An aromatic atom must get its count from the Kekulé rule (one double bond
// where the valence leaves room). Elements outside the organic subset and
// charged atoms are never read back without brackets.
bool unbracketed_reads_back(const molecule_t* mol, int atom_idx, int hydrogens);

}  // namespace vorel
