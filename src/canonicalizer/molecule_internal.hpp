// Molecule identity shared by the modules that change molecules.
#pragma once

#include "vorel/molecule.h"

namespace vorel {

// Gives the molecule a new serial number. Every library operation that
// changes a molecule calls it, so per-thread caches keyed on the serial never
// serve values computed for an earlier state or for a freed molecule whose
// memory was reused.
void molecule_touch(molecule_t* mol);

// Rebuilds the bonds' ring membership (bond_ring_offsets, bond_ring_ids and
// each bond's num_rings) from the stored rings. On VOREL_ERROR_MEMORY the
// molecule is left with no membership recorded.
vorel_status_t molecule_index_bond_rings(molecule_t* mol);

// Releases the room of the atom, bond and ring arrays beyond their counts
// (a molecule that is kept need not carry the parser's growth room). Keeps
// the old arrays when the smaller ones cannot be had.
void molecule_shrink_to_fit(molecule_t* mol);

// Forgets the bonds' ring membership.
void molecule_clear_bond_rings(molecule_t* mol);

}  // namespace vorel
