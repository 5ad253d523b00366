// Charge clean-up: neutralisation by moving hydrogens, and the one written
// form of nitro groups.
#include "canonicalizer/bond_internal.hpp"
#include "utils/c_boundary.hpp"
#include "canonicalizer/molecule_internal.hpp"
#include "canonicalizer/sanitize_internal.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

int neighbor_count(const atom_t& atom) { return std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS); }

bool valid_bond(const molecule_t* mol, int b) { return b >= 0 && b < mol->num_bonds; }

// Removes hydrogens from N+ and O+, one per unit of charge, first from the
// written count, then from the derived one.
void deprotonate_cations(molecule_t* mol, const sanitize_options_t& opts) {
    if (!opts.neutralize_bases) return;
    for (int i = 0; i < mol->num_atoms; ++i) {
        atom_t& atom = mol->atoms[i];
        if (atom.charge <= 0 || (atom.element != ELEM_N && atom.element != ELEM_O)) continue;
        if (opts.preserve_quaternary_n && atom.element == ELEM_N && atom.num_neighbors > 3) continue;
        if (atom.h_count > 0) {
            const int taken = std::min(atom.charge, atom.h_count);
            atom.h_count -= taken;
            atom.implicit_h_count = std::max(atom.implicit_h_count - taken, 0);
            atom.charge -= taken;
        }
        if (atom.charge > 0 && atom.implicit_h_count > 0) {
            const int taken = std::min(atom.charge, atom.implicit_h_count);
            atom.implicit_h_count -= taken;
            atom.charge -= taken;
        }
    }
}

// Charges and hydrogen counts beyond any real anion are left alone rather
// than turned into hydrogen counts no atom can carry.
constexpr int kMaxAnionCharge = 8;
constexpr int kMaxWrittenHydrogens = 64;

bool protonatable_anion(const atom_t& atom, const sanitize_options_t& opts) {
    return opts.neutralize_acids && atom.charge < 0 && atom.charge >= -kMaxAnionCharge &&
           atom.h_count <= kMaxWrittenHydrogens && atom.implicit_h_count <= kMaxWrittenHydrogens &&
           (atom.element == ELEM_O || atom.element == ELEM_S || atom.element == ELEM_N);
}

bool bonded_to_cation(const molecule_t* mol, const atom_t& atom) {
    for (int k = 0; k < neighbor_count(atom); ++k) {
        const int nb = atom.neighbors[k];
        if (nb >= 0 && nb < mol->num_atoms && mol->atoms[nb].charge > 0) return true;
    }
    return false;
}

// A ligand bonded to a metal whose bond metal disconnection keeps (the
// oxygens of permanganate, "[O-][Tc](=O)(=O)=O"): its charge is placed, and
// protonating it would make a bond that disconnection breaks on a second
// pass.
bool bonded_to_metal(const molecule_t* mol, const atom_t& atom) {
    for (int k = 0; k < neighbor_count(atom); ++k) {
        const int nb = atom.neighbors[k];
        if (nb >= 0 && nb < mol->num_atoms && vorel::is_metal(mol->atoms[nb].element)) return true;
    }
    return false;
}

bool has_double_bond_to_heteroatom(const molecule_t* mol, int atom_idx, int except) {
    const atom_t& atom = mol->atoms[atom_idx];
    for (int k = 0; k < neighbor_count(atom); ++k) {
        const int nb = atom.neighbors[k];
        const int b = atom.neighbor_bonds[k];
        if (nb == except || nb < 0 || nb >= mol->num_atoms || !valid_bond(mol, b)) continue;
        const element_t e = mol->atoms[nb].element;
        if (mol->bonds[b].type == BOND_DOUBLE && (e == ELEM_O || e == ELEM_S || e == ELEM_N)) return true;
    }
    return false;
}

// Which anions keep a charge that balances a cation: the conjugate bases of
// the strongest acids first (oxyacids of S, P and the halogens, then
// carboxylates and their kin, other oxygen anions, sulfur, nitrogen).
int acidity_class(const molecule_t* mol, int atom_idx) {
    const atom_t& atom = mol->atoms[atom_idx];
    if (atom.element == ELEM_S) return 3;
    if (atom.element == ELEM_N) return 4;
    for (int k = 0; k < neighbor_count(atom); ++k) {
        const int nb = atom.neighbors[k];
        if (nb < 0 || nb >= mol->num_atoms) continue;
        switch (mol->atoms[nb].element) {
            case ELEM_S: case ELEM_P: case ELEM_Se: case ELEM_As: case ELEM_Cl: case ELEM_Br: case ELEM_I: return 0;
            case ELEM_C:
                if (has_double_bond_to_heteroatom(mol, nb, atom_idx)) return 1;
                break;
            default: break;
        }
    }
    return 2;
}

