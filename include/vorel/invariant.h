/*
 * vorel/invariant.h — atom invariants, refinement and tie breaking.
 *
 * Gives every atom a rank that depends only on the molecular graph: a packed
 * 64-bit invariant of local properties, hashed with the neighbours'
 * invariants until the number of distinct values stops growing, then a total
 * order from further signatures.
 *
 * Working buffers for molecules of up to 1024 atoms are thread-local;
 * different molecules may be ranked on different threads at once.
 */
#ifndef VOREL_INVARIANT_H
#define VOREL_INVARIANT_H

#include "vorel/molecule.h"

VOREL_BEGIN_DECLS

typedef struct invariant_components_t {
    uint8_t num_connections;
    uint8_t num_h;
    int8_t charge;
    uint8_t atomic_num;
    uint8_t mass;
    uint8_t num_rings;
    bool aromatic;
} invariant_components_t;

typedef struct inv_pair_t {
    int index;
    uint64_t invariant;
} inv_pair_t;

typedef struct tie_pair_t {
    int index;
    uint64_t invariant;
    uint64_t neighbor_sig;
    uint64_t extended_sig;
    int degree;
} tie_pair_t;

/* Packs connections, H, charge + 128, atomic number, mass and rings into
 * bytes 7..2 (most significant first) and the aromatic flag into bit 8. */
VOREL_API uint64_t invariant_pack(const invariant_components_t* comp);
VOREL_API void invariant_unpack(uint64_t inv, invariant_components_t* comp);

/* The packed invariant of one atom; 0 when the atom does not exist. */
VOREL_API uint64_t invariant_calc_atom(const molecule_t* mol, int atom_idx);

/* Sets every atom's invariant (finding rings first when needed). */
VOREL_API vorel_status_t invariant_calc_initial(molecule_t* mol);

/* Ranks by invariant, largest first; equal invariants share the lowest
 * position of their group. VOREL_ERROR_INVALID_INPUT for no atoms. */
VOREL_API vorel_status_t invariant_to_ranks(molecule_t* mol);

VOREL_API int invariant_count_distinct(const molecule_t* mol);
VOREL_API bool invariant_all_unique(const molecule_t* mol);

/* One refinement step; returns distinct count after minus before, -1 when a
 * buffer cannot be allocated. */
VOREL_API int invariant_refine_step(molecule_t* mol);

/* Refines until no new distinct value appears, all are distinct, or
 * max_iterations (0 or less: the atom count) steps have run. */
VOREL_API vorel_status_t invariant_refine(molecule_t* mol, int max_iterations);

/* Gives every atom a distinct canon_rank 0..n-1. */
VOREL_API vorel_status_t invariant_break_ties(molecule_t* mol);

VOREL_END_DECLS

#endif /* VOREL_INVARIANT_H */
