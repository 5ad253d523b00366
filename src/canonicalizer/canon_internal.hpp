// Canonical SMILES for the library's own text-to-text entry points.
#pragma once

#include "vorel/canon.h"

namespace vorel {

// The canonical SMILES of a copy of the molecule (the caller frees it), or
// null with the failing status in `status` (VOREL_ERROR_MEMORY when memory ran
// out).
char* canonical_smiles(const molecule_t* mol, const canon_options_t* options, vorel_status_t& status);

}  // namespace vorel
