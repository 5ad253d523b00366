/*
 * vorel/ring_finder.h — ring perception and aromaticity.
 *
 * The ring finder stores one smallest ring for each independent cycle of the
 * graph (num_bonds + num_fragments - num_atoms of them) and records for every
 * atom and bond how many stored rings contain it. Bonds are taken in index
 * order: a bond in no ring yet gives the shortest cycle through it, stored
 * starting at the bond's atom2 and ending at its atom1. When that leaves
 * independent cycles without a ring (cages such as cubane, coronene), the
 * shortest cycles independent of the stored rings are appended after them.
 *
 * A cycle of more than RING_MAX_SIZE atoms does not fit a ring record and is
 * never stored, whole or truncated; such a molecule ends with fewer rings than
 * independent cycles. So may a ring system of thousands of atoms that the
 * bond-by-bond pass leaves far short: the search for the missing rings has a
 * fixed work limit, far above what fullerenes or nanotubes need.
 *
 * Working storage for molecules of up to 1024 atoms is thread-local; larger
 * molecules get buffers for the call. Different molecules may be perceived on
 * different threads at once; one molecule must not be used by two threads.
 */
#ifndef VOREL_RING_FINDER_H
#define VOREL_RING_FINDER_H

#include "vorel/molecule.h"

VOREL_BEGIN_DECLS

#define RING_FINDER_SCRATCH_ATOMS 1024
#define RING_FINDER_SCRATCH_QUEUE 2048

/* Per-thread working storage for molecules of up to 1024 atoms. */
typedef struct ring_finder_scratch_t {
    bool visited[RING_FINDER_SCRATCH_ATOMS];
    int distance[RING_FINDER_SCRATCH_ATOMS];
    int ring_path[RING_MAX_SIZE];
    int queue_data[RING_FINDER_SCRATCH_QUEUE];
    int queue_parent[RING_FINDER_SCRATCH_QUEUE];
    int queue_parent_bond[RING_FINDER_SCRATCH_QUEUE];
    bool initialized;
} ring_finder_scratch_t;

/* First-in first-out search queue; entries are never removed, so the search
 * tree stays available for tracing. */
typedef struct bfs_queue_t {
    int* data;
    int* parent;
    int* parent_bond;
    int front;
    int back;
    int capacity;
    bool heap_allocated;
} bfs_queue_t;

/* Finds the rings. VOREL_OK; VOREL_ERROR_INVALID_INPUT for null;
 * VOREL_ERROR_MEMORY when buffers cannot be obtained (the molecule then has
 * no rings and rings_computed is unchanged). */
VOREL_API vorel_status_t ring_finder_sssr(molecule_t* mol);

/* Same as ring_finder_sssr. */
VOREL_API vorel_status_t molecule_find_rings(molecule_t* mol);

/* The atom's ring_count / the bond's num_rings; 0 for null or out of range. */
VOREL_API int ring_finder_atom_ring_count(const molecule_t* mol, int atom_idx);
VOREL_API int ring_finder_bond_ring_count(const molecule_t* mol, int bond_idx);

/* Marks aromatic rings (Hueckel 4n+2 over C, N, O, P, S members, fused
 * systems ring by ring), flags their atoms and bonds and records each atom's
 * pi-electron contribution. Runs the ring finder first when needed. */
VOREL_API vorel_status_t molecule_perceive_aromaticity(molecule_t* mol);

/* The simpler public rule set, not used by the library itself. */
VOREL_API int ring_finder_count_pi_electrons(const molecule_t* mol, const ring_t* ring);
VOREL_API bool ring_finder_is_aromatic_ring(const molecule_t* mol, const ring_t* ring);
VOREL_API vorel_status_t ring_finder_perceive_aromaticity(molecule_t* mol);

VOREL_END_DECLS

#endif /* VOREL_RING_FINDER_H */
