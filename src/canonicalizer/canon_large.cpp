// Canonical order of large molecules in O(m log n) per refinement.
//
// The refinement of small molecules recomputes the whole neighbourhood of
// every member of a cell each time the cell is looked at, which costs about
// n^2 on a chain or a large ring (a cell of nearly all atoms loses two atoms
// per pass). Here a cell is instead used as a splitter: every atom counts its
// neighbours in that cell (weighted by bond class), and each cell whose
// members count differently is split, the members not touched first, then
// the touched ones by increasing count. Only the touched atoms move, and a
// cell that was already used as a splitter queues all its pieces but the
// largest (counts towards the largest follow from the others), so each atom
// takes part in O(log n) splitters.
//
// Individualising an atom moves it to the end of its cell, so the rest of the
// cell keeps its start and nothing but the atom changes its cell. Every
// decision depends on cell positions and counts only, never on atom indices,
// so the ordered partition is the same for every input order.
#include "canonicalizer/canon_large.hpp"

#include "canonicalizer/canon_search.hpp"
#include "canonicalizer/canon_stereo_keys.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <utility>
#include <vector>

namespace vorel {
namespace {

// A bond class contributes 1 << (5 * class) per neighbour: at most ten
// neighbours per atom, so the counts of the five classes never overlap.
int64_t bond_weight(const molecule_t* mol, int bond_idx) { return int64_t{1} << (5 * search_bond_class(mol, bond_idx)); }

class SplitterRefiner {
public:
    // With `stereo`, cells are also split by the stereo keys whenever the
    // partition is equitable.
    SplitterRefiner(const molecule_t* mol, OrderedPartition& p, StereoKeys* stereo = nullptr)
        : mol_(mol), p_(p), stereo_(stereo != nullptr && !stereo->empty() ? stereo : nullptr),
          pos_of_(p.order.size()), count_(p.order.size(), 0), queued_(p.order.size() + 1, 0) {
        for (size_t pos = 0; pos < p_.order.size(); ++pos) pos_of_[p_.order[pos]] = static_cast<int>(pos);
    }

    // Takes up the partition again after it was replaced by a saved copy.
    void reload() {
        for (size_t pos = 0; pos < p_.order.size(); ++pos) pos_of_[p_.order[pos]] = static_cast<int>(pos);
        if (stereo_ != nullptr) stereo_->reset();
    }

    // Queues every cell, so that the partition becomes equitable.
    void queue_all_cells() {
        const int n = static_cast<int>(p_.order.size());
        for (int pos = 0; pos < n; pos = p_.cell_end[pos]) enqueue(pos);
    }

    void refine() {
        for (;;) {
            while (!queue_.empty()) {
                const int w = queue_.top();
                queue_.pop();
                queued_[w] = 0;
                split_by(w);
            }
            if (stereo_ == nullptr || !split_by_stereo()) return;
        }
    }

    // Makes atom a a cell of its own at the end of its cell and refines.
    void individualize(int a) {
        const int s = p_.cell_of[a];
        const int e = p_.cell_end[s];
        if (e - s <= 1) return;
        move_to(a, e - 1);
        p_.cell_end[s] = e - 1;
        p_.cell_end[e - 1] = e;
        p_.cell_of[a] = e - 1;
        enqueue(e - 1);
        refine();
    }

private:
    void enqueue(int start) {
        if (queued_[start]) return;
        queued_[start] = 1;
        queue_.push(start);
    }

    void move_to(int a, int pos) {
        const int from = pos_of_[a];
        const int other = p_.order[pos];
        p_.order[pos] = a;
        p_.order[from] = other;
        pos_of_[a] = pos;
        pos_of_[other] = from;
    }

    void split_by(int w) {
        const int we = p_.cell_end[w];
        touched_.clear();
        for (int pos = w; pos < we; ++pos) {
            const atom_t& atom = mol_->atoms[p_.order[pos]];
            const int degree = std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS);
            for (int j = 0; j < degree; ++j) {
                const int y = atom.neighbors[j];
                if (count_[y] == 0) touched_.push_back(y);
                count_[y] += bond_weight(mol_, atom.neighbor_bonds[j]);
            }
        }
        split_touched();
    }

