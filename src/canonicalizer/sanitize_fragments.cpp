// Fragment survey, salt and water tests, and the choice of the parent
// fragment.
#include "canonicalizer/molecule_internal.hpp"
#include "utils/c_boundary.hpp"
#include "canonicalizer/sanitize_internal.hpp"
#include "vorel/canon.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMaxSaltAtoms = 5;

bool has_fragment_ids(const molecule_t* mol) { return mol->fragment_ids != nullptr && mol->num_fragments > 0; }

bool in_fragment(const molecule_t* mol, int atom, int fragment) { return mol->fragment_ids[atom] == fragment; }

struct MoleculeFree {
    void operator()(molecule_t* m) const { molecule_free(m); }
};
using OwnedMolecule = std::unique_ptr<molecule_t, MoleculeFree>;

// The units salt removal chooses among: the fragments, except that the
// pieces of an organometallic compound written with ionic bonds (cations of
// metals other than the alkali and alkaline-earth metals, and fragments that
// hold a carbanion) form one unit.
struct Units {
    std::vector<int> of_atom;  // unit of every atom
    int count = 0;
    int complex = -1;          // the organometallic unit, if any
};

bool is_complex_metal_ion(const molecule_t* mol, int atom) {
    const atom_t& a = mol->atoms[atom];
    return a.num_neighbors == 0 && a.charge > 0 && vorel::is_metal(a.element) &&
           !vorel::is_alkali_or_alkaline_earth(a.element);
}

Units find_units(const molecule_t* mol) {
    const int nf = mol->num_fragments;
    std::vector<unsigned char> metal_ion(static_cast<size_t>(nf), 0), carbanion(static_cast<size_t>(nf), 0);
    for (int i = 0; i < mol->num_atoms; ++i) {
        const int f = mol->fragment_ids[i];
        if (is_complex_metal_ion(mol, i)) metal_ion[f] = 1;
        if (mol->atoms[i].element == ELEM_C && mol->atoms[i].charge < 0) carbanion[f] = 1;
    }
    const bool has_metal = std::find(metal_ion.begin(), metal_ion.end(), 1) != metal_ion.end();
    const bool has_carbanion = std::find(carbanion.begin(), carbanion.end(), 1) != carbanion.end();
    std::vector<int> unit_of_fragment(static_cast<size_t>(nf), -1);
    Units units;
    for (int f = 0; f < nf; ++f) {
        const bool joins = has_metal && has_carbanion && (metal_ion[f] || carbanion[f]);
        if (joins && units.complex >= 0) {
            unit_of_fragment[f] = units.complex;
            continue;
        }
        unit_of_fragment[f] = units.count++;
        if (joins) units.complex = unit_of_fragment[f];
    }
    units.of_atom.resize(static_cast<size_t>(mol->num_atoms));
    for (int i = 0; i < mol->num_atoms; ++i) units.of_atom[i] = unit_of_fragment[mol->fragment_ids[i]];
    return units;
}

std::vector<unsigned char> unit_mask(const Units& units, int unit) {
    std::vector<unsigned char> keep(units.of_atom.size());
    for (size_t i = 0; i < keep.size(); ++i) keep[i] = units.of_atom[i] == unit ? 1 : 0;
    return keep;
}

// The canonical SMILES of one unit on its own; empty when it cannot be
// written.
std::string unit_text(const molecule_t* mol, const Units& units, int unit) {
    OwnedMolecule copy(molecule_clone(mol));
    if (!copy || vorel::molecule_keep_atoms(copy.get(), unit_mask(units, unit)) != VOREL_OK) return {};
    char* text = molecule_to_canonical_smiles(copy.get(), nullptr);
    std::string out = text != nullptr ? text : "";
    std::free(text);
    return out;
}

// Chooses among units by heavy-atom count. Equal counts between units that
// differ are settled by their canonical SMILES, so the parent does not
// depend on the order of the fragments in the input. The text that sorts last
// wins, which keeps the cation of an equal-sized ion pair such as
// "[Na+].[Cl-]".
class ParentChoice {
public:
    ParentChoice(const molecule_t* mol, const Units& units) : mol_(mol), units_(units) {}

    void offer(int unit, int heavy_atoms) {
        if (best_ < 0 || heavy_atoms > best_count_) {
            best_ = unit;
            best_count_ = heavy_atoms;
            best_text_.clear();
            return;
        }
        if (heavy_atoms < best_count_) return;
        if (best_text_.empty()) best_text_ = unit_text(mol_, units_, best_);
        std::string text = unit_text(mol_, units_, unit);
        if (text > best_text_) {
            best_ = unit;
            best_text_ = std::move(text);
        }
    }

