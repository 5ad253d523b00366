// The constitutional family's one-pass computation, for the family's cache and
// for tests.
#pragma once

#include "vorel/descriptor.h"

namespace vorel::desc {

inline constexpr int kConstitutionalCount = 34;

// Fills the 34 constitutional values in registration order (whole numbers
// stored as doubles); returns 34, or -1 for a null argument or when memory
// runs out.
int descriptors_compute_constitutional_all(const molecule_t* mol, descriptor_value_t* values);

}  // namespace vorel::desc
