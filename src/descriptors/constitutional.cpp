// Constitutional descriptors: heavy atoms classed by element, electronegativity
// and ionisation potential; heavy bonds classed by polarity, ring membership
// and topology; environment classes of C, N, O and S. All 34 values come from
// one pass and are served from the family's per-thread cache.
#include "descriptors/constitutional.hpp"

#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace vorel::desc {
namespace {

// Pauling electronegativity and first ionisation potential (eV); 0 means no
// value. Elements not listed, and every element above 53, have no value.
struct ElementRow {
    element_t element;
    double electronegativity;
    double ionisation_potential;
};

// An ionisation potential of 0 marks no value. Li, Na, Mg, K and Ca therefore never count toward
// HighIP or LowIP, though their low electronegativities still count toward LowEN.
constexpr ElementRow kElementRows[] = {
    {ELEM_H, 2.20, 13.6},   {ELEM_Li, 0.98, 0.0},  {ELEM_B, 2.04, 8.3},    {ELEM_C, 2.55, 11.26},
    {ELEM_N, 3.04, 14.53},  {ELEM_O, 3.44, 13.62}, {ELEM_F, 3.98, 17.42},  {ELEM_Na, 0.93, 0.0},
    {ELEM_Mg, 1.31, 0.0},   {ELEM_Si, 1.90, 8.15}, {ELEM_P, 2.19, 10.49},  {ELEM_S, 2.58, 10.36},
    {ELEM_Cl, 3.16, 12.97}, {ELEM_K, 0.82, 0.0},   {ELEM_Ca, 1.00, 0.0},   {ELEM_As, 2.18, 9.82},
    {ELEM_Se, 2.55, 9.75},  {ELEM_Br, 2.96, 11.81}, {ELEM_I, 2.66, 10.45},
};

// Indexed by element_t's numeric value. Every row in kElementRows must index below 54, because the
// table is built in a constant expression.
constexpr std::size_t kTableSize = 54;  // atomic numbers 0..53
using ElementTable = std::array<double, kTableSize>;

// Builds one table per field at compile time through the member pointer. Unlisted entries stay 0,
// meaning no value.
template <double ElementRow::*Field>
constexpr ElementTable make_table() {
    ElementTable table{};
    for (const ElementRow& row : kElementRows) table[static_cast<std::size_t>(row.element)] = row.*Field;
    return table;
}

constexpr ElementTable CONST_EN = make_table<&ElementRow::electronegativity>();
constexpr ElementTable CONST_IP = make_table<&ElementRow::ionisation_potential>();

// The unsigned cast makes a negative element value wrap to a large index, so it falls through to
// 0.0 like elements above 53.
double table_value(const ElementTable& table, element_t element) {
    const auto z = static_cast<unsigned>(element);
    return z < table.size() ? table[z] : 0.0;
}

// The electronegativity a bond end takes: its table value, or carbon's.
double bond_end_electronegativity(element_t element) {
    const double en = table_value(CONST_EN, element);
    return en > 0.0 ? en : 2.55;
}

bool is_halogen(element_t e) { return e == ELEM_F || e == ELEM_Cl || e == ELEM_Br || e == ELEM_I; }

// The slot order must match kRows, because descriptors_compute_constitutional_all writes values[s]
// in this order.
enum Slot : int {
    kCNO, kCNS, kCNOS, kHeteroHal, kPolarHeavy, kNonPolarHeavy, kPeriod2, kPeriod3,
    kHighEN, kLowEN, kHighIP, kLowIP,
    kPolarBonds, kNonpolarBonds, kHeteroBonds, kCarbonOnlyBonds, kRingDoubleBonds, kChainDoubleBonds,
    kConjugatedBonds, kRotInRing, kMultiRingBonds, kBridgingBonds, kTerminalBonds, kBranchBonds,
    kCsp3Hetero, kCsp2Hetero, kCsp3Hal, kCsp2Hal, kNAromatic, kNAliphatic,
    kOCarbonyl, kOEther, kSThioether, kSOxidized,
    kSlotCount
};
static_assert(kSlotCount == kConstitutionalCount);

// Ring membership from the rings' atom lists (at most the first 1000 rings):
// one bit per ring for every atom, so the rings containing both ends of a bond
// are the set bits of the AND of the two atoms' bit rows.
class RingMembership {
public:
    static constexpr int kMaxRings = 1000;

