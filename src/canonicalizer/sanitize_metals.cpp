// Metal classes and the disconnection of metal bonds that registration
// treats as ionic.
#include "canonicalizer/molecule_internal.hpp"
#include "canonicalizer/sanitize_internal.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vorel {

bool is_alkali_or_alkaline_earth(element_t e) {
    switch (e) {
        case ELEM_Li: case ELEM_Na: case ELEM_K: case ELEM_Rb: case ELEM_Cs: case ELEM_Fr:
        case ELEM_Be: case ELEM_Mg: case ELEM_Ca: case ELEM_Sr: case ELEM_Ba: case ELEM_Ra: return true;
        default: return false;
    }
}

bool is_metal(element_t e) {
    const int z = static_cast<int>(e);
    if (is_alkali_or_alkaline_earth(e)) return true;
    if (z == ELEM_Al || z == ELEM_Ga || z == ELEM_In || z == ELEM_Sn || z == ELEM_Tl || z == ELEM_Pb ||
        z == ELEM_Bi || z == ELEM_Po) {
        return true;
    }
    return (z >= ELEM_Sc && z <= ELEM_Zn) || (z >= ELEM_Y && z <= ELEM_Cd) || (z >= ELEM_La && z <= ELEM_Hg) ||
           (z >= ELEM_Ac && z <= ELEM_Cn);
}

}  // namespace vorel

namespace {

bool is_halogen(element_t e) { return e == ELEM_F || e == ELEM_Cl || e == ELEM_Br || e == ELEM_I || e == ELEM_At; }

int bond_order(const bond_t& b) {
    switch (b.type) {
        case BOND_DOUBLE: return 2;
        case BOND_TRIPLE: return 3;
        default: return 1;
    }
}

int hydrogens(const atom_t& a) { return a.h_count >= 0 ? a.h_count : std::max(a.implicit_h_count, 0); }

// The valence an atom has with its charge: N, O and halogens 3, 2 and 1
// when neutral, one more per positive charge; other non-metals their
// lowest default valence shifted by the charge.
int usual_valence(const atom_t& a) {
    if (a.element == ELEM_N || a.element == ELEM_O || is_halogen(a.element)) {
        const int base = a.element == ELEM_N ? 3 : a.element == ELEM_O ? 2 : 1;
        return base + a.charge;
    }
    return element_default_valence(a.element, a.charge);
}

// A bond from a metal to N, O or a halogen is dative when the donor has its
// usual valence without it (an amine or a pyridine-like imine bound to
// copper); otherwise it is a covalent bond whose electron pair stays with the
// donor when the bond is broken (an alkoxide, a halide). The pair stays only
// where the charge it brings leaves the donor a valence it can have: an
// aromatic carbon written with a double bond to sodium does not become a
// three-bonded dianion.
bool donor_keeps_pair(const molecule_t* mol, int donor, int bond_idx) {
    const atom_t& a = mol->atoms[donor];
    int valence = hydrogens(a);
    for (int k = 0; k < a.num_neighbors; ++k) {
        if (a.neighbor_bonds[k] != bond_idx) valence += bond_order(mol->bonds[a.neighbor_bonds[k]]);
    }
    if (valence >= usual_valence(a)) return false;
    atom_t charged = a;
    charged.charge -= bond_order(mol->bonds[bond_idx]);
    return valence <= usual_valence(charged);
}

// Which bonds break: every bond from an alkali or alkaline-earth metal to a
// non-metal, and every single bond from any other metal to N, O or a
// halogen. Bonds between metals and bonds from other metals to carbon stay,
// and so do, for those other metals, bonds into aromatic rings (porphyrin
// and phthalocyanine complexes stay whole), multiple bonds (the oxo ligands
// of permanganate, pertechnetate or vanadyl) and bonds to an anion (its
// charges are already placed, as in "[O-][Tc](=O)(=O)=O").
bool breaks(const molecule_t* mol, int metal, int other, const bond_t& bond) {
    const element_t m = mol->atoms[metal].element;
    const atom_t& x = mol->atoms[other];
    if (!vorel::is_metal(m) || vorel::is_metal(x.element)) return false;
    if (vorel::is_alkali_or_alkaline_earth(m)) return true;
    if (x.aromatic || x.charge < 0 || bond_order(bond) != 1) return false;
    return x.element == ELEM_N || x.element == ELEM_O || is_halogen(x.element);
}

// Removes the marked bonds; the survivors are renumbered in their old order
// and every atom's lists follow. Rings and fragments are found again later.
void remove_bonds(molecule_t* mol, const std::vector<unsigned char>& drop) {
    std::vector<int> new_index(static_cast<size_t>(mol->num_bonds), -1);
    int kept = 0;
    for (int j = 0; j < mol->num_bonds; ++j) {
        if (drop[j]) continue;
        new_index[j] = kept;
        if (kept != j) mol->bonds[kept] = mol->bonds[j];
        mol->bonds[kept].index = kept;
        ++kept;
    }
    mol->num_bonds = kept;
    for (int i = 0; i < mol->num_atoms; ++i) {
        atom_t& a = mol->atoms[i];
        int n = 0;
        for (int k = 0; k < a.num_neighbors; ++k) {
            const int b = new_index[a.neighbor_bonds[k]];
            if (b < 0) continue;
            a.neighbors[n] = a.neighbors[k];
            a.neighbor_bonds[n] = b;
            ++n;
        }
        a.num_neighbors = n;
        int s = 0;
        for (int k = 0; k < a.num_stereo_neighbors; ++k) {
            const int nb = a.stereo_neighbors[k];
            if (nb < 0 || std::find(a.neighbors, a.neighbors + n, nb) != a.neighbors + n) a.stereo_neighbors[s++] = nb;
        }
        a.num_stereo_neighbors = s;
    }
    mol->num_rings = 0;
    mol->rings_computed = false;
    std::free(mol->fragment_ids);
    mol->fragment_ids = nullptr;
    mol->num_fragments = 0;
    mol->is_canonical = false;
}

}  // namespace

