// The autocorrelation family's all-at-once routine (autocorrelations.cpp).
#pragma once

#include "vorel/descriptor.h"

namespace vorel::desc {

// Fills the 246 values in registration order and returns 246 (all 0 for a
// molecule without heavy atoms), or VOREL_ERROR_INVALID_INPUT for null
// arguments, or -1 without memory. Every heavy atom takes part, whatever the
// size of the molecule.
int descriptors_compute_autocorr_all(const molecule_t* mol, descriptor_value_t* values);

}  // namespace vorel::desc
