// Writer facts shared inside the library.
#pragma once

#include "vorel/element.h"

namespace vorel {

// True for the elements a SMILES reader accepts in lower case (aromatic):
// B, C, N, O, P, S, Se, As.
bool has_aromatic_symbol(element_t e);

}  // namespace vorel
