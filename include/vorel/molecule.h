/*
 * vorel/molecule.h — the molecular graph container.
 *
 * A molecule owns growable arrays of atoms, bonds and rings, the per-atom
 * fragment numbering, the canonical order, a copy of the SMILES text it was
 * parsed from, and a fixed error buffer. Indices are stable: atom i has
 * index i, bond j has index j. Every bond is listed in the neighbour lists of
 * both its atoms; there is at most one bond between two atoms and none from an
 * atom to itself.
 *
 * Entries of an array at or beyond its count hold nothing a caller may rely on.
 *
 * Ownership: molecule_create/_with_capacity/_clone return a molecule the caller
 * releases with molecule_free. Pointers returned by the lookups point into the
 * molecule and stay valid until the next operation that adds atoms or bonds.
 *
 * Threads: a molecule is not synchronised; use one molecule from one thread at
 * a time. Different molecules may be used on different threads at once.
 */
#ifndef VOREL_MOLECULE_H
#define VOREL_MOLECULE_H

#include "vorel/atom.h"
#include "vorel/bond.h"

VOREL_BEGIN_DECLS

#define RING_MAX_SIZE 100
#define MOLECULE_ERROR_SIZE 256

typedef struct ring_t {
    int atoms[RING_MAX_SIZE];  /* members in cycle order */
    int bonds[RING_MAX_SIZE];  /* bonds[k] joins atoms[k] and atoms[(k+1) % size]; -1 if none */
    int size;
    bool aromatic;
    int index;                 /* position in the molecule's ring list */
} ring_t;

struct molecule_t {
    atom_t* atoms;
    int num_atoms;
    int atoms_capacity;
    bond_t* bonds;
    int num_bonds;
    int bonds_capacity;
    ring_t* rings;
    int num_rings;
    int rings_capacity;
    bool rings_computed;       /* cleared whenever a bond is added */
    int num_fragments;
    int* fragment_ids;         /* one entry per atom slot, or null until computed */
    int total_charge;          /* carried and copied, never computed */
    double molecular_weight;   /* carried and copied, never computed */
    int* canon_order;          /* atom indices in canonical order, or null */
    bool is_canonical;         /* cleared whenever an atom or bond is added */
    char* original_smiles;     /* copy of the parsed text, or null */
    char error_msg[MOLECULE_ERROR_SIZE];
    uint64_t serial;           /* identity: a new process-wide number on creation and on every
                                  change made through the library (caches key on it) */
    /* Ring membership of bonds, filled with the rings: the rings containing
       bond j are bond_ring_ids[bond_ring_offsets[j] .. bond_ring_offsets[j+1])
       in ring order, for j below bond_ring_bonds. Read it through
       molecule_get_bond_ring_ids. */
    int* bond_ring_offsets;    /* bond_ring_bonds + 1 entries, or null */
    int* bond_ring_ids;        /* or null */
    int bond_ring_bonds;
};

#ifndef VOREL_MOLECULE_T_DECLARED
#define VOREL_MOLECULE_T_DECLARED
typedef struct molecule_t molecule_t;
#endif

/* A new empty molecule with room for 64 atoms and 64 bonds (or the given
 * capacities; 0 or less means 64) and 16 rings; null if allocation fails. */
VOREL_API molecule_t* molecule_create(void);
VOREL_API molecule_t* molecule_create_with_capacity(int atom_capacity, int bond_capacity);

/* Releases everything the molecule owns and the molecule; null accepted. */
VOREL_API void molecule_free(molecule_t* mol);

/* Empties the molecule for reuse, keeping its arrays and their capacities. */
VOREL_API void molecule_reset(molecule_t* mol);

/* Deep copy (the error message is not copied); null if mol is null or memory
 * runs out, in which case nothing is leaked. */
VOREL_API molecule_t* molecule_clone(const molecule_t* mol);

/* Adds an atom of the element; returns its index, or -1 (null molecule or no
 * memory; the message then says so and the molecule is unchanged). */
