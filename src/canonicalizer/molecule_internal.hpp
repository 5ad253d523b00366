// Molecule identity shared by the modules that change molecules.
#pragma once

#include "vorel/molecule.h"

namespace vorel {

// Gives the molecule a new serial number. Every library operation that
// changes a molecule calls it, so per-thread caches keyed on the serial never
// serve values computed for an earlier state or for a freed molecule whose
// memory was reused.
void molecule_touch(molecule_t* mol);

}  // namespace vorel
