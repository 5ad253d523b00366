// The everyday standards: average and monoisotopic mass, heavy-atom weight,
// Ertl's topological polar surface area, the fraction of sp3 carbons, N-H/O-H
// and N+O counts, valence electrons and Labute's approximate surface area.
// Hydrogens count the same whether written as atoms or as counts: a hydrogen
// atom bonded to a heavy atom is folded into that atom's hydrogen count (its
// mass still counts as written, so deuterium weighs as deuterium).
#include "descriptors/standards.hpp"

#include "descriptors/atom_terms.hpp"
#include "descriptors/element_masses.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>
#include <vector>

namespace vorel::desc {
namespace {

constexpr double kElectronMass = 5.48579909065e-4;  // u (CODATA 2018)

enum Slot : int {
    kMolecularWeight, kExactMass, kHeavyAtomMolWt, kTPSA, kFractionCSP3,
    kNHOHCount, kNOCount, kNumValenceElectrons, kLabuteASA,
    kSlotCount
};
static_assert(kSlotCount == kStandardsCount);

// Electrons outside the noble-gas core that take part in bonding: the group
// number for groups 1 to 11, 2 for group 12, group minus 10 for groups 13 to
// 18 (helium 2), and 3 for the lanthanides and actinides.
constexpr std::array<int, 119> make_valence_electrons() {
    std::array<int, 119> table{};
    // Group of each element of periods 1 to 7 outside the f-block, 0 for the f-block.
    constexpr int kGroup[119] = {
        0,
        1, 18,
        1, 2, 13, 14, 15, 16, 17, 18,
        1, 2, 13, 14, 15, 16, 17, 18,
        1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
        1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
        1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
        1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
    };
    for (int z = 1; z < 119; ++z) {
        const int g = kGroup[z];
        if (z == ELEM_He) table[z] = 2;
        else if (g == 0) table[z] = 3;
        else if (g <= 11) table[z] = g;
        else if (g == 12) table[z] = 2;
        else table[z] = g - 10;
    }
    return table;
}
constexpr std::array<int, 119> kValenceElectrons = make_valence_electrons();
static_assert(kValenceElectrons[ELEM_C] == 4 && kValenceElectrons[ELEM_Cl] == 7 && kValenceElectrons[ELEM_Pt] == 10 &&
              kValenceElectrons[ELEM_Zn] == 2 && kValenceElectrons[ELEM_Gd] == 3 && kValenceElectrons[ELEM_Rf] == 4 &&
              kValenceElectrons[ELEM_Og] == 8 && kValenceElectrons[ELEM_Lr] == 3 && kValenceElectrons[ELEM_Hf] == 4);

// Bond radii (A) of Labute's approximate surface area; 0 where none is given.
constexpr double kLabuteRadius[119] = {
    0.0,
    0.33, 0.7,
    1.23, 0.9, 0.82, 0.77, 0.7, 0.66, 0.611, 0.7,
    1.54, 1.36, 1.18, 0.937, 0.89, 1.04, 0.997, 1.74,
    2.03, 1.74, 1.44, 1.32, 1.22, 1.18, 1.17, 1.17, 1.16, 1.15, 1.17, 1.25, 1.26, 1.188, 1.2, 1.17, 1.167, 1.91,
    2.16, 1.91, 1.62, 1.45, 1.34, 1.3, 1.27, 1.25, 1.25, 1.28, 1.34, 1.48, 1.44, 1.385, 1.4, 1.378, 1.387, 1.98,
    2.35, 1.98, 1.69, 1.83, 1.82, 1.81, 1.8, 1.8, 1.99, 1.79, 1.76, 1.75, 1.74, 1.73, 1.72, 1.94, 1.72,
    1.44, 1.34, 1.3, 1.28, 1.26, 1.27, 1.3, 1.34, 1.49, 1.48, 1.48, 1.45, 1.46, 1.45, 2.4,
    2.0, 1.9, 1.88, 1.79, 1.61, 1.58, 1.55, 1.53, 1.07, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
    0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
};

bool is_element(int z) { return z >= 0 && z < 119; }

// A sum that does not depend on the order of its terms: each term is rounded
// to a fixed point of 2^-32 and the integers are added exactly, so a molecule
// gives the same value however its atoms and hydrogens are written.
class OrderFreeSum {
public:
    void add(double x) { units_ += std::llround(x * kScale); }
    double value() const { return static_cast<double>(units_) / kScale; }

private:
    static constexpr double kScale = 4294967296.0;
    long long units_ = 0;
};

double labute_radius(int z) { return is_element(z) ? kLabuteRadius[z] : 0.0; }

bool is_marked_aromatic(const bond_t& bond) {
    return bond.aromatic || bond.type == BOND_AROMATIC || bond.type == BOND_RING_AROMATIC;
}

// A ring perceived aromatic, or one whose members are all aromatic atoms.
bool is_aromatic_ring(const molecule_t* mol, const ring_t& ring) {
    if (ring.aromatic) return true;
    const int size = std::clamp(ring.size, 0, RING_MAX_SIZE);
    for (int k = 0; k < size; ++k) {
        const int a = ring.atoms[k];
        if (a < 0 || a >= mol->num_atoms || !mol->atoms[a].aromatic) return false;
    }
    return size > 0;
}

// An aromatic bond is one marked aromatic that lies in an aromatic ring. A
// bond between two aromatic atoms outside any aromatic ring (the link of
// biphenyl, the fusion bond of a ring system with a non-aromatic ring, written
// without a bond symbol) is a single bond.
bool is_aromatic_bond(const molecule_t* mol, const bond_t& bond) {
    if (!is_marked_aromatic(bond) || !bond.in_ring) return false;
    const int listed = std::clamp(bond.num_rings, 0, BOND_MAX_RINGS);
    for (int k = 0; k < listed; ++k) {
        const int r = bond.ring_ids[k];
        if (r >= 0 && r < mol->num_rings && is_aromatic_ring(mol, mol->rings[r])) return true;
    }
    return false;
}

bool is_single_bond(const molecule_t* mol, const bond_t& bond) {
    if (is_marked_aromatic(bond)) return !is_aromatic_bond(mol, bond);
    return bond.type == BOND_SINGLE || bond.type == BOND_UP || bond.type == BOND_DOWN || bond.type == BOND_RING_SINGLE;
}

// A hydrogen atom bonded to a heavy atom: counted in that atom's hydrogens,
// not as an atom of its own.
bool is_folded_hydrogen(const molecule_t* mol, const atom_t& atom) {
    return atom.element == ELEM_H && terms::heavy_neighbor_count(mol, atom) > 0;
}

bool in_three_membered_ring(const molecule_t* mol, int atom) {
    if (mol->atoms[atom].ring_count <= 0) return false;
    for (int r = 0; r < mol->num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        if (ring.size != 3) continue;
        if (ring.atoms[0] == atom || ring.atoms[1] == atom || ring.atoms[2] == atom) return true;
    }
    return false;
}

// N=O bonds of five-valent nitrogen (nitro groups written N(=O)=O, N-oxides
// written N=O) read in their charge-separated form [N+]-[O-], so that a group
// gives the same values in either spelling: per atom the formal charge it
// takes, per bond whether its double bond reads as single.
struct NitrogenOxides {
    std::vector<int> charge;
    std::vector<char> single;
    const bond_t* bonds = nullptr;