    int best() const { return best_; }

private:
    const molecule_t* mol_;
    const Units& units_;
    int best_ = -1;
    int best_count_ = 0;
    std::string best_text_;
};

// What salt removal knows about one unit.
struct UnitFacts {
    int heavy = 0;
    bool listed = false;     // in the table of counter-ions, acids, bases and solvents
    bool candidate = false;  // passes the salt, water and carbon tests
};

}  // namespace

namespace vorel {

bool is_salt_cation(element_t element) {
    switch (element) {
        case ELEM_Li: case ELEM_Na: case ELEM_Mg: case ELEM_Al: case ELEM_K:  case ELEM_Ca:
        case ELEM_Mn: case ELEM_Fe: case ELEM_Co: case ELEM_Ni: case ELEM_Cu: case ELEM_Zn:
        case ELEM_Rb: case ELEM_Sr: case ELEM_Ag: case ELEM_Cs: case ELEM_Ba: return true;
        default: return false;
    }
}

bool is_salt_anion(element_t element) {
    return element == ELEM_F || element == ELEM_Cl || element == ELEM_Br || element == ELEM_I;
}

int count_fragment_heavy_atoms(const molecule_t* mol, int fragment) {
    int count = 0;
    for (int i = 0; i < mol->num_atoms; ++i) count += in_fragment(mol, i, fragment) && mol->atoms[i].element != ELEM_H;
    return count;
}

bool fragment_contains_carbon(const molecule_t* mol, int fragment) {
    for (int i = 0; i < mol->num_atoms; ++i) {
        if (in_fragment(mol, i, fragment) && mol->atoms[i].element == ELEM_C) return true;
    }
    return false;
}

bool fragment_is_water(const molecule_t* mol, int fragment) {
    int oxygens = 0;
    long long hydrogens = 0;
    for (int i = 0; i < mol->num_atoms; ++i) {
        if (!in_fragment(mol, i, fragment)) continue;
        const atom_t& atom = mol->atoms[i];
        if (atom.element == ELEM_O) {
            ++oxygens;
        } else if (atom.element == ELEM_H) {
            ++hydrogens;
        } else {
            return false;
        }
        hydrogens += atom.implicit_h_count;
    }
    return oxygens == 1 && hydrogens == 2;
}

}  // namespace vorel

