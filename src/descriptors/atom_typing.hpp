// The 66 hydrophobicity atom types shared by the logP, solubility and logD7.4
// models, and the per-molecule summary of the typing that all three read.
#pragma once

#include "descriptors/family.hpp"

#include <array>

namespace vorel::desc {

enum wc_atom_type_t : int {
    WC_C1, WC_C2, WC_C3, WC_C4, WC_C5, WC_C6, WC_C7, WC_C8, WC_C9, WC_C10,
    WC_C11, WC_C12, WC_C13, WC_C14, WC_C15, WC_C16, WC_C17, WC_C18, WC_C19, WC_C20,
    WC_C21, WC_C22, WC_C23, WC_C24, WC_C25, WC_C26, WC_C27,
    WC_H1, WC_H2, WC_H3, WC_H4,
    WC_N1, WC_N2, WC_N3, WC_N4, WC_N5, WC_N6, WC_N7, WC_N8, WC_N9, WC_N10,
    WC_N11, WC_N12, WC_N13, WC_N14,
    WC_O1, WC_O2, WC_O3, WC_O4, WC_O5, WC_O6, WC_O7, WC_O8, WC_O9, WC_O10,
    WC_O11, WC_O12,
    WC_S1, WC_S2, WC_S3,
    WC_P, WC_F, WC_Cl, WC_Br, WC_I, WC_OTHER,
};
inline constexpr int WC_NUM_TYPES = 66;

// logP contribution of one atom of each type.
extern const std::array<double, WC_NUM_TYPES> WC_LOGP_CONTRIB;

// Contribution of one implicit hydrogen of class 0..3 (the hydrogen type an
// explicit H in that place would get: H1, H2, H3, H4).
inline constexpr std::array<double, 4> kImplicitHydrogenContrib = {-0.3886, -0.492, -1.8781, -0.5653};

// The type of one atom; reads only the molecule. The index must be valid.
wc_atom_type_t assign_atom_type(const molecule_t* mol, int atom_idx);

// Class 0..3 of the implicit hydrogens of a non-hydrogen atom that carries
// some, or -1 when it carries none (or is a hydrogen).
int implicit_hydrogen_class(const molecule_t* mol, int atom_idx);

// A single bond for the rotatable-bond rules: plain, or written with a
// direction mark ("/", "\"), which changes nothing about the bond itself.
bool is_single_bond(bond_type_t type);

// Neighbourhood tests shared by the typing and the ionizable-group rules.
int total_hydrogens(const molecule_t* mol, const atom_t& atom);  // implicit plus hydrogen neighbours
int heavy_neighbors(const molecule_t* mol, const atom_t& atom);
int double_bond_count(const molecule_t* mol, const atom_t& atom);
bool has_double_bond_to(const molecule_t* mol, const atom_t& atom, element_t element);
bool bonded_to_aromatic(const molecule_t* mol, const atom_t& atom);
bool next_to_carbonyl(const molecule_t* mol, const atom_t& atom);  // a carbon neighbour carries C=O

// Everything the three models read from the typing, in one pass over atoms
// and bonds.
struct AtomTypeSummary {
    std::array<int, WC_NUM_TYPES> type_counts{};        // every atom, explicit H included
    std::array<int, 4> implicit_h_by_class{};           // implicit H summed per class
    double type_contrib_sum = 0.0;                      // intercept + atom types + implicit H classes
    int aromatic_atoms = 0;
    int n_or_o = 0;                                     // N and O atoms
    int n_or_o_implicit_h = 0;                          // implicit H summed over N and O atoms
    int n_or_o_with_h = 0;                              // N and O atoms with total H above 0
    int rotatable_bonds = 0;                            // single, not in a ring, between two non-terminal heavy atoms

    bool compute(const molecule_t* mol);
};

// WCLogP from the summary and a polar-hydrogen count (implicit H on N and O
// for WCLogP itself, N/O donor atoms for the solubility model).
double wclogp_from_summary(const AtomTypeSummary& s, int num_rings, int polar_h);

}  // namespace vorel::desc
