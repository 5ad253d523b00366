// Batch function of the extended atom-pair family (the family's cache fills
// itself through it).
#pragma once

#include "vorel/descriptor.h"

namespace vorel::desc {

inline constexpr int kAtomPairsExtCount = 56;

// Writes the 56 counts (as doubles) in registration order and returns 56;
// all zero for a molecule with fewer than two heavy atoms. -1 for a null
// argument or when scratch memory cannot be obtained.
int descriptors_compute_atompairs_ext_all(const molecule_t* mol, descriptor_value_t* values);

}  // namespace vorel::desc
