// Molecular quantum numbers MQN1..MQN42: atom, bond, polarity, topology and
// ring counts. Counts that the counts family already defines with the same
// rule are answered by it; the others are counted in one pass per molecule
// state and shared by the family's compute functions.
//
// Bond counts (MQN13..MQN18) take bonds between two heavy atoms only, so a
// molecule gives the same numbers whether its hydrogens are written as atoms
// or not.
#include "descriptors/counts.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"

#include <array>
#include <cstdint>
#include <new>

namespace vorel::desc {
namespace {

// The counts this family computes itself, by MQN number.
enum MqnIndex : int {
    // Each enumerator equals its MQN number and indexes MqnCounts::v directly; numbers answered by
    // the counts family have no entry here.
    kAcyclicN = 8, kCyclicN = 9, kAcyclicO = 10, kCyclicO = 11,
    kAcyclicSingle = 13, kAcyclicDouble = 14, kAcyclicTriple = 15,
    kCyclicSingle = 16, kCyclicDouble = 17, kCyclicTriple = 18,
    kAcyclicMono = 23, kAcyclicDi = 24, kAcyclicTri = 25, kAcyclicTetra = 26,
    kCyclicMono = 27, kCyclicDi = 28, kCyclicTri = 29, kCyclicTetra = 30,
    kRing7 = 36, kRing8 = 37, kRing9Plus = 38, kAromaticBondType = 40, kPolarSurface = 42,
};

// Up and down stereo bonds count as single bonds.
bool is_single_type(bond_type_t type) { return type == BOND_SINGLE || type == BOND_UP || type == BOND_DOWN; }

// Filled once per molecule state through shared_data. There are 43 slots so that index 42 is
// valid; slot 0 and the slots of delegated descriptors stay 0.
struct MqnCounts {
    std::array<int64_t, 43> v{};  // indexed by MQN number

    bool compute(const molecule_t* mol) {
        // The shared object can be recomputed for a new molecule state, so every slot is cleared
        // first.
        v.fill(0);
        const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
        if (graph == nullptr) return false;
        // Atoms are taken from the heavy graph, so hydrogens are never counted, and the degree
        // passed counts only heavy neighbours.
        for (int h = 0; h < graph->num_heavy; ++h) count_atom(mol->atoms[graph->atom_of_heavy[h]], graph->degree[h]);
        // Every bond is visited, and count_bond decides which ones count.
        for (int j = 0; j < mol->num_bonds; ++j) count_bond(mol, mol->bonds[j]);
        for (int r = 0; r < mol->num_rings; ++r) {
            const int size = mol->rings[r].size;
            // These size tests are disjoint, so each ring adds to at most one of MQN36 to MQN38;
            // smaller rings are counted by the counts family.
            if (size == 7) ++v[kRing7];
            if (size == 8) ++v[kRing8];
            if (size >= 9) ++v[kRing9Plus];
        }
        return true;
    }

    void count_atom(const atom_t& atom, int heavy_degree) {
        const element_t e = atom.element;
        // An atom is cyclic when its ring count is nonzero.
        const bool cyclic = atom.ring_count != 0;
        if (e == ELEM_N) {
            ++v[cyclic ? kCyclicN : kAcyclicN];
            // The polar estimate adds 26 per nitrogen and 20 per oxygen, whatever the ring
            // membership or hydrogens; two N and one O give 72.
            v[kPolarSurface] += 26;
        } else if (e == ELEM_O) {
            ++v[cyclic ? kCyclicO : kAcyclicO];
            v[kPolarSurface] += 20;
        }
        if (cyclic) {
            // A cyclic atom of any element counts by heavy degree at index 27 + degree - 1, so
            // degree 3 goes to MQN29; degree 0 or above 4 is not counted.
            if (heavy_degree >= 1 && heavy_degree <= 4) ++v[kCyclicMono + heavy_degree - 1];
            // Returning here keeps cyclic atoms out of the acyclic cases below.
            return;
        }
        const bool n_or_o = e == ELEM_N || e == ELEM_O;
        // An acyclic atom counts only when its element is in that degree's list; the bool adds 0
        // or 1.
        switch (heavy_degree) {
            case 1:
                v[kAcyclicMono] += n_or_o || e == ELEM_F || e == ELEM_Cl || e == ELEM_Br || e == ELEM_I;
                break;
            case 2:
                v[kAcyclicDi] += n_or_o || e == ELEM_S;
                break;
            case 3:
                v[kAcyclicTri] += e == ELEM_C || e == ELEM_N;
                break;
            case 4:
                v[kAcyclicTetra] += e == ELEM_C;
                break;
            default:
                break;
        }
    }

