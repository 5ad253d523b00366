// All-at-once entry of the steric family, for callers that want every value.
#pragma once

#include "vorel/descriptor.h"

namespace vorel::desc {

inline constexpr int kStericCount = 20;

// Writes the 20 steric values in registration order and returns 20; -1 when
// an argument is null.
int descriptors_compute_steric_all(const molecule_t* mol, descriptor_value_t* values);

}  // namespace vorel::desc
