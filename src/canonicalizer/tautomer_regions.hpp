// The preferred tautomer, region by region.
#pragma once

#include "vorel/tautomer.h"

namespace vorel {

// Moves the mobile hydrogens of `mol` (as read from a SMILES text) to the
// preferred form of each tautomer region and re-perceives aromaticity.
// A region is a connected set of atoms that carry or may carry a double bond,
// with the atoms next to them that give or take the moving hydrogens; regions
// share no bond, so each is solved on its own. Within a region every
// placement of its hydrogens that some valence-respecting Kekulé structure
// allows, reached by moving one hydrogen at a time, is a member (at most
// `opts.max_tautomers` per region); the member with the lowest score wins,
// ties going to a placement named by ranks of the molecule's
// hydrogen-free skeleton, so the choice does not depend on atom order.
// `moved` tells whether any hydrogen moved. False when the molecule has no
// Kekulé structure (it is then unchanged). Can throw std::bad_alloc.
bool move_to_preferred_tautomer(molecule_t* mol, const tautomer_options_t& opts, bool& moved);

}  // namespace vorel
