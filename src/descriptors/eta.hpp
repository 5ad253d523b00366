// The ETA family's all-at-once routine (eta.cpp).
#pragma once

#include "vorel/descriptor.h"

namespace vorel::desc {

// Fills the 24 values in registration order and returns 24, or
// VOREL_ERROR_INVALID_INPUT for null arguments, or -1 without memory. All 0 for
// a molecule with no atoms or more than 512 atoms (hydrogen atoms included).
int descriptors_compute_eta_all(const molecule_t* mol, descriptor_value_t* values);

}  // namespace vorel::desc
