// Single/double assignment of the mobile bonds of a tautomer.
//
// Every atom on a mobile bond needs either no double bond or exactly one,
// given its element, charge, hydrogens and fixed bonds. The atoms that need
// one are paired along mobile bonds by a maximum matching (Edmonds' blossom
// algorithm: aromatic systems hold odd rings), so the work is polynomial even
// for large fused systems and an impossible pattern is found, not searched.
#include "canonicalizer/tautomer_bonds.hpp"
#include "canonicalizer/tautomer_matching.hpp"

#include "canonicalizer/bond_internal.hpp"
#include "canonicalizer/molecule_internal.hpp"
#include "vorel/ring_finder.h"

#include <algorithm>
#include <queue>
#include <vector>

namespace vorel {
namespace {

int group_of(element_t e) {
    switch (e) {
        case ELEM_B: case ELEM_Al: case ELEM_Ga: return 13;
        case ELEM_C: case ELEM_Si: case ELEM_Ge: case ELEM_Sn: return 14;
        default: return 0;
    }
}

// The valence an element reaches with the given charge: boron-like atoms
// gain a bond per negative charge, carbon-like atoms lose one per charge of
// either sign, the rest follow the table's valence plus the charge.
int charged_valence(element_t e, int table_valence, int charge) {
    switch (group_of(e)) {
        case 13: return table_valence - charge;
        case 14: return table_valence - (charge < 0 ? -charge : charge);
        default: return table_valence + charge;
    }
}

// Second-row atoms keep their one valence; heavier ones (S, P, Se, ...) may
// take a higher valence of the table, but not while they carry hydrogens:
// "[NH2]=C" or "C=[NH]=N" are no tautomers.
int allowed_valences(const atom_t& atom, int hydrogens) {
    switch (atom.element) {
        case ELEM_H: case ELEM_B: case ELEM_C: case ELEM_N: case ELEM_O: return 1;
        default: return hydrogens > 0 ? 1 : 5;
    }
}

}  // namespace

int double_bonds_needed(const atom_t& atom, int hydrogens, int used) {
    const auto z = static_cast<unsigned>(atom.element);
    if (z == 0 || z >= VOREL_NUM_ELEMENTS) return kNoNeed;
    const int32_t* valences = ELEMENT_DATA[z].default_valences;
    const int allowed = allowed_valences(atom, hydrogens);
    for (int k = 0; k < allowed && valences[k] > 0; ++k) {
        const int v = charged_valence(atom.element, valences[k], atom.charge);
        if (v >= used) return v - used <= 1 ? v - used : kNoNeed;
    }
    return kNoNeed;
}

namespace {

bool valid_bond(const molecule_t* mol, int b) { return b >= 0 && b < mol->num_bonds; }

int hydrogens_after(const molecule_t* mol, int a, const HydrogenShift& shift) {
    int h = std::max(mol->atoms[a].implicit_h_count, 0);
    if (a == shift.donor) --h;
    if (a == shift.acceptor) ++h;
    return h;
}

// Valence units of the atom's hydrogens and of its bonds outside the mobile
// set, and the number of its mobile bonds.
void count_valence(const molecule_t* mol, int a, const std::vector<char>& mobile, const HydrogenShift& shift,
                   int& used, int& num_mobile) {
    const atom_t& atom = mol->atoms[a];
    used = hydrogens_after(mol, a, shift);
    num_mobile = 0;
    const int count = std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS);
    for (int k = 0; k < count; ++k) {
        const int b = atom.neighbor_bonds[k];
        if (!valid_bond(mol, b)) continue;
        if (mobile[b]) {
            ++num_mobile;
            ++used;
        } else {
            used += bond_type_int_order(mol->bonds[b].type);
        }
    }
}

void perceive_afresh(molecule_t* mol) {
    for (int i = 0; i < mol->num_atoms; ++i) {
        mol->atoms[i].aromatic = false;
        mol->atoms[i].pi_electrons = 0;
    }
    for (int r = 0; r < mol->num_rings; ++r) mol->rings[r].aromatic = false;
    molecule_perceive_aromaticity(mol);
}

// Hydrogens are facts of the tautomer; where the valence rule would now
// derive another count (a ring that stopped being aromatic, a moved
// hydrogen), the count is written in brackets.
void pin_hydrogen_counts(molecule_t* mol) {
    for (int i = 0; i < mol->num_atoms; ++i) {
        atom_t& atom = mol->atoms[i];
        if (atom.h_count >= 0 || !element_is_organic_subset(atom.element)) continue;
        if (atom_calc_implicit_h(&atom, mol) != atom.implicit_h_count) atom.h_count = atom.implicit_h_count;
    }
}

}  // namespace

std::optional<BondPlan> plan_bonds(const molecule_t* mol, std::span<const int> extra_bonds, HydrogenShift shift) {
    BondPlan plan;
    std::vector<char> mobile(static_cast<size_t>(std::max(mol->num_bonds, 0)), 0);
    for (int b = 0; b < mol->num_bonds; ++b) {
        if (bond_type_is_aromatic(mol->bonds[b].type)) mobile[b] = 1;
    }
    for (int b : extra_bonds) {
        if (valid_bond(mol, b)) mobile[b] = 1;
    }

    // Atoms on mobile bonds, and the ones whose hydrogens change, with the
    // double bonds each needs.
    std::vector<char> involved(static_cast<size_t>(mol->num_atoms), 0);
    for (int b = 0; b < mol->num_bonds; ++b) {
        if (!mobile[b]) continue;
        plan.mobile.push_back(b);
        involved[mol->bonds[b].atom1] = involved[mol->bonds[b].atom2] = 1;
    }
    for (int a : {shift.donor, shift.acceptor}) {
        if (a >= 0 && a < mol->num_atoms) involved[a] = 1;
    }
    std::vector<int> vertex_of(static_cast<size_t>(mol->num_atoms), -1);
    int num_vertices = 0;
    for (int a = 0; a < mol->num_atoms; ++a) {
        if (!involved[a]) continue;
        int used = 0;
        int num_mobile = 0;
        count_valence(mol, a, mobile, shift, used, num_mobile);
        const int need = double_bonds_needed(mol->atoms[a], hydrogens_after(mol, a, shift), used);
        if (need == kNoNeed || (need == 1 && num_mobile == 0)) return std::nullopt;
        if (need == 1) vertex_of[a] = num_vertices++;
    }
    if (plan.mobile.empty()) return plan;

    BlossomMatcher matcher(num_vertices);
    for (int b : plan.mobile) {
        const int u = vertex_of[mol->bonds[b].atom1];
        const int v = vertex_of[mol->bonds[b].atom2];
        if (u >= 0 && v >= 0) matcher.add_edge(u, v);
    }
    if (!matcher.perfect()) return std::nullopt;
    for (int b : plan.mobile) {
        const int u = vertex_of[mol->bonds[b].atom1];
        const int v = vertex_of[mol->bonds[b].atom2];
        if (u >= 0 && v >= 0 && matcher.partner(u) == v) plan.doubles.push_back(b);
    }
    return plan;
}

void apply_bonds(molecule_t* mol, const BondPlan& plan) {
    molecule_touch(mol);
    if (plan.mobile.empty()) return;
    for (int b : plan.mobile) {
        mol->bonds[b].type = BOND_SINGLE;
        mol->bonds[b].aromatic = false;
    }
    for (int b : plan.doubles) mol->bonds[b].type = BOND_DOUBLE;
    perceive_afresh(mol);
    pin_hydrogen_counts(mol);
}

}  // namespace vorel
