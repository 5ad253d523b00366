/*
 * Gives each atom one of 66 hydrophobicity types through a decision tree for each element, and
 * folds the types of a molecule into an AtomTypeSummary. AtomTypeSummary::compute makes one pass
 * over the atoms and a second over the bonds. The atom pass adds each atom's type contribution and
 * its implicit-hydrogen class contribution to a running sum that starts at the intercept. The bond
 * pass counts rotatable bonds. wclogp_from_summary then adds terms for ring count, aromatic atoms,
 * polar hydrogens, N/O atoms and rotatable bonds. These helpers index neighbours and bonds without
 * range checks, so they expect the molecule's indices to be valid.
 */
#include "descriptors/atom_typing.hpp"

namespace vorel::desc {

// Entries follow the order of wc_atom_type_t, so a type value indexes its contribution directly.
const std::array<double, WC_NUM_TYPES> WC_LOGP_CONTRIB = {
    // C1..C27
    0.0, 1.0723, 1.1346, 1.0277, 0.8608, 0.9147, 0.905, 0.8313, 0.796, 0.5764, 1.0112, 1.0344, 1.3594, 0.87,
    1.5099, 0.6656, 0.6256, 0.6611, 0.1747, 0.6085, 0.4483, -0.4099, 0.2052, 0.8438, 0.7803, 0.8701, 0.0743,
    // H1..H4
    -0.3886, -0.492, -1.8781, -0.5653,
    // N1..N14
    -0.1304, -0.079, 0.2395, 0.1061, 0.447, 0.3982, -0.3336, 0.2702, 0.8613, 1.4574, -0.9497, 0.0, 0.0, 0.0146,
    // O1..O12
    -0.4399, -0.177, -0.1094, 0.009, -0.6701, -0.4514, -0.4514, 0.1132, 0.0, 0.0, 0.0, 0.0,
    // S1..S3, P, F, Cl, Br, I, other
    1.5838, 0.5807, 0.2585, 0.6808, -0.1986, 0.1285, 0.1537, -0.2238, 0.0};

namespace {

// type_contrib_sum starts at this value, so it is counted once per molecule.
constexpr double kIntercept = 1.3924;

struct Neighbourhood {
    int total_h = 0;
    int heavy = 0;
    int hetero = 0;
    int double_bonds = 0;
    bool triple = false;
    // Heavy neighbours that are not carbon are counted as hetero, so the difference is the carbon
    // neighbours.
    int carbons() const { return heavy - hetero; }
};

// total_h starts from the unclamped implicit count. double_bonds counts every double bond, while
// triple only records whether any triple bond exists.
Neighbourhood neighbourhood(const molecule_t* mol, const atom_t& atom) {
    Neighbourhood out;
    out.total_h = atom.implicit_h_count;
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const element_t e = mol->atoms[atom.neighbors[k]].element;
        if (e == ELEM_H) {
            ++out.total_h;
        } else {
            ++out.heavy;
            if (e != ELEM_C) ++out.hetero;
        }
        const bond_type_t type = mol->bonds[atom.neighbor_bonds[k]].type;
        if (type == BOND_DOUBLE) ++out.double_bonds;
        if (type == BOND_TRIPLE) out.triple = true;
    }
    return out;
}

bool has_hetero_neighbor(const molecule_t* mol, const atom_t& atom) {
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const element_t e = mol->atoms[atom.neighbors[k]].element;
        if (e != ELEM_C && e != ELEM_H) return true;
    }
    return false;
}

// Only the first neighbour decides the type. No neighbour gives H1; a non-carbon neighbour gives
// H3, for example the H of a hydroxyl; an aromatic carbon gives H4. A carbon that carries a
// heteroatom gives H2, and any other carbon gives H1.
wc_atom_type_t hydrogen_type(const molecule_t* mol, const atom_t& atom) {
    if (atom.num_neighbors == 0) return WC_H1;
    const atom_t& first = mol->atoms[atom.neighbors[0]];
    if (first.element != ELEM_C) return WC_H3;
    if (first.aromatic) return WC_H4;
    return has_hetero_neighbor(mol, first) ? WC_H2 : WC_H1;
}

// The type depends on the hydrogen count alone: 3 or more gives C2, 2 gives C3, 1 gives C4, and 0
// gives C5.
wc_atom_type_t by_hydrogens(int h) {
    if (h >= 3) return WC_C2;
    if (h == 2) return WC_C3;
    if (h == 1) return WC_C4;
    return WC_C5;
}

