// Canonical ranks for the choices of the standardisation steps, and the
// clean-up of derivable bracket hydrogen counts.
#include "canonicalizer/sanitize_internal.hpp"
#include "vorel/canon.h"

#include <memory>

namespace vorel {

// Ranks mol's atoms by canonicalising a clone with explicit hydrogens folded into counts; mol
// itself is not changed. Surviving atoms take their canonical rank, and folded hydrogens take the
// clone's atom count plus their own index, so they sort after all others and stay distinct.
// Returns false on any failure.
bool canonical_atom_ranks(const molecule_t* mol, std::vector<int>& ranks, std::vector<unsigned char>* in_ring) {
    struct Free {
        void operator()(molecule_t* m) const { molecule_free(m); }
    };
    std::unique_ptr<molecule_t, Free> copy(molecule_clone(mol));
    if (!copy) return false;
    // Ranked as the canonical text ranks them: ordinary hydrogen atoms are
    // hydrogen counts there. Removed hydrogens rank after every other atom.
    try {
        std::vector<int> old_to_new;
        if (fold_explicit_hydrogens(copy.get(), &old_to_new) != VOREL_OK) return false;
        if (molecule_canonicalize(copy.get(), nullptr) != VOREL_OK) return false;
        const int n = mol->num_atoms;
        ranks.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // An empty map is read as unchanged indices.
            const int j = old_to_new.empty() ? i : old_to_new[i];
            ranks[i] = j >= 0 && j < copy->num_atoms ? copy->atoms[j].canon_rank : copy->num_atoms + i;
        }
        if (in_ring != nullptr) {
            in_ring->assign(static_cast<size_t>(mol->num_bonds), 0);
            int kept = 0;
            for (int b = 0; b < mol->num_bonds; ++b) {
                const bond_t& bond = mol->bonds[b];
                // Kept bonds are matched to the clone's bonds by order: the kept-th surviving bond
                // of mol reads bond kept of the clone. A bond to a folded hydrogen stays 0.
                const bool stays = old_to_new.empty() ||
                                   (bond.atom1 >= 0 && bond.atom1 < n && bond.atom2 >= 0 && bond.atom2 < n &&
                                    old_to_new[bond.atom1] >= 0 && old_to_new[bond.atom2] >= 0);
                if (!stays) continue;
                if (kept < copy->num_bonds) (*in_ring)[b] = copy->bonds[kept].in_ring ? 1 : 0;
                ++kept;
            }
        }
    } catch (...) {
        return false;
    }
    return true;
}

// Drops a bracket hydrogen count when the implicit rule gives the same number; charged, isotopic,
// classed or non-organic-subset atoms keep theirs. A neutral carbon with a written count of 3 and
// one single bond computes 3 and loses it.
void drop_derivable_hydrogen_counts(molecule_t* mol) {
    for (int i = 0; i < mol->num_atoms; ++i) {
        atom_t& atom = mol->atoms[i];
        if (atom.h_count < 0 || atom.charge != 0 || atom.isotope != 0 || atom.atom_class != 0 ||
            !element_is_organic_subset(atom.element)) {
            continue;
        }
        const int written = atom.h_count;
        atom.h_count = -1;
        // The written count is restored when the computed value differs.
        if (atom_calc_implicit_h(&atom, mol) != written) atom.h_count = written;
    }
}

}  // namespace vorel
