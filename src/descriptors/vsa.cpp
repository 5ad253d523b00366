// VSA descriptors: the approximate van der Waals surface area of the heavy
// atoms, summed into bins of four atomic properties: a logP contribution (12
// bins), molar refractivity (10), a fixed charge estimate (14) and a simple
// electrotopological state value (11). Every heavy atom adds its area to
// exactly one bin of each property.
//
// All 47 values come from one pass over the atoms, kept in the per-thread cache
// of the molecule's state; each value is the one a separate pass for that bin
// would give, since the sums run in the same atom order.
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"
#include "descriptors/surface_atom_rules.hpp"

#include <array>
#include <new>

namespace vorel::desc {

namespace {

// Layout of the 47 outputs: SlogP at 0..11, SMR at 12..21, PEOE at 22..35, EState at 36..46.
constexpr int kLogPBins = 12;
constexpr int kMrBins = 10;
constexpr int kChargeBins = 14;
constexpr int kStateBins = 11;
constexpr int kLogPFirst = 0;
constexpr int kMrFirst = kLogPFirst + kLogPBins;
constexpr int kChargeFirst = kMrFirst + kMrBins;
constexpr int kStateFirst = kChargeFirst + kChargeBins;
constexpr int kValueCount = kStateFirst + kStateBins;

// Tables indexed by element number 0..53; entry 0 and every element past 53
// take the default.
constexpr std::size_t kTableSize = 54;

// One override entry for element_table.
struct ElementValue {
    element_t element;
    double value;
};

// Fills every entry with the default, then writes the listed elements in order, so a later
// duplicate entry would win.
template <std::size_t N>
constexpr std::array<double, kTableSize> element_table(double fill, const std::array<ElementValue, N>& entries) {
    std::array<double, kTableSize> table{};
    table.fill(fill);
    for (const auto& entry : entries) table[static_cast<std::size_t>(entry.element)] = entry.value;
    return table;
}

// Carbon has no entry in kRadius, so it takes this default radius.
constexpr double kDefaultRadius = 1.7;
constexpr double kDefaultRefractivity = 2.0;
constexpr double kAreaFactor = 12.56636;  // 4 pi, rounded
// 4π·1.7² with the rounded factor: 12.56636 × 2.89 = 36.3167804, the same area that area_table
// gives every element left at the default radius.
constexpr double kDefaultArea = 36.3167804;

constexpr auto kRadius = element_table<9>(
    kDefaultRadius, {{{ELEM_H, 1.2}, {ELEM_N, 1.55}, {ELEM_O, 1.52}, {ELEM_F, 1.47}, {ELEM_P, 1.8}, {ELEM_S, 1.8},
                      {ELEM_Cl, 1.75}, {ELEM_Br, 1.85}, {ELEM_I, 1.98}}});

// Every unlisted element gets 2.0, which passes two edges and falls in SMR bin 3, [1.82, 2.24).
constexpr auto kRefractivity = element_table<10>(
    kDefaultRefractivity, {{{ELEM_H, 1.06}, {ELEM_C, 2.5}, {ELEM_N, 2.74}, {ELEM_O, 1.55}, {ELEM_F, 0.92},
                            {ELEM_P, 6.92}, {ELEM_S, 7.69}, {ELEM_Cl, 5.85}, {ELEM_Br, 8.88}, {ELEM_I, 14.0}}});

// Area is 4πr² per element. Nitrogen gives 12.56636 × 1.55² ≈ 30.19.
constexpr std::array<double, kTableSize> area_table() {
    std::array<double, kTableSize> area{};
    area[0] = kDefaultArea;
    for (std::size_t e = 1; e < kTableSize; ++e) area[e] = kAreaFactor * (kRadius[e] * kRadius[e]);
    return area;
}

constexpr auto kArea = area_table();

// The cast to unsigned makes a negative element value fail the range check too, so it takes the
// defaults.
constexpr bool in_table(element_t element) {
    const auto e = static_cast<unsigned>(element);
    return e >= 1 && e < kTableSize;
}

// MR bins run 1..10. Carbon's 2.5 passes four edges (up to 2.45) and lands in bin 5, SMR_VSA5.
constexpr int refractivity_bin(double mr) {
    constexpr std::array<double, 9> kEdges = {1.29, 1.82, 2.24, 2.45, 2.75, 3.05, 3.63, 4.25, 5.0};
    return bin_of(mr, kEdges);
}

// f x e / max(d, 1), with e the valence electrons less the hydrogens (8 for the
// halogens) and f 0.5 for the first two periods, 2/9 for the third and 0.125
// beyond.
constexpr double simple_state(element_t element, int heavy_degree, int total_h) {
    // Unlisted elements keep carbon's count of 5 - h. C, N and O keep f = 0.5; every other element
    // takes f from its element number below.
    double e = 5 - total_h;
    double f = 0.5;
    switch (element) {
        case ELEM_C: e = 5 - total_h; break;
        case ELEM_N: e = 6 - total_h; break;
        case ELEM_O: e = 7 - total_h; break;
        case ELEM_F:
        case ELEM_Cl:
        case ELEM_Br:
        case ELEM_I: e = 8; break;
        case ELEM_P: e = 6 - total_h; break;
        case ELEM_S: e = 7 - total_h; break;
        default: break;
    }
    if (element != ELEM_C && element != ELEM_N && element != ELEM_O) {
        const int z = static_cast<int>(element);
        f = z < 11 ? 0.5 : (z < 19 ? 2.0 / 9.0 : 0.125);
    }
    // Degree 0 and degree 1 both divide by 1. A methyl carbon (degree 1, 3 H) gives 0.5 × 2 = 1.0,
    // EState bin 4. A terminal Cl gives 2/9 × 8 ≈ 1.778, which is below 1.81 and so in bin 6.
    return f * e / (heavy_degree > 1 ? heavy_degree : 1);
}

// EState bins run 1..11, one per row of the EState range.
constexpr int state_bin(double s) {
    constexpr std::array<double, 10> kEdges = {-0.39, 0.29, 0.72, 1.17, 1.54, 1.81, 2.05, 2.50, 3.05, 4.69};
    return bin_of(s, kEdges);
}

}  // namespace

// Returns kValueCount on success. All 47 values are zeroed first, so the early -1 for a missing
// heavy graph leaves zeros behind.
int descriptors_compute_vsa_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return VOREL_ERROR_INVALID_INPUT;
    for (int i = 0; i < kValueCount; ++i) values[i].d = 0.0;
    try {
        const HeavyGraph* heavy = shared_data<HeavyGraph>(mol);
        if (heavy == nullptr) return -1;
        for (int h = 0; h < heavy->num_heavy; ++h) {
            const atom_t& atom = mol->atoms[heavy->atom_of_heavy[h]];
            const element_t element = atom.element;
            const bool known = in_table(element);
            const double area = known ? kArea[static_cast<std::size_t>(element)] : kDefaultArea;
            const double mr = known ? kRefractivity[static_cast<std::size_t>(element)] : kDefaultRefractivity;
            const int d = heavy->degree[h];
            const int hydrogens = heavy->total_h[h];
            // Bins are 1-based, hence the -1. An aromatic carbon (0.13) takes SlogP bin 5, index
            // 4. A carbon next to an O has charge 0.15 and takes PEOE bin 11.
            values[kLogPFirst + logp_bin(logp_contribution(element, atom.aromatic, d, hydrogens)) - 1].d += area;
            values[kMrFirst + refractivity_bin(mr) - 1].d += area;
            values[kChargeFirst + charge_bin(fixed_charge(mol, atom)) - 1].d += area;
            values[kStateFirst + state_bin(simple_state(element, d, hydrogens)) - 1].d += area;
        }
        return kValueCount;
    } catch (const std::bad_alloc&) {
        // Zeroes again, so a failure leaves no partial sums.
        for (int i = 0; i < kValueCount; ++i) values[i].d = 0.0;
        return -1;
    }
}