wc_atom_type_t carbon_type(const molecule_t* mol, const atom_t& atom) {
    if (atom.num_neighbors == 0) return atom.aromatic ? WC_C24 : by_hydrogens(atom.implicit_h_count);
    if (atom.aromatic) {
        int aromatic_neighbors = 0;
        bool substituted = false;
        for (int k = 0; k < atom.num_neighbors; ++k) {
            const atom_t& nb = mol->atoms[atom.neighbors[k]];
            if (nb.aromatic) ++aromatic_neighbors;
            if (!nb.aromatic && nb.element != ELEM_H) substituted = true;
        }
        // An aromatic carbon that lies in more than one ring, has 3 or more neighbours and more
        // than two aromatic neighbours is typed C26. Other aromatic carbons are C25 when they
        // carry a heavy non-aromatic neighbour, and C24 otherwise.
        if (atom.ring_count > 1 && atom.num_neighbors >= 3 && aromatic_neighbors > 2) return WC_C26;
        return substituted ? WC_C25 : WC_C24;
    }
    // C=O or C=S is tested first, so such a carbon is C27 whatever its other bonds or hydrogens.
    if (has_double_bond_to(mol, atom, ELEM_O) || has_double_bond_to(mol, atom, ELEM_S)) return WC_C27;
    const Neighbourhood nb = neighbourhood(mol, atom);
    const int h = nb.total_h;
    const int c = nb.carbons();
    const int x = nb.hetero;
    // A triple bond is tested before double bonds, so a carbon with both types is typed C22 or
    // C23.
    if (nb.triple) return h == 0 ? WC_C23 : WC_C22;
    if (nb.double_bonds > 0) {
        if (x > 0) {
            if (h == 1) return WC_C19;
            return c == 0 ? WC_C21 : WC_C20;
        }
        if (h == 2) return WC_C16;
        return h == 1 ? WC_C17 : WC_C18;
    }
    if (x > 0) {
        // Order matters in this chain. For example, a CH2 whose two heavy neighbours are both
        // heteroatoms (h=2, c=0) fails C7 and reaches C10. A CH with one carbon neighbour (h=1,
        // c=1) fails C8 and becomes C11. A carbon with no hydrogen and no carbon neighbour ends at
        // C15.
        if (h == 3) return WC_C6;
        if (h == 2 && c >= 1) return WC_C7;
        if (h == 1 && c >= 2) return WC_C8;
        if (h == 0 && c >= 3) return WC_C9;
        if (h == 2) return WC_C10;
        if (h == 1 && c >= 1) return WC_C11;
        if (h == 0 && c >= 2) return WC_C12;
        if (h == 1) return WC_C13;
        if (h == 0 && c >= 1) return WC_C14;
        return WC_C15;
    }
    return by_hydrogens(h);
}

wc_atom_type_t nitrogen_type(const molecule_t* mol, const atom_t& atom) {
    const Neighbourhood nb = neighbourhood(mol, atom);
    const int h = nb.total_h;
    // With no neighbours, h equals the implicit count, so isolated nitrogens are typed by that
    // count alone.
    if (atom.num_neighbors == 0) {
        if (atom.aromatic) return atom.implicit_h_count == 0 ? WC_N7 : WC_N5;
        if (h == 2) return WC_N1;
        if (h == 1) return WC_N2;
        return h == 0 ? WC_N3 : WC_N14;
    }
    if (nb.triple) return WC_N11;
    // A +1 nitrogen is N10 when it has a double bond to oxygen, and N9 when it has four heavy
    // neighbours. Otherwise it falls through to the neutral rules.
    if (atom.charge == 1) {
        if (has_double_bond_to(mol, atom, ELEM_O)) return WC_N10;
        if (nb.heavy == 4) return WC_N9;
    }
    if (atom.aromatic) return h == 0 ? WC_N7 : WC_N5;
    // Aromatic nitrogen is tested before the carbonyl neighbour, and the carbonyl neighbour before
    // the aromatic neighbour. So an N next to both a C=O and an aryl ring is N8.
    if (next_to_carbonyl(mol, atom)) return WC_N8;
    if (bonded_to_aromatic(mol, atom)) {
        if (h == 2) return WC_N4;
        return h == 1 ? WC_N5 : WC_N6;
    }
    if (h == 2) return WC_N1;
    if (h == 1) return WC_N2;
    // A nitrogen with no hydrogen and any double bond, such as an imine N, falls into N14.
    return h == 0 && nb.double_bonds == 0 ? WC_N3 : WC_N14;
}

