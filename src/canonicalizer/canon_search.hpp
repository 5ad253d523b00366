// Canonical ranks for atoms that the ranking keys leave tied.
//
// The atoms are kept in an ordered partition: cells of atoms that nothing
// has told apart yet, in canonical order. Refinement splits cells whose
// members see different neighbour cells; where ties remain, each member of
// the first tied cell is tried in turn (individualised, then refined again),
// and the ordering whose SMILES text is smallest wins. Every step depends
// only on positions in the partition, never on atom indices, so the result is
// the same whatever the input order.
#pragma once

#include "vorel/molecule.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vorel {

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

// Writes the SMILES text of a complete ordering (atoms in canonical order).
using LeafWriter = std::function<bool(std::span<const int> order, std::string& text)>;

// Completes the partition into a canonical atom order: directly when no ties
// remain, otherwise by the smallest text among the candidate orderings
// (searching at most `max_leaves` orderings; beyond that, the first candidate
// of every tied cell is taken). Returns false when writing fails.
bool complete_canonical_order(const molecule_t* mol, OrderedPartition& partition, const LeafWriter& write,
                              int max_leaves, std::vector<int>& order_out);

}  // namespace vorel
