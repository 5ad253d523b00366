// Refinement and canonical order for molecules too large for the
// cell-by-cell refinement of small ones (see canon_search.hpp).
#pragma once

#include "canonicalizer/canon_search.hpp"

namespace vorel {

// Splits cells until the partition is equitable: every member of a cell has
// the same number of neighbours, by bond class, in every cell.
void refine_large_partition(const molecule_t* mol, OrderedPartition& partition);

// As complete_canonical_order, with the large-molecule refinement.
void complete_large_canonical_order(const molecule_t* mol, OrderedPartition& partition, const LeafCertificate& certify,
                                    int max_leaves, std::vector<int>& order_out,
                                    const std::vector<DoubleBondConfig>* stereo);

}  // namespace vorel