int hydrogens_of(const atom_t& atom) { return atom.h_count >= 0 ? atom.h_count : std::max(atom.implicit_h_count, 0); }

// The hydrogen count the valence rule gives the atom with this charge.
int derived_hydrogens(const molecule_t* mol, const atom_t& atom, int charge) {
    atom_t probe = atom;
    probe.charge = charge;
    probe.h_count = -1;
    return atom_calc_implicit_h(&probe, mol);
}

// Protonation must leave an atom the valence rule accepts: "C[O-]C" has no
// neutral form with a hydrogen, and writing one would describe another
// molecule on reading. Aromatic atoms have their hydrogens stated in
// brackets ("[nH]"), so any count is written as it is.
bool protonation_keeps_valence(const molecule_t* mol, const atom_t& atom, int units) {
    if (atom.aromatic) return true;
    return derived_hydrogens(mol, atom, atom.charge + units) == hydrogens_of(atom) + units;
}

void add_hydrogens(const molecule_t* mol, atom_t& atom, int count) {
    const int hydrogens = hydrogens_of(atom) + count;
    atom.charge += count;
    atom.implicit_h_count = hydrogens;
    if (atom.h_count > 0) {
        atom.h_count = hydrogens;
    } else {
        // Derived from valence when that gives the count; otherwise (a charge
        // left over, an aromatic atom) the brackets state it.
        atom.h_count = atom.charge == 0 && derived_hydrogens(mol, atom, 0) == hydrogens ? -1 : hydrogens;
    }
}

// Adds hydrogens to O-, S- and N-, except where the charge belongs to the
// molecule's structure: an anion bonded to a cation (nitro, N-oxide, azide)
// or to a metal (permanganate) keeps it, and so do as many anions as it takes to balance the cations that
// could not be neutralised (quaternary ammonium betaines, metal salts). The
// balancing charges go first to anions in the cation's own fragment, then by
// acidity, then by canonical rank, so the choice does not depend on the
// input's atom order.
vorel_status_t protonate_anions(molecule_t* mol, const sanitize_options_t& opts) {
    if (!opts.neutralize_acids) return VOREL_OK;
    vorel_status_t st = molecule_find_fragments(mol);
    if (st != VOREL_OK) return st;
    const int fragments = mol->num_fragments;
    std::vector<long long> excess(static_cast<size_t>(fragments), 0);  // positive minus balanced charge
    std::vector<int> candidates;
    long long candidate_units = 0;
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        long long& fragment_excess = excess[mol->fragment_ids[i]];
        if (atom.charge > 0) fragment_excess += atom.charge;
        if (atom.charge >= 0) continue;
        if (!protonatable_anion(atom, opts) || bonded_to_cation(mol, atom) || bonded_to_metal(mol, atom) ||
            !protonation_keeps_valence(mol, atom, -atom.charge)) {
            fragment_excess += atom.charge;
        } else {
            candidates.push_back(i);
            candidate_units -= atom.charge;
        }
    }
    long long total_excess = 0;
    for (long long e : excess) total_excess += e;
    long long keep = std::max(0LL, total_excess);

    std::vector<long long> kept(static_cast<size_t>(mol->num_atoms), 0);
    if (keep > 0 && keep < candidate_units) {
        std::vector<int> ranks;
        if (!vorel::canonical_atom_ranks(mol, ranks)) return VOREL_ERROR_MEMORY;
        std::vector<int> klass(static_cast<size_t>(mol->num_atoms), 0);
        for (int i : candidates) klass[i] = acidity_class(mol, i);
        std::sort(candidates.begin(), candidates.end(), [&](int a, int b) {
            return klass[a] != klass[b] ? klass[a] < klass[b] : ranks[a] < ranks[b];
        });
        // Within the fragments that hold cations first, then anywhere.
        for (int i : candidates) {
            long long& fragment_excess = excess[mol->fragment_ids[i]];
            const long long units = std::min({-static_cast<long long>(mol->atoms[i].charge), fragment_excess, keep});
            if (units <= 0) continue;
            kept[i] = units;
            fragment_excess -= units;
            keep -= units;
        }
    }
    for (int i : candidates) {
        const long long units = -static_cast<long long>(mol->atoms[i].charge) - kept[i];
        const long long extra = std::min(units, keep);
        keep -= extra;
        const int added = static_cast<int>(units - extra);
        if (added > 0 && protonation_keeps_valence(mol, mol->atoms[i], added)) add_hydrogens(mol, mol->atoms[i], added);
    }
    return VOREL_OK;
}

