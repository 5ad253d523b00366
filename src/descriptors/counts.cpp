// Element and structural counts. All 190 values of a molecule are counted in
// one pass over its atoms, bonds and rings and kept as per-molecule shared
// data, so asking for every count costs one walk instead of 190.
#include "descriptors/counts.hpp"

#include "descriptors/families.hpp"
#include "descriptors/family.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <vector>

namespace vorel::desc {

namespace {

// Highest atomic number kept in the per-element tally: by_element has slots 0 to 118, indexed by
// atomic number. An atom whose element falls outside that range is left out of the element and
// hydrogen totals only; every other count still sees it.
constexpr int kMaxElement = 118;

bool is_halogen(int z) { return z == ELEM_F || z == ELEM_Cl || z == ELEM_Br || z == ELEM_I; }

// Up and down bonds are single bonds that carry an E/Z direction mark, so they count as single
// here. BOND_RING_SINGLE is not included; count_bonds adds it to SingleBondCount on its own.
bool is_single_type(bond_type_t type) { return type == BOND_SINGLE || type == BOND_UP || type == BOND_DOWN; }

// True when any bond at atom_idx other than except_bond carries an up or down mark, in either its
// type or its stereo_type. Neighbour bond indices outside the bond array are skipped.
bool has_direction_mark(const molecule_t* mol, int atom_idx, int except_bond) {
    const atom_t& atom = mol->atoms[atom_idx];
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const int b = atom.neighbor_bonds[k];
        if (b == except_bond || b < 0 || b >= mol->num_bonds) continue;
        const bond_t& bond = mol->bonds[b];
        // A mark inside an aromatic ring survives only in stereo_type: the
        // bond itself became aromatic.
        if (bond.type == BOND_UP || bond.type == BOND_DOWN) return true;
        if (bond.stereo_type == BOND_UP || bond.stereo_type == BOND_DOWN) return true;
    }
    return false;
}

// A double bond with a cis/trans value, or one written with a direction mark
// on both sides: the parser keeps E/Z as "/" and "\" bonds and never fills in
// the cis/trans field, so the marks are what say the bond's geometry is given.
bool is_stereo_double_bond(const molecule_t* mol, int b) {
    const bond_t& bond = mol->bonds[b];
    // An explicit cis/trans value is enough by itself, whatever the bond type.
    if (bond.stereo != STEREO_NONE) return true;
    // Both ends need a marked bond other than the double bond itself. For F/C=C/F each carbon has
    // a marked single bond, so the bond counts. For F/C=CF only one end is marked, so it does not.
    return bond.type == BOND_DOUBLE && has_direction_mark(mol, bond.atom1, b) && has_direction_mark(mol, bond.atom2, b);
}

// What one atom's neighbourhood says, gathered once per atom.
struct AtomView {
    // Neighbours that are not hydrogen, over entries whose atom and bond indices are both in
    // range.
    int heavy_neighbors = 0;
    int hydrogen_neighbors = 0;
    int oxygen_neighbors = 0;
    int double_bonds = 0;
    int triple_bonds = 0;
    int single_type_bonds = 0;
    // Counted rather than flagged so that SulfoneCount can ask for exactly two S=O bonds.
    int double_bonded_oxygens = 0;
    bool double_to_oxygen = false;
    bool single_to_protonated_oxygen = false;  // carboxyl OH
    bool single_to_ester_oxygen = false;       // O without H and with two heavy neighbours
    bool non_multiple_to_nitrogen = false;     // amide N
    // Read only by the ether test, which wants an oxygen between exactly two carbons.
    int carbon_neighbors = 0;
};

// Hydrogens on an atom: the implicit count, with negative values read as zero, plus neighbours
// that are hydrogen atoms. For an OH oxygen with one implicit H and no explicit H this gives 1.
int total_hydrogens(const molecule_t* mol, int idx) {
    const atom_t& atom = mol->atoms[idx];
    int h = atom.implicit_h_count > 0 ? atom.implicit_h_count : 0;
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const int nb = atom.neighbors[k];
        if (nb >= 0 && nb < mol->num_atoms && mol->atoms[nb].element == ELEM_H) ++h;
    }
    return h;
}

// Neighbours that are not hydrogen. Neighbour indices outside the atom array are skipped.
int heavy_neighbor_count(const molecule_t* mol, int idx) {
    const atom_t& atom = mol->atoms[idx];
    int heavy = 0;
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const int nb = atom.neighbors[k];
        if (nb >= 0 && nb < mol->num_atoms && mol->atoms[nb].element != ELEM_H) ++heavy;
    }
    return heavy;
}

