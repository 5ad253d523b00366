// Element atom pairs: pairs of heavy atoms counted by the element classes of
// the two atoms and by the number of bonds on the shortest path between them,
// for path lengths 1 to 7. Only the graph is read: no rings, aromaticity or
// charges.
//
// Limits kept exactly, since stored results may rely on them: only the first
// 256 atoms of the molecule (by index) take part. An atom of index 256 or more
// is neither a pair member nor a step on a path, so in a larger molecule two
// early atoms joined only through later atoms form no pair. Distances above 7
// are not recorded.
//
// The pair table is built once per molecule state and thread (shared_data) and
// every descriptor of the family reads it. Distances come from the shared
// heavy-atom distance matrix for molecules of up to 256 atoms, and from
// depth-limited breadth-first searches over the first 256 atoms otherwise.
#include "descriptors/close_pairs.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"

#include <array>
#include <cstdint>
#include <new>
#include <utility>

namespace vorel::desc {

namespace {

enum atom_type_t : uint8_t { ATYPE_C, ATYPE_N, ATYPE_O, ATYPE_S, ATYPE_HAL, ATYPE_OTHER, NUM_ATYPES };

constexpr int kMaxDistance = 7;
constexpr int kAtomLimit = 256;

atom_type_t get_atom_type(element_t element) {
    switch (element) {
        case ELEM_C: return ATYPE_C;
        case ELEM_N: return ATYPE_N;
        case ELEM_O: return ATYPE_O;
        case ELEM_S: return ATYPE_S;
        case ELEM_F:
        case ELEM_Cl:
        case ELEM_Br:
        case ELEM_I: return ATYPE_HAL;
        default: return ATYPE_OTHER;
    }
}

// pairs[a][b][d]: heavy-atom pairs of classes a and b at distance d (1..7).
// Symmetric: a pair of two different classes is counted in [a][b][d] and
// [b][a][d], a pair of one class once in [a][a][d].
struct atom_pair_cache_t {
    std::array<std::array<std::array<int32_t, kMaxDistance + 1>, NUM_ATYPES>, NUM_ATYPES> pairs{};