    void find(const molecule_t* mol) {
        bonds = mol->bonds;
        charge.resize(static_cast<std::size_t>(mol->num_atoms));
        single.assign(static_cast<std::size_t>(mol->num_bonds), 0);
        for (int i = 0; i < mol->num_atoms; ++i) charge[static_cast<std::size_t>(i)] = mol->atoms[i].charge;
        for (int i = 0; i < mol->num_atoms; ++i) {
            const atom_t& n = mol->atoms[i];
            if (n.element != ELEM_N || n.charge != 0) continue;
            int valence_twice = 2 * terms::implicit_hydrogens(n);
            int oxide_bond = -1;
            int oxide = -1;
            for (int k = 0; k < terms::neighbor_count(n); ++k) {
                const bond_t* bond = terms::neighbor_bond(mol, n, k);
                const int nb = n.neighbors[k];
                if (bond == nullptr || nb < 0 || nb >= mol->num_atoms) continue;
                if (is_aromatic_bond(mol, *bond)) valence_twice += 3;
                else if (bond->type == BOND_DOUBLE) valence_twice += 4;
                else if (bond->type == BOND_TRIPLE) valence_twice += 6;
                else valence_twice += 2;
                const atom_t& o = mol->atoms[nb];
                if (oxide < 0 && bond->type == BOND_DOUBLE && !is_marked_aromatic(*bond) && o.element == ELEM_O &&
                    o.charge == 0 && terms::neighbor_count(o) == 1 && terms::implicit_hydrogens(o) == 0) {
                    oxide_bond = static_cast<int>(bond - mol->bonds);
                    oxide = nb;
                }
            }
            if (valence_twice != 10 || oxide < 0) continue;
            charge[static_cast<std::size_t>(i)] = 1;
            charge[static_cast<std::size_t>(oxide)] = -1;
            single[static_cast<std::size_t>(oxide_bond)] = 1;
        }
    }

