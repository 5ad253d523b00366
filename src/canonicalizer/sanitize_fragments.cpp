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
#include <new>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kMaxSaltAtoms = 5;

bool has_fragment_ids(const molecule_t* mol) { return mol->fragment_ids != nullptr && mol->num_fragments > 0; }

bool in_fragment(const molecule_t* mol, int atom, int fragment) { return mol->fragment_ids[atom] == fragment; }

std::vector<int> fragment_atoms(const molecule_t* mol, int fragment) {
    std::vector<int> atoms;
    for (int i = 0; i < mol->num_atoms; ++i) {
        if (in_fragment(mol, i, fragment)) atoms.push_back(i);
    }
    return atoms;
}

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

// The atoms of every unit, each unit's list in ascending order.
struct UnitAtoms {
    std::vector<int> start;  // unit u holds atoms[start[u] .. start[u + 1])
    std::vector<int> atoms;

    explicit UnitAtoms(const Units& units) : start(static_cast<size_t>(units.count) + 1, 0), atoms(units.of_atom.size()) {
        for (int u : units.of_atom) ++start[static_cast<size_t>(u) + 1];
        for (int u = 0; u < units.count; ++u) start[u + 1] += start[u];
        std::vector<int> next(start.begin(), start.end() - 1);
        for (size_t i = 0; i < units.of_atom.size(); ++i) atoms[next[units.of_atom[i]]++] = static_cast<int>(i);
    }

    std::span<const int> of(int unit) const {
        return {atoms.data() + start[unit], static_cast<size_t>(start[unit + 1] - start[unit])};
    }
};

// A copy of a molecule cut down to some of its units, with the unit of
// every atom that is left.
struct UnitPiece {
    OwnedMolecule mol;
    std::vector<int> unit_of;
    std::vector<int> units;
};

// Cuts `from` down to the atoms whose unit is marked in `wanted`; false when
// memory runs out.
bool cut_piece(const molecule_t* from, const std::vector<int>& unit_of, const std::vector<unsigned char>& wanted,
               UnitPiece& piece) {
    piece.mol.reset(molecule_clone(from));
    if (!piece.mol) return false;
    // The input text belongs to the whole molecule; copied into every piece
    // it would cost the length of the input per piece.
    std::free(piece.mol->original_smiles);
    piece.mol->original_smiles = nullptr;
    std::vector<unsigned char> keep(unit_of.size());
    for (size_t i = 0; i < keep.size(); ++i) keep[i] = wanted[unit_of[i]];
    std::vector<int> old_to_new;
    if (vorel::molecule_keep_atoms(piece.mol.get(), keep, &old_to_new) != VOREL_OK) return false;
    piece.unit_of.assign(static_cast<size_t>(piece.mol->num_atoms), -1);
    for (size_t i = 0; i < old_to_new.size(); ++i) {
        if (old_to_new[i] >= 0) piece.unit_of[old_to_new[i]] = unit_of[i];
    }
    return true;
}

// Calls visit(unit, molecule) with each of the given units on its own. The
// molecule is halved again and again rather than cut down once per unit, so
// that a text of thousands of fragments costs O(n log k) rather than O(n k).
// False when memory runs out.
template <class Visit>
bool for_each_unit_alone(const molecule_t* mol, const Units& units, std::vector<int> wanted_units, Visit&& visit) {
    if (wanted_units.empty()) return true;
    std::vector<unsigned char> marked(static_cast<size_t>(units.count), 0);
    for (int u : wanted_units) marked[u] = 1;
    std::vector<UnitPiece> stack(1);
    if (!cut_piece(mol, units.of_atom, marked, stack.back())) return false;
    for (int u : wanted_units) marked[u] = 0;
    stack.back().units = std::move(wanted_units);
    while (!stack.empty()) {
        UnitPiece piece = std::move(stack.back());
        stack.pop_back();
        if (piece.units.size() == 1) {
            visit(piece.units.front(), piece.mol.get());
            continue;
        }
        const size_t half = piece.units.size() / 2;
        for (int part = 0; part < 2; ++part) {
            const auto first = piece.units.begin() + (part == 0 ? 0 : static_cast<std::ptrdiff_t>(half));
            const auto last = part == 0 ? piece.units.begin() + static_cast<std::ptrdiff_t>(half) : piece.units.end();
            for (auto it = first; it != last; ++it) marked[*it] = 1;
            UnitPiece cut;
            const bool made = cut_piece(piece.mol.get(), piece.unit_of, marked, cut);
            for (auto it = first; it != last; ++it) marked[*it] = 0;
            if (!made) return false;
            cut.units.assign(first, last);
            stack.push_back(std::move(cut));
        }
    }
    return true;
}