bool hydrogen_free(const atom_t& atom) { return atom.implicit_h_count <= 0 && atom.h_count <= 0; }

// A nitrogen with three neighbours, two of them hydrogen-free terminal
// oxygens, the third on a single bond, that is a real nitro group: an N=O is
// there, or N+ carries an O-. "CN(O)O" is not one. The group must be neutral
// as a whole: the rewrite only moves charges within it, so a nitroso anion
// O=N[O-] or a protonated nitro group keeps its net charge and its form.
bool find_nitro(const molecule_t* mol, const atom_t& n, int* o1, int* o2) {
    if (n.element != ELEM_N || neighbor_count(n) != 3 || (n.charge != 0 && n.charge != 1)) return false;
    int oxygens[3], count = 0;
    bool double_bond = false, separated = false;
    int group_charge = n.charge;
    for (int k = 0; k < 3; ++k) {
        const int nb = n.neighbors[k];
        const int b = n.neighbor_bonds[k];
        if (nb < 0 || nb >= mol->num_atoms || !valid_bond(mol, b)) return false;
        const atom_t& other = mol->atoms[nb];
        const int order = vorel::bond_type_int_order(mol->bonds[b].type);
        if (other.element == ELEM_O && neighbor_count(other) == 1) {
            if (!hydrogen_free(other) || (other.charge != 0 && other.charge != -1) || order > 2) return false;
            double_bond = double_bond || mol->bonds[b].type == BOND_DOUBLE;
            separated = separated || (n.charge == 1 && other.charge == -1);
            group_charge += other.charge;
            oxygens[count++] = k;
        } else if (order != 1) {
            return false;
        }
    }
    if (count != 2 || !(double_bond || separated) || group_charge != 0) return false;
    *o1 = oxygens[0];
    *o2 = oxygens[1];
    return true;
}

void set_bond_type(molecule_t* mol, int b, bond_type_t type) {
    bond_t& bond = mol->bonds[b];
    const int delta = vorel::bond_type_int_order(type) - vorel::bond_type_int_order(bond.type);
    mol->atoms[bond.atom1].total_bond_order += delta;
    mol->atoms[bond.atom2].total_bond_order += delta;
    bond.type = type;
    bond.aromatic = false;
}

void recount_hydrogens(molecule_t* mol, int atom_idx) {
    atom_t& atom = mol->atoms[atom_idx];
    if (atom.h_count < 0) atom.implicit_h_count = atom_calc_implicit_h(&atom, mol);
}

}  // namespace

extern "C" {

VOREL_API vorel_status_t molecule_neutralize(molecule_t* mol, const sanitize_options_t* options) try {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const sanitize_options_t& opts = options != nullptr ? *options : SANITIZE_OPTIONS_DEFAULT;
    vorel::molecule_touch(mol);
    deprotonate_cations(mol, opts);
    try {
        return protonate_anions(mol, opts);
    } catch (...) {
        return VOREL_ERROR_MEMORY;
    }
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t molecule_normalize(molecule_t* mol) try {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    vorel::molecule_touch(mol);
    for (int i = 0; i < mol->num_atoms; ++i) {
        int k1, k2;
        if (!find_nitro(mol, mol->atoms[i], &k1, &k2)) continue;
        atom_t& n = mol->atoms[i];
        const int o1 = n.neighbors[k1], o2 = n.neighbors[k2];
        set_bond_type(mol, n.neighbor_bonds[k1], BOND_DOUBLE);
        set_bond_type(mol, n.neighbor_bonds[k2], BOND_SINGLE);
        mol->atoms[i].charge = 1;
        mol->atoms[o1].charge = 0;
        mol->atoms[o2].charge = -1;
        for (int a : {i, o1, o2}) recount_hydrogens(mol, a);
    }
    mol->is_canonical = false;
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

}  // extern "C"
