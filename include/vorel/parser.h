/*
 * vorel/parser.h — the SMILES parser and the SMILES-to-molecule entry points.
 *
 * The parser consumes lexer tokens and builds a molecule: one atom per atom
 * token, one bond per adjacency, ring-closure bonds, branches and
 * dot-separated parts. It records direction marks of "/" and "\" bonds and,
 * for every atom, the order in which its neighbours are written.
 *
 * Ring-closure numbers 0 to 99 use the record's slots; larger numbers,
 * written "%(n)" with up to five digits, are kept per thread beside it.
 *
 * smiles_to_molecule and friends add hydrogen counting, a Kekulé structure,
 * ring perception and aromaticity perception. An aromatic (lower-case) atom
 * written without brackets has the hydrogens that leave room for one double
 * bond where its valence allows; the aromatic bonds then get single and
 * double orders by a perfect matching, so that every such atom has exactly
 * one double bond ("-", "/" and "\" between aromatic atoms are single bonds
 * of that system). A text whose aromatic atoms admit no such structure is
 * refused with "Cannot find a Kekulé structure for the aromatic atoms at
 * positions ..." (atom indices). Aromaticity is then perceived from the
 * Kekulé structure, so every spelling of one molecule is perceived alike;
 * hydrogen counts never change in perception. They keep one parser record per thread on the heap
 * (allocated on the thread's first call), so they may run on several threads
 * at once, each on its own molecule, with no stack demand beyond a few
 * hundred bytes.
 */
#ifndef VOREL_PARSER_H
#define VOREL_PARSER_H

#include "vorel/lexer.h"
#include "vorel/molecule.h"

VOREL_BEGIN_DECLS

#define PARSER_MAX_RING_NUMBERS 100
#define PARSER_MAX_BRANCH_DEPTH 10000
#define PARSER_MAX_STEREO_BONDS 15000
#define PARSER_ERROR_SIZE 512

typedef struct parser_ring_closure_t {
    int atom_idx;              /* atom that opened the ring; -1 when free */
    bond_type_t bond_type;     /* bond symbol written at the opening digit */
    bool has_bond;
    int stereo_atom;           /* atom on whose side a direction mark was written */
    bond_type_t stereo_type;   /* that mark, BOND_NONE if none */
} parser_ring_closure_t;

typedef struct parser_stereo_bond_t {
    int atom_idx;              /* atom after the bond */
    bond_type_t bond_type;     /* BOND_UP or BOND_DOWN */
    int from_atom;             /* atom before the bond */
} parser_stereo_bond_t;

typedef struct parser_t {
    lexer_t lexer;
    molecule_t* mol;           /* not owned */
    parser_ring_closure_t ring_closures[PARSER_MAX_RING_NUMBERS];
    bool ring_open[PARSER_MAX_RING_NUMBERS];
    int branch_stack[PARSER_MAX_BRANCH_DEPTH];
    int branch_depth;
    int current_atom;          /* -1 at the start and after "." */
    bond_type_t pending_bond;
    bool has_pending_bond;
    parser_stereo_bond_t stereo_bonds[PARSER_MAX_STEREO_BONDS];
    int num_stereo_bonds;
    char error_msg[PARSER_ERROR_SIZE];
    bool has_error;
    int error_position;        /* 0-based; -1 for errors at the end or none */
} parser_t;

/* Clears the record. VOREL_ERROR_INVALID_INPUT for null. */
VOREL_API vorel_status_t parser_init(parser_t* parser);

/* Clears the record; the parser owns no allocation. */
VOREL_API void parser_free(parser_t* parser);

/* Parses into a molecule the caller provides new or reset. The parser is
 * re-initialised first, so it can be reused. On failure the molecule holds
 * what was built so far and the message is in the parser. */
VOREL_API vorel_status_t parser_parse_into(parser_t* parser, const char* smiles, molecule_t* mol);

/* Parses into a new molecule stored in *out (null on failure). */
VOREL_API vorel_status_t parser_parse(parser_t* parser, const char* smiles, molecule_t** out);

/* The last message ("NULL parser" for null) and its position (-1 for null). */
VOREL_API const char* parser_get_error(const parser_t* parser);
VOREL_API int parser_get_error_position(const parser_t* parser);

/* A new, perceived molecule owned by the caller (molecule_free), or null with
 * the message copied into error_buf (when non-null and error_buf_size > 0). */
VOREL_API molecule_t* smiles_to_molecule(const char* smiles, char* error_buf, size_t error_buf_size);

/* VOREL_OK when smiles_to_molecule would succeed, otherwise
 * VOREL_ERROR_INVALID_SMILES whatever the cause, with the message. */
VOREL_API vorel_status_t smiles_validate(const char* smiles, char* error_buf, size_t error_buf_size);

/* Resets the caller's molecule (keeping its arrays) and parses into it. On
 * failure returns the parser's status; the molecule keeps what was built. */
VOREL_API vorel_status_t smiles_to_molecule_reuse(molecule_t* mol, const char* smiles, char* error_buf,
                                                  size_t error_buf_size);

VOREL_END_DECLS

#endif /* VOREL_PARSER_H */