// Walks neighbors[k] together with neighbor_bonds[k]. An entry is dropped entirely if either index
// is out of range. For an oxygen reached by a single-type bond, it also looks at that oxygen's own
// hydrogens and heavy neighbours, which tells an acid OH apart from an ester oxygen.
AtomView view_atom(const molecule_t* mol, int idx) {
    AtomView v;
    const atom_t& atom = mol->atoms[idx];
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const int nb = atom.neighbors[k];
        const int b = atom.neighbor_bonds[k];
        if (nb < 0 || nb >= mol->num_atoms || b < 0 || b >= mol->num_bonds) continue;
        const int z = mol->atoms[nb].element;
        const bond_type_t type = mol->bonds[b].type;
        if (z == ELEM_H) {
            ++v.hydrogen_neighbors;
        } else {
            ++v.heavy_neighbors;
        }
        if (z == ELEM_C) ++v.carbon_neighbors;
        if (type == BOND_DOUBLE) ++v.double_bonds;
        if (type == BOND_TRIPLE) ++v.triple_bonds;
        if (is_single_type(type)) ++v.single_type_bonds;
        if (z == ELEM_O) {
            ++v.oxygen_neighbors;
            if (type == BOND_DOUBLE) {
                v.double_to_oxygen = true;
                ++v.double_bonded_oxygens;
            } else if (is_single_type(type)) {
                const int oh = total_hydrogens(mol, nb);
                if (oh >= 1) v.single_to_protonated_oxygen = true;
                // Two heavy neighbours means the atom being viewed plus one more, as in C(=O)-O-C.
                // An OH oxygen fails the no-hydrogen test instead.
                if (oh == 0 && heavy_neighbor_count(mol, nb) == 2) v.single_to_ester_oxygen = true;
            }
        }
        // Any bond that is not double or triple qualifies, including aromatic ones, so an aromatic
        // N next to a C=O also sets the amide flag.
        if (z == ELEM_N && type != BOND_DOUBLE && type != BOND_TRIPLE) v.non_multiple_to_nitrogen = true;
    }
    return v;
}

// Ring members actually stored (a ring record holds at most RING_MAX_SIZE).
int stored_size(const ring_t& ring) { return ring.size < 0 ? 0 : std::min(ring.size, RING_MAX_SIZE); }

}  // namespace

// Two rings through the same atom share a bond exactly when they share a bond
// at that atom.
int64_t count_spiro_atoms(const molecule_t* mol) {
    // With fewer than two rings no atom can be spiro, and the per-atom table is never allocated.
    if (mol->num_rings < 2) return 0;
    // rings_of[a] lists the indices of the rings that pass through atom a. This allocation and the
    // push_backs below can throw std::bad_alloc, which compute turns into a failure.
    std::vector<std::vector<int>> rings_of(static_cast<std::size_t>(mol->num_atoms));
    for (int r = 0; r < mol->num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        for (int k = 0; k < stored_size(ring); ++k) {
            const int a = ring.atoms[k];
            // Ring atom indices outside the atom array are ignored.
            if (a >= 0 && a < mol->num_atoms) rings_of[a].push_back(r);
        }
    }
    // The two ring bonds of ring r at atom a.
    auto bonds_at = [&](int r, int a) {
        const ring_t& ring = mol->rings[r];
        const int size = stored_size(ring);
        std::array<int, 2> out{-1, -1};
        for (int k = 0; k < size; ++k) {
            if (ring.atoms[k] == a) {
                out[0] = ring.bonds[k];
                // The code takes ring.bonds[k] and ring.bonds[k-1] as the two bonds at
                // ring.atoms[k], wrapping at the start: with k = 0 and size 5, the second bond is
                // bonds[4]. An atom the ring does not hold leaves {-1, -1}.
                out[1] = ring.bonds[(k + size - 1) % size];
            }
        }
        return out;
    };
    int64_t count = 0;
    for (int a = 0; a < mol->num_atoms; ++a) {
        const auto& rings = rings_of[a];
        bool spiro = false;
        for (std::size_t x = 0; x < rings.size() && !spiro; ++x) {
            const auto bx = bonds_at(rings[x], a);
            for (std::size_t y = x + 1; y < rings.size() && !spiro; ++y) {
                const auto by = bonds_at(rings[y], a);
                bool shared = false;
                for (const int p : bx)
                    for (const int q : by) shared = shared || (p >= 0 && p == q);
                // A single pair of rings that shares no bond at a makes a spiro. In
                // spiro[4.4]nonane the centre atom has four distinct ring bonds, so it qualifies.
                // At a naphthalene fusion atom both rings hold the fusion bond, so it does not.
                spiro = !shared;
            }
        }
        // Adds 0 or 1, so an atom in many ring pairs is still counted once.
        count += spiro;
    }
    return count;
}

