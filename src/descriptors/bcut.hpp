// The all-at-once routines of the BCUT families (bcut.cpp, bcut_ext.cpp).
#pragma once

#include "vorel/descriptor.h"

namespace vorel::desc {

// Each fills its 48 values in registration order and returns 48, or
// VOREL_ERROR_INVALID_INPUT for null arguments, or -1 without memory.
int descriptors_compute_bcut_all(const molecule_t* mol, descriptor_value_t* values);
int descriptors_compute_bcut_ext_all(const molecule_t* mol, descriptor_value_t* values);

}  // namespace vorel::desc
