// The E-state sums family's all-at-once routine (estate_sums.cpp).
#pragma once

#include "vorel/descriptor.h"

namespace vorel::desc {

// Fills the 32 values in registration order and returns 32, or
// VOREL_ERROR_INVALID_INPUT for null arguments, or -1 without memory. All 0 for
// an empty molecule.
int descriptors_compute_estate_sums_all(const molecule_t* mol, descriptor_value_t* values);

}  // namespace vorel::desc