    // `bond` is one of the molecule's bonds.
    bool reads_single(const bond_t& bond) const { return single[static_cast<std::size_t>(&bond - bonds)] != 0; }
};

PolarAtom polar_atom(const molecule_t* mol, const NitrogenOxides& oxides, int index) {
    const atom_t& atom = mol->atoms[index];
    PolarAtom p{static_cast<int>(atom.element), 0, terms::total_hydrogens(mol, atom),
                oxides.charge[static_cast<std::size_t>(index)], 0, 0, 0, 0, false};
    for (int k = 0; k < terms::neighbor_count(atom); ++k) {
        const int nb = atom.neighbors[k];
        const bond_t* bond = terms::neighbor_bond(mol, atom, k);
        if (bond == nullptr || nb < 0 || nb >= mol->num_atoms || mol->atoms[nb].element == ELEM_H) continue;
        ++p.heavy_neighbors;
        if (is_aromatic_bond(mol, *bond)) ++p.aromatic_bonds;
        else if (oxides.reads_single(*bond)) ++p.single_bonds;
        else if (bond->type == BOND_DOUBLE) ++p.double_bonds;
        else if (bond->type == BOND_TRIPLE) ++p.triple_bonds;
        else if (is_single_bond(mol, *bond)) ++p.single_bonds;
    }
    p.in_three_ring = in_three_membered_ring(mol, index);
    return p;
}

// An sp3 carbon: neutral, four attachments (heavy neighbours and hydrogens),
// all of them single bonds.
bool is_sp3_carbon(const molecule_t* mol, const atom_t& atom) {
    if (atom.element != ELEM_C || atom.charge != 0) return false;
    int attachments = terms::implicit_hydrogens(atom);
    for (int k = 0; k < terms::neighbor_count(atom); ++k) {
        const bond_t* bond = terms::neighbor_bond(mol, atom, k);
        if (bond == nullptr || !is_single_bond(mol, *bond)) return false;
        ++attachments;
    }
    return attachments == 4;
}

// Labute's approximate surface area: each atom's sphere of its bond radius,
// less the caps cut off by its bonded neighbours (bond length the sum of radii
// shortened by 0.1 A for aromatic, 0.2 for double and 0.3 for triple bonds).
// Hydrogens enter as RDKit enters them: every atom is capped by one hydrogen
// sphere, and one hydrogen sphere capped by every atom is added, whatever the
// hydrogen counts.
double labute_asa(const molecule_t* mol, const NitrogenOxides& oxides) {
    thread_local std::vector<OrderFreeSum> cut;
    cut.assign(static_cast<std::size_t>(mol->num_atoms), OrderFreeSum{});
    auto cap = [](double ri, double rj, double bond_length) {
        const double d = std::min(std::max(std::fabs(ri - rj), bond_length), ri + rj);
        return d > 0.0 ? rj * rj - (ri - d) * (ri - d) / d : 0.0;
    };
    for (int b = 0; b < mol->num_bonds; ++b) {
        const bond_t& bond = mol->bonds[b];
        if (!terms::bond_ends_valid(mol, bond)) continue;
        const atom_t& a = mol->atoms[bond.atom1];
        const atom_t& c = mol->atoms[bond.atom2];
        if (is_folded_hydrogen(mol, a) || is_folded_hydrogen(mol, c)) continue;
        const double ri = labute_radius(a.element);
        const double rj = labute_radius(c.element);
        double length = ri + rj;
        if (is_aromatic_bond(mol, bond)) length -= 0.1;
        else if (bond.type == BOND_DOUBLE && !oxides.reads_single(bond)) length -= 0.2;
        else if (bond.type == BOND_TRIPLE) length -= 0.3;
        cut[static_cast<std::size_t>(bond.atom1)].add(cap(ri, rj, length));
        cut[static_cast<std::size_t>(bond.atom2)].add(cap(rj, ri, length));
    }
    const double rh = labute_radius(ELEM_H);
    OrderFreeSum area;
    OrderFreeSum hydrogen_cut;
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        if (is_folded_hydrogen(mol, atom)) continue;
        const double ri = labute_radius(atom.element);
        const double c = cut[static_cast<std::size_t>(i)].value() + cap(ri, rh, ri + rh);
        area.add(4.0 * std::numbers::pi * ri * ri - std::numbers::pi * ri * c);
        hydrogen_cut.add(cap(rh, ri, ri + rh));
    }
    area.add(4.0 * std::numbers::pi * rh * rh - std::numbers::pi * rh * hydrogen_cut.value());
    return area.value();
}

using StandardsCache = FamilyCache<kStandardsCount, &descriptors_compute_standards_all>;

constexpr SlotSpec kRows[kStandardsCount] = {
    {"MolecularWeight", "Average molecular weight: standard atomic weights (labelled isotopes by their mass), hydrogens included",
     DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ExactMass", "Monoisotopic mass: most abundant isotopes (labelled isotopes by their mass), less the electrons of the net charge",
     DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"HeavyAtomMolWt", "Average molecular weight of the atoms other than hydrogen", DESC_CATEGORY_PROPERTIES,
     DESC_VALUE_DOUBLE},
    {"TPSA", "Topological polar surface area (Ertl): published N and O contributions", DESC_CATEGORY_STERIC,
     DESC_VALUE_DOUBLE},
    {"FractionCSP3", "sp3 carbons / carbon atoms", DESC_CATEGORY_RATIOS, DESC_VALUE_DOUBLE},
    {"NHOHCount", "Hydrogens on nitrogen and oxygen atoms (N-H and O-H bonds)", DESC_CATEGORY_COUNTS, DESC_VALUE_INT},
    {"NOCount", "Nitrogen and oxygen atoms", DESC_CATEGORY_COUNTS, DESC_VALUE_INT},
    {"NumValenceElectrons", "Valence electrons of all atoms and hydrogens, less the net charge", DESC_CATEGORY_COUNTS,
     DESC_VALUE_INT},
    {"LabuteASA", "Labute's approximate surface area from bond radii (A^2)", DESC_CATEGORY_STERIC, DESC_VALUE_DOUBLE},
};

}  // namespace