// A carbon neighbour that also carries another oxygen with hydrogen (the
// C=O of a carboxylic acid).
bool carbon_with_other_hydroxyl(const molecule_t* mol, const atom_t& atom) {
    // The index comes from pointer arithmetic, so the atom must be an element of mol->atoms. Only
    // a neighbour that is the atom itself is skipped.
    const int self = static_cast<int>(&atom - mol->atoms);
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const atom_t& c = mol->atoms[atom.neighbors[k]];
        if (c.element != ELEM_C) continue;
        for (int j = 0; j < c.num_neighbors; ++j) {
            const int other = c.neighbors[j];
            if (other == self) continue;
            const atom_t& o = mol->atoms[other];
            if (o.element == ELEM_O && total_hydrogens(mol, o) > 0) return true;
        }
    }
    return false;
}

wc_atom_type_t oxygen_type(const molecule_t* mol, const atom_t& atom) {
    if (atom.num_neighbors == 0) {
        if (atom.aromatic) return WC_O4;
        return atom.implicit_h_count > 0 ? WC_O1 : WC_O12;
    }
    if (atom.aromatic) return WC_O4;
    const Neighbourhood nb = neighbourhood(mol, atom);
    // A doubly bonded oxygen with one heavy neighbour is O6 when some carbon neighbour also holds
    // an oxygen that has hydrogen, as in a carboxylic acid, and O5 otherwise.
    if (nb.double_bonds > 0 && nb.heavy == 1) return carbon_with_other_hydroxyl(mol, atom) ? WC_O6 : WC_O5;
    if (nb.total_h == 0) {
        // An oxygen with no hydrogen and two heavy neighbours is O8 when a neighbour is a carbonyl
        // carbon (ester-like) and O3 otherwise. Any other heavy count gives O12.
        if (nb.heavy != 2) return WC_O12;
        return next_to_carbonyl(mol, atom) ? WC_O8 : WC_O3;
    }
    // The first carbon neighbour decides the type: aromatic gives O2, carbonyl gives O7. A
    // hydroxyl with no carbon neighbour stays O1.
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const atom_t& c = mol->atoms[atom.neighbors[k]];
        if (c.element != ELEM_C) continue;
        if (c.aromatic) return WC_O2;
        if (has_double_bond_to(mol, c, ELEM_O)) return WC_O7;
    }
    return WC_O1;
}

wc_atom_type_t sulfur_type(const molecule_t* mol, const atom_t& atom) {
    const Neighbourhood nb = neighbourhood(mol, atom);
    // Any double bond gives S3. Otherwise sulfur with no hydrogen is S2, and sulfur with hydrogen
    // is S1.
    if (nb.double_bonds > 0) return WC_S3;
    return nb.total_h == 0 ? WC_S2 : WC_S1;
}

}  // namespace

// Unlike the helpers in the terms namespace, this adds the implicit count without clamping and
// reads neighbours without checking their indices.
int total_hydrogens(const molecule_t* mol, const atom_t& atom) {
    int h = atom.implicit_h_count;
    for (int k = 0; k < atom.num_neighbors; ++k) h += mol->atoms[atom.neighbors[k]].element == ELEM_H;
    return h;
}

int heavy_neighbors(const molecule_t* mol, const atom_t& atom) {
    int heavy = 0;
    for (int k = 0; k < atom.num_neighbors; ++k) heavy += mol->atoms[atom.neighbors[k]].element != ELEM_H;
    return heavy;
}

int double_bond_count(const molecule_t* mol, const atom_t& atom) {
    int count = 0;
    for (int k = 0; k < atom.num_neighbors; ++k) count += mol->bonds[atom.neighbor_bonds[k]].type == BOND_DOUBLE;
    return count;
}

bool has_double_bond_to(const molecule_t* mol, const atom_t& atom, element_t element) {
    for (int k = 0; k < atom.num_neighbors; ++k) {
        if (mol->bonds[atom.neighbor_bonds[k]].type == BOND_DOUBLE &&
            mol->atoms[atom.neighbors[k]].element == element) {
            return true;
        }
    }
    return false;
}