    // build can be called repeatedly on one instance: assign resets every bit. Example: 70 rings
    // need 2 words per atom. Rows are allocated for all atoms, hydrogens included. Ring entries
    // with out-of-range atom indices are ignored, and a ring size is clamped to RING_MAX_SIZE.
    void build(const molecule_t* mol) {
        num_rings_ = std::clamp(mol->num_rings, 0, kMaxRings);
        words_ = (static_cast<std::size_t>(num_rings_) + 63) / 64;
        bits_.assign(static_cast<std::size_t>(mol->num_atoms) * words_, 0);
        for (int r = 0; r < num_rings_; ++r) {
            const ring_t& ring = mol->rings[r];
            const int size = std::clamp(ring.size, 0, RING_MAX_SIZE);
            for (int k = 0; k < size; ++k) {
                const int atom = ring.atoms[k];
                if (atom < 0 || atom >= mol->num_atoms) continue;
                bits_[static_cast<std::size_t>(atom) * words_ + static_cast<std::size_t>(r) / 64] |=
                    uint64_t{1} << (r % 64);
            }
        }
    }

    // With no rings words_ is 0, so every atom reads as outside any ring.
    bool in_any_ring(int atom) const {
        const uint64_t* row = row_of(atom);
        return std::any_of(row, row + words_, [](uint64_t w) { return w != 0; });
    }

    // Rings whose atom lists hold both atoms, counted up to 2 (all that the
    // bond classes ask).
    int rings_containing_both(int a, int b) const {
        // Rows are read without bounds checks; the only caller passes bond ends already checked
        // against num_atoms.
        const uint64_t* ra = row_of(a);
        const uint64_t* rb = row_of(b);
        int count = 0;
        for (std::size_t w = 0; w < words_ && count < 2; ++w) {
            const uint64_t shared = ra[w] & rb[w];
            // shared & (shared−1) clears the lowest set bit, so a nonzero result means at least
            // two shared rings in this word. Example: 0b101 becomes 0b100, which counts 2. The
            // loop stops once 2 is reached.
            if (shared != 0) count += (shared & (shared - 1)) != 0 ? 2 : 1;
        }
        return std::min(count, 2);
    }

private:
    const uint64_t* row_of(int atom) const { return bits_.data() + static_cast<std::size_t>(atom) * words_; }

    int num_rings_ = 0;
    std::size_t words_ = 0;
    std::vector<uint64_t> bits_;
};

// Each class adds a bool as 0 or 1. Callers skip hydrogens, so kHeteroHal counts every heavy
// non-carbon. Example: Cl counts in HeteroHal, NonPolarHeavy and Period3, in HighEN (3.16 > 3.0)
// and in HighIP (12.97 > 12).
void count_atom_classes(const atom_t& atom, std::array<int, kSlotCount>& counts) {
    const element_t e = atom.element;
    const bool c = e == ELEM_C, n = e == ELEM_N, o = e == ELEM_O, s = e == ELEM_S;
    counts[kCNO] += c || n || o;
    counts[kCNS] += c || n || s;
    counts[kCNOS] += c || n || o || s;
    counts[kHeteroHal] += !c;
    counts[kPolarHeavy] += n || o || s || e == ELEM_P;
    counts[kNonPolarHeavy] += c || e == ELEM_F || e == ELEM_Si || e == ELEM_Cl || e == ELEM_Br || e == ELEM_I;
    counts[kPeriod2] += c || n || o || e == ELEM_F;
    counts[kPeriod3] += e == ELEM_Si || e == ELEM_P || s || e == ELEM_Cl;
    const double en = table_value(CONST_EN, e);
    const double ip = table_value(CONST_IP, e);
    counts[kHighEN] += en > 3.0;
    counts[kLowEN] += en > 0.0 && en < 2.5;
    counts[kHighIP] += ip > 12.0;
    counts[kLowIP] += ip > 0.0 && ip < 10.0;
}

void count_bond_classes(const molecule_t* mol, const RingMembership& rings, const HeavyGraph& graph,
                        std::array<int, kSlotCount>& counts) {
    // Bonds with an out-of-range end, or with a hydrogen at either end, are skipped. This also
    // keeps heavy_of_atom lookups below on heavy atoms only.
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& bond = mol->bonds[j];
        const int a = bond.atom1;
        const int b = bond.atom2;
        if (a < 0 || a >= mol->num_atoms || b < 0 || b >= mol->num_atoms) continue;
        const element_t ea = mol->atoms[a].element;
        const element_t eb = mol->atoms[b].element;
        if (ea == ELEM_H || eb == ELEM_H) continue;

        const double difference = std::fabs(bond_end_electronegativity(ea) - bond_end_electronegativity(eb));
        ++counts[difference > 0.5 ? kPolarBonds : kNonpolarBonds];
        ++counts[ea == ELEM_C && eb == ELEM_C ? kCarbonOnlyBonds : kHeteroBonds];

        // Ring membership is judged from ring atom lists, not ring bonds: any bond whose two ends
        // share a listed ring counts as in that ring.
        const int shared_rings = rings.rings_containing_both(a, b);
        const bool in_ring = shared_rings > 0;
        if (bond.type == BOND_DOUBLE) ++counts[in_ring ? kRingDoubleBonds : kChainDoubleBonds];
        counts[kConjugatedBonds] += bond.aromatic;
        counts[kRotInRing] += bond.type == BOND_SINGLE && !bond.aromatic && in_ring;
        counts[kMultiRingBonds] += shared_rings >= 2;
        // A bond outside every shared ring whose two ends each lie in some ring, such as the bond
        // linking the two rings of biphenyl.
        counts[kBridgingBonds] += !in_ring && rings.in_any_ring(a) && rings.in_any_ring(b);
        // HeavyGraph degree counts heavy neighbours. A bond touching a heavy atom with one heavy
        // neighbour (a methyl carbon, for example) is terminal.
        const int degree_a = graph.degree[graph.heavy_of_atom[a]];
        const int degree_b = graph.degree[graph.heavy_of_atom[b]];
        counts[kTerminalBonds] += degree_a == 1 || degree_b == 1;
        counts[kBranchBonds] += degree_a > 2 || degree_b > 2;
    }
}

