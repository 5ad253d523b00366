#include "canonicalizer/canon_stereo_keys.hpp"

#include "vorel/stereo.h"

#include <algorithm>

namespace vorel {
namespace {

constexpr int kTetrahedral = 4;
constexpr int kImplicitH = -1;

bool tetrahedral(chirality_t c) {
    return c == CHIRALITY_CW || c == CHIRALITY_CCW || c == CHIRALITY_TH1 || c == CHIRALITY_TH2;
}

bool tied(const OrderedPartition& p, int atom) {
    const int s = p.cell_of[atom];
    return p.cell_end[s] - s > 1;
}

// Key of a readable hand or relation (0 or 1) in its own bit field.
int64_t keyed_value(int bit, int field) { return int64_t{1 + bit} << (2 * field); }

}  // namespace

StereoKeys::StereoKeys(const molecule_t* mol, std::span<const DoubleBondConfig> configs)
    : mol_(mol), all_configs_(configs) {
    for (int a = 0; a < mol->num_atoms; ++a) {
        if (tetrahedral(mol->atoms[a].chirality)) all_centres_.push_back(a);
    }
    reset();
}

void StereoKeys::reset() {
    centres_ = all_centres_;
    configs_.assign(all_configs_.begin(), all_configs_.end());
}

// The centre's hand with its neighbours in cell order (an implicit hydrogen
// or the lone pair of a three-connected centre first): 0 or 1, or -1 when two
// neighbours share a cell or the written neighbour order cannot be
// re-expressed.
int StereoKeys::hand(int atom, const std::vector<int>& cell_of) const {
    const atom_t& a = mol_->atoms[atom];
    const int written = std::clamp(a.num_stereo_neighbors, 0, ATOM_MAX_NEIGHBORS);
    const bool has_h = a.implicit_h_count > 0 || (a.implicit_h_count == 0 && a.num_neighbors == 3);
    const int entries = written + (has_h ? 1 : 0);
    // Four neighbours, or three and a lone pair.
    if (a.num_neighbors != written || entries < 3 || entries > kTetrahedral) return -1;
    // As written: an implicit hydrogen (or lone pair) stands after the atom
    // written before the centre, when there is one, else first.
    int input[kTetrahedral];
    int k = 0, n = 0;
    if (has_h) {
        if (a.stereo_neighbors[0] < atom) input[n++] = a.stereo_neighbors[k++];
        input[n++] = kImplicitH;
    }
    while (k < written) input[n++] = a.stereo_neighbors[k++];
    int output[kTetrahedral];
    int m = 0;
    if (has_h) output[m++] = kImplicitH;
    for (int j = 0; j < written; ++j) output[m++] = a.neighbors[j];
    std::sort(output + (has_h ? 1 : 0), output + m, [&](int l, int r) { return cell_of[l] < cell_of[r]; });
    for (int j = has_h ? 2 : 1; j < m; ++j) {
        if (cell_of[output[j]] == cell_of[output[j - 1]]) return -1;
    }
    if (!std::is_permutation(input, input + n, output)) return -1;
    const chirality_t c = stereo_permute_chirality(a.chirality, input, output, n);
    return c == CHIRALITY_CW || c == CHIRALITY_TH1 ? 0 : 1;
}

// Whether the lowest-cell substituents at the two ends lie on one side: 0 or
// 1, or -1 when an end's lowest cell holds two substituents.
int StereoKeys::relation(const DoubleBondConfig& c, const std::vector<int>& cell_of) const {
    auto lowest = [&](int d, int partner) {
        const atom_t& atom = mol_->atoms[d];
        int best = -1;
        bool unique = true;
        for (int k = 0; k < std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS); ++k) {
            const int nb = atom.neighbors[k];
            if (nb == partner) continue;
            if (best < 0 || cell_of[nb] < cell_of[best]) {
                best = nb;
                unique = true;
            } else if (cell_of[nb] == cell_of[best]) {
                unique = false;
            }
        }
        return unique ? best : -1;
    };
    const int x = lowest(c.a, c.b), y = lowest(c.b, c.a);
    if (x < 0 || y < 0) return -1;
    bool same = c.same_side;
    if (x != c.x) same = !same;
    if (y != c.y) same = !same;
    return same ? 1 : 0;
}

void StereoKeys::collect(const OrderedPartition& p, std::vector<int64_t>& key, std::vector<int>& keyed) {
    auto add = [&](int atom, int64_t value) {
        if (key[atom] == 0) keyed.push_back(atom);
        key[atom] += value;
    };
    std::erase_if(centres_, [&](int a) { return !tied(p, a); });
    for (int a : centres_) {
        const int h = hand(a, p.cell_of);
        if (h >= 0) add(a, keyed_value(h, 0));
    }
    std::erase_if(configs_, [&](const DoubleBondConfig& c) { return !tied(p, c.a) && !tied(p, c.b); });
    for (const DoubleBondConfig& c : configs_) {
        const int r = relation(c, p.cell_of);
        if (r < 0) continue;
        // Sums keep the key independent of the order of an atom's configurations.
        if (tied(p, c.a)) add(c.a, keyed_value(r, 1));
        if (tied(p, c.b)) add(c.b, keyed_value(r, 1));
    }
}

}  // namespace vorel
