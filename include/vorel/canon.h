/*
 * vorel/canon.h — canonical atom order and canonical SMILES.
 *
 * One text for every molecule, whatever the atom order of the input.
 * smiles_canonicalize and molecule_to_canonical_smiles return newly allocated
 * text that the caller releases with free(). molecule_to_canonical_smiles
 * never changes the caller's molecule; molecule_canonicalize does (ranks,
 * invariants, canon_order, is_canonical).
 *
 * Nothing is shared between calls; different molecules may be canonicalised
 * on different threads at once.
 */
#ifndef VOREL_CANON_H
#define VOREL_CANON_H

#include "vorel/molecule.h"
#include "vorel/stereo.h"

VOREL_BEGIN_DECLS

#define CANON_ERROR_SIZE 256

typedef struct canon_options_t {
    bool preserve_stereo;    /* detect stereo and write stereo marks */
    bool kekulize;
    bool remove_explicit_h;
    bool remove_atom_maps;
    bool canonical_stereo;
    bool use_isomeric;
    bool use_isotopes;       /* write isotope labels */
    bool use_charges;
} canon_options_t;

VOREL_API extern const canon_options_t CANON_OPTIONS_DEFAULT;
VOREL_API extern const canon_options_t CANON_OPTIONS_MINIMAL;
VOREL_API extern const canon_options_t CANON_OPTIONS_STRICT;

typedef struct canon_context_t {
    molecule_t* mol;          /* not owned */
    stereo_info_t* stereo;    /* owned; only with preserve_stereo */
    canon_options_t options;
    int* ranks;
    uint64_t* invariants;
    int* order;
    int num_atoms;
    bool computed;
    int iterations;
    char error_msg[CANON_ERROR_SIZE];
} canon_context_t;

typedef struct rank_pair_t {
    int index;
    int rank;
} rank_pair_t;

/* A context for the molecule (options null: CANON_OPTIONS_DEFAULT); null for a
 * null molecule or when allocation fails. Release with canon_context_free. */
VOREL_API canon_context_t* canon_context_create(molecule_t* mol, const canon_options_t* options);
VOREL_API void canon_context_free(canon_context_t* ctx);

/* The stages, in the order canon_canonicalize runs them. */
VOREL_API vorel_status_t canon_calc_invariants(canon_context_t* ctx);
VOREL_API vorel_status_t canon_refine_invariants(canon_context_t* ctx);
VOREL_API vorel_status_t canon_break_ties(canon_context_t* ctx);
VOREL_API vorel_status_t canon_generate_order(canon_context_t* ctx);
VOREL_API vorel_status_t canon_stereo(canon_context_t* ctx);
VOREL_API vorel_status_t canon_canonicalize(canon_context_t* ctx);

/* After a successful run: the canonical order / an atom's rank; otherwise
 * null / -1. */
VOREL_API const int* canon_get_order(const canon_context_t* ctx);
VOREL_API int canon_get_rank(const canon_context_t* ctx, int atom_idx);

VOREL_API vorel_status_t molecule_canonicalize(molecule_t* mol, const canon_options_t* options);

/* Canonical SMILES of the molecule (never changed), or null. */
VOREL_API char* molecule_to_canonical_smiles(const molecule_t* mol, const canon_options_t* options);

/* Canonical SMILES of the text, or null with a message in error_buf. */
VOREL_API char* smiles_canonicalize(const char* smiles, const canon_options_t* options, char* error_buf,
                                    size_t error_buf_size);

/* True when both texts parse and have the same canonical SMILES. */
VOREL_API bool smiles_are_equivalent(const char* smiles1, const char* smiles2);

VOREL_END_DECLS

#endif /* VOREL_CANON_H */
