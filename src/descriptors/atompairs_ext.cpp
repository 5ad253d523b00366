// Extended atom pairs: pairs of heavy atoms counted by topological distance
// and classified by aromaticity, by position in the skeleton (terminal,
// branch, core), by a crude charge estimate and by ring membership. All 56
// counts come from one pass and are kept in the family's per-thread cache.
//
// Distances are the shortest-path bond counts through heavy atoms: from the
// shared distance matrix for up to 256 heavy atoms, beyond that from
// breadth-first searches cut at depth 7 (the longest distance any row uses),
// so there is no atom limit and memory stays linear; pairs in different
// fragments are never counted. Ring membership reads the atom lists of the
// first 1000 stored rings.
#include "descriptors/atompairs_ext.hpp"

#include "descriptors/close_pairs.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <vector>

namespace vorel::desc {

namespace {

// Passed to for_each_close_heavy_pair as the depth limit, so no pair farther apart is ever
// visited; a row whose max_distance went above 7 would leave its extra slots at zero.
constexpr int kMaxDistance = 7;
// Atoms that appear only in rings after the first 1000 are treated as chain atoms.
constexpr int kMaxRingsSearched = 1000;

// First slot and longest distance of each row of counts, in output order.
struct PairRow {
    // A pair at distance d goes to slot first + d - 1. For example, kPosNeg {36, 6} at d = 3 lands
    // in slot 38, which is AP_PosNeg3.
    int first;
    int max_distance;
};
// The rows tile the output with no gap: each first is the previous first plus the previous
// max_distance, ending at 52 + 4 = 56 = kAtomPairsExtCount. Changing one max_distance means
// shifting every later first and the names in kAtomPairsExt.
constexpr PairRow kAromArom{0, 7}, kAromAlip{7, 7}, kTerm{14, 4}, kTermBranch{18, 4}, kBranch{22, 3},
    kBranchCore{25, 3}, kPosPos{28, 4}, kNegNeg{32, 4}, kPosNeg{36, 6}, kRingRing{42, 5}, kRingChain{47, 5},
    kChainChain{52, 4};

// Set in compute_counts from the heavy-atom degree: 1 is terminal, 3 or more is branch, and
// anything else (0 or 2) is core.
enum class Skeleton : uint8_t { kCore, kTerminal, kBranch };
enum class ChargeSign : uint8_t { kNeutral, kPositive, kNegative };

// One per heavy atom, rebuilt on every call; the defaults are overwritten for each atom.
struct AtomClass {
    bool aromatic = false;
    bool in_ring = false;
    Skeleton skeleton = Skeleton::kCore;
    ChargeSign charge = ChargeSign::kNeutral;
};

// The formal charge when it is not zero, else a per-element estimate.
double charge_estimate(const atom_t& atom) {
    // A nonzero formal charge wins, so a charged nitrogen with charge +1 gives +1. A neutral N, O,
    // F, S or Cl gets a negative estimate, and every other neutral element gets 0.
    if (atom.charge != 0) return atom.charge;
    switch (atom.element) {
        case ELEM_N: return -0.3;
        case ELEM_O: return -0.4;
        case ELEM_F: return -0.3;
        case ELEM_S: return -0.1;
        case ELEM_Cl: return -0.2;
        default: return 0.0;
    }
}

// The estimates for neutral atoms are never positive, so only a positive formal charge yields
// kPositive. For example, neutral S gives -0.1 < -0.05 and is negative, while neutral C gives 0
// and is neutral.
ChargeSign charge_sign(const atom_t& atom) {
    const double q = charge_estimate(atom);
    if (q > 0.05) return ChargeSign::kPositive;
    if (q < -0.05) return ChargeSign::kNegative;
    return ChargeSign::kNeutral;
}

// Kept per thread and reused across calls, so its vectors only grow. atom_in_ring is indexed by
// atom (hydrogens included) and classes by heavy-atom index.
struct Scratch {
    std::vector<uint8_t> atom_in_ring;  // per atom
    std::vector<AtomClass> classes;     // per heavy atom
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// Marks the atoms listed by the first 1000 rings, skipping entries that are
// not atoms of the molecule.
void mark_ring_atoms(const molecule_t* mol, std::vector<uint8_t>& in_ring) {
    // Refilling with zeros on each call keeps marks from the previous molecule out; a negative
    // num_atoms gives an empty vector.
    in_ring.assign(static_cast<std::size_t>(std::max(mol->num_atoms, 0)), 0);
    if (mol->rings == nullptr) return;
    const int rings = std::min(mol->num_rings, kMaxRingsSearched);
    for (int r = 0; r < rings; ++r) {
        const ring_t& ring = mol->rings[r];
        // Clamping keeps a corrupt ring size from reading past ring.atoms.
        const int size = std::clamp(ring.size, 0, RING_MAX_SIZE);
        for (int k = 0; k < size; ++k) {
            const int a = ring.atoms[k];
            if (a >= 0 && a < mol->num_atoms) in_ring[static_cast<std::size_t>(a)] = 1;
        }
    }
}

using Counts = std::array<int64_t, kAtomPairsExtCount>;

void count_pair(Counts& counts, PairRow row, int d) {
    // Pair distances start at 1, so d = 1 takes the row's first slot; any d beyond the row's own
    // limit is dropped.
    if (d <= row.max_distance) ++counts[static_cast<std::size_t>(row.first + d - 1)];
}

// Counts one pair of atoms of classes a and b at distance d in every row it
// belongs to.
void classify_pair(Counts& counts, const AtomClass& a, const AtomClass& b, int d) {
    // Two non-aromatic atoms fall in neither aromaticity row.
    if (a.aromatic && b.aromatic) {
        count_pair(counts, kAromArom, d);
    } else if (a.aromatic != b.aromatic) {
        count_pair(counts, kAromAlip, d);
    }

    const auto both = [&](Skeleton s) { return a.skeleton == s && b.skeleton == s; };
    const auto one_each = [&](Skeleton s, Skeleton t) {
        return (a.skeleton == s && b.skeleton == t) || (a.skeleton == t && b.skeleton == s);
    };
    // Only four skeleton combinations are counted. Terminal-core and core-core pairs fall in no
    // skeleton row, and the order of a and b does not matter.
    if (both(Skeleton::kTerminal)) {
        count_pair(counts, kTerm, d);
    } else if (one_each(Skeleton::kTerminal, Skeleton::kBranch)) {
        count_pair(counts, kTermBranch, d);
    } else if (both(Skeleton::kBranch)) {
        count_pair(counts, kBranch, d);
    } else if (one_each(Skeleton::kBranch, Skeleton::kCore)) {
        count_pair(counts, kBranchCore, d);
    }

    // A pair with a neutral atom is counted in no charge row, and opposite signs reach up to
    // distance 6.
    if (a.charge != ChargeSign::kNeutral && b.charge != ChargeSign::kNeutral) {
        if (a.charge != b.charge) {
            count_pair(counts, kPosNeg, d);
        } else {
            count_pair(counts, a.charge == ChargeSign::kPositive ? kPosPos : kNegNeg, d);
        }
    }

    // The ring rows cover every combination, so each pair close enough is counted in exactly one
    // of them. For example, two neutral aromatic ring carbons of degree 2 at d = 1 add only to
    // AP_AromArom1 and AP_RingRing1.
    if (a.in_ring && b.in_ring) {
        count_pair(counts, kRingRing, d);
    } else if (a.in_ring != b.in_ring) {
        count_pair(counts, kRingChain, d);
    } else {
        count_pair(counts, kChainChain, d);
    }
}

// Returns 56 after adding into counts, or -1 when the heavy graph is unavailable or the pair walk
// fails. With fewer than two heavy atoms, counts is left untouched.
int compute_counts(const molecule_t* mol, Counts& counts) {
    const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
    if (graph == nullptr) return -1;
    const int n = graph->num_heavy;
    if (n < 2) return kAtomPairsExtCount;

    Scratch& s = scratch();
    mark_ring_atoms(mol, s.atom_in_ring);
    // Every entry is overwritten by the loop below, so stale classes never survive resize.
    s.classes.resize(static_cast<std::size_t>(n));
    for (int h = 0; h < n; ++h) {
        // classes is indexed by heavy index because the pair callback below hands heavy indices to
        // classify_pair, while ring marks and atom data are looked up by atom index.
        const int index = graph->atom_of_heavy[h];
        const atom_t& atom = mol->atoms[index];
        const int degree = graph->degree[h];
        AtomClass& c = s.classes[static_cast<std::size_t>(h)];
        c.aromatic = atom.aromatic;
        c.in_ring = s.atom_in_ring[static_cast<std::size_t>(index)] != 0;
        // Uses the degree reported by HeavyGraph. For example, a heavy atom with exactly one
        // neighbour there is terminal.
        c.skeleton = degree == 1 ? Skeleton::kTerminal : degree >= 3 ? Skeleton::kBranch : Skeleton::kCore;
        c.charge = charge_sign(atom);
    }
    const AtomClass* classes = s.classes.data();
    const bool ok = for_each_close_heavy_pair(
        mol, kMaxDistance, [&](int i, int j, int d) { classify_pair(counts, classes[i], classes[j], d); });
    // A failed pair walk discards any partial counts by reporting -1.
    return ok ? kAtomPairsExtCount : -1;
}

using AtomPairsExtCache = FamilyCache<kAtomPairsExtCount, &descriptors_compute_atompairs_ext_all>;

constexpr descriptor_category_t kCat = DESC_CATEGORY_PROPERTIES;
constexpr descriptor_value_type_t kDbl = DESC_VALUE_DOUBLE;

// Must list names in the same order as the row firsts above, since slot k of this table names
// counts[k].
constexpr std::array<SlotSpec, kAtomPairsExtCount> kAtomPairsExt = {{
    {"AP_AromArom1", "Aromatic-aromatic atom pairs at distance 1", kCat, kDbl},
    {"AP_AromArom2", "Aromatic-aromatic atom pairs at distance 2", kCat, kDbl},
    {"AP_AromArom3", "Aromatic-aromatic atom pairs at distance 3", kCat, kDbl},
    {"AP_AromArom4", "Aromatic-aromatic atom pairs at distance 4", kCat, kDbl},
    {"AP_AromArom5", "Aromatic-aromatic atom pairs at distance 5", kCat, kDbl},
    {"AP_AromArom6", "Aromatic-aromatic atom pairs at distance 6", kCat, kDbl},
    {"AP_AromArom7", "Aromatic-aromatic atom pairs at distance 7", kCat, kDbl},
    {"AP_AromAlip1", "Aromatic-nonaromatic atom pairs at distance 1", kCat, kDbl},
    {"AP_AromAlip2", "Aromatic-nonaromatic atom pairs at distance 2", kCat, kDbl},
    {"AP_AromAlip3", "Aromatic-nonaromatic atom pairs at distance 3", kCat, kDbl},
    {"AP_AromAlip4", "Aromatic-nonaromatic atom pairs at distance 4", kCat, kDbl},
    {"AP_AromAlip5", "Aromatic-nonaromatic atom pairs at distance 5", kCat, kDbl},
    {"AP_AromAlip6", "Aromatic-nonaromatic atom pairs at distance 6", kCat, kDbl},
    {"AP_AromAlip7", "Aromatic-nonaromatic atom pairs at distance 7", kCat, kDbl},
    {"AP_Term1", "Terminal-terminal atom pairs at distance 1", kCat, kDbl},
    {"AP_Term2", "Terminal-terminal atom pairs at distance 2", kCat, kDbl},
    {"AP_Term3", "Terminal-terminal atom pairs at distance 3", kCat, kDbl},
    {"AP_Term4", "Terminal-terminal atom pairs at distance 4", kCat, kDbl},
    {"AP_TermBranch1", "Terminal-branch atom pairs at distance 1", kCat, kDbl},
    {"AP_TermBranch2", "Terminal-branch atom pairs at distance 2", kCat, kDbl},
    {"AP_TermBranch3", "Terminal-branch atom pairs at distance 3", kCat, kDbl},
    {"AP_TermBranch4", "Terminal-branch atom pairs at distance 4", kCat, kDbl},
    {"AP_Branch1", "Branch-branch atom pairs at distance 1", kCat, kDbl},
    {"AP_Branch2", "Branch-branch atom pairs at distance 2", kCat, kDbl},
    {"AP_Branch3", "Branch-branch atom pairs at distance 3", kCat, kDbl},
    {"AP_BranchCore1", "Branch-core atom pairs at distance 1", kCat, kDbl},
    {"AP_BranchCore2", "Branch-core atom pairs at distance 2", kCat, kDbl},
    {"AP_BranchCore3", "Branch-core atom pairs at distance 3", kCat, kDbl},
    {"AP_PosPos1", "Pairs of positive charge estimates at distance 1", kCat, kDbl},
    {"AP_PosPos2", "Pairs of positive charge estimates at distance 2", kCat, kDbl},
    {"AP_PosPos3", "Pairs of positive charge estimates at distance 3", kCat, kDbl},
    {"AP_PosPos4", "Pairs of positive charge estimates at distance 4", kCat, kDbl},
    {"AP_NegNeg1", "Pairs of negative charge estimates at distance 1", kCat, kDbl},
    {"AP_NegNeg2", "Pairs of negative charge estimates at distance 2", kCat, kDbl},
    {"AP_NegNeg3", "Pairs of negative charge estimates at distance 3", kCat, kDbl},
    {"AP_NegNeg4", "Pairs of negative charge estimates at distance 4", kCat, kDbl},
    {"AP_PosNeg1", "Positive-negative charge estimate pairs at distance 1", kCat, kDbl},
    {"AP_PosNeg2", "Positive-negative charge estimate pairs at distance 2", kCat, kDbl},
    {"AP_PosNeg3", "Positive-negative charge estimate pairs at distance 3", kCat, kDbl},
    {"AP_PosNeg4", "Positive-negative charge estimate pairs at distance 4", kCat, kDbl},
    {"AP_PosNeg5", "Positive-negative charge estimate pairs at distance 5", kCat, kDbl},
    {"AP_PosNeg6", "Positive-negative charge estimate pairs at distance 6", kCat, kDbl},
    {"AP_RingRing1", "Ring-ring atom pairs at distance 1", kCat, kDbl},
    {"AP_RingRing2", "Ring-ring atom pairs at distance 2", kCat, kDbl},
    {"AP_RingRing3", "Ring-ring atom pairs at distance 3", kCat, kDbl},
    {"AP_RingRing4", "Ring-ring atom pairs at distance 4", kCat, kDbl},
    {"AP_RingRing5", "Ring-ring atom pairs at distance 5", kCat, kDbl},
    {"AP_RingChain1", "Ring-chain atom pairs at distance 1", kCat, kDbl},
    {"AP_RingChain2", "Ring-chain atom pairs at distance 2", kCat, kDbl},
    {"AP_RingChain3", "Ring-chain atom pairs at distance 3", kCat, kDbl},
    {"AP_RingChain4", "Ring-chain atom pairs at distance 4", kCat, kDbl},
    {"AP_RingChain5", "Ring-chain atom pairs at distance 5", kCat, kDbl},
    {"AP_ChainChain1", "Chain-chain atom pairs at distance 1", kCat, kDbl},
    {"AP_ChainChain2", "Chain-chain atom pairs at distance 2", kCat, kDbl},
    {"AP_ChainChain3", "Chain-chain atom pairs at distance 3", kCat, kDbl},
    {"AP_ChainChain4", "Chain-chain atom pairs at distance 4", kCat, kDbl},
}};

}  // namespace

int descriptors_compute_atompairs_ext_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return -1;
    // Zeroing first means a -1 returned after this point leaves all 56 values at 0.0.
    for (int k = 0; k < kAtomPairsExtCount; ++k) values[k].d = 0.0;
    Counts counts{};
    // Scratch growth is the only allocation, so bad_alloc is turned into -1 here.
    try {
        if (compute_counts(mol, counts) < 0) return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // The counts are whole numbers kept as int64_t and are reported as doubles.
    for (int k = 0; k < kAtomPairsExtCount; ++k) values[k].d = static_cast<double>(counts[static_cast<std::size_t>(k)]);
    return kAtomPairsExtCount;
}

// The cache calls descriptors_compute_atompairs_ext_all to fill all 56 slots at once.
void descriptors_register_atompairs_ext() { register_cached_family<AtomPairsExtCache>(kAtomPairsExt); }

}  // namespace vorel::desc