namespace {

// One int64 per CountsSlot, filled in one go by compute. The per-molecule shared copy of this
// struct is what every desc_ function reads from.
struct CountValues {
    std::array<int64_t, kCountsSlotCount> v{};

    int64_t& at(CountsSlot slot) { return v[slot]; }

    // A single pass over the atoms fills the per-atom slots. It also hands back three totals that
    // compute needs later: atoms per element, implicit hydrogens on heavy atoms, and implicit
    // hydrogens on heavy atoms that are not halogens.
    void count_atoms(const molecule_t* mol, std::array<int64_t, kMaxElement + 1>& by_element,
                     int64_t& implicit_h_of_heavy, int64_t& implicit_h_unsaturation) {
        for (int i = 0; i < mol->num_atoms; ++i) {
            const atom_t& atom = mol->atoms[i];
            const int z = static_cast<int>(atom.element);
            const bool in_table = z >= 0 && z <= kMaxElement;
            if (in_table) ++by_element[z];
            // Anything that is not hydrogen is heavy, including elements outside the tally range.
            const bool heavy = z != ELEM_H;
            const int implicit_h = atom.implicit_h_count > 0 ? atom.implicit_h_count : 0;
            if (heavy) implicit_h_of_heavy += implicit_h;
            if (heavy && !is_halogen(z)) implicit_h_unsaturation += implicit_h;

            const AtomView nb = view_atom(mol, i);
            // Explicit hydrogen neighbours are added to the implicit count. Each group test below
            // therefore gives the same answer whether hydrogens are written as atoms or as counts.
            const int total_h = implicit_h + nb.hydrogen_neighbors;
            const bool carbon = z == ELEM_C;
            const bool nitrogen = z == ELEM_N;
            const bool oxygen = z == ELEM_O;
            const bool sulfur = z == ELEM_S;

            if (z != ELEM_C && z != ELEM_H) ++at(kCount_HeteroatomCount);
            if (is_halogen(z)) ++at(kCount_HalogenCount);
            if (atom.aromatic) ++at(kCount_AromaticAtomCount);
            if (carbon) {
                // Hybridisation is judged only from bond orders and the aromatic flag. A carbon
                // with no multiple bond is sp3, one that is aromatic or has a double but no triple
                // bond is sp2, and any triple bond makes it sp.
                if (!atom.aromatic && nb.double_bonds == 0 && nb.triple_bonds == 0) ++at(kCount_SP3CarbonCount);
                if (atom.aromatic || (nb.double_bonds > 0 && nb.triple_bonds == 0)) ++at(kCount_SP2CarbonCount);
                if (nb.triple_bonds > 0) ++at(kCount_SPCarbonCount);
                if (nb.heavy_neighbors == 4) ++at(kCount_QuaternaryCarbonCount);
                // The three group tests are made at the carbon. Acetic acid's carbonyl carbon has
                // =O and an -OH, so it is a carboxyl. Methyl acetate's has =O and an -O- with no H
                // and two heavy neighbours, so it is an ester.
                if (nb.double_to_oxygen && nb.single_to_protonated_oxygen) ++at(kCount_CarboxylCount);
                if (nb.double_to_oxygen && nb.single_to_ester_oxygen) ++at(kCount_EsterCount);
                if (nb.double_to_oxygen && nb.non_multiple_to_nitrogen) ++at(kCount_AmideCount);
                // Methane has no heavy neighbour, so it is not a methyl.
                if (nb.heavy_neighbors == 1 && total_h == 3) ++at(kCount_MethylCount);
                // Only methylenes outside any ring count; ring CH2 groups are skipped.
                if (atom.ring_count == 0 && nb.heavy_neighbors == 2 && total_h == 2) ++at(kCount_MethyleneCount);
                if (!atom.aromatic && nb.heavy_neighbors == 3 && total_h == 1) ++at(kCount_MethineCount);
                // Every carbon is counted as exactly one of aromatic or aliphatic.
                ++at(atom.aromatic ? kCount_AromaticCarbonCount : kCount_AliphaticCarbonCount);
            }
            if (heavy) {
                // AtomCount and HeavyAtomCount are incremented together, so they always hold the
                // same value.
                ++at(kCount_AtomCount);
                ++at(kCount_HeavyAtomCount);
                ++at(atom.ring_count > 0 ? kCount_RingAtomCount : kCount_ChainAtomCount);
                // Terminal, branch-point and bridgehead tests use num_neighbors, which includes
                // explicit hydrogens. The Degree counts use heavy neighbours only. Methane written
                // with four explicit H is a branch point, but it counts toward no Degree count.
                if (atom.num_neighbors == 1) ++at(kCount_TerminalAtomCount);
                if (atom.num_neighbors >= 3) ++at(kCount_BranchPointCount);
                if (atom.ring_count >= 2 && atom.num_neighbors >= 3) ++at(kCount_BridgeheadAtomCount);
                if (nb.heavy_neighbors == 2) ++at(kCount_Degree2AtomCount);
                if (nb.heavy_neighbors == 3) ++at(kCount_Degree3AtomCount);
                if (nb.heavy_neighbors == 4) ++at(kCount_Degree4AtomCount);
                // Conjugated means aromatic, or at least one double bond next to at least one
                // single-type bond on the same atom.
                if (atom.aromatic || (nb.double_bonds > 0 && nb.single_type_bonds > 0)) {
                    ++at(kCount_ConjugatedAtomCount);
                }
            } else {
                // Every hydrogen atom record counts as explicit, whatever it is bonded to.
                ++at(kCount_ExplicitHCount);
            }
            // Every N and O is an acceptor, with no check for charge or environment. Water's
            // oxygen with two implicit H adds 1 acceptor, 1 donor and 2 acidic protons.
            if (nitrogen || oxygen) {
                ++at(kCount_HBondAcceptorCount);
                if (total_h >= 1) ++at(kCount_HBondDonorCount);
                at(kCount_AcidicProtonCount) += total_h;
            }
            if (nitrogen) {
                // Only the heavy-neighbour count and hydrogens are checked, so an amide NH2 also
                // counts as a primary amine.
                if (!atom.aromatic && nb.heavy_neighbors == 1 && total_h >= 2) ++at(kCount_PrimaryAmineCount);
                if (!atom.aromatic && nb.heavy_neighbors == 2 && total_h == 1) ++at(kCount_SecondaryAmineCount);
                if (!atom.aromatic && nb.heavy_neighbors == 3 && total_h == 0) ++at(kCount_TertiaryAmineCount);
                if (atom.aromatic) ++at(kCount_AromaticNitrogenCount);
                // Any positive nitrogen with two oxygen neighbours counts, whatever the bond
                // types.
                if (atom.charge > 0 && nb.oxygen_neighbors == 2) ++at(kCount_NitroCount);
            }
            if (oxygen) {
                // Water has no heavy neighbour, so it is not a hydroxyl.
                if (nb.heavy_neighbors == 1 && total_h >= 1) ++at(kCount_HydroxylCount);
                // The single-bonded oxygen of an ester also meets these tests and counts as an
                // ether.
                if (!atom.aromatic && total_h == 0 && nb.double_bonds == 0 && atom.num_neighbors >= 2 &&
                    nb.carbon_neighbors == 2) {
                    ++at(kCount_EtherCount);
                }
            }
            if (sulfur) {
                if (nb.heavy_neighbors == 1 && total_h >= 1) ++at(kCount_ThiolCount);
                if (nb.double_bonded_oxygens == 2) ++at(kCount_SulfoneCount);
            }
            if (nitrogen || oxygen || sulfur) ++at(kCount_PolarAtomCount);
            if (atom.charge != 0) ++at(kCount_FormalChargeCount);
            if (atom.charge > 0) ++at(kCount_PositiveChargeCount);
            if (atom.charge < 0) ++at(kCount_NegativeChargeCount);
            // The sum of all formal charges; for example, a nitro group written as [N+] and [O-]
            // adds 0.
            at(kCount_NetCharge) += atom.charge;
            if (atom.chirality != CHIRALITY_NONE) ++at(kCount_ChiralCenterCount);
        }
    }