bool bonded_to_aromatic(const molecule_t* mol, const atom_t& atom) {
    for (int k = 0; k < atom.num_neighbors; ++k) {
        if (mol->atoms[atom.neighbors[k]].aromatic) return true;
    }
    return false;
}

bool next_to_carbonyl(const molecule_t* mol, const atom_t& atom) {
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const atom_t& nb = mol->atoms[atom.neighbors[k]];
        if (nb.element == ELEM_C && has_double_bond_to(mol, nb, ELEM_O)) return true;
    }
    return false;
}

bool is_single_bond(bond_type_t type) { return type == BOND_SINGLE || type == BOND_UP || type == BOND_DOWN; }

wc_atom_type_t assign_atom_type(const molecule_t* mol, int atom_idx) {
    const atom_t& atom = mol->atoms[atom_idx];
    switch (atom.element) {
        case ELEM_H: return hydrogen_type(mol, atom);
        case ELEM_C: return carbon_type(mol, atom);
        case ELEM_N: return nitrogen_type(mol, atom);
        case ELEM_O: return oxygen_type(mol, atom);
        case ELEM_S: return sulfur_type(mol, atom);
        case ELEM_P: return WC_P;
        case ELEM_F: return WC_F;
        case ELEM_Cl: return WC_Cl;
        case ELEM_Br: return WC_Br;
        case ELEM_I: return WC_I;
        default: return WC_OTHER;
    }
}

// The class matches the type hydrogen_type would give an explicit H at the same spot. A non-carbon
// is 2 (H3), an aromatic carbon is 3 (H4), a carbon with a heteroatom neighbour is 1 (H2), and any
// other carbon is 0 (H1).
int implicit_hydrogen_class(const molecule_t* mol, int atom_idx) {
    const atom_t& atom = mol->atoms[atom_idx];
    if (atom.element == ELEM_H || atom.implicit_h_count <= 0) return -1;
    if (atom.element != ELEM_C) return 2;
    if (atom.aromatic) return 3;
    if (atom.num_neighbors == 0) return 0;
    return has_hetero_neighbor(mol, atom) ? 1 : 0;
}

bool AtomTypeSummary::compute(const molecule_t* mol) {
    *this = AtomTypeSummary{};
    if (mol == nullptr) return false;
    type_contrib_sum = kIntercept;
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        const wc_atom_type_t type = assign_atom_type(mol, i);
        ++type_counts[type];
        type_contrib_sum += WC_LOGP_CONTRIB[type];
        const int cls = implicit_hydrogen_class(mol, i);
        if (cls >= 0) {
            implicit_h_by_class[cls] += atom.implicit_h_count;
            // Example: a CH3 bonded to oxygen has class 1, so 3 × -0.492 = -1.476 is added on top
            // of its C6 contribution.
            type_contrib_sum += atom.implicit_h_count * kImplicitHydrogenContrib[cls];
        }
        if (atom.aromatic) ++aromatic_atoms;
        if (atom.element == ELEM_N || atom.element == ELEM_O) {
            ++n_or_o;
            n_or_o_implicit_h += atom.implicit_h_count;
            // total_hydrogens also counts explicit H neighbours. So an N or O with no implicit
            // hydrogens can still count here while adding nothing to n_or_o_implicit_h.
            if (total_hydrogens(mol, atom) > 0) ++n_or_o_with_h;
        }
    }
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& bond = mol->bonds[j];
        // Only single-type, acyclic bonds can count. Hydrogen ends, and heavy ends with one heavy
        // neighbour, are excluded. In butane only the central C–C counts, and ethane has none.
        if (!is_single_bond(bond.type) || bond.in_ring) continue;
        const atom_t& a = mol->atoms[bond.atom1];
        const atom_t& b = mol->atoms[bond.atom2];
        if (a.element == ELEM_H || b.element == ELEM_H) continue;
        if (heavy_neighbors(mol, a) > 1 && heavy_neighbors(mol, b) > 1) ++rotatable_bonds;
    }
    return true;
}

double wclogp_from_summary(const AtomTypeSummary& s, int num_rings, int polar_h) {
    double value = num_rings * -1.0047 + s.type_contrib_sum;
    value += (s.aromatic_atoms / 5) * -0.2689;
    value += polar_h * 1.2144;
    value += s.n_or_o * 0.1247;
    value += s.rotatable_bonds * 0.0539;
    return value;
}

}  // namespace vorel::desc