// Each neighbour's bond is the entry beside it in neighbor_bonds.
void count_environment(const molecule_t* mol, const atom_t& atom, std::array<int, kSlotCount>& counts) {
    // num counts every listed neighbour, hydrogens and skipped invalid entries included, and the
    // num == 2 tests below use it. Neighbours whose atom or bond index is out of range add no
    // flags.
    const int num = std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS);
    bool has_double = false, has_triple = false, has_aromatic_bond = false;
    bool hetero_neighbor = false, halogen_neighbor = false;
    bool double_to_carbon = false, oxygen_neighbor = false;
    for (int k = 0; k < num; ++k) {
        const int nb = atom.neighbors[k];
        const int bond_index = atom.neighbor_bonds[k];
        if (nb < 0 || nb >= mol->num_atoms || bond_index < 0 || bond_index >= mol->num_bonds) continue;
        const bond_t& bond = mol->bonds[bond_index];
        const element_t ne = mol->atoms[nb].element;
        has_double |= bond.type == BOND_DOUBLE;
        has_triple |= bond.type == BOND_TRIPLE;
        has_aromatic_bond |= bond.aromatic;
        hetero_neighbor |= ne != ELEM_C && ne != ELEM_H;
        halogen_neighbor |= is_halogen(ne);
        double_to_carbon |= ne == ELEM_C && bond.type == BOND_DOUBLE;
        oxygen_neighbor |= ne == ELEM_O;
    }
    switch (atom.element) {
        case ELEM_C:
            // A carbon with any triple bond, or with no neighbours, falls in neither hybridisation
            // class. Any double bond puts it in the sp2 class, otherwise it counts as sp3.
            if (num == 0 || has_triple) break;
            if (!has_double) {
                counts[kCsp3Hetero] += hetero_neighbor;
                counts[kCsp3Hal] += halogen_neighbor;
            } else {
                counts[kCsp2Hetero] += hetero_neighbor;
                counts[kCsp2Hal] += halogen_neighbor;
            }
            break;
        case ELEM_N:
            // Every nitrogen lands in exactly one of the two classes, decided by whether any of
            // its bonds is aromatic.
            ++counts[has_aromatic_bond ? kNAromatic : kNAliphatic];
            break;
        case ELEM_O:
            counts[kOCarbonyl] += double_to_carbon;
            // Ether needs exactly two listed neighbours and no double bond to carbon, so carbonyl
            // and ether never both count for one oxygen.
            counts[kOEther] += num == 2 && !double_to_carbon;
            break;
        case ELEM_S:
            // Any oxygen neighbour makes a sulfur oxidised, which excludes it from thioether. A
            // sulfur with no oxygen neighbour and a neighbour count other than 2 counts in neither
            // class.
            counts[kSThioether] += num == 2 && !oxygen_neighbor;
            counts[kSOxidized] += oxygen_neighbor;
            break;
        default:
            break;
    }
}

using ConstitutionalCache = FamilyCache<kConstitutionalCount, &descriptors_compute_constitutional_all>;

constexpr descriptor_category_t kCategory = DESC_CATEGORY_CONSTITUTIONAL;
constexpr descriptor_value_type_t kDouble = DESC_VALUE_DOUBLE;

