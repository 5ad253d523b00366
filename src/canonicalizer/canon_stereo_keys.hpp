// Stereo keys that tell tied atoms apart during refinement.
//
// Two atoms that the graph cannot tell apart may still differ by their
// stereo: the two ring carbons of cis-2,6-dimethylmorpholine are mirror
// images of each other. Once every neighbour of a marked centre lies in a cell
// of its own kind (no two neighbours share a cell), the centre's hand
// relative to its neighbours in cell order is a property of the molecule, not
// of the input order, and so is the cis/trans relation of a double bond's
// lowest-cell substituents. Splitting cells by these keys settles such pairs
// without comparing orderings.
#pragma once

#include "canonicalizer/canon_search.hpp"
#include "canonicalizer/canon_stereo.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace vorel {

class StereoKeys {
public:
    StereoKeys(const molecule_t* mol, std::span<const DoubleBondConfig> configs);

    bool empty() const { return centres_.empty() && configs_.empty(); }

    // Starts over with every centre and configuration (after the partition
    // was replaced by a coarser saved copy).
    void reset();

    // Adds each atom's key (above 0) to key[atom] for the atoms in tied cells
    // whose stereo can be read against the partition, and lists those atoms
    // in `keyed` once each. Entries whose atoms are all alone in their cells
    // are dropped until the next reset: refinement only makes cells smaller.
    void collect(const OrderedPartition& p, std::vector<int64_t>& key, std::vector<int>& keyed);

private:
    int hand(int atom, const std::vector<int>& cell_of) const;
    int relation(const DoubleBondConfig& c, const std::vector<int>& cell_of) const;

    const molecule_t* mol_;
    std::span<const DoubleBondConfig> all_configs_;
    std::vector<int> all_centres_;
    std::vector<int> centres_;
    std::vector<DoubleBondConfig> configs_;
};

}  // namespace vorel
