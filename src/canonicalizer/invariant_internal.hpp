// The tie-breaking signatures of the ranking, shared with the canonical search
// so that both group atoms by exactly the same keys.
#pragma once

#include "vorel/molecule.h"

#include <cstdint>

namespace vorel {

// seed XOR (value + golden ratio + (seed << 6) + (seed >> 2)), modulo 2^64.
uint64_t invariant_hash_combine(uint64_t value, uint64_t seed);

// Sorted (bond order, neighbour invariant) hashes folded from seed 0.
uint64_t invariant_neighbor_signature(const molecule_t* mol, int atom_idx);

// The atom's invariant with those of its neighbours and their neighbours (at
// most 64), sorted and folded from seed 0.
uint64_t invariant_extended_signature(const molecule_t* mol, int atom_idx);

}  // namespace vorel
