// All-at-once entry of the energetic family, for callers that want every value.
#pragma once

#include "vorel/descriptor.h"

namespace vorel::desc {

inline constexpr int kEnergeticCount = 30;

// Writes the 30 energetic values in registration order and returns 30; -1
// when an argument is null.
int descriptors_compute_energetic_all(const molecule_t* mol, descriptor_value_t* values);

}  // namespace vorel::desc
