// Explicit hydrogen atoms: removing them into hydrogen counts and adding them
// from hydrogen counts, with chirality marks kept meaning the same.
#include "canonicalizer/bond_internal.hpp"
#include "canonicalizer/canon_stereo.hpp"
#include "utils/c_boundary.hpp"
#include "canonicalizer/molecule_internal.hpp"
#include "canonicalizer/sanitize_internal.hpp"
#include "canonicalizer/stereo_internal.hpp"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

int neighbor_count(const atom_t& atom) { return std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS); }
int stereo_count(const atom_t& atom) { return std::clamp(atom.num_stereo_neighbors, 0, ATOM_MAX_NEIGHBORS); }

bool is_tetrahedral(chirality_t c) {
    return c == CHIRALITY_CW || c == CHIRALITY_CCW || c == CHIRALITY_TH1 || c == CHIRALITY_TH2;
}

bool has_direction_mark(const bond_t& bond) {
    return bond.stereo_type != BOND_NONE || bond.type == BOND_UP || bond.type == BOND_DOWN;
}

// A hydrogen atom whose removal can be written as one more hydrogen on its
// neighbour: one neighbour, not hydrogen (H2 stays), on a single bond. In the
// default mode it must also be an ordinary hydrogen: no isotope, charge,
// chirality, atom class or bracket count of its own; a direction mark on its
// bond (a double bond's configuration) needs another substituent on its
// neighbour to move to ("[H]/C(F)=C/F" folds, "[H]/N=C/C" keeps its
// hydrogen); and a tetrahedral neighbour must list it once among its written
// neighbours so the mark can be re-expressed; a neighbour with another kind of
// stereo mark keeps it.
bool removable_hydrogen(const molecule_t* mol, int h_idx, bool remove_all) {
    const atom_t& h = mol->atoms[h_idx];
    if (h.element != ELEM_H || neighbor_count(h) > 1) return false;
    if (neighbor_count(h) == 0) return remove_all;
    const int nb = h.neighbors[0];
    const int b = h.neighbor_bonds[0];
    if (nb < 0 || nb >= mol->num_atoms || b < 0 || b >= mol->num_bonds) return false;
    const bond_t& bond = mol->bonds[b];
    const atom_t& center = mol->atoms[nb];
    if (center.element == ELEM_H || vorel::bond_type_is_aromatic(bond.type) ||
        vorel::bond_type_int_order(bond.type) != 1) {
        return false;
    }
    if (remove_all) return true;
    if (h.isotope > 0 || h.charge != 0 || h.chirality != CHIRALITY_NONE || h.atom_class > 0 || h.h_count > 0) return false;
    if (has_direction_mark(bond) && neighbor_count(center) < 3) return false;
    if (center.chirality == CHIRALITY_NONE) return true;
    if (!is_tetrahedral(center.chirality)) return false;
    int listed = 0;
    for (int k = 0; k < stereo_count(center); ++k) listed += center.stereo_neighbors[k] == h_idx ? 1 : 0;
    return listed == 1;
}

// The chirality mark of `center` once its one hydrogen neighbour `h` becomes
// an implicit hydrogen. An implicit hydrogen is read right after the
// preceding neighbour (first when there is none), so the mark flips when
// moving the hydrogen there takes an odd number of places. A centre left
// with two hydrogens is no stereocentre, and a neighbour order that does not
// list the hydrogen cannot be re-expressed: the mark is dropped then.
chirality_t chirality_without(const atom_t& center, int center_idx, int h, bool leaves_two_hydrogens) {
    if (leaves_two_hydrogens) return CHIRALITY_NONE;
    const int count = stereo_count(center);
    int position = -1;
    int first_other = -1;
    for (int k = 0; k < count; ++k) {
        if (center.stereo_neighbors[k] == h) {
            if (position >= 0) return CHIRALITY_NONE;
            position = k;
        } else if (first_other < 0) {
            first_other = center.stereo_neighbors[k];
        }
    }
    if (position < 0) return CHIRALITY_NONE;
    const int slot = first_other >= 0 && first_other < center_idx ? 1 : 0;
    const int moves = position > slot ? position - slot : slot - position;
    return moves % 2 == 1 ? vorel::inverted_chirality(center.chirality) : center.chirality;
}

// The double-bond configurations of the molecule once the atoms not kept are
// gone: a configuration told against a hydrogen that goes is told against the
// other substituent of its end instead (the opposite side); one whose end keeps
// no substituent is lost.
std::vector<vorel::DoubleBondConfig> configs_after_removal(const molecule_t* mol,
                                                           const std::vector<unsigned char>& keep) {
    std::vector<vorel::DoubleBondConfig> configs = vorel::read_double_bond_configs(mol);
    auto move_reference = [&](int end, int partner, int& ref, bool& same_side) {
        if (keep[ref]) return true;
        const atom_t& atom = mol->atoms[end];
        for (int k = 0; k < neighbor_count(atom); ++k) {
            const int q = atom.neighbors[k];
            if (q == partner || q == ref || !keep[q]) continue;
            ref = q;
            same_side = !same_side;
            return true;
        }
        return false;
    };
    std::erase_if(configs, [&](vorel::DoubleBondConfig& c) {
        return !move_reference(c.a, c.b, c.x, c.same_side) || !move_reference(c.b, c.a, c.y, c.same_side);
    });
    return configs;
}

