// Ring membership that does not depend on atom order.
//
// The ring finder stores one smallest set of smallest rings, and when that set
// is not unique (cubane, bicyclo[2.2.2]octane, adamantane, cages) the set it
// stores, and so each atom's ring_count, depends on the order of the atoms.
// ring_membership_counts counts instead, for every atom, the relevant cycles
// that contain it: the cycles that belong to at least one minimum cycle basis,
// or equivalently the cycles that are not a sum over GF(2) of strictly shorter
// cycles. That set is a property of the graph alone. When the minimum cycle
// basis is unique it is exactly that basis, so the counts then equal the ring
// finder's ring_count.
#pragma once

#include <span>

#include "vorel/molecule.h"

namespace vorel {

// Returned by ring_membership_counts when some block (biconnected component)
// was too large to count exactly: every atom of such a block then counts as in
// one ring, on top of its exact counts from the other blocks, so the counts
// still do not depend on atom order. A block is given up when it has more
// than kRingMembershipMaxCycles relevant cycles, or when its search would
// take more than a fixed amount of work or memory (some hundred milliseconds
// or 32 MB; only large, densely bridged systems such as random cubic graphs
// or square grids of thousands of atoms get there, never drug-like
// molecules, fullerenes or nanotubes). A positive value: this is not a
// failure, the counts are set.
inline constexpr vorel_status_t kRingMembershipFallback = static_cast<vorel_status_t>(1);

// The most relevant cycles of one block counted before giving it up.
inline constexpr int kRingMembershipMaxCycles = 100000;

// Fills counts[i], for every atom i < mol->num_atoms, with the number of
// relevant cycles of at most RING_MAX_SIZE atoms that contain atom i (longer
// cycles do not fit a ring record and are ignored, as the ring finder ignores
// them). Entries from num_atoms on are left alone. The molecule is not
// changed and its stored rings are not read.
//
// Results:
//  - VOREL_OK: the counts are exact and the same for every atom and bond
//    order of the same molecule;
//  - kRingMembershipFallback: see above;
//  - VOREL_ERROR_INVALID_INPUT: null molecule, negative atom or bond count,
//    null arrays, or counts shorter than num_atoms (nothing is written);
//  - VOREL_ERROR_MEMORY: an allocation failed (the counts are all 0).
//
// Bonds with an end outside the molecule, self bonds and repeated bonds
// between the same two atoms are ignored. Working storage is thread-local
// (buffers left large by a big molecule are released before returning);
// different molecules may be processed on different threads at once.
vorel_status_t ring_membership_counts(const molecule_t* mol, std::span<int> counts);

}  // namespace vorel
