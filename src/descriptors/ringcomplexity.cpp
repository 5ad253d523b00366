// Ring counts and ring complexity over the smallest set of smallest rings that
// ring perception stored: rings by size, aromatic, aliphatic and heterocyclic
// rings, fused, spiro and bridgehead atoms, the cyclomatic number and two
// weighted complexity indices. One pass fills all 18 values into the family's
// per-thread cache. Nine names are registered earlier by the counts and graph
// families; their registrations here are refused, so those values are computed
// but answered by the earlier descriptors.
#include "descriptors/ringcomplexity.hpp"

#include "descriptors/counts.hpp"
#include "descriptors/families.hpp"
#include "descriptors/molecule_facts.hpp"
#include "descriptors/family.hpp"

#include <algorithm>
#include <new>
#include <array>

namespace vorel::desc {
namespace {

// Walks the stored rings once to count rings by size, aromatic and aliphatic rings and
// heterocycles, and to sum a size-based complexity weight. It then walks heavy atoms and bonds for
// the ring and aromatic fractions, bridgeheads and fused bonds. Fused and spiro atoms come from
// helpers, and the cyclomatic number uses the shared heavy-atom graph's component count. Integer
// results gather in one array indexed by these slots and go to the integer member; the four
// weighted and ratio values are written afterwards as doubles. kRows must follow slot order, since
// row k answers value k.
enum Slot : int {
    kRing3, kRing4, kRing5, kRing6, kRing7, kAromaticRings, kAliphaticRings, kHeterocyclicRings,
    kFusedAtoms, kFusedBonds, kSpiroAtoms, kBridgeheadAtoms, kCyclomatic,
    kComplexityIndex, kSystemComplexity, kRingAtomRatio, kAromaticAtomRatio, kTotalRings,
    kSlotCount
};
// Only the count is checked; the order of names in kRows against the enum is not.
static_assert(kSlotCount == kRingComplexityCount);

bool valid_atom(const molecule_t* mol, int atom) { return atom >= 0 && atom < mol->num_atoms; }

// A ring's member atoms: the first `size` entries of its atom list.
std::span<const int> ring_atoms(const ring_t& ring) {
    // Clamping keeps a negative or oversized ring size from reading outside the fixed atom list.
    return {ring.atoms, static_cast<std::size_t>(std::clamp(ring.size, 0, RING_MAX_SIZE))};
}

int count_fused_atoms(const molecule_t* mol) {
    // Above the limit the count is 0, so the fixed array never needs to grow with the molecule.
    if (mol->num_atoms > kFusedAtomLimit) return 0;
    std::array<int, kFusedAtomLimit> occurrences{};
    for (int r = 0; r < mol->num_rings; ++r) {
        for (const int atom : ring_atoms(mol->rings[r])) {
            if (valid_atom(mol, atom)) ++occurrences[static_cast<std::size_t>(atom)];
        }
    }
    // An atom counts once it appears in two or more stored rings; naphthalene's two junction
    // carbons give 2.
    return static_cast<int>(std::count_if(occurrences.begin(), occurrences.begin() + mol->num_atoms,
                                          [](int n) { return n >= 2; }));
}

using RingComplexityCache = FamilyCache<kRingComplexityCount, &descriptors_compute_ringcomplexity_all>;

constexpr descriptor_category_t kCounts = DESC_CATEGORY_COUNTS;
constexpr descriptor_category_t kProperties = DESC_CATEGORY_PROPERTIES;
constexpr descriptor_value_type_t kInt = DESC_VALUE_INT;
constexpr descriptor_value_type_t kDouble = DESC_VALUE_DOUBLE;

constexpr SlotSpec kRows[kRingComplexityCount] = {
    {"Ring3Count", "Rings of size 3", kCounts, kInt},
    {"Ring4Count", "Rings of size 4", kCounts, kInt},
    {"Ring5Count", "Rings of size 5", kCounts, kInt},
    {"Ring6Count", "Rings of size 6", kCounts, kInt},
    {"Ring7Count", "Rings of size 7", kCounts, kInt},
    {"AromaticRingCount", "Rings whose atoms are all aromatic", kCounts, kInt},
    {"AliphaticRingCount", "Rings with at least one non-aromatic atom", kCounts, kInt},
    {"HeterocyclicRingCount", "Rings containing N, O or S", kCounts, kInt},
    {"FusedRingAtoms", "Atoms shared by two or more rings", kCounts, kInt},
    {"FusedRingBonds", "Ring bonds between atoms that lie in two or more rings", kCounts, kInt},
    {"SpiroAtomCount", "Atoms shared by two rings that share no bond", kCounts, kInt},
    {"BridgeheadAtomCount", "Heavy atoms in three or more rings", kCounts, kInt},
    {"CyclomaticNumber", "Heavy-atom bonds - heavy atoms + fragments", kCounts, kInt},
    {"RingComplexityIndex", "Sum of ring sizes / 6 weighted for aromatic and heteroatom rings", kProperties, kDouble},
    {"RingSystemComplexity", "Ring complexity index + 0.5 x fused atoms + 0.3 x spiro atoms", kProperties, kDouble},
    {"RingAtomRatio", "Ring heavy atoms / heavy atoms", kProperties, kDouble},
    {"AromaticAtomRatio", "Aromatic heavy atoms / heavy atoms", kProperties, kDouble},
    {"TotalRingCount", "Number of rings (smallest set of smallest rings)", kCounts, kInt},
};

}  // namespace

int descriptors_compute_ringcomplexity_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return -1;
    std::array<int64_t, kSlotCount> counts{};
    double complexity = 0.0;
    // A negative ring count is treated as no rings.
    const int num_rings = std::max(mol->num_rings, 0);
    for (int r = 0; r < num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        const std::span<const int> atoms = ring_atoms(ring);
        // An empty ring starts non-aromatic, and any out-of-range member makes a ring
        // non-aromatic, so such rings count as aliphatic.
        bool aromatic = !atoms.empty();
        bool hetero = false;
        for (const int atom : atoms) {
            if (!valid_atom(mol, atom)) {
                aromatic = false;
                continue;
            }
            const atom_t& a = mol->atoms[atom];
            aromatic = aromatic && a.aromatic;
            hetero = hetero || a.element == ELEM_N || a.element == ELEM_O || a.element == ELEM_S;
        }
        const int size = static_cast<int>(atoms.size());
        // Only sizes 3 to 7 have size slots; a ring of 8 counts toward the totals but toward no
        // size.
        if (size >= 3 && size <= 7) ++counts[kRing3 + (size - 3)];
        // Every ring lands in exactly one of aromatic or aliphatic, so the two counts sum to the
        // ring count.
        ++counts[aromatic ? kAromaticRings : kAliphaticRings];
        counts[kHeterocyclicRings] += hetero;
        // The weight is size/6, times 1.5 if the ring is aromatic and 1.2 if it holds N, O or S.
        // Benzene gives 1.5, pyridine 1.8 and cyclopentane about 0.833.
        double weight = size / 6.0;
        if (aromatic) weight *= 1.5;
        if (hetero) weight *= 1.2;
        complexity += weight;
    }

