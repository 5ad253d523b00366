// Bond orders that fit the hydrogen counts: the check and re-assignment
// behind every generated tautomer.
#pragma once

#include "vorel/molecule.h"

#include <optional>
#include <span>
#include <vector>

namespace vorel {

// Double bonds (0 or 1) an atom still needs once it has `used` valence units,
// `hydrogens` of them from hydrogens; kNoNeed when no valence it may take fits.
constexpr int kNoNeed = -1;
int double_bonds_needed(const atom_t& atom, int hydrogens, int used);

// One hydrogen moving from the donor to the acceptor (-1: none).
struct HydrogenShift {
    int donor = -1;
    int acceptor = -1;
};

// The bonds whose order is re-assigned (every aromatic bond and the extra
// bonds named) and those of them that become double.
struct BondPlan {
    std::vector<int> mobile;
    std::vector<int> doubles;
};

// Single or double orders for the mobile bonds such that, after the shift,
// every atom on them and both ends of the shift reach a valence their
// element allows; none when no such assignment exists. The molecule is only
// read. Can throw std::bad_alloc.
std::optional<BondPlan> plan_bonds(const molecule_t* mol, std::span<const int> extra_bonds, HydrogenShift shift);

// Applies the orders, perceives aromaticity afresh, and writes a bracket
// hydrogen count on every atom whose count the valence rule would no longer
// derive. The caller moves the hydrogen itself.
void apply_bonds(molecule_t* mol, const BondPlan& plan);

}  // namespace vorel
