// Stereo helpers shared inside the library.
#pragma once

#include "vorel/atom.h"

namespace vorel {

// The mark for the mirror-image order: CW/CCW and TH1/TH2 swap; the other
// classes have no two-way parity and stay as they are.
chirality_t inverted_chirality(chirality_t c);

// Parity of the reordering that turns old_order into new_order, n entries
// each. Returns true and sets *odd (when odd is not null) if new_order holds
// exactly the entries of old_order, each once. Returns false, leaving *odd
// alone, when it does not (an entry missing or repeated), when a list is null
// while n > 0, when n is negative, or when working storage for a long list
// cannot be allocated. Callers that re-express a chirality mark should then
// write no mark rather than guess one.
bool permutation_parity(const int* old_order, const int* new_order, int n, bool* odd);

}  // namespace vorel
