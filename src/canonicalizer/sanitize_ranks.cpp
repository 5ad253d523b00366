// Canonical ranks for the choices of the standardisation steps, and the
// clean-up of derivable bracket hydrogen counts.
#include "canonicalizer/sanitize_internal.hpp"
#include "vorel/canon.h"

#include <memory>

namespace vorel {

bool canonical_atom_ranks(const molecule_t* mol, std::vector<int>& ranks, std::vector<unsigned char>* in_ring) {
    struct Free {
        void operator()(molecule_t* m) const { molecule_free(m); }
    };
    std::unique_ptr<molecule_t, Free> copy(molecule_clone(mol));
    if (!copy || molecule_canonicalize(copy.get(), nullptr) != VOREL_OK) return false;
    try {
        ranks.resize(static_cast<size_t>(copy->num_atoms));
        for (int i = 0; i < copy->num_atoms; ++i) ranks[i] = copy->atoms[i].canon_rank;
        if (in_ring != nullptr) {
            in_ring->resize(static_cast<size_t>(copy->num_bonds));
            for (int j = 0; j < copy->num_bonds; ++j) (*in_ring)[j] = copy->bonds[j].in_ring ? 1 : 0;
        }
    } catch (...) {
        return false;
    }
    return true;
}

void drop_derivable_hydrogen_counts(molecule_t* mol) {
    for (int i = 0; i < mol->num_atoms; ++i) {
        atom_t& atom = mol->atoms[i];
        if (atom.h_count < 0 || atom.charge != 0 || atom.isotope != 0 || atom.atom_class != 0 ||
            !element_is_organic_subset(atom.element)) {
            continue;
        }
        const int written = atom.h_count;
        atom.h_count = -1;
        if (atom_calc_implicit_h(&atom, mol) != written) atom.h_count = written;
    }
}

}  // namespace vorel
