/*
 * vorel/smiles_writer.h — writing molecules as SMILES.
 *
 * The writer walks the graph depth first, twice with the same order: the
 * first walk finds and numbers the ring-closure bonds, the second writes
 * atoms, bonds, ring-closure digits and branches. Neighbours are visited by
 * ascending canon_rank, then by position in the molecule's canon_order (the
 * atom index when there is none). Walks use no recursion, so molecules of any
 * size are written. With SMILES_OUTPUT_CANONICAL and a canonicalised molecule
 * the result is the canonical SMILES.
 *
 * The molecule's canon_order is used (for start atoms and for ties in rank)
 * only when is_canonical is set and the order lists every atom exactly once.
 *
 * Ring-closure numbers: 1, 2, ... in the order the closures are found, never
 * reused, while there are at most 99. Past 99 closures, each later closure
 * takes a number as its opening digit is written: the lowest one whose
 * closures are all written at both ends by then. Should no number be free at
 * such a point, every closure of the molecule is numbered that way instead,
 * which needs no more numbers than ring bonds are open at once. Only when
 * more than 99 are open at one point of the text does a number above 99
 * appear, written "%(123)".
 *
 * Tetrahedral marks of a molecule whose is_canonical is set are re-expressed
 * for the order in which the atom's neighbours are written. An implicit
 * hydrogen, or the lone pair of an atom with three neighbours and no
 * hydrogen, stands right after the preceding atom (first when there is none).
 * No mark is written when the written neighbours cannot be matched with the
 * recorded stereo_neighbors (none recorded, one missing, a fifth neighbour).
 *
 * Text returned by molecule_to_smiles and the *_copy function is released by
 * the caller with free(). A writer belongs to one thread; different molecules
 * may be written on different threads at once.
 */
#ifndef VOREL_SMILES_WRITER_H
#define VOREL_SMILES_WRITER_H

#include "vorel/molecule.h"

VOREL_BEGIN_DECLS

#define SMILES_WRITER_MAX_RINGS 100
#define SMILES_WRITER_ERROR_SIZE 256

typedef struct smiles_output_options_t {
    bool canonical;        /* walk in the molecule's canon_order when it has one */
    bool kekulize;         /* not consulted */
    bool show_explicit_h;  /* not consulted */
    bool show_stereo;      /* tetrahedral marks and bond directions */
    bool show_isotopes;
    bool show_charges;
    bool show_atom_class;
    bool aromatic_symbols; /* aromatic atoms in lower case */
    bool use_brackets;     /* every atom in brackets */
    int max_ring_num;      /* not consulted */
} smiles_output_options_t;

VOREL_API extern const smiles_output_options_t SMILES_OUTPUT_DEFAULT;
VOREL_API extern const smiles_output_options_t SMILES_OUTPUT_CANONICAL;

/* One ring-closure bond, in the order the first walk finds them. */
typedef struct ring_closure_info_t {
    int atom_from;         /* where the ring bond is opened (written first) */
    int atom_to;           /* where it is closed */
    int ring_num;          /* number written; -1 until taken (past 99 closures) */
    bond_type_t bond_type;
    bond_type_t stereo_type; /* the bond's direction mark, BOND_NONE if none */
    int stereo_atom;       /* atom the mark was written from, -1 if none */
    bool written_from;
    bool written_to;
} ring_closure_info_t;

/* A neighbour as the walks order them (canon_rank, then canon_pos). */
typedef struct neighbor_info_t {
    int neighbor_idx;
    int bond_idx;
    int canon_rank;
    int canon_pos;
} neighbor_info_t;

/* Kept for layout; not used. */
typedef struct smiles_pending_closure_t {
    int atom_idx;
    int ring_num;          /* number written; -1 until taken (past 99 closures) */
    bond_type_t bond_type;
} smiles_pending_closure_t;

/* Only writers made by smiles_writer_create may be passed to the functions
 * below: the writer keeps further private state after this record. */
