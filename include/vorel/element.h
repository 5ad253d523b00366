/*
 * vorel/element.h — chemical elements and the per-element data table.
 *
 * element_t is the atomic number; ELEM_UNKNOWN (0) also stands for the SMILES
 * wildcard atom "*". Valid values are 0..118. Every function here treats any
 * other value as out of range and answers with a neutral result.
 *
 * The table is static and read-only: every function is pure and may be called
 * from any number of threads at once.
 */
#ifndef VOREL_ELEMENT_H
#define VOREL_ELEMENT_H

#include "vorel/status.h"

VOREL_BEGIN_DECLS

typedef enum element_t {
    ELEM_UNKNOWN = 0,
    ELEM_H = 1,
    ELEM_He = 2,
    ELEM_Li = 3,
    ELEM_Be = 4,
    ELEM_B = 5,
    ELEM_C = 6,
    ELEM_N = 7,
    ELEM_O = 8,
    ELEM_F = 9,
    ELEM_Ne = 10,
    ELEM_Na = 11,
    ELEM_Mg = 12,
    ELEM_Al = 13,
    ELEM_Si = 14,
    ELEM_P = 15,
    ELEM_S = 16,
    ELEM_Cl = 17,
    ELEM_Ar = 18,
    ELEM_K = 19,
    ELEM_Ca = 20,
    ELEM_Sc = 21,
    ELEM_Ti = 22,
    ELEM_V = 23,
    ELEM_Cr = 24,
    ELEM_Mn = 25,
    ELEM_Fe = 26,
    ELEM_Co = 27,
    ELEM_Ni = 28,
    ELEM_Cu = 29,
    ELEM_Zn = 30,
    ELEM_Ga = 31,
    ELEM_Ge = 32,
    ELEM_As = 33,
    ELEM_Se = 34,
    ELEM_Br = 35,
    ELEM_Kr = 36,
    ELEM_Rb = 37,
    ELEM_Sr = 38,
    ELEM_Y = 39,
    ELEM_Zr = 40,
    ELEM_Nb = 41,
    ELEM_Mo = 42,
    ELEM_Tc = 43,
    ELEM_Ru = 44,
    ELEM_Rh = 45,
    ELEM_Pd = 46,
    ELEM_Ag = 47,
    ELEM_Cd = 48,
    ELEM_In = 49,
    ELEM_Sn = 50,
    ELEM_Sb = 51,
    ELEM_Te = 52,
    ELEM_I = 53,
    ELEM_Xe = 54,
    ELEM_Cs = 55,
    ELEM_Ba = 56,
    ELEM_La = 57,
    ELEM_Ce = 58,
    ELEM_Pr = 59,
    ELEM_Nd = 60,
    ELEM_Pm = 61,
    ELEM_Sm = 62,
    ELEM_Eu = 63,
    ELEM_Gd = 64,
    ELEM_Tb = 65,
    ELEM_Dy = 66,
    ELEM_Ho = 67,
    ELEM_Er = 68,
    ELEM_Tm = 69,
    ELEM_Yb = 70,
    ELEM_Lu = 71,
    ELEM_Hf = 72,
    ELEM_Ta = 73,
    ELEM_W = 74,
    ELEM_Re = 75,
    ELEM_Os = 76,
    ELEM_Ir = 77,
    ELEM_Pt = 78,
    ELEM_Au = 79,
    ELEM_Hg = 80,
    ELEM_Tl = 81,
    ELEM_Pb = 82,
    ELEM_Bi = 83,
    ELEM_Po = 84,
    ELEM_At = 85,
    ELEM_Rn = 86,
    ELEM_Fr = 87,
    ELEM_Ra = 88,
    ELEM_Ac = 89,
    ELEM_Th = 90,
    ELEM_Pa = 91,
    ELEM_U = 92,
    ELEM_Np = 93,
    ELEM_Pu = 94,
    ELEM_Am = 95,
    ELEM_Cm = 96,
    ELEM_Bk = 97,
    ELEM_Cf = 98,
    ELEM_Es = 99,
    ELEM_Fm = 100,
    ELEM_Md = 101,
    ELEM_No = 102,
    ELEM_Lr = 103,
    ELEM_Rf = 104,
    ELEM_Db = 105,
    ELEM_Sg = 106,
    ELEM_Bh = 107,
    ELEM_Hs = 108,
    ELEM_Mt = 109,
    ELEM_Ds = 110,
    ELEM_Rg = 111,
    ELEM_Cn = 112,
    ELEM_Nh = 113,
    ELEM_Fl = 114,
    ELEM_Mc = 115,
    ELEM_Lv = 116,
    ELEM_Ts = 117,
    ELEM_Og = 118
} element_t;

#define VOREL_NUM_ELEMENTS 119

/* One row of the element table. Only default_valences[0] is consulted by the
 * library; the list ends with -1 and later slots are 0. */
typedef struct element_data_t {
    element_t elem;
    const char* symbol;
    int32_t default_valences[5];
    double mass;          /* average atomic mass, u */
    bool organic_subset;  /* may be written without brackets in SMILES */
} element_data_t;

/* The 119 rows, indexed by element_t (row 0 is the wildcard). */
VOREL_API extern const element_data_t ELEMENT_DATA[VOREL_NUM_ELEMENTS];

/* Symbol with standard capitalisation; "*" for ELEM_UNKNOWN and out-of-range
 * values. Points into the static table. */
VOREL_API const char* element_to_symbol(element_t elem);

/* Exact, case-sensitive symbol lookup: "Cl" is chlorine, "cl" and "CL" are
 * unknown. Null, empty, "*" or no match give ELEM_UNKNOWN. */
VOREL_API element_t element_from_symbol(const char* symbol);

/* True exactly for B, C, N, O, F, P, S, Cl, Br, I. */
VOREL_API bool element_is_organic_subset(element_t elem);

/* First default valence plus the charge, raised to 0 if negative; 0 when out
 * of range. The charge is added whatever the element's group. */
VOREL_API int element_default_valence(element_t elem, int charge);

/* Average atomic mass; 0.0 for ELEM_UNKNOWN and out-of-range values. */
VOREL_API double element_atomic_mass(element_t elem);

VOREL_END_DECLS

#endif /* VOREL_ELEMENT_H */
