// Canonical stereo marks: cis/trans configurations read from the input's
// direction marks and written back in canonical form, and the pruning of
// marks on atoms and bonds that cannot carry stereo.
#pragma once

#include "vorel/molecule.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vorel {

// One stereo double bond a=b: substituent x of a and substituent y of b lie
// on the same side (cis) or on opposite sides.
struct DoubleBondConfig {
    int a;
    int b;
    int x;
    int y;
    bool same_side;
};

// The configurations the direction marks specify, for double bonds that can
// carry cis/trans (not in a ring smaller than eight atoms, two or three
// neighbours at each end, a mark on each side that agrees with itself).
std::vector<DoubleBondConfig> read_double_bond_configs(const molecule_t* mol);

// Drops what symmetry makes meaningless, given each atom's symmetry class
// (atoms in one class are interchangeable as far as the graph can tell):
// configurations whose end carries two equivalent substituents, and
// tetrahedral marks on atoms with two equivalent neighbours (kept in a ring
// system that holds another stereo mark, where the pair of marks is real
// cis/trans ring stereo) or without exactly the four neighbours (or three and
// a lone pair) a centre needs, marks on nitrogen that inverts (three-connected,
// outside three-membered rings and bridgeheads), and marks of the other classes
// (@TB, @OH, ...), which are not written.
void prune_meaningless_stereo(molecule_t* mol, std::vector<DoubleBondConfig>& configs, std::span<const int> atom_class);

// Removes every direction mark ("/", "\") from the molecule's bonds.
void clear_direction_marks(molecule_t* mol);

// Rewrites the direction marks so that they express `configs` in a form that
// depends only on the atoms' canon_rank: each double bond is marked on its
// lowest-ranked single-bonded substituent at each end, the lower-ranked end
// taking "up" unless a conjugated neighbour has already fixed it.
void write_double_bond_marks(molecule_t* mol, std::span<const DoubleBondConfig> configs);

// write_double_bond_marks in atom index order, for a molecule whose marks must
// say the same again after an edit; a marked bond between two aromatic ring
// atoms stays aromatic where its mark goes.
void rewrite_double_bond_marks(molecule_t* mol, std::span<const DoubleBondConfig> configs);

// The stereo part of a certificate, for the labelling in the atoms'
// canon_rank: each marked atom's hand relative to its neighbours in rank
// order, and each configuration relative to the lowest-ranked substituents.
void append_stereo_certificate(const molecule_t* mol, std::span<const DoubleBondConfig> configs,
                               std::vector<int64_t>& certificate);

}  // namespace vorel