typedef struct smiles_writer_t {
    const molecule_t* mol;  /* not owned */
    const int* atom_order;  /* start-atom order, or null for index order; not owned */
    smiles_output_options_t options;
    char* buffer;           /* the text, always NUL-terminated; owned */
    size_t buffer_size;     /* capacity: 1024 at creation, doubled as needed */
    size_t buffer_pos;      /* length of the text */
    bool* visited;          /* per atom: reached in the current walk */
    int* ring_closures;     /* per atom: first ring record closed at it, -1 if none */
    int next_ring_num;
    int ring_num_stack[SMILES_WRITER_MAX_RINGS]; /* free numbers 99..1, 1 on top */
    int ring_num_stack_top;
    ring_closure_info_t ring_info[SMILES_WRITER_MAX_RINGS]; /* after a write: the first records */
    int num_ring_info;      /* records in ring_info (at most SMILES_WRITER_MAX_RINGS) */
    smiles_pending_closure_t pending_closures[SMILES_WRITER_MAX_RINGS];
    int num_pending;        /* always 0 */
    char error_msg[SMILES_WRITER_ERROR_SIZE]; /* empty: no operation sets a message */
    bool has_error;
} smiles_writer_t;

/* A writer for the molecule (options null: SMILES_OUTPUT_DEFAULT); null for a
 * null molecule or when allocation fails. Release with smiles_writer_free. */
VOREL_API smiles_writer_t* smiles_writer_create(const molecule_t* mol, const smiles_output_options_t* options);
VOREL_API void smiles_writer_free(smiles_writer_t* writer);

/* Start atoms in this order (one index per atom; used, not copied, and must
 * stay valid while writing). Entries that are not atom indices are skipped;
 * atoms the order leaves out are started afterwards in index order. */
VOREL_API void smiles_writer_set_order(smiles_writer_t* writer, const int* order);

/* Writes the molecule into the writer's buffer, replacing the previous text.
 * VOREL_ERROR_INVALID_INPUT for a null writer or molecule, VOREL_ERROR_MEMORY
 * when working storage cannot be allocated. A piece of text that cannot be
 * added for lack of memory is dropped without an error. */
VOREL_API vorel_status_t smiles_writer_write(smiles_writer_t* writer);

/* The writer's own text (valid until the next write or free), a copy for the
 * caller to free(), or the writer's message ("NULL writer" for null). */
VOREL_API const char* smiles_writer_get_smiles(const smiles_writer_t* writer);
VOREL_API char* smiles_writer_get_smiles_copy(const smiles_writer_t* writer);
VOREL_API const char* smiles_writer_get_error(const smiles_writer_t* writer);

/* True for a missing atom, with use_brackets, outside the organic subset, for
 * a shown isotope or charge, a written hydrogen count (h_count >= 0), an
 * aromatic N, O or S with hydrogens, a shown chirality or atom class. Null
 * options mean SMILES_OUTPUT_DEFAULT. */
VOREL_API bool smiles_atom_needs_brackets(const molecule_t* mol, int atom_idx, const smiles_output_options_t* options);

/* The element symbol, lower-case first letter when aromatic ("c", "se");
 * "*" for the wildcard and out-of-range values. Static text that no later
 * call changes. */
VOREL_API const char* smiles_get_element_symbol(element_t elem, bool aromatic);

/* "+", "-", "+2", "-2" ("" for 0) / "H", "H3" ("" for 0 or less), truncated
 * to buf_size; nothing for a null buffer or size 0. */
VOREL_API void smiles_format_charge(int charge, char* buf, size_t buf_size);
VOREL_API void smiles_format_h_count(int h_count, char* buf, size_t buf_size);

/* Pieces of the text, appended to the writer's buffer. smiles_write_atom
 * writes the atom as reached from from_atom (-1 for none); a missing atom
 * gives VOREL_ERROR_INVALID_INPUT and no text. smiles_write_bond writes
 * nothing for a single bond outside an aromatic context or an aromatic bond
 * inside one, else the bond's character. smiles_write_ring_closure writes
 * "=" or "#" for a double or triple bond type, then the number: one digit,
 * "%" and two digits, or "%(n)" above 99. */
VOREL_API vorel_status_t smiles_write_atom(smiles_writer_t* writer, int atom_idx, int from_atom);
VOREL_API void smiles_write_bond(smiles_writer_t* writer, bond_type_t type, bool aromatic_context);
VOREL_API void smiles_write_ring_closure(smiles_writer_t* writer, int ring_num, bond_type_t bond_type);

/* New SMILES text for the caller to free, or null (null molecule, no memory).
 * With options->canonical the walks start in the molecule's canonical order
 * when it is usable (see above). molecule_to_canonical_smiles_str writes
 * with SMILES_OUTPUT_CANONICAL; it does not canonicalise. */
VOREL_API char* molecule_to_smiles(const molecule_t* mol, const smiles_output_options_t* options);
VOREL_API char* molecule_to_canonical_smiles_str(const molecule_t* mol);

VOREL_END_DECLS

#endif /* VOREL_SMILES_WRITER_H */