    // Splits tied cells by the stereo keys of their members; tells whether
    // any cell split.
    bool split_by_stereo() {
        touched_.clear();
        stereo_->collect(p_, count_, touched_);
        if (touched_.empty()) return false;
        split_touched();
        return !queue_.empty();
    }

    // Splits the cells of the touched atoms by their counts and clears the
    // counts. Grouped by cell, each group by increasing count; the cells are
    // read before any of them splits.
    void split_touched() {
        std::sort(touched_.begin(), touched_.end(), [this](int l, int r) {
            if (p_.cell_of[l] != p_.cell_of[r]) return p_.cell_of[l] < p_.cell_of[r];
            if (count_[l] != count_[r]) return count_[l] < count_[r];
            return l < r;
        });
        for (size_t begin = 0; begin < touched_.size();) {
            size_t end = begin + 1;
            while (end < touched_.size() && p_.cell_of[touched_[end]] == p_.cell_of[touched_[begin]]) ++end;
            split_cell(p_.cell_of[touched_[begin]], begin, end);
            begin = end;
        }
        for (int y : touched_) count_[y] = 0;
    }

    // Splits the cell starting at s by the counts of its touched members
    // touched_[begin, end), sorted by count.
    void split_cell(int s, size_t begin, size_t end) {
        const int e = p_.cell_end[s];
        const int touched = static_cast<int>(end - begin);
        const bool all_touched = touched == e - s;
        if (all_touched && count_[touched_[begin]] == count_[touched_[end - 1]]) return;
        // The touched members go to the tail of the cell in count order.
        for (int k = 0; k < touched; ++k) move_to(touched_[begin + static_cast<size_t>(k)], e - touched + k);
        pieces_.clear();
        if (!all_touched) pieces_.push_back(s);
        for (int k = 0; k < touched; ++k) {
            const int pos = e - touched + k;
            const int y = p_.order[pos];
            if (k == 0 || count_[y] != count_[p_.order[pos - 1]]) pieces_.push_back(pos);
            p_.cell_of[y] = pieces_.back();
        }
        for (size_t i = 0; i < pieces_.size(); ++i) p_.cell_end[pieces_[i]] = i + 1 < pieces_.size() ? pieces_[i + 1] : e;
        if (queued_[s]) {
            for (int piece : pieces_) enqueue(piece);
            return;
        }
        int largest = pieces_.front();
        for (int piece : pieces_) {
            if (p_.cell_end[piece] - piece > p_.cell_end[largest] - largest) largest = piece;
        }
        for (int piece : pieces_) {
            if (piece != largest) enqueue(piece);
        }
    }

    const molecule_t* mol_;
    OrderedPartition& p_;
    StereoKeys* stereo_;
    std::vector<int> pos_of_;
    std::vector<int64_t> count_;
    std::vector<char> queued_;
    std::priority_queue<int, std::vector<int>, std::greater<int>> queue_;
    std::vector<int> touched_;
    std::vector<int> pieces_;
};

int first_tied_cell_from(const OrderedPartition& p, int from) {
    const int n = static_cast<int>(p.order.size());
    for (int pos = from; pos < n; pos = p.cell_end[pos]) {
        if (p.cell_end[pos] - pos > 1) return pos;
    }
    return -1;
}

// Individualises the first member of every tied cell in turn. Where the tied
// atoms are symmetric, which member is taken does not change the text.
std::vector<int> first_path(const molecule_t* mol, OrderedPartition p, StereoKeys* stereo) {
    if (stereo != nullptr) stereo->reset();
    SplitterRefiner refiner(mol, p, stereo);
    for (int s = first_tied_cell_from(p, 0); s >= 0; s = first_tied_cell_from(p, s)) refiner.individualize(p.order[s]);
    return std::move(p.order);
}

// Fewest orderings the search would compare, counted along the first path
// up to `cap`: every candidate of every tied cell met leads to at least one.
long long leaves_at_least(const molecule_t* mol, OrderedPartition p, long long cap, StereoKeys* stereo) {
    if (stereo != nullptr) stereo->reset();
    SplitterRefiner refiner(mol, p, stereo);
    long long leaves = 1;
    for (int s = first_tied_cell_from(p, 0); s >= 0 && leaves <= cap; s = first_tied_cell_from(p, s)) {
        leaves += static_cast<long long>(search_candidates(mol, p, s).size()) - 1;
        refiner.individualize(p.order[s]);
    }
    return leaves;
}

// Depth-first over the candidates of each tied cell, keeping the ordering
// with the smallest certificate. Gives up (empty result) past `max_leaves`
// orderings, so at most that many partitions are ever saved.
class LargeSearch {
public:
    LargeSearch(const molecule_t* mol, const LeafCertificate& certify, int max_leaves, StereoKeys* stereo)
        : mol_(mol), certify_(certify), max_leaves_(max_leaves), stereo_(stereo) {}