extern "C" {

VOREL_API bool molecule_fragment_is_salt(const molecule_t* mol, int fragment_idx) try {
    if (mol == nullptr || !has_fragment_ids(mol) || fragment_idx < 0 || fragment_idx >= mol->num_fragments ||
        mol->num_atoms == 0) {
        return false;
    }
    int first = -1;
    for (int i = 0; i < mol->num_atoms && first < 0; ++i) {
        if (in_fragment(mol, i, fragment_idx)) first = i;
    }
    if (first < 0) return false;
    const atom_t& lone = mol->atoms[first];
    if (lone.num_neighbors == 0) {
        if (vorel::is_salt_cation(lone.element) && lone.charge > 0) return true;
        if (vorel::is_salt_anion(lone.element) && lone.charge < 0) return true;
    }
    int atoms = 0;
    bool charged = false;
    for (int i = first; i < mol->num_atoms; ++i) {
        if (!in_fragment(mol, i, fragment_idx)) continue;
        const atom_t& atom = mol->atoms[i];
        if (atom.element == ELEM_C) return false;
        ++atoms;
        charged = charged || atom.charge != 0;
    }
    return atoms <= kMaxSaltAtoms && charged;
} catch (...) {
    return false;
}

VOREL_API bool molecule_fragment_is_organic(const molecule_t* mol, int fragment_idx) try {
    // Callers owe a molecule with fragment ids; a missing one answers false
    // rather than reading through a null pointer.
    if (mol == nullptr || mol->fragment_ids == nullptr) return false;
    return vorel::fragment_contains_carbon(mol, fragment_idx);
} catch (...) {
    return false;
}

VOREL_API vorel_status_t molecule_get_fragment_info(molecule_t* mol, int* num_fragments, int* largest_fragment,
                                                    int* largest_heavy_atoms) try {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    if (mol->fragment_ids == nullptr) {
        const vorel_status_t st = molecule_find_fragments(mol);
        if (st != VOREL_OK) return st;
    }
    int largest = 0;
    int largest_count = 0;
    for (int f = 0; f < mol->num_fragments; ++f) {
        const int count = vorel::count_fragment_heavy_atoms(mol, f);
        if (f == 0 || count > largest_count) {
            largest = f;
            largest_count = count;
        }
    }
    if (num_fragments != nullptr) *num_fragments = mol->num_fragments;
    if (largest_fragment != nullptr) *largest_fragment = largest;
    if (largest_heavy_atoms != nullptr) *largest_heavy_atoms = largest_count;
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t molecule_keep_fragment(molecule_t* mol, int fragment_idx) try {
    if (mol == nullptr || fragment_idx < 0 || !has_fragment_ids(mol) || fragment_idx >= mol->num_fragments) {
        return VOREL_ERROR_INVALID_INPUT;
    }
    try {
        std::vector<unsigned char> keep(static_cast<size_t>(mol->num_atoms));
        bool deletes = false;
        for (int i = 0; i < mol->num_atoms; ++i) {
            keep[i] = in_fragment(mol, i, fragment_idx) ? 1 : 0;
            deletes = deletes || keep[i] == 0;
        }
        if (!deletes) return VOREL_OK;
        return vorel::molecule_keep_atoms(mol, keep);
    } catch (...) {
        return VOREL_ERROR_MEMORY;
    }
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t molecule_unsalt(molecule_t* mol, const sanitize_options_t* options) try {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const sanitize_options_t& opts = options != nullptr ? *options : SANITIZE_OPTIONS_DEFAULT;
    const vorel_status_t st = molecule_find_fragments(mol);
    if (st != VOREL_OK) return st;
    if (mol->num_fragments < 2) return VOREL_OK;
    molecule_calc_implicit_h(mol);

    try {
        const Units units = find_units(mol);
        if (units.count < 2) return VOREL_OK;
        std::vector<UnitFacts> facts(static_cast<size_t>(units.count));
        for (int i = 0; i < mol->num_atoms; ++i) facts[units.of_atom[i]].heavy += mol->atoms[i].element != ELEM_H;
        // Fragment numbers equal unit numbers up to the organometallic unit,
        // which takes the number of its first fragment; later units are
        // found by their atoms.
        std::vector<int> fragment_of_unit(static_cast<size_t>(units.count), -1);
        for (int i = 0; i < mol->num_atoms; ++i) {
            if (fragment_of_unit[units.of_atom[i]] < 0) fragment_of_unit[units.of_atom[i]] = mol->fragment_ids[i];
        }
        for (int u = 0; u < units.count; ++u) {
            UnitFacts& f = facts[u];
            if (u == units.complex) {
                f.candidate = f.heavy > 0;
                continue;
            }
            const int frag = fragment_of_unit[u];
            f.listed = f.heavy > 0 && vorel::atoms_are_known_fragment(mol, unit_mask(units, u));
            f.candidate = f.heavy > 0 && !molecule_fragment_is_salt(mol, frag) &&
                          !(opts.remove_water && vorel::fragment_is_water(mol, frag)) &&
                          (opts.keep_all_organic || vorel::fragment_contains_carbon(mol, frag));
        }
        // The passes, in order: unlisted candidates of the minimum size,
        // unlisted candidates of any size, any candidate of the minimum size,
        // and last the largest unit of all, an unlisted one first.
        auto choose = [&](bool allow_listed, int min_heavy, bool candidates_only) {
            ParentChoice choice(mol, units);
            for (int u = 0; u < units.count; ++u) {
                const UnitFacts& f = facts[u];
                if (f.heavy <= 0 || f.heavy < min_heavy || (f.listed && !allow_listed)) continue;
                if (candidates_only && !f.candidate) continue;
                choice.offer(u, f.heavy);
            }
            return choice.best();
        };
        int parent = choose(false, opts.min_fragment_atoms, true);
        if (parent < 0) parent = choose(false, 1, true);
        if (parent < 0) parent = choose(true, opts.min_fragment_atoms, true);
        if (parent < 0) parent = choose(false, 1, false);
        if (parent < 0) parent = choose(true, 1, false);
        if (parent < 0) return VOREL_ERROR_INVALID_INPUT;
        const std::vector<unsigned char> keep = unit_mask(units, parent);
        if (std::find(keep.begin(), keep.end(), 0) == keep.end()) return VOREL_OK;
        return vorel::molecule_keep_atoms(mol, keep);
    } catch (...) {
        return VOREL_ERROR_MEMORY;
    }
} catch (...) {
    return vorel::exception_status();
}

}  // extern "C"
