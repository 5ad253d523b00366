/*
 * vorel/memory.h — a bump allocator (arena) and a flat structure-of-arrays
 * summary of a molecule.
 *
 * An arena hands out 8-byte-aligned pieces of one block and never takes a
 * single piece back; arena_reset empties it for reuse. Each thread has its own
 * arena (arena_get_thread_local), created on first use and released when the
 * thread ends. mol_soa_init_tl empties the thread's arena before it fills a
 * summary, so a summary made that way is valid until the thread's next
 * mol_soa_init_tl call or arena_reset of that arena.
 *
 * The summary's per-atom arrays are 8-bit: values that do not fit are
 * saturated (charges to -128..127, counts to 0..255), never wrapped; the
 * totals are ints computed from the full values.
 */
#ifndef VOREL_MEMORY_H
#define VOREL_MEMORY_H

#include "vorel/molecule.h"

VOREL_BEGIN_DECLS

#define ARENA_DEFAULT_SIZE 1048576

typedef struct arena_t {
    unsigned char* data;
    size_t size;    /* capacity of data in bytes */
    size_t offset;  /* bytes handed out so far */
    size_t peak;    /* highest offset reached before a reset */
} arena_t;

typedef struct mol_soa_t {
    int num_atoms;
    int num_heavy_atoms;
    int num_bonds;
    int num_rings;
    element_t* elements;
    int8_t* charges;
    uint8_t* num_neighbors;
    uint8_t* implicit_h;   /* negative counts stored as 0 */
    uint8_t* ring_count;
    uint8_t* aromatic;
    uint8_t* is_heavy;
    int count_C, count_N, count_O, count_S, count_F, count_Cl, count_Br, count_I, count_P, count_H;
    int count_aromatic;
    int count_in_ring;
    int count_single_bonds, count_double_bonds, count_triple_bonds, count_aromatic_bonds;
    int count_rotatable_bonds;  /* BOND_SINGLE, not in a ring, no H end, >1 neighbour at each end */
    int total_charge;
    int total_implicit_h;
} mol_soa_t;

/* A new arena of size bytes, or null (nothing is left allocated). */
VOREL_API arena_t* arena_create(size_t size);
/* arena_create(ARENA_DEFAULT_SIZE). */
VOREL_API arena_t* arena_create_default(void);
/* Releases the block and the arena; null accepted. */
VOREL_API void arena_free(arena_t* arena);
/* Makes the whole block available again (offset 0), recording the peak. */
VOREL_API void arena_reset(arena_t* arena);
/* The calling thread's arena, created on first use; null if that fails (the
 * next call tries again). */
VOREL_API arena_t* arena_get_thread_local(void);

/* Fills the summary from the molecule, taking its arrays from the arena.
 * False for a missing argument or when the arena runs out (the arrays taken so
 * far stay consumed). A molecule without atoms takes no arena space. */
VOREL_API bool mol_soa_init(mol_soa_t* soa, const molecule_t* mol, arena_t* arena);
/* mol_soa_init with the thread's arena, emptied first. */
VOREL_API bool mol_soa_init_tl(mol_soa_t* soa, const molecule_t* mol);

VOREL_END_DECLS

#endif /* VOREL_MEMORY_H */
