// Ring finder internals shared with the tests.
#pragma once

#include "vorel/ring_finder.h"

namespace vorel {

// Knobs of one ring-finder run. The defaults are what ring_finder_sssr does;
// the others let tests reach paths that ordinary molecules never take.
struct RingFinderOptions {
    // After the seed loop, add shortest independent cycles when it stored
    // fewer rings than the graph has independent cycles (cages, coronene).
    bool complete_basis = true;
    // Use per-call buffers even for molecules the thread-local scratch fits.
    bool force_heap = false;
    // Treat every growth of the molecule's ring array as failed.
    bool fail_ring_growth = false;
};

vorel_status_t ring_finder_run(molecule_t* mol, const RingFinderOptions& options);

// Index of the bond stored beside the first entry for atom2 in atom1's
// neighbour list, or -1; never reads outside the molecule's arrays.
int ring_finder_bond_between(const molecule_t* mol, int atom1, int atom2);

}  // namespace vorel