// Whether configuration `c` and `r`, read for the same double bond, say the
// same thing.
bool same_relation(const vorel::DoubleBondConfig& c, const vorel::DoubleBondConfig& r) {
    int rx = r.x, ry = r.y;
    if (r.a == c.b) std::swap(rx, ry);
    bool same = r.same_side;
    if (rx != c.x) same = !same;
    if (ry != c.y) same = !same;
    return same == c.same_side;
}

// The configurations of `mol` with the marks on its hydrogens moved, for the
// atoms of `keep`; empty when that cannot say exactly what the molecule said.
// A moved mark can land on a single bond between two double bonds and so also
// specify the other one ("[H]/C(C)=C(/[H])C=C(\[H])/C=C/C" leaves its middle
// double bond open only through its hydrogens), or a configuration can find no
// substituent to be told against.
bool marks_can_move(const molecule_t* mol, const std::vector<unsigned char>& keep,
                    std::vector<vorel::DoubleBondConfig>& configs) {
    const size_t before = vorel::read_double_bond_configs(mol).size();
    configs = configs_after_removal(mol, keep);
    if (configs.size() != before) return false;
    molecule_t* raw = molecule_clone(mol);
    if (raw == nullptr) throw std::bad_alloc();
    const std::unique_ptr<molecule_t, decltype(&molecule_free)> copy(raw, &molecule_free);
    std::vector<int> old_to_new;
    if (vorel::molecule_keep_atoms(copy.get(), keep, &old_to_new) != VOREL_OK) throw std::bad_alloc();
    std::vector<vorel::DoubleBondConfig> moved = configs;
    for (vorel::DoubleBondConfig& c : moved) {
        for (int* atom : {&c.a, &c.b, &c.x, &c.y}) *atom = old_to_new[*atom];
    }
    vorel::rewrite_double_bond_marks(copy.get(), moved);
    const std::vector<vorel::DoubleBondConfig> read = vorel::read_double_bond_configs(copy.get());
    if (read.size() != moved.size()) return false;
    for (const vorel::DoubleBondConfig& c : moved) {
        const auto match = std::find_if(read.begin(), read.end(), [&](const vorel::DoubleBondConfig& r) {
            return (r.a == c.a && r.b == c.b) || (r.a == c.b && r.b == c.a);
        });
        if (match == read.end() || !same_relation(c, *match)) return false;
    }
    return true;
}

vorel_status_t remove_hydrogens(molecule_t* mol, bool remove_all, std::vector<int>* map_out = nullptr) {
    const int n = mol->num_atoms;
    if (n <= 1) return VOREL_OK;
    std::vector<unsigned char> keep(static_cast<size_t>(n), 1);
    for (int i = 0; i < n; ++i) keep[i] = removable_hydrogen(mol, i, remove_all) ? 0 : 1;
    auto marked = [mol](int i) {
        const atom_t& atom = mol->atoms[i];
        return neighbor_count(atom) == 1 && has_direction_mark(mol->bonds[atom.neighbor_bonds[0]]);
    };
    bool moves_marks = false;
    for (int i = 0; i < n && !moves_marks; ++i) moves_marks = !keep[i] && marked(i);
    std::vector<vorel::DoubleBondConfig> configs;
    if (moves_marks && !marks_can_move(mol, keep, configs)) {
        // Asked to remove every hydrogen atom, the marks they carried go with
        // them (no configuration is invented); otherwise they stay.
        if (!remove_all) {
            for (int i = 0; i < n; ++i) keep[i] = keep[i] || marked(i);
        }
        moves_marks = false;
        configs.clear();
    }

    std::vector<int> gained(static_cast<size_t>(n), 0);
    std::vector<int> lost_h(static_cast<size_t>(n), -1);
    int removed = 0;
    for (int i = 0; i < n; ++i) {
        const atom_t& atom = mol->atoms[i];
        if (keep[i]) continue;
        ++removed;
        if (neighbor_count(atom) == 1) {
            ++gained[atom.neighbors[0]];
            lost_h[atom.neighbors[0]] = i;
        }
    }
    // A molecule is never emptied.
    if (removed == 0 || removed == n) return VOREL_OK;

    std::vector<chirality_t> chirality(static_cast<size_t>(n), CHIRALITY_NONE);
    for (int i = 0; i < n; ++i) {
        const atom_t& atom = mol->atoms[i];
        chirality[i] = atom.chirality;
        if (gained[i] == 0 || atom.chirality == CHIRALITY_NONE) continue;
        const bool two = gained[i] + std::max(atom.implicit_h_count, 0) > 1;
        chirality[i] = chirality_without(atom, i, lost_h[i], two);
    }

    std::vector<int> old_to_new;
    const vorel_status_t st = vorel::molecule_keep_atoms(mol, keep, &old_to_new);
    if (st != VOREL_OK) return st;
    if (map_out != nullptr) *map_out = old_to_new;
    if (moves_marks) {
        for (vorel::DoubleBondConfig& c : configs) {
            for (int* atom : {&c.a, &c.b, &c.x, &c.y}) *atom = old_to_new[*atom];
        }
        vorel::rewrite_double_bond_marks(mol, configs);
    }
    for (int i = 0; i < n; ++i) {
        const int j = old_to_new[i];
        if (j < 0) continue;
        atom_t& atom = mol->atoms[j];
        if (atom.chirality != chirality[i]) {
            atom.chirality = chirality[i];
            if (chirality[i] == CHIRALITY_NONE) atom.chirality_class = 0;
        }
        if (gained[i] == 0) continue;
        // Written counts may be any int: add without overflowing.
        auto plus = [](int count, int more) { return count > INT_MAX - more ? INT_MAX : count + more; };
        atom.implicit_h_count = plus(std::max(atom.implicit_h_count, 0), gained[i]);
        if (atom.h_count >= 0) {
            atom.h_count = plus(atom.h_count, gained[i]);
        } else if (atom_calc_implicit_h(&atom, mol) != atom.implicit_h_count) {
            // The valence rule would not give the count ("[nH]" of pyrrole).
            atom.h_count = atom.implicit_h_count;
        }
    }
    return VOREL_OK;
}