    void count_bonds(const molecule_t* mol) {
        // Bonds whose endpoints are out of range still count toward the total and the type and
        // ring counts below, which come before the endpoint check.
        at(kCount_TotalBondCount) = mol->num_bonds;
        for (int b = 0; b < mol->num_bonds; ++b) {
            const bond_t& bond = mol->bonds[b];
            const bond_type_t type = bond.type;
            if (is_single_type(type) || type == BOND_RING_SINGLE) ++at(kCount_SingleBondCount);
            if (type == BOND_DOUBLE) ++at(kCount_DoubleBondCount);
            if (type == BOND_TRIPLE) ++at(kCount_TripleBondCount);
            // Uses the bond's aromatic flag, which is independent of its type.
            if (bond.aromatic) ++at(kCount_AromaticBondCount);
            if (bond.in_ring) ++at(kCount_RingBondCount);
            if (bond.atom1 < 0 || bond.atom1 >= mol->num_atoms || bond.atom2 < 0 || bond.atom2 >= mol->num_atoms) {
                continue;
            }
            // Both endpoint indices are known valid from here on.
            if (is_stereo_double_bond(mol, b)) ++at(kCount_StereoDoubleBondCount);
            const int z1 = mol->atoms[bond.atom1].element;
            const int z2 = mol->atoms[bond.atom2].element;
            // The bond must be a non-ring, single-type bond between heavy atoms that each have at
            // least two heavy neighbours. Butane's middle C-C qualifies; its end bonds do not,
            // because a methyl has one heavy neighbour.
            if (!bond.in_ring && is_single_type(type) && z1 != ELEM_H && z2 != ELEM_H &&
                heavy_neighbor_count(mol, bond.atom1) >= 2 && heavy_neighbor_count(mol, bond.atom2) >= 2) {
                ++at(kCount_RotatableBondCount);
            }
            const bool c_and = z1 == ELEM_C || z2 == ELEM_C;
            // Counts C=O bonds, not carbonyl carbons, so CO2 adds 2.
            if (type == BOND_DOUBLE && c_and && (z1 == ELEM_O || z2 == ELEM_O)) ++at(kCount_CarbonylCount);
            if (type == BOND_TRIPLE && c_and && (z1 == ELEM_N || z2 == ELEM_N)) ++at(kCount_NitrileCount);
        }
    }

