// Walk counts of the hydrogen-suppressed graph: molecular walk counts (sums of
// the entries of powers of the adjacency matrix A), self-returning walks (the
// traces of those powers) and simple-path counts, cached per thread.
//
// Every count is exact at every size: walks cost O(k m), self-returning walks
// O(n d^3) and paths O(n d^7) for n heavy atoms of degree at most d.
//
// The powers of A are never formed. The sum of the entries of A^k is the sum of
// the vector A^k 1, built by k sparse products; the trace of A^k is the sum over
// vertices i of (A^a e_i) . (A^b e_i) with a + b = k, because A is symmetric.
// Every count is an integer far below 2^53, so the doubles reported equal those
// of dense matrix products, while memory stays linear in the atom count.
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace vorel::desc {

namespace {

constexpr int kMaskPathVertices = 64;
constexpr int kMaxWalkLength = 10;
constexpr int kMaxPathLength = 7;
constexpr int kValueCount = 36;

using WalkGraph = HeavyGraph;

struct WalkScratch {
    std::vector<int64_t> walks;
    std::vector<int64_t> next_walks;
    std::vector<int64_t> ball2;  // A^2 e_i, cleared through touched2
    std::vector<int64_t> ball3;  // A^3 e_i, cleared through touched3
    std::vector<int> touched2;
    std::vector<int> touched3;
};

WalkScratch& walk_scratch() {
    thread_local WalkScratch scratch;
    return scratch;
}

// mwc[k] = sum of the entries of A^k, k = 1..kMaxWalkLength.
void molecular_walk_counts(const WalkGraph& g, WalkScratch& s, std::array<int64_t, kMaxWalkLength + 1>& mwc) {
    s.walks.assign(static_cast<std::size_t>(g.num_heavy), 1);
    s.next_walks.assign(static_cast<std::size_t>(g.num_heavy), 0);
    for (int k = 1; k <= kMaxWalkLength; ++k) {
        int64_t total = 0;
        for (int v = 0; v < g.num_heavy; ++v) {
            int64_t sum = 0;
            for (const int w : g.neighbors(v)) sum += s.walks[w];
            s.next_walks[v] = sum;
            total += sum;
        }
        s.walks.swap(s.next_walks);
        mwc[k] = total;
    }
}

// srw[k] = trace of A^k, k = 2..6, from the walks of length 1..3 leaving each vertex.
void self_returning_walks(const WalkGraph& g, WalkScratch& s, std::array<int64_t, 7>& srw) {
    s.ball2.assign(static_cast<std::size_t>(g.num_heavy), 0);
    s.ball3.assign(static_cast<std::size_t>(g.num_heavy), 0);
    for (int i = 0; i < g.num_heavy; ++i) {
        s.touched2.clear();
        s.touched3.clear();
        for (const int j : g.neighbors(i)) {
            for (const int k : g.neighbors(j)) {
                if (s.ball2[k] == 0) s.touched2.push_back(k);
                ++s.ball2[k];
            }
        }
        for (const int k : s.touched2) {
            for (const int l : g.neighbors(k)) {
                if (s.ball3[l] == 0) s.touched3.push_back(l);
                s.ball3[l] += s.ball2[k];
            }
        }
        int64_t v1v2 = 0;
        for (const int j : g.neighbors(i)) v1v2 += s.ball2[j];
        int64_t v2v2 = 0;
        int64_t v2v3 = 0;
        for (const int k : s.touched2) {
            v2v2 += s.ball2[k] * s.ball2[k];
            v2v3 += s.ball2[k] * s.ball3[k];
        }
        int64_t v3v3 = 0;
        for (const int l : s.touched3) v3v3 += s.ball3[l] * s.ball3[l];
        srw[2] += static_cast<int64_t>(g.neighbors(i).size());
        srw[3] += v1v2;
        srw[4] += v2v2;
        srw[5] += v2v3;
        srw[6] += v3v3;
        for (const int k : s.touched2) s.ball2[k] = 0;
        for (const int l : s.touched3) s.ball3[l] = 0;
    }
}

// Counts every extension of the path ending at v (depth edges long, vertices
// in visited) by one edge to an unvisited neighbour, and the extensions of
// those, up to kMaxPathLength edges. The last edge is counted without a call:
// most paths end there.
void count_paths_dfs(const std::array<uint64_t, kMaskPathVertices>& neighbor_mask, int v, uint64_t visited,
                     int depth, std::array<int64_t, kMaxPathLength + 1>& counts) {
    const int length = depth + 1;
    for (uint64_t next = neighbor_mask[v] & ~visited; next != 0; next &= next - 1) {
        const int w = std::countr_zero(next);
        const uint64_t seen = visited | (uint64_t{1} << w);
        ++counts[length];
        if (length + 1 < kMaxPathLength) {
            count_paths_dfs(neighbor_mask, w, seen, length, counts);
        } else {
            // A vertex has at most ten neighbours: clearing bits is cheaper
            // than the library popcount of a build without the instruction.
            for (uint64_t last = neighbor_mask[w] & ~seen; last != 0; last &= last - 1) ++counts[length + 1];
        }
    }
}

// The same count for graphs of any size: the path so far (at most eight
// vertices) is the visited set.
void count_paths_dfs(const WalkGraph& g, std::array<int, kMaxPathLength + 1>& path, int depth,
                     std::array<int64_t, kMaxPathLength + 1>& counts) {
    const int v = path[depth];
    for (const int w : g.neighbors(v)) {
        bool seen = false;
        for (int k = 0; k < depth && !seen; ++k) seen = path[k] == w;
        if (seen) continue;
        ++counts[depth + 1];
        if (depth + 1 < kMaxPathLength) {
            path[depth + 1] = w;
            count_paths_dfs(g, path, depth + 1, counts);
        }
    }
}

// paths[k] = number of simple paths with k edges, k = 1..7, each path once.
// Up to 64 vertices bit masks hold the visited sets.
void count_all_paths(const WalkGraph& g, std::array<int64_t, kMaxPathLength + 1>& paths) {
    const int n = g.num_heavy;
    if (n <= kMaskPathVertices) {
        std::array<uint64_t, kMaskPathVertices> neighbor_mask{};
        for (int v = 0; v < n; ++v) {
            for (const int w : g.neighbors(v)) neighbor_mask[v] |= uint64_t{1} << w;
        }
        for (int v = 0; v < n; ++v) count_paths_dfs(neighbor_mask, v, uint64_t{1} << v, 0, paths);
    } else {
        std::array<int, kMaxPathLength + 1> path{};
        for (int v = 0; v < n; ++v) {
            path[0] = v;
            count_paths_dfs(g, path, 0, paths);
        }
    }
    for (auto& count : paths) count /= 2;  // every path was found from both ends
}

}  // namespace

int descriptors_compute_walk_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return VOREL_ERROR_INVALID_INPUT;
    for (int i = 0; i < kValueCount; ++i) values[i].d = 0.0;
    try {
        const HeavyGraph* heavy = shared_data<HeavyGraph>(mol);
        if (heavy == nullptr) return -1;
        if (heavy->num_heavy == 0) return kValueCount;
        WalkScratch& scratch = walk_scratch();
        const WalkGraph& g = *heavy;

        std::array<int64_t, kMaxWalkLength + 1> mwc{};
        std::array<int64_t, 7> srw{};
        std::array<int64_t, kMaxPathLength + 1> paths{};
        molecular_walk_counts(g, scratch, mwc);
        self_returning_walks(g, scratch, srw);
        count_all_paths(g, paths);

        double total = 0.0;
        double weighted = 0.0;
        double length_weighted = 0.0;
        for (int k = 1; k <= kMaxWalkLength; ++k) {
            const double m = static_cast<double>(mwc[k]);
            values[k - 1].d = m;
            total += m;
            weighted += m / k;
            length_weighted += k * m;
        }
        for (int k = 2; k <= 6; ++k) values[10 + k - 2].d = static_cast<double>(srw[k]);
        for (int k = 1; k <= kMaxPathLength; ++k) values[15 + k - 1].d = static_cast<double>(paths[k]);

        const double mwc1 = static_cast<double>(mwc[1]);
        const double mwc2 = static_cast<double>(mwc[2]);
        const double mwc3 = static_cast<double>(mwc[3]);
        const double n = g.num_heavy;
        values[22].d = total;
        values[23].d = weighted;
        values[24].d = total > 0.0 ? length_weighted / total : 0.0;
        values[25].d = mwc2 > 0.0 ? mwc3 / mwc2 : 0.0;
        values[26].d = mwc1 > 0.0 ? std::sqrt(mwc2 / mwc1) : 0.0;
        for (int k = 3; k <= 6; ++k) values[27 + k - 3].d = srw[k] > 0 ? 1.0 : 0.0;
        values[31].d = mwc2 / n;
        values[32].d = mwc3 / n;
        values[33].d = total / n;
        values[34].d = mwc2 > 0.0 ? std::log(mwc2 + 1.0) : 0.0;
        values[35].d = total > 0.0 ? std::log(total + 1.0) : 0.0;
        return kValueCount;
    } catch (const std::bad_alloc&) {
        for (int i = 0; i < kValueCount; ++i) values[i].d = 0.0;
        return -1;
    }
}

