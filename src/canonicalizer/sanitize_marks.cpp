// Removal of stereo and isotope marks.
#include "canonicalizer/molecule_internal.hpp"
#include "vorel/sanitize.h"

extern "C" {

// Clears every atom's chirality and stereo neighbours and every bond's stereo fields, then marks
// the molecule non-canonical. A null molecule gives VOREL_ERROR_INVALID_INPUT and nothing changes.
VOREL_API vorel_status_t molecule_remove_stereo(molecule_t* mol) {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    vorel::molecule_touch(mol);
    for (int i = 0; i < mol->num_atoms; ++i) {
        atom_t& atom = mol->atoms[i];
        atom.chirality = CHIRALITY_NONE;
        atom.chirality_class = 0;
        atom.num_stereo_neighbors = 0;
    }
    for (int j = 0; j < mol->num_bonds; ++j) {
        bond_t& bond = mol->bonds[j];
        bond.stereo = STEREO_NONE;
        bond.stereo_type = BOND_NONE;
        bond.stereo_atom = -1;
        // Up and down wedge types carry stereo in the bond type itself, so they become plain
        // single bonds.
        if (bond.type == BOND_UP || bond.type == BOND_DOWN) bond.type = BOND_SINGLE;
    }
    mol->is_canonical = false;
    return VOREL_OK;
}

VOREL_API vorel_status_t molecule_remove_isotopes(molecule_t* mol) {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    vorel::molecule_touch(mol);
    for (int i = 0; i < mol->num_atoms; ++i) mol->atoms[i].isotope = 0;
    mol->is_canonical = false;
    return VOREL_OK;
}

}  // extern "C"