extern "C" {

VOREL_API vorel_status_t molecule_disconnect_metals(molecule_t* mol) {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    try {
        std::vector<unsigned char> drop(static_cast<size_t>(mol->num_bonds), 0);
        bool any = false;
        for (int j = 0; j < mol->num_bonds; ++j) {
            const bond_t& b = mol->bonds[j];
            drop[j] = breaks(mol, b.atom1, b.atom2, b) || breaks(mol, b.atom2, b.atom1, b);
            any = any || drop[j];
        }
        if (!any) return VOREL_OK;
        vorel::molecule_touch(mol);
        molecule_calc_implicit_h(mol);
        // Hydrogen counts are fixed first: a broken bond moves charge, never
        // hydrogens.
        for (int j = 0; j < mol->num_bonds; ++j) {
            if (!drop[j]) continue;
            for (int end : {mol->bonds[j].atom1, mol->bonds[j].atom2}) {
                atom_t& a = mol->atoms[end];
                if (a.h_count < 0) a.h_count = std::max(a.implicit_h_count, 0);
            }
        }
        for (int j = 0; j < mol->num_bonds; ++j) {
            if (!drop[j]) continue;
            const bond_t& b = mol->bonds[j];
            const bool first_is_metal = vorel::is_metal(mol->atoms[b.atom1].element);
            const int metal = first_is_metal ? b.atom1 : b.atom2;
            const int donor = first_is_metal ? b.atom2 : b.atom1;
            // A dative bond (the donor has its usual valence without it, as
            // the halogen of "CCl[Na+]") breaks without moving charge.
            if (!donor_keeps_pair(mol, donor, j)) continue;
            const int order = bond_order(b);
            mol->atoms[metal].charge += order;
            mol->atoms[donor].charge -= order;
        }
        for (int j = 0; j < mol->num_bonds; ++j) {
            if (!drop[j]) continue;
            const bond_t& b = mol->bonds[j];
            const int order = bond_order(b);
            mol->atoms[b.atom1].total_bond_order -= order;
            mol->atoms[b.atom2].total_bond_order -= order;
        }
        remove_bonds(mol, drop);
        vorel::drop_derivable_hydrogen_counts(mol);
        molecule_calc_implicit_h(mol);
        return VOREL_OK;
    } catch (...) {
        return VOREL_ERROR_MEMORY;
    }
}

}  // extern "C"