    // RingCount is num_rings taken as is; the loop then sorts each ring into the ring classes.
    void count_rings(const molecule_t* mol) {
        at(kCount_RingCount) = mol->num_rings;
        for (int r = 0; r < mol->num_rings; ++r) {
            const ring_t& ring = mol->rings[r];
            bool hetero = false;
            bool all_carbon = true;
            for (int k = 0; k < stored_size(ring); ++k) {
                const int a = ring.atoms[k];
                // Out-of-range atoms are skipped, so a ring with no valid stored atom keeps
                // all_carbon true and counts as a carbocycle.
                if (a < 0 || a >= mol->num_atoms) continue;
                const int z = mol->atoms[a].element;
                if (z != ELEM_C && z != ELEM_H) hetero = true;
                if (z != ELEM_C) all_carbon = false;
            }
            // Saturated: single bonds only and no aromatic atom or bond.
            bool unsaturated = false;
            for (int k = 0; k < stored_size(ring); ++k) {
                const int b = ring.bonds[k];
                const int a = ring.atoms[k];
                // One aromatic member atom is enough to make the ring unsaturated, even when every
                // bond is single.
                if (a >= 0 && a < mol->num_atoms && mol->atoms[a].aromatic) unsaturated = true;
                if (b < 0 || b >= mol->num_bonds) continue;
                const bond_t& bond = mol->bonds[b];
                if (bond.aromatic || bond.type == BOND_DOUBLE || bond.type == BOND_TRIPLE ||
                    bond.type == BOND_AROMATIC) {
                    unsaturated = true;
                }
            }
            // Every ring is counted as exactly one of aromatic or aliphatic, by the ring's own
            // flag.
            ++at(ring.aromatic ? kCount_AromaticRingCount : kCount_AliphaticRingCount);
            if (hetero) ++at(kCount_HeterocycleCount);
            if (hetero && ring.aromatic) ++at(kCount_AromaticHeterocycleCount);
            // The size classes use the recorded ring.size, not the clamped stored size.
            if (ring.size == 3) ++at(kCount_Ring3Count);
            if (ring.size == 4) ++at(kCount_Ring4Count);
            if (ring.size == 5) ++at(kCount_Ring5Count);
            if (ring.size == 6) ++at(kCount_Ring6Count);
            if (ring.size >= 7) ++at(kCount_LargeRingCount);
            if (ring.aromatic && ring.size == 5) ++at(kCount_Aromatic5RingCount);
            if (ring.aromatic && ring.size == 6) ++at(kCount_Aromatic6RingCount);
            if (!ring.aromatic && !unsaturated) ++at(kCount_SaturatedRingCount);
            if (all_carbon) ++at(kCount_CarbocycleCount);
        }
    }

