// Extended BCUT descriptors: the three highest and three lowest eigenvalues of
// the Burden matrices (bcut_eigen.hpp) of eight more atomic properties:
// electron affinity, covalent radius, valence electrons, van der Waals volume,
// oxidation state, lone pairs, aromatic-bond membership and ring count.
#include "descriptors/atom_terms.hpp"
#include "descriptors/bcut.hpp"
#include "descriptors/bcut_family.hpp"
#include "descriptors/element_tables.hpp"
#include "descriptors/families.hpp"

namespace vorel::desc {

namespace {

// BCUT_EA, BCUT_COVALENT_R, BCUT_VALENCE, BCUT_VDW_VOL, BCUT_OXIDATION,
// BCUT_LONE_PAIRS. A 0 entry, a missing element and an element outside 1..53
// take the default row.
struct BcutExtElement {
    int z;
    double electron_affinity, covalent_radius, valence, vdw_volume, oxidation, lone_pairs;
};

// Fallback row, used for an element outside the table and for a zero entry; because its lone_pairs
// is 0, a zero lone-pair entry still yields 0.
constexpr BcutExtElement kDefault = {ELEM_UNKNOWN, 1.0, 0.77, 4, 20.58, 0, 0};

// table_value indexes this array directly by element number once in_element_table accepts the
// element, so each row must sit at its atomic number.
constexpr auto kBcutExtElements = by_atomic_number(std::array<BcutExtElement, 14>{{
    {ELEM_H, 0.754, 0.31, 1, 7.24, 1, 0},
    {ELEM_B, 0.277, 0.84, 3, 17.88, 3, 0},
    {ELEM_C, 1.262, 0.77, 4, 20.58, 4, 0},
    {ELEM_N, -0.07, 0.71, 5, 15.6, 3, 1},
    {ELEM_O, 1.461, 0.66, 6, 14.71, -2, 2},
    {ELEM_F, 3.401, 0.57, 7, 13.31, -1, 3},
    {ELEM_Si, 1.389, 1.11, 4, 38.79, 4, 0},
    {ELEM_P, 0.746, 1.07, 5, 24.43, 5, 1},
    {ELEM_S, 2.077, 1.05, 6, 24.43, 6, 2},
    {ELEM_Cl, 3.612, 1.02, 7, 22.45, -1, 3},
    {ELEM_As, 0.804, 1.19, 5, 26.52, 5, 1},
    {ELEM_Se, 2.021, 1.2, 6, 28.73, 4, 2},
    {ELEM_Br, 3.364, 1.2, 7, 26.52, -1, 3},
    {ELEM_I, 3.059, 1.39, 7, 32.52, -1, 3},
}});

// The member pointer picks the column, so one lookup serves all six tabulated properties; an
// unknown element or a 0.0 cell both give the default row's value.
double table_value(int element, double BcutExtElement::*column) {
    if (!in_element_table(element)) return kDefault.*column;
    const double value = kBcutExtElements[static_cast<std::size_t>(element)].*column;
    return value != 0.0 ? value : kDefault.*column;
}

// The order must match the letter and word lists in descriptors_register_bcut_ext, because
// property p fills slots 6 * p to 6 * p + 5.
enum Property : std::size_t { kEA, kRadius, kValence, kVdW, kOxidation, kLonePairs, kAromatic, kRingCount };

// Rings of the ring list that count for the ring-count property.
constexpr int kMaxRings = 1000;

// Writes one value per heavy atom in heavy-atom order; property indices beyond the enum leave 0
// through the switch default.
void fill_property(const molecule_t* mol, const BurdenGraph& graph, std::size_t index, std::span<double> out) {
    // Ring count: each heavy atom gets the number of rings in the first kMaxRings of the ring list
    // that contain it, so an atom shared by two fused six-membered rings gets 2.
    if (index == kRingCount) {
        thread_local std::vector<int> heavy_of_atom;
        // The thread_local map is reset to -1 on every call, so atoms that are not heavy atoms
        // keep -1 and are skipped below.
        heavy_of_atom.assign(static_cast<std::size_t>(std::max(mol->num_atoms, 0)), -1);
        for (int h = 0; h < graph.n; ++h) heavy_of_atom[graph.atom_of_heavy[h]] = h;
        std::fill(out.begin(), out.end(), 0.0);
        const int rings = mol->rings != nullptr ? std::min(mol->num_rings, kMaxRings) : 0;
        for (int r = 0; r < rings; ++r) {
            const ring_t& ring = mol->rings[r];
            // Clamping keeps the read inside the fixed ring_t atom array even if ring.size is
            // negative or too large.
            const int size = std::clamp(ring.size, 0, RING_MAX_SIZE);
            for (int k = 0; k < size; ++k) {
                const int atom = ring.atoms[k];
                // Out-of-range atom numbers and non-heavy atoms are ignored rather than counted.
                if (atom >= 0 && atom < mol->num_atoms && heavy_of_atom[atom] >= 0) out[heavy_of_atom[atom]] += 1.0;
            }
        }
        return;
    }
    for (int h = 0; h < graph.n; ++h) {
        const atom_t& atom = mol->atoms[graph.atom_of_heavy[h]];
        const int e = atom.element;
        double x = 0.0;
        switch (index) {
            case kEA: x = table_value(e, &BcutExtElement::electron_affinity); break;
            case kRadius: x = table_value(e, &BcutExtElement::covalent_radius); break;
            case kValence: x = table_value(e, &BcutExtElement::valence); break;
            case kVdW: x = table_value(e, &BcutExtElement::vdw_volume); break;
            case kOxidation: x = table_value(e, &BcutExtElement::oxidation); break;
            case kLonePairs: x = table_value(e, &BcutExtElement::lone_pairs); break;
            // 1 if any bond of the atom is aromatic, else 0; a null neighbour bond is skipped.
            case kAromatic:
                for (int k = 0; k < terms::neighbor_count(atom); ++k) {
                    const bond_t* bond = terms::neighbor_bond(mol, atom, k);
                    if (bond != nullptr && bond->aromatic) x = 1.0;
                }
                break;
            default: break;
        }
        out[h] = x;
    }
}

using Cache = FamilyCache<kBcutCount, &descriptors_compute_bcut_ext_all>;

}  // namespace

// Same driver as the plain BCUT family, differing only in the property filler.
int descriptors_compute_bcut_ext_all(const molecule_t* mol, descriptor_value_t* values) {
    return compute_bcut_values(mol, values, &fill_property);
}

void descriptors_register_bcut_ext() {
    // Letters give names such as BCUTea_hi1 and words give descriptions such as "EA BCUT highest
    // eigenvalue", both in Property order.
    const BcutTexts texts({"ea", "r", "v", "vdw", "ox", "lp", "ar", "rc"},
                          {"EA", "Radius", "Valence", "VdW Volume", "Oxidation", "Lone Pair", "Aromatic", "Ring Count"});
    register_cached_family<Cache>(texts.rows);
}

}  // namespace vorel::desc
