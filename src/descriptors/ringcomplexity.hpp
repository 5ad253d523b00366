// The ring-complexity family's one-pass computation, for the family's cache
// and for tests.
//
// Size limit kept as part of the stored values: a molecule of more than 512
// atoms reports 0 fused ring atoms (and RingSystemComplexity without them).
#pragma once

#include "vorel/descriptor.h"

namespace vorel::desc {

inline constexpr int kRingComplexityCount = 18;
inline constexpr int kFusedAtomLimit = 512;

// Fills the 18 values in the family's slot order (counts in i, ratios and
// indices in d); returns 18, or -1 for a null argument or when memory runs
// out.
int descriptors_compute_ringcomplexity_all(const molecule_t* mol, descriptor_value_t* values);

}  // namespace vorel::desc