namespace {

using VsaCache = FamilyCache<kValueCount, &descriptors_compute_vsa_all>;

// Short names for the category and value type shared by every row.
constexpr descriptor_category_t kSteric = DESC_CATEGORY_STERIC;
constexpr descriptor_value_type_t kDouble = DESC_VALUE_DOUBLE;

// Row i describes output i of descriptors_compute_vsa_all, so the rows must follow the layout
// constants above.
constexpr std::array<SlotSpec, kValueCount> kVsaRows = {{
    {"SlogP_VSA1", "VSA LogP<-0.4", kSteric, kDouble},
    {"SlogP_VSA2", "VSA LogP[-0.4,-0.2)", kSteric, kDouble},
    {"SlogP_VSA3", "VSA LogP[-0.2,0)", kSteric, kDouble},
    {"SlogP_VSA4", "VSA LogP[0,0.1)", kSteric, kDouble},
    {"SlogP_VSA5", "VSA LogP[0.1,0.15)", kSteric, kDouble},
    {"SlogP_VSA6", "VSA LogP[0.15,0.2)", kSteric, kDouble},
    {"SlogP_VSA7", "VSA LogP[0.2,0.25)", kSteric, kDouble},
    {"SlogP_VSA8", "VSA LogP[0.25,0.3)", kSteric, kDouble},
    {"SlogP_VSA9", "VSA LogP[0.3,0.4)", kSteric, kDouble},
    {"SlogP_VSA10", "VSA LogP[0.4,0.5)", kSteric, kDouble},
    {"SlogP_VSA11", "VSA LogP[0.5,0.6)", kSteric, kDouble},
    {"SlogP_VSA12", "VSA LogP>=0.6", kSteric, kDouble},
    {"SMR_VSA1", "VSA MR<1.29", kSteric, kDouble},
    {"SMR_VSA2", "VSA MR[1.29,1.82)", kSteric, kDouble},
    {"SMR_VSA3", "VSA MR[1.82,2.24)", kSteric, kDouble},
    {"SMR_VSA4", "VSA MR[2.24,2.45)", kSteric, kDouble},
    {"SMR_VSA5", "VSA MR[2.45,2.75)", kSteric, kDouble},
    {"SMR_VSA6", "VSA MR[2.75,3.05)", kSteric, kDouble},
    {"SMR_VSA7", "VSA MR[3.05,3.63)", kSteric, kDouble},
    {"SMR_VSA8", "VSA MR[3.63,4.25)", kSteric, kDouble},
    {"SMR_VSA9", "VSA MR[4.25,5.0)", kSteric, kDouble},
    {"SMR_VSA10", "VSA MR>=5.0", kSteric, kDouble},
    {"PEOE_VSA1", "VSA charge<-0.30", kSteric, kDouble},
    {"PEOE_VSA2", "VSA charge[-0.30,-0.25)", kSteric, kDouble},
    {"PEOE_VSA3", "VSA charge[-0.25,-0.20)", kSteric, kDouble},
    {"PEOE_VSA4", "VSA charge[-0.20,-0.15)", kSteric, kDouble},
    {"PEOE_VSA5", "VSA charge[-0.15,-0.10)", kSteric, kDouble},
    {"PEOE_VSA6", "VSA charge[-0.10,-0.05)", kSteric, kDouble},
    {"PEOE_VSA7", "VSA charge[-0.05,0.00)", kSteric, kDouble},
    {"PEOE_VSA8", "VSA charge[0.00,0.05)", kSteric, kDouble},
    {"PEOE_VSA9", "VSA charge[0.05,0.10)", kSteric, kDouble},
    {"PEOE_VSA10", "VSA charge[0.10,0.15)", kSteric, kDouble},
    {"PEOE_VSA11", "VSA charge[0.15,0.20)", kSteric, kDouble},
    {"PEOE_VSA12", "VSA charge[0.20,0.25)", kSteric, kDouble},
    {"PEOE_VSA13", "VSA charge[0.25,0.30)", kSteric, kDouble},
    {"PEOE_VSA14", "VSA charge>=0.30", kSteric, kDouble},
    {"EState_VSA1", "VSA EState<-0.39", kSteric, kDouble},
    {"EState_VSA2", "VSA EState[-0.39,0.29)", kSteric, kDouble},
    {"EState_VSA3", "VSA EState[0.29,0.72)", kSteric, kDouble},
    {"EState_VSA4", "VSA EState[0.72,1.17)", kSteric, kDouble},
    {"EState_VSA5", "VSA EState[1.17,1.54)", kSteric, kDouble},
    {"EState_VSA6", "VSA EState[1.54,1.81)", kSteric, kDouble},
    {"EState_VSA7", "VSA EState[1.81,2.05)", kSteric, kDouble},
    {"EState_VSA8", "VSA EState[2.05,2.50)", kSteric, kDouble},
    {"EState_VSA9", "VSA EState[2.50,3.05)", kSteric, kDouble},
    {"EState_VSA10", "VSA EState[3.05,4.69)", kSteric, kDouble},
    {"EState_VSA11", "VSA EState>=4.69", kSteric, kDouble},
}};

}  // namespace

// VsaCache is built on descriptors_compute_vsa_all with kValueCount values, and kVsaRows gives
// each of those values its name, description, category and type.
void descriptors_register_vsa() { register_cached_family<VsaCache>(kVsaRows); }

}  // namespace vorel::desc
