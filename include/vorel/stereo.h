/*
 * vorel/stereo.h — stereo centres, stereo double bonds and chirality parity.
 *
 * Stereo is carried from the input marks (an atom's chirality with its
 * neighbours in writing order, the "/" and "\" marks on single bonds) to the
 * output; no geometry is involved. Detection finds the atoms and double bonds
 * that can carry stereo; the parity functions re-express a tetrahedral mark
 * when an atom's neighbours are listed in another order.
 *
 * A stereo_info_t owns its arrays; use one from one thread at a time. The
 * molecule is never changed by this module.
 */
#ifndef VOREL_STEREO_H
#define VOREL_STEREO_H

#include "vorel/molecule.h"

VOREL_BEGIN_DECLS

typedef enum stereo_center_type_t {
    STEREO_CENTER_NONE = 0,
    STEREO_CENTER_TETRAHEDRAL = 1,
    STEREO_CENTER_DOUBLE_BOND = 2,
    STEREO_CENTER_ALLENE = 3,
    STEREO_CENTER_SQUARE_PLANAR = 4,
    STEREO_CENTER_TRIGONAL_BIPYR = 5,
    STEREO_CENTER_OCTAHEDRAL = 6
} stereo_center_type_t;

typedef struct stereo_center_t {
    stereo_center_type_t type;
    int center_atom;
    int atoms[6];          /* stereo neighbours in input order, then -1 for an implicit H */
    int num_atoms;
    chirality_t chirality; /* the mark as read */
    bool is_specified;
    bool can_be_stereo;
} stereo_center_t;

typedef struct stereo_double_bond_t {
    int bond_idx;
    int atom1;
    int atom2;
    int ref_atom1;         /* first neighbour of atom1 other than atom2, or -1 */
    int ref_atom2;         /* first neighbour of atom2 other than atom1, or -1 */
    stereo_ez_t stereo;    /* the bond's own stereo */
    bool is_specified;     /* the bond's own stereo or stereo_type is set; "/" and "\"
                              marks on the neighbouring single bonds do not count */
} stereo_double_bond_t;

typedef struct stereo_info_t {
    stereo_center_t* centers;
    int num_centers;
    int centers_capacity;
    stereo_double_bond_t* double_bonds;
    int num_double_bonds;
    int double_bonds_capacity;
} stereo_info_t;

/* Empty record with room for 32 of each; null when allocation fails.
 * Release with stereo_info_free (null accepted). */
VOREL_API stereo_info_t* stereo_info_create(void);
VOREL_API void stereo_info_free(stereo_info_t* info);

/* C, N, Si, P or S with exactly 4 explicit neighbours plus implicit H, at
 * least 3 of them explicit. */
VOREL_API bool stereo_is_potential_center(const molecule_t* mol, int atom_idx);

/* A non-ring BOND_DOUBLE whose atoms each have at least 2 explicit neighbours. */
VOREL_API bool stereo_is_potential_double_bond(const molecule_t* mol, int bond_idx);

/* Append the potential centres / double bonds in index order. A centre lists
 * the first four written neighbours (entries naming no atom are left out),
 * then -1 for an implicit hydrogen when there is room.
 * VOREL_ERROR_INVALID_INPUT for null arguments, VOREL_ERROR_MEMORY when an
 * array cannot grow (records found so far are kept). */
VOREL_API vorel_status_t stereo_detect_tetrahedral(molecule_t* mol, stereo_info_t* info);
VOREL_API vorel_status_t stereo_detect_double_bonds(molecule_t* mol, stereo_info_t* info);

/* Empties both lists, then runs both detections. */
VOREL_API vorel_status_t stereo_detect_centers(molecule_t* mol, stereo_info_t* info);

/* Always CHIRALITY_CW. */
VOREL_API chirality_t stereo_calc_chirality(const molecule_t* mol, int center_atom, const int* neighbors,
                                            int num_neighbors);

/* Swaps CW/CCW and TH1/TH2; other values and null are left alone. */
VOREL_API void stereo_invert_chirality(atom_t* atom);

/* The mark re-expressed for new_order, a reordering of the n entries of
 * old_order: odd reorderings swap CW/CCW and TH1/TH2. When the two lists do
 * not hold the same entries the mark is returned unchanged. */
VOREL_API chirality_t stereo_permute_chirality(chirality_t orig, const int* old_order, const int* new_order, int n);

/* The atom's mark re-expressed for output order: from_atom first (when >= 0),
 * then an implicit hydrogen (or the lone pair of an atom with three neighbours
 * and no hydrogen), then neighbours marked in `visited` (may be null)
 * by ascending canon_rank, then the rest by ascending canon_rank. When those
 * are not the atoms written around it in the input (a neighbour added or
 * removed since parsing, more than four neighbours) the mark is returned
 * unchanged. CHIRALITY_NONE for a missing atom or an atom without a mark. */
VOREL_API chirality_t stereo_get_canonical_chirality(const molecule_t* mol, int atom_idx, int from_atom,
                                                     const bool* visited);

/* VOREL_OK when mol and info are given; changes nothing. */
VOREL_API vorel_status_t stereo_canonicalize(molecule_t* mol, stereo_info_t* info, const int* canon_order);

VOREL_END_DECLS

#endif /* VOREL_STEREO_H */