// Chooses among units by heavy-atom count. Equal counts between units that
// differ are settled by their canonical SMILES, so the parent does not
// depend on the order of the fragments in the input. The text that sorts last
// wins (the first unit among equal texts), which keeps the cation of an
// equal-sized ion pair such as "[Na+].[Cl-]". -1 when no unit is offered.
int choose_parent(const molecule_t* mol, const Units& units, const std::vector<int>& offered,
                  const std::vector<int>& heavy) {
    int most = 0;
    std::vector<int> tied;
    for (int u : offered) {
        if (heavy[u] > most) {
            most = heavy[u];
            tied.clear();
        }
        if (heavy[u] == most) tied.push_back(u);
    }
    if (tied.size() <= 1) return tied.empty() ? -1 : tied.front();
    std::vector<std::string> texts(static_cast<size_t>(units.count));
    const bool cut = for_each_unit_alone(mol, units, tied, [&](int unit, molecule_t* alone) {
        char* text = molecule_to_canonical_smiles(alone, nullptr);
        texts[unit] = text != nullptr ? text : "";
        std::free(text);
    });
    if (!cut) throw std::bad_alloc();
    int best = tied.front();
    for (int u : tied) {
        if (texts[u] > texts[best]) best = u;
    }
    return best;
}

// What salt removal knows about one unit.
struct UnitFacts {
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

bool atoms_contain_carbon(const molecule_t* mol, std::span<const int> atoms) {
    return std::any_of(atoms.begin(), atoms.end(), [mol](int i) { return mol->atoms[i].element == ELEM_C; });
}

bool atoms_are_water(const molecule_t* mol, std::span<const int> atoms) {
    int oxygens = 0;
    long long hydrogens = 0;
    for (int i : atoms) {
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

bool atoms_are_salt(const molecule_t* mol, std::span<const int> atoms) {
    if (atoms.empty()) return false;
    const atom_t& lone = mol->atoms[atoms.front()];
    if (lone.num_neighbors == 0) {
        if (is_salt_cation(lone.element) && lone.charge > 0) return true;
        if (is_salt_anion(lone.element) && lone.charge < 0) return true;
    }
    bool charged = false;
    for (int i : atoms) {
        const atom_t& atom = mol->atoms[i];
        if (atom.element == ELEM_C) return false;
        charged = charged || atom.charge != 0;
    }
    return atoms.size() <= static_cast<size_t>(kMaxSaltAtoms) && charged;
}

bool fragment_contains_carbon(const molecule_t* mol, int fragment) {
    return atoms_contain_carbon(mol, fragment_atoms(mol, fragment));
}

bool fragment_is_water(const molecule_t* mol, int fragment) { return atoms_are_water(mol, fragment_atoms(mol, fragment)); }

}  // namespace vorel

extern "C" {

VOREL_API bool molecule_fragment_is_salt(const molecule_t* mol, int fragment_idx) try {
    if (mol == nullptr || !has_fragment_ids(mol) || fragment_idx < 0 || fragment_idx >= mol->num_fragments ||
        mol->num_atoms == 0) {
        return false;
    }
    return vorel::atoms_are_salt(mol, fragment_atoms(mol, fragment_idx));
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
    std::vector<int> heavy(static_cast<size_t>(std::max(mol->num_fragments, 0)), 0);
    for (int i = 0; i < mol->num_atoms; ++i) {
        const int f = mol->fragment_ids[i];
        if (f >= 0 && f < mol->num_fragments) heavy[f] += mol->atoms[i].element != ELEM_H;
    }
    int largest = 0;
    int largest_count = 0;
    for (int f = 0; f < mol->num_fragments; ++f) {
        if (f == 0 || heavy[f] > largest_count) {
            largest = f;
            largest_count = heavy[f];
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
        const UnitAtoms unit_atoms(units);
        std::vector<int> heavy(static_cast<size_t>(units.count), 0);
        for (int i = 0; i < mol->num_atoms; ++i) heavy[units.of_atom[i]] += mol->atoms[i].element != ELEM_H;
        std::vector<UnitFacts> facts(static_cast<size_t>(units.count));
        std::vector<int> maybe_listed;
        for (int u = 0; u < units.count; ++u) {
            UnitFacts& f = facts[u];
            if (u == units.complex) {
                f.candidate = heavy[u] > 0;
                continue;
            }
            // Every unit but the organometallic one is a single fragment.
            const std::span<const int> atoms = unit_atoms.of(u);
            if (vorel::known_fragment_size(heavy[u])) maybe_listed.push_back(u);
            f.candidate = heavy[u] > 0 && !vorel::atoms_are_salt(mol, atoms) &&
                          !(opts.remove_water && vorel::atoms_are_water(mol, atoms)) &&
                          (opts.keep_all_organic || vorel::atoms_contain_carbon(mol, atoms));
        }
        const bool looked_up = for_each_unit_alone(mol, units, maybe_listed, [&](int unit, const molecule_t* alone) {
            facts[unit].listed = vorel::unit_is_known_fragment(alone);
        });
        if (!looked_up) return VOREL_ERROR_MEMORY;
        // The passes, in order: unlisted candidates of the minimum size,
        // unlisted candidates of any size, any candidate of the minimum size,
        // and last the largest unit of all, an unlisted one first.
        auto choose = [&](bool allow_listed, int min_heavy, bool candidates_only) {
            std::vector<int> offered;
            for (int u = 0; u < units.count; ++u) {
                const UnitFacts& f = facts[u];
                if (heavy[u] <= 0 || heavy[u] < min_heavy || (f.listed && !allow_listed)) continue;
                if (candidates_only && !f.candidate) continue;
                offered.push_back(u);
            }
            return choose_parent(mol, units, offered, heavy);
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
