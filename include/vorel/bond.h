/*
 * vorel/bond.h — the bond record and bond-type helpers.
 *
 * Bonds are plain fixed-size records stored by value in a molecule's bond
 * array and addressed by index. The record carries, besides the chemistry,
 * the slots later stages fill: ring membership and the SMILES direction mark.
 * The indices of the rings containing a bond are kept by the molecule.
 *
 * Records are not synchronised; the lookup tables behind the type helpers are
 * constant and shared safely between threads. Every function accepts null
 * record pointers and then does nothing or returns the stated neutral value.
 */
#ifndef VOREL_BOND_H
#define VOREL_BOND_H

#include "vorel/status.h"

VOREL_BEGIN_DECLS

typedef enum bond_type_t {
    BOND_NONE = 0,
    BOND_SINGLE = 1,
    BOND_DOUBLE = 2,
    BOND_TRIPLE = 3,
    BOND_AROMATIC = 4,
    BOND_UP = 5,            /* single bond written "/" */
    BOND_DOWN = 6,          /* single bond written "\" */
    BOND_RING_SINGLE = 7,
    BOND_RING_AROMATIC = 8
} bond_type_t;

typedef enum stereo_ez_t {
    STEREO_NONE = 0,
    STEREO_CIS = 1,
    STEREO_TRANS = 2
} stereo_ez_t;

typedef struct bond_t {
    int atom1;                 /* atom written first */
    int atom2;
    bond_type_t type;
    bool aromatic;
    bool in_ring;              /* lies in at least one stored ring */
    stereo_ez_t stereo;
    bond_type_t stereo_type;   /* direction mark written on the bond, BOND_NONE if none */
    int stereo_atom;           /* atom before the "/" or "\", -1 if none */
    int index;                 /* the bond's own index */
    int canon_idx;
    bool visited;              /* scratch flag for traversals */
    int num_rings;             /* stored rings containing the bond; which ones:
                                  molecule_get_bond_ring_ids */
} bond_t;

/* Zeroes the record, then sets atom1, atom2, type, aromatic (type is
 * aromatic), and stereo_atom, index, canon_idx to -1. */
VOREL_API void bond_init(bond_t* bond, int atom1, int atom2, bond_type_t type);

/* Allocates and initialises one bond; null when the allocation fails.
 * Release with bond_free (null accepted). */
VOREL_API bond_t* bond_create(int atom1, int atom2, bond_type_t type);
VOREL_API void bond_free(bond_t* bond);

/* Re-initialises, keeping atom1, atom2 and type. */
VOREL_API void bond_reset(bond_t* bond);

/* Whole-record copy; nothing happens if either pointer is null. */
VOREL_API void bond_copy(bond_t* dest, const bond_t* src);

/* 1.0/1 single, 2.0/2 double, 3.0/3 triple, 1.5/1 aromatic, 1.0/1 for the
 * direction and ring variants and for out-of-range values; 0 for BOND_NONE
 * and for a null bond. */
VOREL_API double bond_get_order(const bond_t* bond);
VOREL_API int bond_get_int_order(const bond_t* bond);

/* The atom at the other end, or -1 when atom_idx is not on the bond. */
VOREL_API int bond_get_other_atom(const bond_t* bond, int atom_idx);
VOREL_API bool bond_contains_atom(const bond_t* bond, int atom_idx);

/* "-", "=", "#", ":", "/", "\", or NUL for BOND_NONE and out-of-range values. */
VOREL_API char bond_to_smiles_char(bond_type_t type);

/* Inverse of the above; "$" also gives BOND_TRIPLE; anything else BOND_NONE. */
VOREL_API bond_type_t bond_from_smiles_char(char c);

/* True for BOND_UP and BOND_DOWN only. */
VOREL_API bool bond_is_stereo(bond_type_t type);

VOREL_END_DECLS

#endif /* VOREL_BOND_H */
