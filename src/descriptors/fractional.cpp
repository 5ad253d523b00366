// Fractional composition: shares of the molecular weight held by elements,
// shares of the heavy atoms in classes of an atomic property, and shares of
// the heavy-atom bonds of a kind. One convention for the whole family:
//  - mass fractions divide by the molecular weight including implicit
//    hydrogens (molecule_calc_weight); an atom's mass is its isotope number
//    when one is written, else its element's standard atomic mass;
//  - atom fractions divide by the number of heavy atoms;
//  - bond fractions divide by the number of bonds between heavy atoms;
//  - a fraction with a zero denominator is 0.
// All 61 values are computed in one pass and cached per thread.
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace vorel::desc {

namespace {

// Per-element data for hydrogen to iodine: Pauling electronegativity,
// covalent radius (A, single bond), static polarizability (A^3), electron
// affinity (eV, negative affinities as 0), van der Waals radius (A, Bondi
// where he gives one), first ionisation energy (eV) and highest common
// oxidation state. Elements past iodine and the wildcard atom take carbon's
// values.
struct ElementProps {
    double en, rcov, polz, ea, rvdw, ie;
    int max_ox;
};

constexpr int kTableLast = 53;
constexpr ElementProps kCarbon = {2.55, 0.77, 1.76, 1.262, 1.70, 11.260, 4};

constexpr std::array<ElementProps, kTableLast + 1> kProps = {{
    kCarbon,                                   // 0 wildcard
    {2.20, 0.37, 0.667, 0.754, 1.20, 13.598, 1},   // H
    {0.00, 0.32, 0.205, 0.000, 1.40, 24.587, 0},   // He
    {0.98, 1.34, 24.30, 0.618, 1.82, 5.392, 1},    // Li
    {1.57, 0.90, 5.60, 0.000, 1.53, 9.323, 2},     // Be
    {2.04, 0.82, 3.03, 0.277, 1.92, 8.298, 3},     // B
    kCarbon,                                   // C
    {3.04, 0.75, 1.10, 0.000, 1.55, 14.534, 5},    // N
    {3.44, 0.73, 0.802, 1.461, 1.52, 13.618, 2},   // O
    {3.98, 0.71, 0.557, 3.401, 1.47, 17.423, 0},   // F
    {0.00, 0.69, 0.396, 0.000, 1.54, 21.565, 0},   // Ne
    {0.93, 1.54, 24.10, 0.548, 2.27, 5.139, 1},    // Na
    {1.31, 1.30, 10.60, 0.000, 1.73, 7.646, 2},    // Mg
    {1.61, 1.18, 6.80, 0.441, 1.84, 5.986, 3},     // Al
    {1.90, 1.11, 5.38, 1.389, 2.10, 8.152, 4},     // Si
    {2.19, 1.06, 3.63, 0.746, 1.80, 10.487, 5},    // P
    {2.58, 1.02, 2.90, 2.077, 1.80, 10.360, 6},    // S
    {3.16, 0.99, 2.18, 3.613, 1.75, 12.968, 7},    // Cl
    {0.00, 0.97, 1.64, 0.000, 1.88, 15.760, 0},    // Ar
    {0.82, 1.96, 43.40, 0.501, 2.75, 4.341, 1},    // K
    {1.00, 1.74, 22.80, 0.025, 2.31, 6.113, 2},    // Ca
    {1.36, 1.44, 17.80, 0.188, 2.11, 6.561, 3},    // Sc
    {1.54, 1.36, 14.60, 0.079, 1.87, 6.828, 4},    // Ti
    {1.63, 1.25, 12.40, 0.525, 1.79, 6.746, 5},    // V
    {1.66, 1.27, 11.60, 0.666, 1.89, 6.767, 6},    // Cr
    {1.55, 1.39, 9.40, 0.000, 1.97, 7.434, 7},     // Mn
    {1.83, 1.25, 8.40, 0.151, 1.94, 7.902, 6},     // Fe
    {1.88, 1.26, 7.50, 0.662, 1.92, 7.881, 5},     // Co
    {1.91, 1.21, 6.80, 1.156, 1.63, 7.640, 4},     // Ni
    {1.90, 1.38, 6.20, 1.235, 1.40, 7.726, 4},     // Cu
    {1.65, 1.31, 5.75, 0.000, 1.39, 9.394, 2},     // Zn
    {1.81, 1.26, 8.12, 0.430, 1.87, 5.999, 3},     // Ga
    {2.01, 1.22, 6.07, 1.233, 2.11, 7.900, 4},     // Ge
    {2.18, 1.19, 4.31, 0.804, 1.85, 9.789, 5},     // As
    {2.55, 1.16, 3.77, 2.021, 1.90, 9.752, 6},     // Se
    {2.96, 1.14, 3.05, 3.364, 1.85, 11.814, 7},    // Br
    {3.00, 1.10, 2.48, 0.000, 2.02, 14.000, 2},    // Kr
    {0.82, 2.11, 47.30, 0.486, 3.03, 4.177, 1},    // Rb
    {0.95, 1.92, 27.60, 0.048, 2.49, 5.695, 2},    // Sr
    {1.22, 1.62, 22.70, 0.307, 2.19, 6.217, 3},    // Y
    {1.33, 1.48, 17.90, 0.426, 1.86, 6.634, 4},    // Zr
    {1.60, 1.37, 15.70, 0.893, 2.07, 6.759, 5},    // Nb
    {2.16, 1.45, 12.80, 0.748, 2.09, 7.092, 6},    // Mo
    {1.90, 1.56, 11.40, 0.550, 2.09, 7.280, 7},    // Tc
    {2.20, 1.26, 9.60, 1.050, 2.07, 7.361, 8},     // Ru
    {2.28, 1.35, 8.60, 1.137, 1.95, 7.459, 6},     // Rh
    {2.20, 1.31, 4.80, 0.562, 1.63, 8.337, 4},     // Pd
    {1.93, 1.53, 7.20, 1.302, 1.72, 7.576, 3},     // Ag
    {1.69, 1.48, 7.36, 0.000, 1.58, 8.994, 2},     // Cd
    {1.78, 1.44, 10.20, 0.300, 1.93, 5.786, 3},    // In
    {1.96, 1.41, 7.70, 1.112, 2.17, 7.344, 4},     // Sn
    {2.05, 1.38, 6.60, 1.046, 2.06, 8.608, 5},     // Sb
    {2.10, 1.35, 5.50, 1.971, 2.06, 9.010, 6},     // Te
    {2.66, 1.33, 5.35, 3.059, 1.98, 10.451, 7},    // I
}};

const ElementProps& props(int z) {
    return z >= 0 && z <= kTableLast ? kProps[static_cast<std::size_t>(z)] : kCarbon;
}

constexpr double kFourThirdsPi = 4.18879020478639098;
double vdw_volume(const ElementProps& p) { return kFourThirdsPi * p.rvdw * p.rvdw * p.rvdw; }

bool is_metalloid(int z) {
    return z == ELEM_B || z == ELEM_Si || z == ELEM_Ge || z == ELEM_As || z == ELEM_Sb || z == ELEM_Te;
}
bool is_halogen(int z) { return z == ELEM_F || z == ELEM_Cl || z == ELEM_Br || z == ELEM_I || z == ELEM_At; }

constexpr std::size_t kFractionalCount = 61;

enum Slot : std::size_t {
    kFcC, kFcN, kFcO, kFcS, kFcF, kFcCl, kFcBr, kFcI, kFcHalo, kFcHetero,
    kFcPolar, kFcApolar, kFcENAboveAvg, kFcENBelowAvg, kFcENHigh, kFcCSp3, kFcCSp2, kFcUnpol, kFcPol, kFcSumPolAt,
    kFcSumPolMW, kFcBondAt, kFcBondN, kFcBondO, kFcBondC, kFcBondS, kFcBondP, kFcHBDonors, kFcHBAcceptors,
    kFcAromaticAtoms, kFcRingAtoms, kFcBridgeAtoms, kFcChargedAtoms, kFcSmallR, kFcLargeR, kFcLowPolz, kFcHighPolz,
    kFcHighEA, kFcLowEA, kFcSmallVdW, kFcLargeVdW, kFcENMW, kFcENBonded, kFcVdWMW, kFcRcovMW, kFcHighOxState,
    kFcMetalloid, kFcHETpol, kFcHALpol, kFcHeavyPol, kFcSp3HeavyAtoms, kFcSp2ENAboveAvg, kFcIEOdd, kFcEvenValence,
    kFcNonHeteroHighEA, kFcHeavyLowIE, kFcHeteroLowPolz, kFcOxENAbove, kFcFormalNonZero, kFcFormalPos, kFcFormalNeg,
};

double ratio(double num, double den) { return den > 0.0 ? num / den : 0.0; }

double bond_order(bond_type_t type) {
    switch (type) {
        case BOND_DOUBLE: return 2.0;
        case BOND_TRIPLE: return 3.0;
        case BOND_AROMATIC:
        case BOND_RING_AROMATIC: return 1.5;
        case BOND_NONE: return 0.0;
        default: return 1.0;
    }
}

bool is_multiple(bond_type_t type) { return bond_order(type) > 1.0; }

double atom_mass(const atom_t& a) {
    return a.isotope > 0 ? static_cast<double>(a.isotope) : element_atomic_mass(a.element);
}

// What the bonds of one heavy atom say.
struct AtomBonds {
    bool double_bond = false, triple_bond = false, aromatic_bond = false, polar_bond = false;
    int heavy_bonds = 0, multiple_bonds = 0;
};

int fractional_batch_impl(const molecule_t* mol, descriptor_value_t* out) {
    const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
    if (graph == nullptr) return -1;
    const HeavyGraph& g = *graph;
    const int n = g.num_heavy;
    std::array<double, kFractionalCount> v{};
    const double mw = molecule_calc_weight(mol);

    double en_sum = 0.0;
    for (int h = 0; h < n; ++h) en_sum += props(mol->atoms[g.atom_of_heavy[h]].element).en;
    const double en_mean = ratio(en_sum, n);

    // Bond pass: each heavy-heavy bond once.
    thread_local std::vector<AtomBonds> bonds_of;
    bonds_of.assign(static_cast<std::size_t>(n), AtomBonds{});
    double bond_count = 0.0, order_sum = 0.0;
    double unpolar = 0.0, polar = 0.0, en_bonded = 0.0;
    for (int h = 0; h < n; ++h) {
        const auto nbs = g.neighbors(h);
        const auto bonds = g.neighbor_bonds(h);
        for (std::size_t k = 0; k < nbs.size(); ++k) {
            const int b = bonds[k];
            if (b < 0 || b >= mol->num_bonds) continue;
            const bond_type_t type = mol->bonds[b].type;
            const double en_h = props(mol->atoms[g.atom_of_heavy[h]].element).en;
            const double en_w = props(mol->atoms[g.atom_of_heavy[nbs[k]]].element).en;
            const bool is_polar = std::fabs(en_h - en_w) >= 0.5;
            AtomBonds& mine = bonds_of[h];
            ++mine.heavy_bonds;
            mine.multiple_bonds += is_multiple(type);
            mine.double_bond |= type == BOND_DOUBLE;
            mine.triple_bond |= type == BOND_TRIPLE;
            mine.aromatic_bond |= type == BOND_AROMATIC || type == BOND_RING_AROMATIC || mol->bonds[b].aromatic;
            mine.polar_bond |= is_polar;
            if (nbs[k] < h) continue;
            bond_count += 1.0;
            order_sum += bond_order(type);
            (is_polar ? polar : unpolar) += 1.0;
            en_bonded += en_h > 3.0 && en_w > 3.0;
        }
    }
    auto is_sp3 = [&](int h) {
        const AtomBonds& ab = bonds_of[h];
        return !mol->atoms[g.atom_of_heavy[h]].aromatic && !ab.double_bond && !ab.triple_bond && !ab.aromatic_bond;
    };
    auto is_sp2 = [&](int h) {
        const AtomBonds& ab = bonds_of[h];
        return mol->atoms[g.atom_of_heavy[h]].aromatic || ab.aromatic_bond || (ab.double_bond && !ab.triple_bond);
    };
    double c_sp3 = 0.0, c_sp2 = 0.0;
    for (int h = 0; h < n; ++h) {
        if (mol->atoms[g.atom_of_heavy[h]].element != ELEM_C) continue;
        const auto nbs = g.neighbors(h);
        for (const int w : nbs) {
            if (w < h || mol->atoms[g.atom_of_heavy[w]].element != ELEM_C) continue;
            c_sp3 += is_sp3(h) && is_sp3(w);
            c_sp2 += is_sp2(h) && is_sp2(w);
        }
    }

    // Atom pass.
    std::array<double, 9> element_mass{};  // C N O S F Cl Br I, other heavy non-carbon
    double hetero_mass = 0.0, halo_mass = 0.0, en_mw = 0.0, vdw_mw = 0.0, rcov_mw = 0.0;
    std::array<double, 5> bond_multiple{}, bond_total{};  // N O C S P
    constexpr double kVdwCarbon = kFourThirdsPi * 1.70 * 1.70 * 1.70;
    for (int h = 0; h < n; ++h) {
        const atom_t& a = mol->atoms[g.atom_of_heavy[h]];
        const int z = static_cast<int>(a.element);
        const ElementProps& p = props(z);
        const double mass = atom_mass(a);
        const AtomBonds& ab = bonds_of[h];
        const bool hetero = z != ELEM_C;
        switch (z) {
            case ELEM_C: element_mass[0] += mass; break;
            case ELEM_N: element_mass[1] += mass; break;
            case ELEM_O: element_mass[2] += mass; break;
            case ELEM_S: element_mass[3] += mass; break;
            case ELEM_F: element_mass[4] += mass; break;
            case ELEM_Cl: element_mass[5] += mass; break;
            case ELEM_Br: element_mass[6] += mass; break;
            case ELEM_I: element_mass[7] += mass; break;
            default: break;
        }
        if (hetero) hetero_mass += mass;
        if (is_halogen(z)) halo_mass += mass;
        en_mw += mass * p.en / kCarbon.en;
        vdw_mw += mass * vdw_volume(p) / kVdwCarbon;
        rcov_mw += mass * p.rcov / kCarbon.rcov;
        const int bond_slot = z == ELEM_N ? 0 : z == ELEM_O ? 1 : z == ELEM_C ? 2 : z == ELEM_S ? 3 : z == ELEM_P ? 4 : -1;
        if (bond_slot >= 0) {
            bond_multiple[bond_slot] += ab.multiple_bonds;
            bond_total[bond_slot] += ab.heavy_bonds;
        }

        v[kFcPolar] += p.en > kCarbon.en;
        v[kFcApolar] += p.en <= kCarbon.en;
        v[kFcENAboveAvg] += p.en > en_mean;
        v[kFcENBelowAvg] += p.en < en_mean;
        v[kFcENHigh] += p.en > 3.5;
        v[kFcSumPolAt] += p.en;
        const int total_h = g.total_h[h];
        v[kFcHBDonors] += (z == ELEM_N || z == ELEM_O) && total_h > 0;
        v[kFcHBAcceptors] += z == ELEM_N || z == ELEM_O;
        v[kFcAromaticAtoms] += a.aromatic;
        v[kFcRingAtoms] += a.ring_count > 0;
        v[kFcBridgeAtoms] += a.ring_count >= 2;
        v[kFcChargedAtoms] += a.charge != 0;
        v[kFcSmallR] += p.rcov < 0.77;
        v[kFcLargeR] += p.rcov > 1.1;
        v[kFcLowPolz] += p.polz < 1.0;
        v[kFcHighPolz] += p.polz > 3.5;
        v[kFcHighEA] += p.ea > 2.0;
        v[kFcLowEA] += p.ea < 0.5;
        v[kFcSmallVdW] += vdw_volume(p) < 15.0;
        v[kFcLargeVdW] += vdw_volume(p) > 25.0;
        v[kFcHighOxState] += p.max_ox >= 4;
        v[kFcMetalloid] += is_metalloid(z);
        v[kFcHETpol] += hetero && ab.polar_bond;
        v[kFcHALpol] += is_halogen(z) && ab.polar_bond;
        v[kFcHeavyPol] += ab.polar_bond;
        v[kFcSp3HeavyAtoms] += is_sp3(h);
        v[kFcSp2ENAboveAvg] += is_sp2(h) && p.en > en_mean;
        v[kFcIEOdd] += static_cast<int>(p.ie) % 2 == 1;
        v[kFcEvenValence] += element_default_valence(a.element, a.charge) % 2 == 0;
        v[kFcNonHeteroHighEA] += !hetero && p.ea > 1.0;
        v[kFcHeavyLowIE] += p.ie < 11.0;
        v[kFcHeteroLowPolz] += hetero && p.polz < 1.5;
        v[kFcOxENAbove] += p.max_ox * p.en > 10.0;
        v[kFcFormalNonZero] += a.charge != 0;
        v[kFcFormalPos] += a.charge > 0;
        v[kFcFormalNeg] += a.charge < 0;
    }

    const double heavy = n;
    for (const Slot s : {kFcPolar, kFcApolar, kFcENAboveAvg, kFcENBelowAvg, kFcENHigh, kFcSumPolAt, kFcHBDonors,
                         kFcHBAcceptors, kFcAromaticAtoms, kFcRingAtoms, kFcBridgeAtoms, kFcChargedAtoms, kFcSmallR,
                         kFcLargeR, kFcLowPolz, kFcHighPolz, kFcHighEA, kFcLowEA, kFcSmallVdW, kFcLargeVdW,
                         kFcHighOxState, kFcMetalloid, kFcHETpol, kFcHALpol, kFcHeavyPol, kFcSp3HeavyAtoms,
                         kFcSp2ENAboveAvg, kFcIEOdd, kFcEvenValence, kFcNonHeteroHighEA, kFcHeavyLowIE,
                         kFcHeteroLowPolz, kFcOxENAbove, kFcFormalNonZero, kFcFormalPos, kFcFormalNeg}) {
        v[s] = ratio(v[s], heavy);
    }
    const Slot mass_slots[8] = {kFcC, kFcN, kFcO, kFcS, kFcF, kFcCl, kFcBr, kFcI};
    for (int k = 0; k < 8; ++k) v[mass_slots[k]] = ratio(element_mass[k], mw);
    v[kFcHalo] = ratio(halo_mass, mw);
    v[kFcHetero] = ratio(hetero_mass, mw);
    v[kFcCSp3] = ratio(c_sp3, bond_count);
    v[kFcCSp2] = ratio(c_sp2, bond_count);
    v[kFcUnpol] = ratio(unpolar, bond_count);
    v[kFcPol] = ratio(polar, bond_count);
    v[kFcSumPolMW] = ratio(en_sum, mw);
    v[kFcBondAt] = ratio(order_sum, heavy);
    const Slot bond_slots[5] = {kFcBondN, kFcBondO, kFcBondC, kFcBondS, kFcBondP};
    for (int k = 0; k < 5; ++k) v[bond_slots[k]] = ratio(bond_multiple[k], bond_total[k]);
    v[kFcENMW] = ratio(en_mw, mw);
    v[kFcENBonded] = ratio(en_bonded, bond_count);
    v[kFcVdWMW] = ratio(vdw_mw, mw);
    v[kFcRcovMW] = ratio(rcov_mw, mw);
    for (std::size_t i = 0; i < kFractionalCount; ++i) out[i].d = v[i];
    return static_cast<int>(kFractionalCount);
}

}  // namespace

int descriptors_compute_fractional_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return -1;
    try {
        return fractional_batch_impl(mol, values);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

namespace {

using FractionalCache = FamilyCache<kFractionalCount, &descriptors_compute_fractional_all>;

#define VOREL_FC(name, description) {name, description, DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE}
constexpr SlotSpec kRows[kFractionalCount] = {
    VOREL_FC("FcC", "Carbon MW fraction"),
    VOREL_FC("FcN", "Nitrogen MW fraction"),
    VOREL_FC("FcO", "Oxygen MW fraction"),
    VOREL_FC("FcS", "Sulfur MW fraction"),
    VOREL_FC("FcF", "Fluorine MW fraction"),
    VOREL_FC("FcCl", "Chlorine MW fraction"),
    VOREL_FC("FcBr", "Bromine MW fraction"),
    VOREL_FC("FcI", "Iodine MW fraction"),
    VOREL_FC("FcHalo", "Combined halogen MW fraction"),
    VOREL_FC("FcHetero", "Heteroatom MW fraction"),
    VOREL_FC("FcPolar", "Fraction of atoms with EN > C"),
    VOREL_FC("FcApolar", "Fraction of atoms with EN <= C"),
    VOREL_FC("FcENAboveAvg", "Atoms with EN above molecule avg"),
    VOREL_FC("FcENBelowAvg", "Atoms with EN below molecule avg"),
    VOREL_FC("FcENHigh", "Fraction with EN > 3.5"),
    VOREL_FC("FcCSp3", "Fraction of C-C sp3 bonds"),
    VOREL_FC("FcCSp2", "Fraction of C-C sp2 bonds"),
    VOREL_FC("FcUnpol", "Fraction of unpolar bonds"),
    VOREL_FC("FcPol", "Fraction of polar bonds"),
    VOREL_FC("FcSumPolAt", "Mean electronegativity per atom"),
    VOREL_FC("FcSumPolMW", "Electronegativity per MW"),
    VOREL_FC("FcBondAt", "Total bond order per atom"),
    VOREL_FC("FcBondN", "Non-single bonds on N"),
    VOREL_FC("FcBondO", "Non-single bonds on O"),
    VOREL_FC("FcBondC", "Non-single bonds on C"),
    VOREL_FC("FcBondS", "Non-single bonds on S"),
    VOREL_FC("FcBondP", "Non-single bonds on P"),
    VOREL_FC("FcHBDonors", "Fraction H-bond donors"),
    VOREL_FC("FcHBAcceptors", "Fraction H-bond acceptors"),
    VOREL_FC("FcAromaticAtoms", "Fraction aromatic atoms"),
    VOREL_FC("FcRingAtoms", "Fraction ring atoms"),
    VOREL_FC("FcBridgeAtoms", "Fraction bridge atoms"),
    VOREL_FC("FcChargedAtoms", "Fraction charged atoms"),
    VOREL_FC("FcSmallR", "Fraction covalent radius < 0.77"),
    VOREL_FC("FcLargeR", "Fraction covalent radius > 1.1"),
    VOREL_FC("FcLowPolz", "Fraction polarizability < 1.0"),
    VOREL_FC("FcHighPolz", "Fraction polarizability > 3.5"),
    VOREL_FC("FcHighEA", "Fraction electron affinity > 2"),
    VOREL_FC("FcLowEA", "Fraction electron affinity < 0.5"),
    VOREL_FC("FcSmallVdW", "Fraction VdW volume < 15"),
    VOREL_FC("FcLargeVdW", "Fraction VdW volume > 25"),
    VOREL_FC("FcENMW", "EN-weighted MW fraction"),
    VOREL_FC("FcENBonded", "Bonds with both EN > 3.0"),
    VOREL_FC("FcVdWMW", "VdW-weighted MW fraction"),
    VOREL_FC("FcRcovMW", "Covalent radius-weighted MW"),
    VOREL_FC("FcHighOxState", "Fraction max ox state >= 4"),
    VOREL_FC("FcMetalloid", "Fraction metalloid atoms"),
    VOREL_FC("FcHETpol", "Heteroatoms that are polar"),
    VOREL_FC("FcHALpol", "Halogens with polar bonds"),
    VOREL_FC("FcHeavyPol", "Heavy atoms in polar bonds"),
    VOREL_FC("FcSp3HeavyAtoms", "sp3 heavy atoms fraction"),
    VOREL_FC("FcSp2ENAboveAvg", "sp2 atoms with EN > avg"),
    VOREL_FC("FcIEOdd", "Atoms with odd int(IE)"),
    VOREL_FC("FcEvenValence", "Even valence atoms"),
    VOREL_FC("FcNonHeteroHighEA", "Non-hetero with EA > 1.0"),
    VOREL_FC("FcHeavyLowIE", "Heavy atoms with IE < 11"),
    VOREL_FC("FcHeteroLowPolz", "Heteroatoms polz < 1.5"),
    VOREL_FC("FcOxENAbove", "Ox state * EN > 10"),
    VOREL_FC("FcFormalNonZero", "Non-zero formal charge"),
    VOREL_FC("FcFormalPos", "Positive formal charge"),
    VOREL_FC("FcFormalNeg", "Negative formal charge"),
};
#undef VOREL_FC

}  // namespace

void descriptors_register_fractional() { register_cached_family<FractionalCache>(kRows); }

}  // namespace vorel::desc
