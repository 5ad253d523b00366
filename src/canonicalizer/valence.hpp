// The valence model: which valences an atom of a given element and formal
// charge may take, and the check that refuses a molecule holding an atom
// beyond them.
#pragma once

#include <cstddef>

#include "vorel/molecule.h"

namespace vorel {

// An atom beyond its allowed valence; atom is -1 when there is none.
struct ValenceExcess {
    int atom = -1;
    int valence = 0;
};

// Largest valence an atom of this element and charge may take, with or
// without a double bond to oxygen (nitro and N-oxide groups written with a
// pentavalent nitrogen). -1 when the element is not checked (metals, the
// wildcard).
int max_allowed_valence(element_t element, int charge, bool double_bond_to_oxygen);

// The first atom, in index order, whose valence exceeds what its element and
// charge allow. Valence is the sum of the integer bond orders plus the
// atom's hydrogens (implicit_h_count, which must be current). Aromatic bonds
// count 1, so an aromatic atom is held only to the valence it has before its
// Kekule double bond: a lenient check that cannot refuse a valid aromatic
// system. Bonds to unchecked atoms (metals) are not counted on the checked
// side: coordinate bonds are written as single bonds.
ValenceExcess find_valence_excess(const molecule_t& mol);

// 0-based character position of atom `atom_index`'s token in the text the
// molecule was read from (atoms are created one per atom token, in order);
// -1 when the text is not at hand.
int atom_text_position(const molecule_t& mol, int atom_index);

// VOREL_OK when every atom is within its allowed valences; otherwise
// VOREL_ERROR_INVALID_SMILES with "Atom <i> (<symbol>) has valence <v>, more
// than allowed at position <p>" in error_buf.
vorel_status_t check_valences(const molecule_t& mol, char* error_buf, std::size_t error_buf_size);

}  // namespace vorel
