/*
 * vorel/atom.h — the atom record and the hydrogen-count rule.
 *
 * Atoms are plain fixed-size records stored by value in a molecule's atom
 * array and addressed by index. Adjacency lives on the atom itself: two
 * parallel arrays of neighbour atom indices and bond indices, at most
 * ATOM_MAX_NEIGHBORS entries.
 *
 * Records are not synchronised. Every function accepts a null atom pointer and
 * then does nothing or returns the stated neutral value.
 */
#ifndef VOREL_ATOM_H
#define VOREL_ATOM_H

#include "vorel/element.h"

VOREL_BEGIN_DECLS

#ifndef VOREL_MOLECULE_T_DECLARED
#define VOREL_MOLECULE_T_DECLARED
typedef struct molecule_t molecule_t;
#endif

#define ATOM_MAX_NEIGHBORS 10

typedef enum chirality_t {
    CHIRALITY_NONE = 0,
    CHIRALITY_CW = 1,    /* "@" */
    CHIRALITY_CCW = 2,   /* "@@" */
    CHIRALITY_TH1 = 3,
    CHIRALITY_TH2 = 4,
    CHIRALITY_AL1 = 5,
    CHIRALITY_AL2 = 6,
    CHIRALITY_SP1 = 7,
    CHIRALITY_SP2 = 8,
    CHIRALITY_SP3 = 9,
    CHIRALITY_OH1 = 10,
    CHIRALITY_TB1 = 11
} chirality_t;

typedef struct atom_t {
    element_t element;
    int isotope;               /* mass number as written; 0 = none */
    int charge;
    int h_count;               /* written in brackets; -1 = derive from valence */
    bool aromatic;
    chirality_t chirality;
    int chirality_class;       /* number after @TH, @AL, @SP, @TB, @OH */
    int index;                 /* the atom's own index */
    int neighbors[ATOM_MAX_NEIGHBORS];
    int neighbor_bonds[ATOM_MAX_NEIGHBORS];
    int num_neighbors;
    int ring_count;            /* rings the atom lies in */
    int implicit_h_count;      /* derived or written hydrogens not present as atoms */
    int total_bond_order;      /* sum of integer orders of the bonds made to it */
    int pi_electrons;          /* set by aromaticity perception */
    uint64_t invariant;
    int canon_rank;            /* -1 = not computed */
    bool visited;              /* scratch flag for traversals */
    int atom_class;            /* ":n" in a bracket atom; 0 = none */
    int input_order;           /* order of creation */
    int stereo_neighbors[ATOM_MAX_NEIGHBORS]; /* neighbours in SMILES text order */
    int num_stereo_neighbors;
    int ring_open_slots[ATOM_MAX_NEIGHBORS];  /* parser bookkeeping for open ring digits */
    int ring_open_nums[ATOM_MAX_NEIGHBORS];
    int num_ring_opens;
} atom_t;

/* Sets every field to 0, then element, and h_count, index, canon_rank,
 * input_order to -1. */
VOREL_API void atom_init(atom_t* atom, element_t element);

/* Allocates and initialises one atom; null when the allocation fails.
 * Release with atom_free (null accepted). */
VOREL_API atom_t* atom_create(element_t element);
VOREL_API void atom_free(atom_t* atom);

/* Re-initialises the atom, keeping its element. */
VOREL_API void atom_reset(atom_t* atom);

/* Whole-record copy; nothing happens if either pointer is null. */
VOREL_API void atom_copy(atom_t* dest, const atom_t* src);

/* Appends (neighbor, bond). An existing neighbour is left as it is (VOREL_OK);
 * a full atom or a null atom gives VOREL_ERROR_INVALID_INPUT. */
VOREL_API vorel_status_t atom_add_neighbor(atom_t* atom, int neighbor_idx, int bond_idx);

/* Removes the first entry for the neighbour, keeping the order of the rest.
 * VOREL_ERROR_INVALID_INPUT for a null atom or a neighbour not listed.
 * total_bond_order is not touched. */
VOREL_API vorel_status_t atom_remove_neighbor(atom_t* atom, int neighbor_idx);

/* Bond index stored beside the first matching neighbour, or -1. */
VOREL_API int atom_get_bond_to(const atom_t* atom, int neighbor_idx);
VOREL_API bool atom_is_bonded_to(const atom_t* atom, int other_idx);

/* The hydrogen count of the atom: a written h_count wins; otherwise 0 for
 * elements outside H and the organic subset; otherwise the first default
 * valence plus charge, minus the integer bond sum (aromatic bonds count 1;
 * plus 1 for an aromatic atom with valence left: its Kekule double bond),
 * never below 0. 0 if either pointer is null. */
VOREL_API int atom_calc_implicit_h(const atom_t* atom, const molecule_t* mol);

/* num_neighbors + implicit_h_count. */
VOREL_API int atom_get_degree(const atom_t* atom);
/* num_neighbors (explicit hydrogen atoms count). */
VOREL_API int atom_get_heavy_degree(const atom_t* atom);
VOREL_API bool atom_in_ring(const atom_t* atom);

VOREL_END_DECLS

#endif /* VOREL_ATOM_H */