namespace {

using WalkCache = FamilyCache<kValueCount, &descriptors_compute_walk_all>;

constexpr descriptor_category_t kProps = DESC_CATEGORY_PROPERTIES;
constexpr descriptor_value_type_t kDouble = DESC_VALUE_DOUBLE;

constexpr std::array<SlotSpec, kValueCount> kWalkRows = {{
    {"MWC1", "Molecular walk count of length 1", kProps, kDouble},
    {"MWC2", "Molecular walk count of length 2", kProps, kDouble},
    {"MWC3", "Molecular walk count of length 3", kProps, kDouble},
    {"MWC4", "Molecular walk count of length 4", kProps, kDouble},
    {"MWC5", "Molecular walk count of length 5", kProps, kDouble},
    {"MWC6", "Molecular walk count of length 6", kProps, kDouble},
    {"MWC7", "Molecular walk count of length 7", kProps, kDouble},
    {"MWC8", "Molecular walk count of length 8", kProps, kDouble},
    {"MWC9", "Molecular walk count of length 9", kProps, kDouble},
    {"MWC10", "Molecular walk count of length 10", kProps, kDouble},
    {"SRW2", "Self-returning walks of length 2", kProps, kDouble},
    {"SRW3", "Self-returning walks of length 3", kProps, kDouble},
    {"SRW4", "Self-returning walks of length 4", kProps, kDouble},
    {"SRW5", "Self-returning walks of length 5", kProps, kDouble},
    {"SRW6", "Self-returning walks of length 6", kProps, kDouble},
    {"PathCount1", "Simple paths with 1 bond", kProps, kDouble},
    {"PathCount2", "Simple paths with 2 bonds", kProps, kDouble},
    {"PathCount3", "Simple paths with 3 bonds", kProps, kDouble},
    {"PathCount4", "Simple paths with 4 bonds", kProps, kDouble},
    {"PathCount5", "Simple paths with 5 bonds", kProps, kDouble},
    {"PathCount6", "Simple paths with 6 bonds", kProps, kDouble},
    {"PathCount7", "Simple paths with 7 bonds", kProps, kDouble},
    {"TotalMWC", "Sum of walk counts of length 1-10", kProps, kDouble},
    {"WeightedMWC", "Sum of walk counts divided by walk length", kProps, kDouble},
    {"AvgWalkLength", "Mean walk length weighted by walk counts", kProps, kDouble},
    {"MWC_Ratio", "Walk count ratio MWC3 / MWC2", kProps, kDouble},
    {"MWC_Sqrt", "Square root of MWC2 / MWC1", kProps, kDouble},
    {"Has3Cycle", "Self-returning walks of length 3 exist", kProps, kDouble},
    {"Has4Cycle", "Self-returning walks of length 4 exist", kProps, kDouble},
    {"Has5Cycle", "Self-returning walks of length 5 exist", kProps, kDouble},
    {"Has6Cycle", "Self-returning walks of length 6 exist", kProps, kDouble},
    {"MWC2_PerAtom", "Walk count of length 2 per heavy atom", kProps, kDouble},
    {"MWC3_PerAtom", "Walk count of length 3 per heavy atom", kProps, kDouble},
    {"MWC_PerAtom", "Total walk count per heavy atom", kProps, kDouble},
    {"LogMWC2", "ln(MWC2 + 1)", kProps, kDouble},
    {"LogTotalMWC", "ln(TotalMWC + 1)", kProps, kDouble},
}};

}  // namespace

void descriptors_register_walkcounts() { register_cached_family<WalkCache>(kWalkRows); }

}  // namespace vorel::desc
