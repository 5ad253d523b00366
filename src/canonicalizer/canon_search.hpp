// Canonical ranks for atoms that the ranking keys leave tied.
//
// The atoms are kept in an ordered partition: cells of atoms that nothing
// has told apart yet, in canonical order. Refinement splits cells whose
// members see different neighbour cells; where ties remain, each member of
// the first tied cell is tried in turn (individualised, then refined again),
// and the ordering whose certificate (a complete description of the molecule
// as labelled by that ordering) is smallest wins. Every step depends
// only on positions in the partition, never on atom indices, so the result is
// the same whatever the input order.
#pragma once

#include "canonicalizer/canon_stereo.hpp"
#include "vorel/molecule.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vorel {

// Molecules with more atoms than this are refined by splitters (O(m log n),
// see canon_large.hpp) and compare at most kLargeMaxLeaves orderings; their
// hash refinement stops after kLargeRefinementRounds rounds.
inline constexpr int kLargeMoleculeAtoms = 1024;
inline constexpr int kLargeMaxLeaves = 16;
inline constexpr int kLargeRefinementRounds = 8;

struct OrderedPartition {
    std::vector<int> order;     // atoms in canonical order
    std::vector<int> cell_of;   // per atom: first position of its cell
    std::vector<int> cell_end;  // per cell start: one past its last position
};

// Atoms ordered by the ranking keys (refined invariant, neighbour and
// extended signatures, degree, then isotope, charge and written hydrogen
// count), one cell per group of equal keys.
OrderedPartition initial_partition(const molecule_t* mol);

// Splits cells until every member of a cell sees the same multiset of
// (neighbour cell, bond class).
void refine_partition(const molecule_t* mol, OrderedPartition& partition);

// Describes the molecule as labelled by a complete ordering (atoms in
// canonical order): two orderings with equal certificates label the molecule
// identically, so they write the same SMILES.
using LeafCertificate = std::function<void(std::span<const int> order, std::vector<int64_t>& certificate)>;

// The stereo-free part of a certificate: for every position, the atom's
// element, charge, isotope, hydrogens and aromaticity, and its neighbours'
// positions with the bond classes. Uses the atoms' canon_rank, which must
// hold each atom's position in `order`.
void append_graph_certificate(const molecule_t* mol, std::span<const int> order, std::vector<int64_t>& certificate);

// Splits every tied cell by a key of each atom's connected component (atom
// and bond counts, refined invariants), so that cells no longer span
// components that differ; tells whether any cell split.
bool split_by_component(const molecule_t* mol, OrderedPartition& partition);

// Bond classes that change the written text: 1 single (with its direction
// variants), 2 double, 3 triple, 4 aromatic, 0 none.
int search_bond_class(const molecule_t* mol, int bond_idx);

// Members of the tied cell starting at `s` worth trying, in increasing atom
// index (of terminal atoms on one atom by one bond class, only the first).
std::vector<int> search_candidates(const molecule_t* mol, const OrderedPartition& partition, int s);

// Completes the partition into a canonical atom order: directly when no ties
// remain, otherwise by the smallest certificate among the candidate orderings
// (searching at most `max_leaves` orderings; beyond that, the first candidate
// of every tied cell is taken). With `stereo` (the configured double bonds;
// the marked centres are read from the atoms), large molecules also split
// tied cells by stereo before any ordering is compared.
void complete_canonical_order(const molecule_t* mol, OrderedPartition& partition, const LeafCertificate& certify,
                              int max_leaves, std::vector<int>& order_out,
                              const std::vector<DoubleBondConfig>* stereo = nullptr);

}  // namespace vorel