// Row order must match the Slot enum, because each row names the value at the same index.
constexpr SlotSpec kRows[kConstitutionalCount] = {
    {"Const_CNO", "Atoms that are C, N, or O", kCategory, kDouble},
    {"Const_CNS", "Atoms that are C, N, or S", kCategory, kDouble},
    {"Const_CNOS", "Atoms that are C, N, O, or S", kCategory, kDouble},
    {"Const_HeteroHal", "Heavy atoms other than carbon", kCategory, kDouble},
    {"Const_PolarHeavy", "Atoms that are N, O, P, or S", kCategory, kDouble},
    {"Const_NonPolarHeavy", "Atoms that are C, F, Si, Cl, Br, or I", kCategory, kDouble},
    {"Const_Period2", "Atoms that are C, N, O, or F", kCategory, kDouble},
    {"Const_Period3", "Atoms that are Si, P, S, or Cl", kCategory, kDouble},
    {"Const_HighEN", "Heavy atoms with electronegativity above 3.0", kCategory, kDouble},
    {"Const_LowEN", "Heavy atoms with electronegativity below 2.5", kCategory, kDouble},
    {"Const_HighIP", "Heavy atoms with ionization potential above 12 eV", kCategory, kDouble},
    {"Const_LowIP", "Heavy atoms with ionization potential below 10 eV", kCategory, kDouble},
    {"Const_PolarBonds", "Heavy-atom bonds with electronegativity difference above 0.5", kCategory, kDouble},
    {"Const_NonpolarBonds", "Heavy-atom bonds with electronegativity difference of 0.5 or less", kCategory, kDouble},
    {"Const_HeteroBonds", "Heavy-atom bonds other than C-C", kCategory, kDouble},
    {"Const_CarbonOnlyBonds", "C-C bonds", kCategory, kDouble},
    {"Const_RingDoubleBonds", "Double bonds in rings", kCategory, kDouble},
    {"Const_ChainDoubleBonds", "Double bonds outside rings", kCategory, kDouble},
    {"Const_ConjugatedBonds", "Aromatic bonds", kCategory, kDouble},
    {"Const_RotInRing", "Non-aromatic single bonds in rings", kCategory, kDouble},
    {"Const_MultiRingBonds", "Bonds shared by two or more rings", kCategory, kDouble},
    {"Const_BridgingBonds", "Bonds joining ring atoms of different rings", kCategory, kDouble},
    {"Const_TerminalBonds", "Bonds to a heavy atom with one heavy neighbor", kCategory, kDouble},
    {"Const_BranchBonds", "Bonds to a heavy atom with more than two heavy neighbors", kCategory, kDouble},
    {"Const_Csp3_Hetero", "sp3 carbons bonded to a heteroatom", kCategory, kDouble},
    {"Const_Csp2_Hetero", "sp2 carbons bonded to a heteroatom", kCategory, kDouble},
    {"Const_Csp3_Hal", "sp3 carbons bonded to a halogen", kCategory, kDouble},
    {"Const_Csp2_Hal", "sp2 carbons bonded to a halogen", kCategory, kDouble},
    {"Const_N_Aromatic", "Nitrogens with an aromatic bond", kCategory, kDouble},
    {"Const_N_Aliphatic", "Nitrogens without an aromatic bond", kCategory, kDouble},
    {"Const_O_Carbonyl", "Oxygens double-bonded to carbon", kCategory, kDouble},
    {"Const_O_Ether", "Two-coordinate oxygens not double-bonded to carbon", kCategory, kDouble},
    {"Const_S_Thioether", "Two-coordinate sulfurs without oxygen neighbors", kCategory, kDouble},
    {"Const_S_Oxidized", "Sulfurs bonded to oxygen", kCategory, kDouble},
};

}  // namespace

// Writes kSlotCount counts into values, so values must hold that many entries, and returns that
// count. It returns −1 for null arguments, a missing heavy graph or a failed allocation.
int descriptors_compute_constitutional_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return -1;
    try {
        const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
        if (graph == nullptr) return -1;
        // Kept per thread so the bit buffer's capacity survives between molecules; build clears it
        // each call.
        thread_local RingMembership rings;
        rings.build(mol);

        std::array<int, kSlotCount> counts{};
        // Hydrogens are skipped. Atom classes and environment classes come from the same pass over
        // heavy atoms, then bonds are counted separately.
        for (int i = 0; i < mol->num_atoms; ++i) {
            const atom_t& atom = mol->atoms[i];
            if (atom.element == ELEM_H) continue;
            count_atom_classes(atom, counts);
            count_environment(mol, atom, counts);
        }
        count_bond_classes(mol, rings, *graph, counts);
        // The integer counts are stored as doubles, matching the double value type every row
        // declares.
        for (int s = 0; s < kSlotCount; ++s) values[s].d = counts[s];
        return kSlotCount;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// Registers the 34 rows against the cache type. Every row is then served from one call of
// descriptors_compute_constitutional_all.
void descriptors_register_constitutional() { register_cached_family<ConstitutionalCache>(kRows); }

}  // namespace vorel::desc