    bool compute(const molecule_t* mol) {
        // Every slot is built by increments, so the array must start from zero each time compute
        // runs.
        v.fill(0);
        std::array<int64_t, kMaxElement + 1> by_element{};
        int64_t implicit_h_of_heavy = 0;
        int64_t implicit_h_unsaturation = 0;
        count_atoms(mol, by_element, implicit_h_of_heavy, implicit_h_unsaturation);
        count_bonds(mol);
        count_rings(mol);
        // Spiro counting is the only step here that allocates. A std::bad_alloc becomes a false
        // return, which read_count reports as a memory error.
        try {
            at(kCount_SpiroAtomCount) = count_spiro_atoms(mol);
        } catch (const std::bad_alloc&) {
            return false;
        }

#define VOREL_COUNTS_ELEMENT(name, snake, description, z) \
    if constexpr ((z) > 0) v[kCount_##name] = by_element[z];
        // Expands to one statement per row. Only element rows (z > 0) copy their tally; structural
        // rows are removed at compile time. The hydrogen row gets explicit H only here and is
        // overwritten on the next line.
        COUNTS_DESCRIPTORS(VOREL_COUNTS_ELEMENT)
#undef VOREL_COUNTS_ELEMENT
        at(kCount_HydrogenCount) = by_element[ELEM_H] + implicit_h_of_heavy;

        const int64_t fragments = mol->num_fragments;
        // A positive num_fragments is used as is. Otherwise a molecule with atoms is one fragment
        // and an empty one has none.
        at(kCount_FragmentCount) = fragments > 0 ? fragments : (mol->num_atoms > 0 ? 1 : 0);

        const int64_t c = by_element[ELEM_C];
        const int64_t n = by_element[ELEM_N];
        const int64_t x = by_element[ELEM_F] + by_element[ELEM_Cl] + by_element[ELEM_Br] + by_element[ELEM_I];
        const int64_t h = by_element[ELEM_H] + implicit_h_unsaturation;
        // DBE = (2C + N + 2 - H - X) / 2, with integer division, and other elements ignored.
        // Benzene with six implicit H gives (12 + 0 + 2 - 6 - 0) / 2 = 4.
        at(kCount_UnsaturationCount) = (2 * c + n + 2 - h - x) / 2;
        return true;
    }
};

// Shared body of every counts descriptor. It rejects null arguments, then reads the slot from the
// molecule's shared CountValues. A null result from shared_data is reported as VOREL_ERROR_MEMORY;
// on success the count goes into value->i.
vorel_status_t read_count(const molecule_t* mol, descriptor_value_t* value, CountsSlot slot) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const CountValues* counts = shared_data<CountValues>(mol);
    if (counts == nullptr) return VOREL_ERROR_MEMORY;
    value->i = counts->v[slot];
    return VOREL_OK;
}

}  // namespace

// Expands to one desc_<snake> per row, each bound to its own slot.
#define VOREL_COUNTS_DEFINE(name, snake, description, z)                             \
    vorel_status_t desc_##snake(const molecule_t* mol, descriptor_value_t* value) { \
        return read_count(mol, value, kCount_##name);                                \
    }
COUNTS_DESCRIPTORS(VOREL_COUNTS_DEFINE)
#undef VOREL_COUNTS_DEFINE

void descriptors_register_counts() {
// Each row becomes a spec with the name as a string, its description, the counts category, an
// integer value type and its compute function, in the same order as the slots.
#define VOREL_COUNTS_ROW(name, snake, description, z) \
    {#name, description, DESC_CATEGORY_COUNTS, DESC_VALUE_INT, &desc_##snake},
    static constexpr DescriptorSpec kRows[] = {COUNTS_DESCRIPTORS(VOREL_COUNTS_ROW)};
#undef VOREL_COUNTS_ROW
    // The rows are handed over in list order, so registration order equals slot order.
    register_family(kRows);
}

}  // namespace vorel::desc
