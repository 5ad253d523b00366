// Tautomer generation shared by the enumeration and the family closure.
#pragma once

#include "vorel/tautomer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorel {

struct MoleculeFree {
    void operator()(molecule_t* mol) const { molecule_free(mol); }
};
using OwnedMolecule = std::unique_ptr<molecule_t, MoleculeFree>;

// Which atoms may give and take the moving hydrogen.
enum class SiteRules {
    // N donors and acceptors, O donors, C=N/C=O carbons with hydrogens.
    kClassic,
    // Every N, O or S atom with a hydrogen gives, every N, O or S atom takes:
    // each shift can be undone, so following shifts reaches a whole family.
    kHeteroatomFamily,
};

// A hydrogen figure of the atom: implicit hydrogens plus hydrogen atoms
// bonded to it.
int real_hydrogen_count(const molecule_t* mol, int atom_idx);

std::vector<tautomer_site_t> find_tautomer_sites(const molecule_t* mol, SiteRules rules);

// Calls `emit` with each structure reached from `mol` by one 1,3 hydrogen
// shift between sites (donor order, then acceptor order) that is valid by
// valence. The structure is built in `mol` itself, which `emit` may change
// further (canonicalise it); `mol` is put back after each call and at the end.
// `emit` returns false to stop. Can throw std::bad_alloc.
void for_each_shifted_tautomer(molecule_t* mol, SiteRules rules, const std::function<bool(molecule_t&)>& emit);

// The text as std::string ("" for null), released with free().
std::string take_text(char* text);

// The text molecule_to_canonical_smiles gives, without copying the molecule
// first: the molecule is canonicalised in place. Null when none can be
// written; free() the result.
char* canonical_smiles_in_place(molecule_t* mol);

}  // namespace vorel