// Where an implicit hydrogen stands in the written neighbour order: after the
// preceding neighbour, or first when the atom has none.
int implicit_hydrogen_slot(const atom_t& atom, int atom_idx) {
    return stereo_count(atom) > 0 && atom.stereo_neighbors[0] < atom_idx ? 1 : 0;
}

vorel_status_t add_hydrogens(molecule_t* mol) {
    molecule_calc_implicit_h(mol);
    const int n = mol->num_atoms;
    // Hydrogen leaves close no ring: the stored rings, and the aromaticity
    // recorded on them, stay valid.
    const bool rings_computed = mol->rings_computed;
    bool any = false;
    for (int i = 0; i < n && !any; ++i) any = mol->atoms[i].implicit_h_count > 0;
    if (!any) return VOREL_OK;

    for (int i = 0; i < n; ++i) {
        const int count = std::max(mol->atoms[i].implicit_h_count, 0);
        if (count == 0) continue;
        // The stereo order is kept complete only where it was.
        const bool ordered = mol->atoms[i].num_stereo_neighbors == mol->atoms[i].num_neighbors;
        const int slot = implicit_hydrogen_slot(mol->atoms[i], i);
        for (int k = 0; k < count; ++k) {
            const int h = molecule_add_atom(mol, ELEM_H);
            if (h < 0) {
                mol->rings_computed = rings_computed;
                return VOREL_ERROR_MEMORY;
            }
            if (molecule_add_bond(mol, i, h, BOND_SINGLE) < 0) {
                // No bond, no hydrogen: the atom count goes back.
                mol->num_atoms = h;
                mol->rings_computed = rings_computed;
                vorel::molecule_touch(mol);
                return VOREL_ERROR_MEMORY;
            }
            atom_t& atom = mol->atoms[i];
            const int stereo = stereo_count(atom);
            if (ordered && stereo < ATOM_MAX_NEIGHBORS) {
                const int at = std::min(slot + k, stereo);
                for (int s = stereo; s > at; --s) atom.stereo_neighbors[s] = atom.stereo_neighbors[s - 1];
                atom.stereo_neighbors[at] = h;
                atom.num_stereo_neighbors = stereo + 1;
            }
            --atom.implicit_h_count;
            if (atom.h_count > 0) --atom.h_count;
        }
    }
    mol->rings_computed = rings_computed;
    mol->is_canonical = false;
    return VOREL_OK;
}

}  // namespace

namespace vorel {

vorel_status_t fold_explicit_hydrogens(molecule_t* mol, std::vector<int>* old_to_new) {
    if (old_to_new != nullptr) old_to_new->clear();
    bool any = false;
    for (int i = 0; i < mol->num_atoms && !any; ++i) any = mol->atoms[i].element == ELEM_H;
    if (!any) return VOREL_OK;
    try {
        return remove_hydrogens(mol, false, old_to_new);
    } catch (...) {
        return VOREL_ERROR_MEMORY;
    }
}

}  // namespace vorel

extern "C" {

VOREL_API vorel_status_t molecule_remove_explicit_h(molecule_t* mol, const sanitize_options_t* options) try {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const sanitize_options_t& opts = options != nullptr ? *options : SANITIZE_OPTIONS_DEFAULT;
    try {
        return remove_hydrogens(mol, opts.remove_all_h);
    } catch (...) {
        return VOREL_ERROR_MEMORY;
    }
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t molecule_add_explicit_h(molecule_t* mol) try {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    return add_hydrogens(mol);
} catch (...) {
    return vorel::exception_status();
}

}  // extern "C"