double tpsa_contribution(const PolarAtom& a) {
    const int n = a.heavy_neighbors;
    const int h = a.hydrogens;
    const int q = a.charge;
    const int s = a.single_bonds;
    const int d = a.double_bonds;
    const int t = a.triple_bonds;
    const int ar = a.aromatic_bonds;
    if (a.element == ELEM_N) {
        if (n == 1) {
            if (h == 0 && q == 0 && t == 1) return 23.79;
            if (h == 1 && q == 0 && d == 1) return 23.85;
            if (h == 2 && q == 0 && s == 1) return 26.02;
            if (h == 2 && q == 1 && d == 1) return 25.59;
            if (h == 3 && q == 1 && s == 1) return 27.64;
        } else if (n == 2) {
            if (h == 0 && q == 0 && s == 1 && d == 1) return 12.36;
            if (h == 0 && q == 0 && t == 1 && d == 1) return 13.60;
            if (h == 1 && q == 0 && s == 2) return a.in_three_ring ? 21.94 : 12.03;
            if (h == 0 && q == 1 && t == 1 && s == 1) return 4.36;
            if (h == 1 && q == 1 && d == 1 && s == 1) return 13.97;
            if (h == 2 && q == 1 && s == 2) return 16.61;
            if (h == 0 && q == 0 && ar == 2) return 12.89;
            if (h == 1 && q == 0 && ar == 2) return 15.79;
            if (h == 1 && q == 1 && ar == 2) return 14.14;
        } else if (n == 3) {
            if (h == 0 && q == 0 && s == 3) return a.in_three_ring ? 3.01 : 3.24;
            if (h == 0 && q == 0 && s == 1 && d == 2) return 11.68;
            if (h == 0 && q == 1 && s == 2 && d == 1) return 3.01;
            if (h == 1 && q == 1 && s == 3) return 4.44;
            if (h == 0 && q == 0 && ar == 3) return 4.41;
            if (h == 0 && q == 0 && s == 1 && ar == 2) return 4.93;
            if (h == 0 && q == 0 && d == 1 && ar == 2) return 8.39;
            if (h == 0 && q == 1 && ar == 3) return 4.10;
            if (h == 0 && q == 1 && s == 1 && ar == 2) return 3.88;
        } else if (n == 4) {
            if (h == 0 && q == 1 && s == 4) return 0.0;
        }
        // Not in the published table: Ertl's fallback estimate.
        return std::max(0.0, 30.5 - 8.2 * n + 1.5 * h);
    }
    if (a.element == ELEM_O) {
        if (n == 1) {
            if (h == 0 && q == 0 && d == 1) return 17.07;
            if (h == 1 && q == 0 && s == 1) return 20.23;
            if (h == 0 && q == -1 && s == 1) return 23.06;
        } else if (n == 2) {
            if (h == 0 && q == 0 && s == 2) return a.in_three_ring ? 12.53 : 9.23;
            if (h == 0 && q == 0 && ar == 2) return 13.14;
        }
        return std::max(0.0, 28.5 - 8.6 * n + 1.5 * h);
    }
    return 0.0;
}

