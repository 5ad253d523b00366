// Fractional composition: shares of the molecular weight held by elements,
// shares of the heavy atoms in classes of an atomic property, and shares of
// the heavy-atom bonds of a kind. One convention for the whole family:
//  - mass fractions divide by the molecular weight including implicit
//    hydrogens (molecular_mass); an atom's mass is its isotope's exact mass
//    when one is written, else its element's standard atomic weight;
//  - atom fractions divide by the number of heavy atoms;
//  - bond fractions divide by the number of bonds between heavy atoms;
//  - a fraction with a zero denominator is 0.
// All 61 values are computed in one pass and cached per thread.
#include "descriptors/element_masses.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/element_props.hpp"
#include "descriptors/molecule_facts.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace vorel::desc {

namespace {

// Includes astatine, which adds to FcHalo and FcHetero but has no mass slot of its own.
bool is_halogen(int z) { return z == ELEM_F || z == ELEM_Cl || z == ELEM_Br || z == ELEM_I || z == ELEM_At; }

// Size of the result array and cache; Slot and kRows must both list exactly this many entries in
// the same order.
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

// Any non-positive denominator gives 0, so a molecule without heavy atoms or without heavy-heavy
// bonds yields 0 fractions.
double ratio(double num, double den) { return den > 0.0 ? num / den : 0.0; }

// Both aromatic bond types count 1.5, BOND_NONE 0, and every other type, single included, 1.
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

// True for double, triple and both aromatic types; the per-bond aromatic flag alone does not make
// a bond multiple.
bool is_multiple(bond_type_t type) { return bond_order(type) > 1.0; }

// What the bonds of one heavy atom say.
struct AtomBonds {
    // Filled per heavy atom from both directions of each bond, so every flag and count covers all
    // of the atom's heavy-atom bonds.
    bool double_bond = false, triple_bond = false, aromatic_bond = false, polar_bond = false;
    int heavy_bonds = 0, multiple_bonds = 0;
};

// Has no atom limit. A null heavy graph returns -1; the bond pass runs first because the polar
// flags and sp2/sp3 tests of the atom pass read bonds_of.
int fractional_batch_impl(const molecule_t* mol, descriptor_value_t* out) {
    const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
    if (graph == nullptr) return -1;
    const HeavyGraph& g = *graph;
    const int n = g.num_heavy;
    std::array<double, kFractionalCount> v{};
    const double mw = molecular_mass(mol);

    double en_sum = 0.0;
    for (int h = 0; h < n; ++h) en_sum += atomic_props(mol->atoms[g.atom_of_heavy[h]].element).en;
    // Mean heavy-atom electronegativity, 0 without heavy atoms; an atom exactly at the mean counts
    // in neither FcENAboveAvg nor FcENBelowAvg.
    const double en_mean = ratio(en_sum, n);

    // Bond pass: each heavy-heavy bond once.
    thread_local std::vector<AtomBonds> bonds_of;
    // Thread-local and reassigned on each call, so entries from a previous molecule never carry
    // over.
    bonds_of.assign(static_cast<std::size_t>(n), AtomBonds{});
    double bond_count = 0.0, order_sum = 0.0;
    double unpolar = 0.0, polar = 0.0, en_bonded = 0.0;
    // Each bond is seen once from each end: the per-atom flags update both times, while the
    // molecule-wide sums skip the visit with nbs[k] < h so each bond counts once.
    for (int h = 0; h < n; ++h) {
        const auto nbs = g.neighbors(h);
        const auto bonds = g.neighbor_bonds(h);
        for (std::size_t k = 0; k < nbs.size(); ++k) {
            const int b = bonds[k];
            // Bond indices outside the molecule's bond list are skipped.
            if (b < 0 || b >= mol->num_bonds) continue;
            const bond_type_t type = mol->bonds[b].type;
            const double en_h = atomic_props(mol->atoms[g.atom_of_heavy[h]].element).en;
            const double en_w = atomic_props(mol->atoms[g.atom_of_heavy[nbs[k]]].element).en;
            // A difference of exactly 0.5 already counts as polar.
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
            // Adds 1 only when both ends exceed 3.0.
            en_bonded += en_h > 3.0 && en_w > 3.0;
        }
    }
    // Only heavy-atom bonds are in bonds_of, so hydrogens never affect these tests. An atom with
    // only single heavy bonds and no aromatic flag is sp3; a non-aromatic atom with a triple bond
    // is neither sp3 nor sp2.
    auto is_sp3 = [&](int h) {
        const AtomBonds& ab = bonds_of[h];
        return !mol->atoms[g.atom_of_heavy[h]].aromatic && !ab.double_bond && !ab.triple_bond && !ab.aromatic_bond;
    };
    auto is_sp2 = [&](int h) {
        const AtomBonds& ab = bonds_of[h];
        return mol->atoms[g.atom_of_heavy[h]].aromatic || ab.aromatic_bond || (ab.double_bond && !ab.triple_bond);
    };
    double c_sp3 = 0.0, c_sp2 = 0.0;
    // Counts each C-C bond once (w < h skipped), but FcCSp3 and FcCSp2 divide by all heavy-heavy
    // bonds. Example: ethanol has one sp3 C-C bond out of two heavy bonds, giving FcCSp3 0.5.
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
    // Indexed N, O, C, S, P, matching bond_slot and bond_slots below.
    std::array<double, 5> bond_multiple{}, bond_total{};  // N O C S P
    const double kVdwCarbon = vdw_volume(kCarbonAtomicProps);
    for (int h = 0; h < n; ++h) {
        const atom_t& a = mol->atoms[g.atom_of_heavy[h]];
        const int z = static_cast<int>(a.element);
        const AtomicProps& p = atomic_props(z);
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
        // Each weighted mass is scaled relative to carbon, so a carbon atom adds its plain mass;
        // hydrogen mass enters only through mw in the denominator.
        en_mw += mass * p.en / kCarbonAtomicProps.en;
        vdw_mw += mass * vdw_volume(p) / kVdwCarbon;
        rcov_mw += mass * p.rcov / kCarbonAtomicProps.rcov;
        const int bond_slot = z == ELEM_N ? 0 : z == ELEM_O ? 1 : z == ELEM_C ? 2 : z == ELEM_S ? 3 : z == ELEM_P ? 4 : -1;
        if (bond_slot >= 0) {
            // A bond counts on each end's element. Example: in acetone the carbons have five heavy
            // bonds, one of them double, giving FcBondC 0.2, and the oxygen gives FcBondO 1.
            bond_multiple[bond_slot] += ab.multiple_bonds;
            bond_total[bond_slot] += ab.heavy_bonds;
        }

        v[kFcPolar] += p.en > kCarbonAtomicProps.en;
        v[kFcApolar] += p.en <= kCarbonAtomicProps.en;
        v[kFcENAboveAvg] += p.en > en_mean;
        v[kFcENBelowAvg] += p.en < en_mean;
        v[kFcENHigh] += p.en > 3.5;
        v[kFcSumPolAt] += p.en;
        const int total_h = g.total_h[h];
        // A donor is N or O with total_h > 0; every N and O counts as an acceptor.
        v[kFcHBDonors] += (z == ELEM_N || z == ELEM_O) && total_h > 0;
        v[kFcHBAcceptors] += z == ELEM_N || z == ELEM_O;
        v[kFcAromaticAtoms] += a.aromatic;
        v[kFcRingAtoms] += a.ring_count > 0;
        // Atoms in two or more rings count as bridge atoms.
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
        v[kFcMetalloid] += is_metalloid_element(z);
        v[kFcHETpol] += hetero && ab.polar_bond;
        v[kFcHALpol] += is_halogen(z) && ab.polar_bond;
        v[kFcHeavyPol] += ab.polar_bond;
        v[kFcSp3HeavyAtoms] += is_sp3(h);
        v[kFcSp2ENAboveAvg] += is_sp2(h) && p.en > en_mean;
        // The ionisation energy is truncated to an integer before the odd test.
        v[kFcIEOdd] += static_cast<int>(p.ie) % 2 == 1;
        // Uses the element's default valence for the atom's charge.
        v[kFcEvenValence] += element_default_valence(a.element, a.charge) % 2 == 0;
        v[kFcNonHeteroHighEA] += !hetero && p.ea > 1.0;
        v[kFcHeavyLowIE] += p.ie < 11.0;
        v[kFcHeteroLowPolz] += hetero && p.polz < 1.5;
        v[kFcOxENAbove] += p.max_ox * p.en > 10.0;
        // Same test as FcChargedAtoms.
        v[kFcFormalNonZero] += a.charge != 0;
        v[kFcFormalPos] += a.charge > 0;
        v[kFcFormalNeg] += a.charge < 0;
    }

    const double heavy = n;
    // These counts become fractions of the heavy atoms; FcSumPolAt turns from a sum into the mean
    // electronegativity.
    for (const Slot s : {kFcPolar, kFcApolar, kFcENAboveAvg, kFcENBelowAvg, kFcENHigh, kFcSumPolAt, kFcHBDonors,
                         kFcHBAcceptors, kFcAromaticAtoms, kFcRingAtoms, kFcBridgeAtoms, kFcChargedAtoms, kFcSmallR,
                         kFcLargeR, kFcLowPolz, kFcHighPolz, kFcHighEA, kFcLowEA, kFcSmallVdW, kFcLargeVdW,
                         kFcHighOxState, kFcMetalloid, kFcHETpol, kFcHALpol, kFcHeavyPol, kFcSp3HeavyAtoms,
                         kFcSp2ENAboveAvg, kFcIEOdd, kFcEvenValence, kFcNonHeteroHighEA, kFcHeavyLowIE,
                         kFcHeteroLowPolz, kFcOxENAbove, kFcFormalNonZero, kFcFormalPos, kFcFormalNeg}) {
        v[s] = ratio(v[s], heavy);
    }
    const Slot mass_slots[8] = {kFcC, kFcN, kFcO, kFcS, kFcF, kFcCl, kFcBr, kFcI};
    // Example: methane has one carbon of about 12.011 against a molecular weight of about 16.04,
    // so FcC is about 0.75.
    for (int k = 0; k < 8; ++k) v[mass_slots[k]] = ratio(element_mass[k], mw);
    v[kFcHalo] = ratio(halo_mass, mw);
    v[kFcHetero] = ratio(hetero_mass, mw);
    v[kFcCSp3] = ratio(c_sp3, bond_count);
    v[kFcCSp2] = ratio(c_sp2, bond_count);
    v[kFcUnpol] = ratio(unpolar, bond_count);
    v[kFcPol] = ratio(polar, bond_count);
    v[kFcSumPolMW] = ratio(en_sum, mw);
    // Total heavy-heavy bond order per heavy atom. Example: benzene with six aromatic-typed ring
    // bonds gives 6 * 1.5 / 6 = 1.5.
    v[kFcBondAt] = ratio(order_sum, heavy);
    const Slot bond_slots[5] = {kFcBondN, kFcBondO, kFcBondC, kFcBondS, kFcBondP};
    // Each element's multiple bonds over its heavy bonds; an element absent from the molecule
    // gives 0.
    for (int k = 0; k < 5; ++k) v[bond_slots[k]] = ratio(bond_multiple[k], bond_total[k]);
    v[kFcENMW] = ratio(en_mw, mw);
    v[kFcENBonded] = ratio(en_bonded, bond_count);
    v[kFcVdWMW] = ratio(vdw_mw, mw);
    v[kFcRcovMW] = ratio(rcov_mw, mw);
    // Writes all 61 values in Slot order.
    for (std::size_t i = 0; i < kFractionalCount; ++i) out[i].d = v[i];
    return static_cast<int>(kFractionalCount);
}

}  // namespace

// Null arguments return -1, the same value as a memory failure; FamilyCache::get rejects nulls
// itself before calling.
int descriptors_compute_fractional_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return -1;
    // Catches bad_alloc from the thread-local buffers so it surfaces as -1.
    try {
        return fractional_batch_impl(mol, values);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

namespace {

using FractionalCache = FamilyCache<kFractionalCount, &descriptors_compute_fractional_all>;

// Every fractional row shares the same category and double value type.
#define VOREL_FC(name, description) {name, description, DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE}
// Must list the rows in Slot order; register_cached_family pairs row i with cache slot i and
// requires exactly 61 rows.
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

// The cache runs descriptors_compute_fractional_all once per molecule state per thread and serves
// each row from its slot.
void descriptors_register_fractional() { register_cached_family<FractionalCache>(kRows); }

}  // namespace vorel::desc