    bool compute(const molecule_t* mol) noexcept {
        pairs = {};
        try {
            const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
            if (graph == nullptr) return false;
            // Heavy atoms are numbered in atom order, so those of atom index
            // below 256 are the first `limit` heavy numbers.
            int limit = 0;
            while (limit < graph->num_heavy && graph->atom_of_heavy[limit] < kAtomLimit) ++limit;
            std::array<atom_type_t, kAtomLimit> type{};
            for (int h = 0; h < limit; ++h) type[h] = get_atom_type(mol->atoms[graph->atom_of_heavy[h]].element);
            const auto count = [&](int i, int j, int d) {
                ++pairs[type[i]][type[j]][d];
                if (type[i] != type[j]) ++pairs[type[j]][type[i]][d];
            };
            if (mol->num_atoms <= kAtomLimit) return for_each_close_heavy_pair(mol, kMaxDistance, count);
            // Searches that neither reach nor pass through the later atoms.
            for_each_close_pair(*graph, limit, kMaxDistance, count);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
};

using PairReader = int64_t (*)(const atom_pair_cache_t&);

template <atom_type_t A, atom_type_t B, int D>
int64_t class_pairs(const atom_pair_cache_t& t) {
    return t.pairs[A][B][D];
}

// Every heavy-atom pair at distance D once: the 21 class pairs a <= b.
template <int D>
int64_t all_pairs(const atom_pair_cache_t& t) {
    int64_t sum = 0;
    for (int a = 0; a < NUM_ATYPES; ++a) {
        for (int b = a; b < NUM_ATYPES; ++b) sum += t.pairs[a][b][D];
    }
    return sum;
}

// N, O and S among themselves at every recorded distance.
int64_t hetero_pairs(const atom_pair_cache_t& t) {
    constexpr std::array<std::pair<atom_type_t, atom_type_t>, 6> kClassPairs = {{
        {ATYPE_N, ATYPE_N}, {ATYPE_N, ATYPE_O}, {ATYPE_N, ATYPE_S},
        {ATYPE_O, ATYPE_O}, {ATYPE_O, ATYPE_S}, {ATYPE_S, ATYPE_S},
    }};
    int64_t sum = 0;
    for (const auto& [a, b] : kClassPairs) {
        for (int d = 1; d <= kMaxDistance; ++d) sum += t.pairs[a][b][d];
    }
    return sum;
}

template <PairReader Read>
vorel_status_t atom_pair_descriptor(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const atom_pair_cache_t* table = shared_data<atom_pair_cache_t>(mol);
    if (table == nullptr) return VOREL_ERROR_MEMORY;
    value->i = Read(*table);
    return VOREL_OK;
}

template <atom_type_t A, atom_type_t B, int D>
constexpr descriptor_compute_fn ap_class = &atom_pair_descriptor<&class_pairs<A, B, D>>;

template <int D>
constexpr descriptor_compute_fn ap_total_d = &atom_pair_descriptor<&all_pairs<D>>;

constexpr descriptor_compute_fn ap_hetero_total = &atom_pair_descriptor<&hetero_pairs>;

constexpr descriptor_category_t kCat = DESC_CATEGORY_COUNTS;
constexpr descriptor_value_type_t kInt = DESC_VALUE_INT;

constexpr std::array<DescriptorSpec, 54> kAtomPairs = {{
    {"AP_CC1", "C-C pairs at topological distance 1", kCat, kInt, ap_class<ATYPE_C, ATYPE_C, 1>},
    {"AP_CC2", "C-C pairs at topological distance 2", kCat, kInt, ap_class<ATYPE_C, ATYPE_C, 2>},
    {"AP_CC3", "C-C pairs at topological distance 3", kCat, kInt, ap_class<ATYPE_C, ATYPE_C, 3>},
    {"AP_CC4", "C-C pairs at topological distance 4", kCat, kInt, ap_class<ATYPE_C, ATYPE_C, 4>},
    {"AP_CC5", "C-C pairs at topological distance 5", kCat, kInt, ap_class<ATYPE_C, ATYPE_C, 5>},
    {"AP_CC6", "C-C pairs at topological distance 6", kCat, kInt, ap_class<ATYPE_C, ATYPE_C, 6>},
    {"AP_CC7", "C-C pairs at topological distance 7", kCat, kInt, ap_class<ATYPE_C, ATYPE_C, 7>},
    {"AP_CN1", "C-N pairs at topological distance 1", kCat, kInt, ap_class<ATYPE_C, ATYPE_N, 1>},
    {"AP_CN2", "C-N pairs at topological distance 2", kCat, kInt, ap_class<ATYPE_C, ATYPE_N, 2>},
    {"AP_CN3", "C-N pairs at topological distance 3", kCat, kInt, ap_class<ATYPE_C, ATYPE_N, 3>},
    {"AP_CN4", "C-N pairs at topological distance 4", kCat, kInt, ap_class<ATYPE_C, ATYPE_N, 4>},
    {"AP_CN5", "C-N pairs at topological distance 5", kCat, kInt, ap_class<ATYPE_C, ATYPE_N, 5>},
    {"AP_CN6", "C-N pairs at topological distance 6", kCat, kInt, ap_class<ATYPE_C, ATYPE_N, 6>},
    {"AP_CN7", "C-N pairs at topological distance 7", kCat, kInt, ap_class<ATYPE_C, ATYPE_N, 7>},
    {"AP_CO1", "C-O pairs at topological distance 1", kCat, kInt, ap_class<ATYPE_C, ATYPE_O, 1>},
    {"AP_CO2", "C-O pairs at topological distance 2", kCat, kInt, ap_class<ATYPE_C, ATYPE_O, 2>},
    {"AP_CO3", "C-O pairs at topological distance 3", kCat, kInt, ap_class<ATYPE_C, ATYPE_O, 3>},
    {"AP_CO4", "C-O pairs at topological distance 4", kCat, kInt, ap_class<ATYPE_C, ATYPE_O, 4>},
    {"AP_CO5", "C-O pairs at topological distance 5", kCat, kInt, ap_class<ATYPE_C, ATYPE_O, 5>},
    {"AP_CS1", "C-S pairs at topological distance 1", kCat, kInt, ap_class<ATYPE_C, ATYPE_S, 1>},
    {"AP_CS2", "C-S pairs at topological distance 2", kCat, kInt, ap_class<ATYPE_C, ATYPE_S, 2>},
    {"AP_CS3", "C-S pairs at topological distance 3", kCat, kInt, ap_class<ATYPE_C, ATYPE_S, 3>},
    {"AP_CHal1", "C-halogen pairs at topological distance 1", kCat, kInt, ap_class<ATYPE_C, ATYPE_HAL, 1>},
    {"AP_CHal2", "C-halogen pairs at topological distance 2", kCat, kInt, ap_class<ATYPE_C, ATYPE_HAL, 2>},
    {"AP_CHal3", "C-halogen pairs at topological distance 3", kCat, kInt, ap_class<ATYPE_C, ATYPE_HAL, 3>},
    {"AP_NN1", "N-N pairs at topological distance 1", kCat, kInt, ap_class<ATYPE_N, ATYPE_N, 1>},
    {"AP_NN2", "N-N pairs at topological distance 2", kCat, kInt, ap_class<ATYPE_N, ATYPE_N, 2>},
    {"AP_NN3", "N-N pairs at topological distance 3", kCat, kInt, ap_class<ATYPE_N, ATYPE_N, 3>},
    {"AP_NN4", "N-N pairs at topological distance 4", kCat, kInt, ap_class<ATYPE_N, ATYPE_N, 4>},
    {"AP_NN5", "N-N pairs at topological distance 5", kCat, kInt, ap_class<ATYPE_N, ATYPE_N, 5>},
    {"AP_NO1", "N-O pairs at topological distance 1", kCat, kInt, ap_class<ATYPE_N, ATYPE_O, 1>},
    {"AP_NO2", "N-O pairs at topological distance 2", kCat, kInt, ap_class<ATYPE_N, ATYPE_O, 2>},
    {"AP_NO3", "N-O pairs at topological distance 3", kCat, kInt, ap_class<ATYPE_N, ATYPE_O, 3>},
    {"AP_NO4", "N-O pairs at topological distance 4", kCat, kInt, ap_class<ATYPE_N, ATYPE_O, 4>},
    {"AP_OO1", "O-O pairs at topological distance 1", kCat, kInt, ap_class<ATYPE_O, ATYPE_O, 1>},
    {"AP_OO2", "O-O pairs at topological distance 2", kCat, kInt, ap_class<ATYPE_O, ATYPE_O, 2>},
    {"AP_OO3", "O-O pairs at topological distance 3", kCat, kInt, ap_class<ATYPE_O, ATYPE_O, 3>},
    {"AP_OO4", "O-O pairs at topological distance 4", kCat, kInt, ap_class<ATYPE_O, ATYPE_O, 4>},
    {"AP_SS1", "S-S pairs at topological distance 1", kCat, kInt, ap_class<ATYPE_S, ATYPE_S, 1>},
    {"AP_SS2", "S-S pairs at topological distance 2", kCat, kInt, ap_class<ATYPE_S, ATYPE_S, 2>},
    {"AP_NS1", "N-S pairs at topological distance 1", kCat, kInt, ap_class<ATYPE_N, ATYPE_S, 1>},
    {"AP_NS2", "N-S pairs at topological distance 2", kCat, kInt, ap_class<ATYPE_N, ATYPE_S, 2>},
    {"AP_NS3", "N-S pairs at topological distance 3", kCat, kInt, ap_class<ATYPE_N, ATYPE_S, 3>},
    {"AP_OS1", "O-S pairs at topological distance 1", kCat, kInt, ap_class<ATYPE_O, ATYPE_S, 1>},
    {"AP_OS2", "O-S pairs at topological distance 2", kCat, kInt, ap_class<ATYPE_O, ATYPE_S, 2>},
    {"AP_HalHal1", "Halogen-halogen pairs at topological distance 1", kCat, kInt, ap_class<ATYPE_HAL, ATYPE_HAL, 1>},
    {"AP_HalHal2", "Halogen-halogen pairs at topological distance 2", kCat, kInt, ap_class<ATYPE_HAL, ATYPE_HAL, 2>},
    {"AP_HalHal3", "Halogen-halogen pairs at topological distance 3", kCat, kInt, ap_class<ATYPE_HAL, ATYPE_HAL, 3>},
    {"AP_TotalD1", "Heavy-atom pairs at topological distance 1", kCat, kInt, ap_total_d<1>},
    {"AP_TotalD2", "Heavy-atom pairs at topological distance 2", kCat, kInt, ap_total_d<2>},
    {"AP_TotalD3", "Heavy-atom pairs at topological distance 3", kCat, kInt, ap_total_d<3>},
    {"AP_TotalD4", "Heavy-atom pairs at topological distance 4", kCat, kInt, ap_total_d<4>},
    {"AP_TotalD5", "Heavy-atom pairs at topological distance 5", kCat, kInt, ap_total_d<5>},
    {"AP_HeteroTotal", "N/O/S heteroatom pairs at distances 1-7", kCat, kInt, ap_hetero_total},
}};

}  // namespace

void descriptors_register_atompairs() { register_family(kAtomPairs); }

}  // namespace vorel::desc