    int heavy = 0, ring_heavy = 0, aromatic_heavy = 0;
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        if (atom.element == ELEM_H) continue;
        ++heavy;
        // Ring membership here comes from each atom's ring_count rather than the stored ring
        // lists; more than two rings marks a bridgehead.
        ring_heavy += atom.ring_count > 0;
        aromatic_heavy += atom.aromatic;
        counts[kBridgeheadAtoms] += atom.ring_count > 2;
    }

    int heavy_bonds = 0;
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& bond = mol->bonds[j];
        if (!valid_atom(mol, bond.atom1) || !valid_atom(mol, bond.atom2)) continue;
        const atom_t& a = mol->atoms[bond.atom1];
        const atom_t& b = mol->atoms[bond.atom2];
        heavy_bonds += a.element != ELEM_H && b.element != ELEM_H;
        // A fused bond is a ring bond whose two ends each lie in more than one ring; bonds with
        // out-of-range ends were skipped above.
        counts[kFusedBonds] += bond.in_ring && a.ring_count > 1 && b.ring_count > 1;
    }

    counts[kFusedAtoms] = count_fused_atoms(mol);
    try {
        // Only an allocation failure from the spiro count is caught, and it becomes -1.
        counts[kSpiroAtoms] = count_spiro_atoms(mol);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
    if (graph == nullptr) return -1;
    // Heavy-atom bonds minus heavy atoms plus components: benzene gives 6 − 6 + 1 = 1, and
    // naphthalene gives 11 − 10 + 1 = 2.
    counts[kCyclomatic] = heavy_bonds - heavy + graph->num_components;
    counts[kTotalRings] = num_rings;

    // Every slot gets its integer first; the four double slots are overwritten afterwards, so
    // their d values are the last stores.
    for (int s = 0; s < kSlotCount; ++s) values[s].i = counts[s];
    values[kComplexityIndex].d = complexity;
    // With no rings the value is 0. Naphthalene gives 3.0 from two aromatic rings, plus 0.5 × 2
    // fused atoms, for 4.0.
    values[kSystemComplexity].d =
        num_rings == 0 ? 0.0
                       : complexity + 0.5 * static_cast<double>(counts[kFusedAtoms]) +
                             0.3 * static_cast<double>(counts[kSpiroAtoms]);
    // Both ratios are 0 when the molecule has no heavy atoms.
    values[kRingAtomRatio].d = heavy > 0 ? static_cast<double>(ring_heavy) / heavy : 0.0;
    values[kAromaticAtomRatio].d = heavy > 0 ? static_cast<double>(aromatic_heavy) / heavy : 0.0;
    return kSlotCount;
}

void descriptors_register_ringcomplexity() { register_cached_family<RingComplexityCache>(kRows); }

}  // namespace vorel::desc