int descriptors_compute_standards_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return -1;
    OrderFreeSum weight;
    OrderFreeSum exact;
    OrderFreeSum heavy_weight;
    long long tpsa_hundredths = 0;  // every contribution is a whole number of hundredths
    int carbons = 0;
    int sp3_carbons = 0;
    int64_t nhoh = 0;
    int64_t no_count = 0;
    int64_t valence_electrons = 0;
    int64_t net_charge = 0;
    thread_local NitrogenOxides oxides_storage;
    const NitrogenOxides* oxides = &oxides_storage;
    try {
        oxides_storage.find(mol);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const double hydrogen_weight = standard_atomic_weight(ELEM_H);
    const double hydrogen_mass = monoisotopic_mass(ELEM_H);
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        const int z = static_cast<int>(atom.element);
        const int implicit_h = terms::implicit_hydrogens(atom);
        weight.add(atom_mass(z, atom.isotope, false));
        exact.add(atom_mass(z, atom.isotope, true));
        for (int h = 0; h < implicit_h; ++h) {
            weight.add(hydrogen_weight);
            exact.add(hydrogen_mass);
        }
        if (atom.element != ELEM_H) heavy_weight.add(atom_mass(z, atom.isotope, false));
        net_charge += atom.charge;
        valence_electrons += (z >= 1 && z < 119 ? kValenceElectrons[z] : 0) - atom.charge + implicit_h;
        if (atom.element == ELEM_N || atom.element == ELEM_O) {
            ++no_count;
            nhoh += terms::total_hydrogens(mol, atom);
            tpsa_hundredths += std::llround(100.0 * tpsa_contribution(polar_atom(mol, *oxides, i)));
        } else if (atom.element == ELEM_C) {
            ++carbons;
            if (is_sp3_carbon(mol, atom)) ++sp3_carbons;
        }
    }
    exact.add(-static_cast<double>(net_charge) * kElectronMass);
    values[kMolecularWeight].d = weight.value();
    values[kExactMass].d = exact.value();
    values[kHeavyAtomMolWt].d = heavy_weight.value();
    values[kTPSA].d = static_cast<double>(tpsa_hundredths) / 100.0;
    values[kFractionCSP3].d = carbons > 0 ? static_cast<double>(sp3_carbons) / carbons : 0.0;
    values[kNHOHCount].i = nhoh;
    values[kNOCount].i = no_count;
    values[kNumValenceElectrons].i = valence_electrons;
    try {
        values[kLabuteASA].d = labute_asa(mol, *oxides);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return kSlotCount;
}

void descriptors_register_standards() { register_cached_family<StandardsCache>(kRows); }

}  // namespace vorel::desc
