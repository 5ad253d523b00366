// The electronic family's all-at-once routine (electronic.cpp).
#pragma once

#include "vorel/descriptor.h"

namespace vorel::desc {

// Fills the 30 values in registration order and returns 30, or
// VOREL_ERROR_INVALID_INPUT for null arguments, or -1 without memory. Every
// descriptor of the family reads its value from this routine, so the two
// always agree exactly.
int descriptors_compute_electronic_all(const molecule_t* mol, descriptor_value_t* values);

}  // namespace vorel::desc