    std::vector<int> run(const OrderedPartition& start) {
        struct Frame {
            OrderedPartition saved;
            std::vector<int> candidates;
            size_t next = 0;
        };
        std::vector<Frame> stack;
        OrderedPartition p = start;
        if (stereo_ != nullptr) stereo_->reset();
        SplitterRefiner refiner(mol_, p, stereo_);
        int s = first_tied_cell_from(p, 0);
        for (;;) {
            if (s >= 0) {
                std::vector<int> candidates = search_candidates(mol_, p, s);
                const int a = candidates.front();
                if (candidates.size() > 1) stack.push_back(Frame{p, std::move(candidates), 1});
                refiner.individualize(a);
                s = first_tied_cell_from(p, s);
                continue;
            }
            if (!leaf(p)) return {};
            while (!stack.empty() && stack.back().next >= stack.back().candidates.size()) stack.pop_back();
            if (stack.empty()) break;
            Frame& frame = stack.back();
            p = frame.saved;
            refiner.reload();
            const int a = frame.candidates[frame.next++];
            const int cell = p.cell_of[a];
            refiner.individualize(a);
            s = first_tied_cell_from(p, cell);
        }
        return std::move(best_order_);
    }

private:
    bool leaf(const OrderedPartition& p) {
        if (++leaves_ > max_leaves_) return false;
        certificate_.clear();
        certify_(p.order, certificate_);
        if (best_order_.empty() || certificate_ < best_certificate_) {
            best_certificate_.swap(certificate_);
            best_order_ = p.order;
        }
        return true;
    }

    const molecule_t* mol_;
    const LeafCertificate& certify_;
    int max_leaves_;
    StereoKeys* stereo_;
    int leaves_ = 0;
    std::vector<int64_t> certificate_, best_certificate_;
    std::vector<int> best_order_;
};

}  // namespace

void refine_large_partition(const molecule_t* mol, OrderedPartition& p) {
    split_by_component(mol, p);
    SplitterRefiner refiner(mol, p);
    refiner.queue_all_cells();
    refiner.refine();
}

void complete_large_canonical_order(const molecule_t* mol, OrderedPartition& p, const LeafCertificate& certify,
                                    int max_leaves, std::vector<int>& order_out,
                                    const std::vector<DoubleBondConfig>* stereo) {
    std::optional<StereoKeys> keys;
    if (stereo != nullptr) {
        keys.emplace(mol, *stereo);
        // Stereo splits what the graph alone leaves tied.
        SplitterRefiner refiner(mol, p, &*keys);
        refiner.refine();
    }
    StereoKeys* k = keys ? &*keys : nullptr;
    if (first_tied_cell_from(p, 0) < 0) {
        order_out = p.order;
        return;
    }
    if (leaves_at_least(mol, p, max_leaves, k) > max_leaves) {
        order_out = first_path(mol, p, k);
        return;
    }
    order_out = LargeSearch(mol, certify, max_leaves, k).run(p);
    if (order_out.empty()) order_out = first_path(mol, p, k);
}

}  // namespace vorel