VOREL_API int molecule_add_atom(molecule_t* mol, element_t element);

/* Adds a copy of the record. Its adjacency (neighbours, stereo neighbours,
 * open ring records, bond order sum) is cleared: only molecule_add_bond makes
 * bonds. input_order is kept when non-negative, else set to the new index.
 * Returns the new index or -1. */
VOREL_API int molecule_add_atom_full(molecule_t* mol, const atom_t* atom);

/* Adds a bond, or retypes the existing bond between the two atoms (returning
 * its index). Returns -1 and changes nothing for a null molecule, an index out
 * of range, a self bond, an atom that already has ATOM_MAX_NEIGHBORS
 * neighbours, or a failed allocation. */
VOREL_API int molecule_add_bond(molecule_t* mol, int atom1, int atom2, bond_type_t type);

/* Bounds-checked lookups: null or -1 when out of range or mol is null. The
 * lookups that hand out a writable record count as a change of the molecule
 * (its serial is renewed), so values cached for it are not served again. */
VOREL_API atom_t* molecule_get_atom(molecule_t* mol, int idx);
VOREL_API const atom_t* molecule_get_atom_const(const molecule_t* mol, int idx);
VOREL_API bond_t* molecule_get_bond(molecule_t* mol, int idx);
VOREL_API const bond_t* molecule_get_bond_const(const molecule_t* mol, int idx);
VOREL_API int molecule_get_bond_index(const molecule_t* mol, int atom1, int atom2);
VOREL_API bond_t* molecule_get_bond_between(molecule_t* mol, int atom1, int atom2);
VOREL_API const bond_t* molecule_get_bond_between_const(const molecule_t* mol, int atom1, int atom2);

/* The rings containing a bond, in ring order: a pointer into the molecule to
 * *count ring indices, valid until the rings are found again or the molecule
 * changes size. Null with *count 0 for a bond in no ring, a bond added since
 * the rings were found, an index out of range or a null molecule. count may
 * be null. */
VOREL_API const int* molecule_get_bond_ring_ids(const molecule_t* mol, int bond_idx, int* count);

/* The k-th ring containing the bond (k from 0), or -1. */
VOREL_API int molecule_get_bond_ring_id(const molecule_t* mol, int bond_idx, int k);

/* The last error message, or "NULL molecule" for a null molecule. */
VOREL_API const char* molecule_get_error(const molecule_t* mol);

/* Sets every atom's implicit_h_count from atom_calc_implicit_h. */
VOREL_API void molecule_calc_implicit_h(molecule_t* mol);

/* Numbers the connected components 0, 1, ... in order of their lowest atom
 * index into fragment_ids and num_fragments. VOREL_ERROR_INVALID_INPUT for
 * null, VOREL_ERROR_MEMORY when an allocation fails. Uses a thread-local
 * queue for up to 1024 atoms. */
VOREL_API vorel_status_t molecule_find_fragments(molecule_t* mol);

/* False for null; true for fewer than 2 atoms; trusts stored fragment ids
 * while num_fragments > 0; otherwise searches from atom 0. */
VOREL_API bool molecule_is_connected(const molecule_t* mol);

/* Sum of atom masses (isotope number when set) plus 1.008 per implicit H. */
VOREL_API double molecule_calc_weight(const molecule_t* mol);

/* Sum of formal charges (saturated to the int range). */
VOREL_API int molecule_calc_charge(const molecule_t* mol);

/* Atoms that are not hydrogen (wildcards count). */
VOREL_API int molecule_num_heavy_atoms(const molecule_t* mol);

/* Checks atom indices, neighbour indices and bond ends; VOREL_OK or
 * VOREL_ERROR_INVALID_INPUT. Writes no message. */
VOREL_API vorel_status_t molecule_validate(const molecule_t* mol);

VOREL_END_DECLS

#endif /* VOREL_MOLECULE_H */