    void count_bond(const molecule_t* mol, const bond_t& bond) {
        // Aromatic bonds are counted before the index and hydrogen checks, so MQN40 includes bonds
        // to hydrogens and bonds with out-of-range atoms.
        v[kAromaticBondType] += bond.type == BOND_AROMATIC;
        // A bond with an atom index outside the molecule adds nothing to MQN13 to MQN18.
        if (bond.atom1 < 0 || bond.atom1 >= mol->num_atoms || bond.atom2 < 0 || bond.atom2 >= mol->num_atoms) return;
        if (mol->atoms[bond.atom1].element == ELEM_H || mol->atoms[bond.atom2].element == ELEM_H) return;
        // The double and triple slots are base + 1 and base + 2, which relies on 13 to 15 and 16
        // to 18 being consecutive; aromatic and other bond types add to none of them.
        const int base = bond.in_ring ? kCyclicSingle : kAcyclicSingle;
        if (is_single_type(bond.type)) ++v[base];
        if (bond.type == BOND_DOUBLE) ++v[base + 1];
        if (bond.type == BOND_TRIPLE) ++v[base + 2];
    }
};

// Each index gets one instantiation. A null result or a bad_alloc thrown while building the shared
// counts becomes a memory error, and value->i is then left untouched.
template <MqnIndex Index>
vorel_status_t own_count(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    try {
        const MqnCounts* counts = shared_data<MqnCounts>(mol);
        if (counts == nullptr) return VOREL_ERROR_MEMORY;
        value->i = counts->v[Index];
        return VOREL_OK;
    } catch (const std::bad_alloc&) {
        return VOREL_ERROR_MEMORY;
    }
}

}  // namespace

// Counts that share the counts family's rule call its function directly, so both families give the
// same value.
vorel_status_t mqn_c(const molecule_t* mol, descriptor_value_t* value) { return desc_carbon_count(mol, value); }
vorel_status_t mqn_f(const molecule_t* mol, descriptor_value_t* value) { return desc_fluorine_count(mol, value); }
vorel_status_t mqn_cl(const molecule_t* mol, descriptor_value_t* value) { return desc_chlorine_count(mol, value); }
vorel_status_t mqn_br(const molecule_t* mol, descriptor_value_t* value) { return desc_bromine_count(mol, value); }
vorel_status_t mqn_i(const molecule_t* mol, descriptor_value_t* value) { return desc_iodine_count(mol, value); }
vorel_status_t mqn_s(const molecule_t* mol, descriptor_value_t* value) { return desc_sulfur_count(mol, value); }
vorel_status_t mqn_p(const molecule_t* mol, descriptor_value_t* value) { return desc_phosphorus_count(mol, value); }
// Each counts-family-free MQN reads its own slot of the shared MqnCounts, so the first of them
// builds the counts and the rest reuse them.
vorel_status_t mqn_an(const molecule_t* mol, descriptor_value_t* value) { return own_count<kAcyclicN>(mol, value); }
vorel_status_t mqn_cn(const molecule_t* mol, descriptor_value_t* value) { return own_count<kCyclicN>(mol, value); }
vorel_status_t mqn_ao(const molecule_t* mol, descriptor_value_t* value) { return own_count<kAcyclicO>(mol, value); }
vorel_status_t mqn_co(const molecule_t* mol, descriptor_value_t* value) { return own_count<kCyclicO>(mol, value); }
vorel_status_t mqn_hac(const molecule_t* mol, descriptor_value_t* value) { return desc_heavy_atom_count(mol, value); }
vorel_status_t mqn_asb(const molecule_t* mol, descriptor_value_t* value) { return own_count<kAcyclicSingle>(mol, value); }
vorel_status_t mqn_adb(const molecule_t* mol, descriptor_value_t* value) { return own_count<kAcyclicDouble>(mol, value); }
vorel_status_t mqn_atb(const molecule_t* mol, descriptor_value_t* value) { return own_count<kAcyclicTriple>(mol, value); }
vorel_status_t mqn_csb(const molecule_t* mol, descriptor_value_t* value) { return own_count<kCyclicSingle>(mol, value); }
vorel_status_t mqn_cdb(const molecule_t* mol, descriptor_value_t* value) { return own_count<kCyclicDouble>(mol, value); }
vorel_status_t mqn_ctb(const molecule_t* mol, descriptor_value_t* value) { return own_count<kCyclicTriple>(mol, value); }
vorel_status_t mqn_hba(const molecule_t* mol, descriptor_value_t* value) { return desc_hbond_acceptor_count(mol, value); }
vorel_status_t mqn_hbd(const molecule_t* mol, descriptor_value_t* value) { return desc_hbond_donor_count(mol, value); }
vorel_status_t mqn_neg(const molecule_t* mol, descriptor_value_t* value) { return desc_negative_charge_count(mol, value); }
vorel_status_t mqn_pos(const molecule_t* mol, descriptor_value_t* value) { return desc_positive_charge_count(mol, value); }
vorel_status_t mqn_hbam(const molecule_t* mol, descriptor_value_t* value) { return own_count<kAcyclicMono>(mol, value); }
vorel_status_t mqn_hbab(const molecule_t* mol, descriptor_value_t* value) { return own_count<kAcyclicDi>(mol, value); }
vorel_status_t mqn_hbat(const molecule_t* mol, descriptor_value_t* value) { return own_count<kAcyclicTri>(mol, value); }
vorel_status_t mqn_hbaq(const molecule_t* mol, descriptor_value_t* value) { return own_count<kAcyclicTetra>(mol, value); }
vorel_status_t mqn_hbcm(const molecule_t* mol, descriptor_value_t* value) { return own_count<kCyclicMono>(mol, value); }
vorel_status_t mqn_hbcb(const molecule_t* mol, descriptor_value_t* value) { return own_count<kCyclicDi>(mol, value); }
vorel_status_t mqn_hbct(const molecule_t* mol, descriptor_value_t* value) { return own_count<kCyclicTri>(mol, value); }
vorel_status_t mqn_hbcq(const molecule_t* mol, descriptor_value_t* value) { return own_count<kCyclicTetra>(mol, value); }
vorel_status_t mqn_rbc(const molecule_t* mol, descriptor_value_t* value) { return desc_ring_count(mol, value); }
vorel_status_t mqn_r3(const molecule_t* mol, descriptor_value_t* value) { return desc_ring3_count(mol, value); }
vorel_status_t mqn_r4(const molecule_t* mol, descriptor_value_t* value) { return desc_ring4_count(mol, value); }
vorel_status_t mqn_r5(const molecule_t* mol, descriptor_value_t* value) { return desc_ring5_count(mol, value); }
vorel_status_t mqn_r6(const molecule_t* mol, descriptor_value_t* value) { return desc_ring6_count(mol, value); }
vorel_status_t mqn_r7(const molecule_t* mol, descriptor_value_t* value) { return own_count<kRing7>(mol, value); }
vorel_status_t mqn_r8(const molecule_t* mol, descriptor_value_t* value) { return own_count<kRing8>(mol, value); }
vorel_status_t mqn_r9(const molecule_t* mol, descriptor_value_t* value) { return own_count<kRing9Plus>(mol, value); }
vorel_status_t mqn_ara(const molecule_t* mol, descriptor_value_t* value) { return desc_aromatic_atom_count(mol, value); }
// MQN40 comes from the bond type, not from the aromatic atoms that MQN39 counts.
vorel_status_t mqn_arb(const molecule_t* mol, descriptor_value_t* value) { return own_count<kAromaticBondType>(mol, value); }
vorel_status_t mqn_rob(const molecule_t* mol, descriptor_value_t* value) { return desc_rotatable_bond_count(mol, value); }
// MQN42 is an integer because each atom contributes a whole 26 or 20.
vorel_status_t mqn_tpsa(const molecule_t* mol, descriptor_value_t* value) { return own_count<kPolarSurface>(mol, value); }

void descriptors_register_mqn() {
    constexpr descriptor_category_t kCounts = DESC_CATEGORY_COUNTS;
    constexpr descriptor_value_type_t kInt = DESC_VALUE_INT;
    // The rows have static storage and are listed in MQN order, 1 to 42.
    static constexpr DescriptorSpec kRows[] = {
        {"MQN1", "Carbon atoms", kCounts, kInt, &mqn_c},
        {"MQN2", "Fluorine atoms", kCounts, kInt, &mqn_f},
        {"MQN3", "Chlorine atoms", kCounts, kInt, &mqn_cl},
        {"MQN4", "Bromine atoms", kCounts, kInt, &mqn_br},
        {"MQN5", "Iodine atoms", kCounts, kInt, &mqn_i},
        {"MQN6", "Sulfur atoms", kCounts, kInt, &mqn_s},
        {"MQN7", "Phosphorus atoms", kCounts, kInt, &mqn_p},
        {"MQN8", "Acyclic nitrogens", kCounts, kInt, &mqn_an},
        {"MQN9", "Cyclic nitrogens", kCounts, kInt, &mqn_cn},
        {"MQN10", "Acyclic oxygens", kCounts, kInt, &mqn_ao},
        {"MQN11", "Cyclic oxygens", kCounts, kInt, &mqn_co},
        {"MQN12", "Heavy atoms", kCounts, kInt, &mqn_hac},
        {"MQN13", "Acyclic single bonds", kCounts, kInt, &mqn_asb},
        {"MQN14", "Acyclic double bonds", kCounts, kInt, &mqn_adb},
        {"MQN15", "Acyclic triple bonds", kCounts, kInt, &mqn_atb},
        {"MQN16", "Cyclic single bonds", kCounts, kInt, &mqn_csb},
        {"MQN17", "Cyclic double bonds", kCounts, kInt, &mqn_cdb},
        {"MQN18", "Cyclic triple bonds", kCounts, kInt, &mqn_ctb},
        {"MQN19", "H-bond acceptor atoms (N, O)", kCounts, kInt, &mqn_hba},
        {"MQN20", "H-bond donor atoms (N, O with H)", kCounts, kInt, &mqn_hbd},
        {"MQN21", "Negatively charged atoms", kCounts, kInt, &mqn_neg},
        {"MQN22", "Positively charged atoms", kCounts, kInt, &mqn_pos},
        {"MQN23", "Acyclic monovalent N, O and halogen atoms", kCounts, kInt, &mqn_hbam},
        {"MQN24", "Acyclic divalent N, O and S atoms", kCounts, kInt, &mqn_hbab},
        {"MQN25", "Acyclic trivalent C and N atoms", kCounts, kInt, &mqn_hbat},
        {"MQN26", "Acyclic tetravalent carbons", kCounts, kInt, &mqn_hbaq},
        {"MQN27", "Cyclic monovalent atoms", kCounts, kInt, &mqn_hbcm},
        {"MQN28", "Cyclic divalent atoms", kCounts, kInt, &mqn_hbcb},
        {"MQN29", "Cyclic trivalent atoms", kCounts, kInt, &mqn_hbct},
        {"MQN30", "Cyclic tetravalent atoms", kCounts, kInt, &mqn_hbcq},
        {"MQN31", "Rings", kCounts, kInt, &mqn_rbc},
        {"MQN32", "3-membered rings", kCounts, kInt, &mqn_r3},
        {"MQN33", "4-membered rings", kCounts, kInt, &mqn_r4},
        {"MQN34", "5-membered rings", kCounts, kInt, &mqn_r5},
        {"MQN35", "6-membered rings", kCounts, kInt, &mqn_r6},
        {"MQN36", "7-membered rings", kCounts, kInt, &mqn_r7},
        {"MQN37", "8-membered rings", kCounts, kInt, &mqn_r8},
        {"MQN38", "Rings of 9 or more members", kCounts, kInt, &mqn_r9},
        {"MQN39", "Aromatic atoms", kCounts, kInt, &mqn_ara},
        {"MQN40", "Aromatic bonds", kCounts, kInt, &mqn_arb},
        {"MQN41", "Rotatable bonds", kCounts, kInt, &mqn_rob},
        {"MQN42", "Polar surface estimate (26 per N, 20 per O)", kCounts, kInt, &mqn_tpsa},
    };
    // All 42 rows are registered unconditionally.
    register_family(kRows);
}

}  // namespace vorel::desc
