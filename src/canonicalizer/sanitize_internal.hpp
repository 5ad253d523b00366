// Helpers shared by the standardisation units.
#pragma once

#include "vorel/sanitize.h"

#include <span>
#include <vector>

namespace vorel {

// Simple ions that salt removal recognises on their own.
bool is_salt_cation(element_t element);
bool is_salt_anion(element_t element);

// Metals: every element left of the metalloid line, and the alkali and
// alkaline-earth metals among them.
bool is_metal(element_t element);
bool is_alkali_or_alkaline_earth(element_t element);

// True when a fragment of this many heavy atoms could be an entry of the
// table of counter-ions, salt-forming acids and bases and solvents that salt
// removal sets aside; a cheap test before unit_is_known_fragment.
bool known_fragment_size(int heavy);
// True when the molecule, one connected fragment, is in any spelling an
// entry of that table.
bool unit_is_known_fragment(const molecule_t* unit);

// Fragment tests over a molecule whose fragment ids are computed.
bool fragment_contains_carbon(const molecule_t* mol, int fragment);
// One oxygen, nothing but oxygen and hydrogen, and two hydrogens in all
// (hydrogen atoms plus implicit counts).
bool fragment_is_water(const molecule_t* mol, int fragment);
// The same tests over the atoms of one fragment, listed in ascending order:
// a caller that has every fragment's atoms at hand tests all fragments in
// linear time.
bool atoms_contain_carbon(const molecule_t* mol, std::span<const int> atoms);
bool atoms_are_water(const molecule_t* mol, std::span<const int> atoms);
bool atoms_are_salt(const molecule_t* mol, std::span<const int> atoms);

// Keeps the atoms whose entry in `keep` is non-zero and deletes the rest with
// their bonds. Survivors are renumbered densely in their old order; neighbour
// and stereo-neighbour lists keep their order without the deleted atoms;
// bonds keep their fields (direction marks included); stored rings whose
// atoms all survive are kept with new indices, so ring and aromaticity
// perception stay as they were. Fragment ids and the canonical order belong
// to the old numbering and are released. When `old_to_new` is given it
// receives the map (-1 for deleted atoms). VOREL_ERROR_MEMORY leaves the
// molecule unchanged.
vorel_status_t molecule_keep_atoms(molecule_t* mol, std::span<const unsigned char> keep,
                                   std::vector<int>* old_to_new = nullptr);

// Canonical ranks of the molecule as it stands, computed on a copy: choices
// made in rank order do not depend on the order in which the input listed the
// atoms. `in_ring`, when given, receives the copy's ring flag of every bond.
// False when memory runs out.
bool canonical_atom_ranks(const molecule_t* mol, std::vector<int>& ranks, std::vector<unsigned char>* in_ring = nullptr);

// Drops a bracket hydrogen count that the valence rule would give anyway on a
// neutral organic-subset atom without isotope or atom class, so that a
// neutralised "[NH3]" reads like "N".
void drop_derivable_hydrogen_counts(molecule_t* mol);

// Ordinary hydrogen atoms (no isotope, charge or mark of their own, one heavy
// neighbour on a single bond, not needed for a stereo mark) become hydrogen
// counts of their neighbours; chirality marks are re-expressed to mean the
// same. What the standardisation's hydrogen removal removes by default.
// When anything is removed, `old_to_new` (if given) maps old atom indices to
// new ones (-1 for a removed atom); otherwise it is left empty.
vorel_status_t fold_explicit_hydrogens(molecule_t* mol, std::vector<int>* old_to_new = nullptr);

}  // namespace vorel
