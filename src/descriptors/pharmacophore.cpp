// Pharmacophore features and drug-likeness: feature counts (lipophilic
// centres, basic nitrogens, acidic oxygens, halogen-bond donors, aromatic
// rings, charge centres), rule-of-five and lead-likeness violations, the CNS
// multiparameter score, and simple complexity and diversity measures.
//
// Properties taken from other families, computed through their registered
// descriptors (the built-in descriptors own their names, so these always
// reach the built-in computations): "WCLogP" (logP), "voLogD74" (logD at pH
// 7.4), "ClassicalTPSA" (topological polar surface area), "BertzCT" (Bertz
// complexity) and the group counts of the functional-group family. A value
// that needs a property whose family is unavailable fails with
// VOREL_ERROR_NOT_IMPLEMENTED instead of reporting a wrong number.
#include "descriptors/counts.hpp"
#include "descriptors/element_props.hpp"
#include "descriptors/element_masses.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"
#include "descriptors/ring_overlaps.hpp"
#include "vorel/stereo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>

namespace vorel::desc {

namespace {

// A zero or negative denominator gives 0, so empty molecules report 0 rather than NaN or infinity.
double ratio(double num, double den) { return den > 0.0 ? num / den : 0.0; }

// Looks the name up on each call. An unknown name or a failing computation gives `nullopt`.
// Integer results are widened to double, so callers compare every property the same way.
std::optional<double> registered_value(const molecule_t* mol, const char* name) {
    const descriptor_def_t* def = descriptor_get(name);
    descriptor_value_t value{};
    if (def == nullptr || def->compute(mol, &value) != VOREL_OK) return std::nullopt;
    return def->value_type == DESC_VALUE_INT ? static_cast<double>(value.i) : value.d;
}

// A failed computation yields 0, which callers cannot tell apart from a true zero.
int64_t count_of(vorel_status_t (*fn)(const molecule_t*, descriptor_value_t*), const molecule_t* mol) {
    descriptor_value_t value{};
    return fn(mol, &value) == VOREL_OK ? value.i : 0;
}

bool bonded_to_carbonyl_like(const molecule_t* mol, int atom_idx) {
    // A neighbour (C, S or P) that carries a double bond to O or S: amide,
    // sulfonamide and phosphoramide nitrogens are not basic.
    const atom_t& a = mol->atoms[atom_idx];
    for (int k = 0; k < a.num_neighbors; ++k) {
        const atom_t& nb = mol->atoms[a.neighbors[k]];
        if (nb.element != ELEM_C && nb.element != ELEM_S && nb.element != ELEM_P) continue;
        for (int j = 0; j < nb.num_neighbors; ++j) {
            const int b = nb.neighbor_bonds[j];
            const int z = mol->atoms[nb.neighbors[j]].element;
            // The bond back to the starting atom is skipped, so only the neighbour's other double
            // bonds count.
            if (nb.neighbors[j] != atom_idx && mol->bonds[b].type == BOND_DOUBLE && (z == ELEM_O || z == ELEM_S)) {
                return true;
            }
        }
    }
    return false;
}

bool has_multiple_bond(const molecule_t* mol, const atom_t& a) {
    for (int k = 0; k < a.num_neighbors; ++k) {
        const bond_type_t t = mol->bonds[a.neighbor_bonds[k]].type;
        // Aromatic bonds count as multiple bonds, so aromatic atoms and atoms bonded into aromatic
        // systems are never sp3 here.
        if (t == BOND_DOUBLE || t == BOND_TRIPLE || mol->bonds[a.neighbor_bonds[k]].aromatic) return true;
    }
    return false;
}

bool has_aromatic_neighbor(const molecule_t* mol, const atom_t& a) {
    for (int k = 0; k < a.num_neighbors; ++k) {
        if (mol->atoms[a.neighbors[k]].aromatic) return true;
    }
    return false;
}

// Amidine or guanidine carbon: bonded to one N by a double bond and to
// another N, with no double bond to O or S.
bool is_amidine_carbon(const molecule_t* mol, int c) {
    const atom_t& a = mol->atoms[c];
    // Aromatic carbons never count, so ring nitrogens of aromatic heterocycles are handled
    // elsewhere.
    if (a.element != ELEM_C || a.aromatic) return false;
    int double_n = 0, single_n = 0;
    for (int k = 0; k < a.num_neighbors; ++k) {
        const atom_t& nb = mol->atoms[a.neighbors[k]];
        const bond_type_t t = mol->bonds[a.neighbor_bonds[k]].type;
        // Every non-double bond to nitrogen, including triple and aromatic ones, counts as single.
        // Example: C(=N)(N)N gives `double_n` 1 and `single_n` 2, so it is accepted; an added C=O
        // or C=S rejects it.
        if (nb.element == ELEM_N) (t == BOND_DOUBLE ? double_n : single_n) += 1;
        if ((nb.element == ELEM_O || nb.element == ELEM_S) && t == BOND_DOUBLE) return false;
    }
    return double_n == 1 && single_n >= 1;
}

// A basic nitrogen: an sp3 amine N not attached to an aromatic atom, to a
// carbonyl-like C/S/P or to an amidine carbon, the imine N of an amidine or
// guanidine (one basic centre per group), or any positively charged N that is
// not bonded to a negative atom.
bool is_basic_nitrogen(const molecule_t* mol, int idx) {
    const atom_t& a = mol->atoms[idx];
    if (a.element != ELEM_N || a.aromatic) return false;
    // A positive nitrogen counts unless a neighbour is negative, so an N+ paired with an O- in the
    // same group is not basic.
    if (a.charge > 0) {
        for (int k = 0; k < a.num_neighbors; ++k) {
            if (mol->atoms[a.neighbors[k]].charge < 0) return false;
        }
        return true;
    }
    // A negative nitrogen is never basic.
    if (a.charge < 0) return false;
    for (int k = 0; k < a.num_neighbors; ++k) {
        const atom_t& nb = mol->atoms[a.neighbors[k]];
        // In neighbour order, the first neighbour that is N or O, or an amidine carbon, decides
        // the result.
        if (nb.element == ELEM_N || nb.element == ELEM_O) return false;  // hydrazines, hydroxylamines
        // Only the doubly bonded nitrogen of an amidine or guanidine returns true, giving one
        // basic centre per group.
        if (is_amidine_carbon(mol, a.neighbors[k])) return mol->bonds[a.neighbor_bonds[k]].type == BOND_DOUBLE;
    }
    return !has_multiple_bond(mol, a) && !has_aromatic_neighbor(mol, a) && !bonded_to_carbonyl_like(mol, idx);
}

// An acidic oxygen: O-H or O- single-bonded to a C, S or P that also carries
// a double bond to O (carboxylic, sulfonic, phosphoric and related acids).
bool is_acidic_oxygen(const molecule_t* mol, int idx, int total_h) {
    const atom_t& a = mol->atoms[idx];
    // The oxygen must carry a hydrogen or a negative charge, and an isolated oxygen is rejected.
    if (a.element != ELEM_O || (total_h == 0 && a.charge >= 0) || a.num_neighbors == 0) return false;
    int heavy = 0, center = -1;
    for (int k = 0; k < a.num_neighbors; ++k) {
        if (mol->atoms[a.neighbors[k]].element == ELEM_H) continue;
        ++heavy;
        // `center` keeps the neighbour-list position of the heavy neighbour, not its atom index.
        center = k;
    }
    // An oxygen between two heavy atoms never counts.
    if (heavy != 1) return false;
    if (mol->bonds[a.neighbor_bonds[center]].type == BOND_DOUBLE) return false;
    const atom_t& c = mol->atoms[a.neighbors[center]];
    if (c.element != ELEM_C && c.element != ELEM_S && c.element != ELEM_P) return false;
    // Needs another oxygen doubly bonded to the centre. Example: acetic acid's OH counts once and
    // an alcohol OH never counts. Phosphoric acid P(=O)(OH)3 counts three, one for each OH.
    for (int k = 0; k < c.num_neighbors; ++k) {
        if (c.neighbors[k] != idx && mol->atoms[c.neighbors[k]].element == ELEM_O &&
            mol->bonds[c.neighbor_bonds[k]].type == BOND_DOUBLE) {
            return true;
        }
    }
    return false;
}

// Linear desirability: 1 at or below `good`, 0 at or above `bad`.
double falling(double x, double good, double bad) {
    if (x <= good) return 1.0;
    if (x >= bad) return 0.0;
    // Example: `falling(4, 3, 5)` = (5-4)/(5-2)... `falling(4, 3, 5)` = (5-4)/(5-3) = 0.5. The
    // formula assumes `bad` > `good`.
    return (bad - x) / (bad - good);
}

// The functional-group counts whose non-zero entries make FunctionalDiversity.
constexpr std::array<const char*, 33> kGroupCounts = {
    "AldehydeCount", "KetoneCount", "AcylHalideCount", "AnhydrideCount", "ImineCount", "OximeCount",
    "HydrazineCount", "HydrazoneCount", "AzoCount", "AzideCount", "DiazoCount", "GuanidineCount",
    "AmidineCount", "QuatAmmoniumCount", "NOxideCount", "SulfideCount", "DisulfideCount", "SulfoxideCount",
    "SulfonamideCount", "SulfonicAcidCount", "SulfonateEsterCount", "EpoxideCount", "PeroxideCount",
    "AcetalCount", "HemiacetalCount", "EnolCount", "UreaCount", "ThioureaCount", "CarbamateCount",
    "IsocyanateCount", "IsothiocyanateCount", "PhosphateCount", "PhosphonateCount",
};

// What every pharmacophore descriptor reads: the structural part, counted in
// one pass per molecule and shared.
struct PharmacophoreFacts {
    // `lipophilic` counts sp3 carbons whose heavy neighbours are all carbon, and a carbon with no
    // heavy neighbours also qualifies.
    int heavy = 0, lipophilic = 0, basic_n = 0, acidic_o = 0, halogen_donors = 0, aromatic_rings = 0;
    // `chiral_marked` counts atoms carrying any chirality flag. `stereocenters` instead counts
    // potential tetrahedral centres plus potential stereo double bonds. `bridge_atoms` counts
    // atoms lying in two or more rings.
    int positive = 0, negative = 0, donors = 0, acceptors = 0, chiral_marked = 0, bridge_atoms = 0;
    // `spiro` and `fused_pairs` count reported ring overlaps, not atoms.
    int spiro = 0, macrocycles = 0, rings = 0, aliphatic_rings = 0, hetero_atoms = 0, hetero_kinds = 0;
    int stereocenters = 0, carbons = 0, sp3_carbons = 0, rotatable = 0, heavy_bonds = 0, fused_pairs = 0;
    int bridgeheads = 0;
    // `entropy` is in bits over all atoms including implicit hydrogens. `surface` sums van der
    // Waals surfaces, implicit hydrogens included.
    double entropy = 0.0, surface = 0.0, weight = 0.0;

    // Returns false, leaving the fields untouched, when the heavy-atom graph is unavailable;
    // otherwise it resets every field before counting.
    bool compute(const molecule_t* mol) {
        const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
        if (graph == nullptr) return false;
        *this = PharmacophoreFacts{};
        const HeavyGraph& g = *graph;
        heavy = g.num_heavy;
        weight = molecular_mass(mol);
        std::array<int, 120> element_atoms{};
        int all_atoms = 0;
        for (int i = 0; i < mol->num_atoms; ++i) {
            const atom_t& a = mol->atoms[i];
            // Out-of-range elements are clamped into bins 0 or 119 instead of indexing past the
            // array.
            const int z = std::clamp(static_cast<int>(a.element), 0, 119);
            const int implicit_h = std::max(a.implicit_h_count, 0);
            element_atoms[static_cast<std::size_t>(z)] += 1;
            // Implicit hydrogens go to the hydrogen bin, while explicit hydrogen atoms are binned
            // by their own element.
            element_atoms[ELEM_H] += implicit_h;
            all_atoms += 1 + implicit_h;
            surface += vdw_surface(atomic_props(z)) + implicit_h * vdw_surface(atomic_props(ELEM_H));
            if (a.chirality != CHIRALITY_NONE) ++chiral_marked;
            if (stereo_is_potential_center(mol, i)) ++stereocenters;
        }
        for (int z = 0; z < 120; ++z) {
            if (element_atoms[static_cast<std::size_t>(z)] == 0) continue;
            // Example: methane with four implicit hydrogens gives p = 0.2 and 0.8, so the entropy
            // is about 0.722 bits. With no atoms every bin is skipped, so there is no division by
            // zero.
            const double p = static_cast<double>(element_atoms[static_cast<std::size_t>(z)]) / all_atoms;
            entropy -= p * std::log2(p);
            // Any filled bin other than carbon and hydrogen adds a kind, including bin 0.
            if (z != ELEM_C && z != ELEM_H) ++hetero_kinds;
        }
        for (int h = 0; h < g.num_heavy; ++h) {
            const int idx = g.atom_of_heavy[h];
            const atom_t& a = mol->atoms[idx];
            const int z = a.element;
            // The sp3 flag is computed for every heavy atom, but only carbons use it.
            const bool sp3 = !a.aromatic && !has_multiple_bond(mol, a);
            // Every heavy non-carbon counts as a heteroatom, halogens and metals included.
            if (z != ELEM_C) ++hetero_atoms;
            if (z == ELEM_C) {
                ++carbons;
                if (sp3) ++sp3_carbons;
                bool only_carbon = true;
                for (const int w : g.neighbors(h)) only_carbon &= mol->atoms[g.atom_of_heavy[w]].element == ELEM_C;
                if (sp3 && only_carbon) ++lipophilic;
            }
            if (is_basic_nitrogen(mol, idx)) ++basic_n;
            if (is_acidic_oxygen(mol, idx, g.total_h[h])) ++acidic_o;
            if (z == ELEM_Cl || z == ELEM_Br || z == ELEM_I) {
                for (const int w : g.neighbors(h)) halogen_donors += mol->atoms[g.atom_of_heavy[w]].element == ELEM_C;
            }
            bool opposite = false;
            for (const int w : g.neighbors(h)) {
                const int q = mol->atoms[g.atom_of_heavy[w]].charge;
                // A neighbour with the opposite charge sign cancels the centre. For example, both
                // atoms of an N+/O- pair go uncounted as charge centres.
                opposite |= (a.charge > 0 && q < 0) || (a.charge < 0 && q > 0);
            }
            if (a.charge > 0 && !opposite) ++positive;
            if (a.charge < 0 && !opposite) ++negative;
            // Every N and O counts as an acceptor whatever its hydrogens, so `donors` never
            // exceeds `acceptors`.
            if ((z == ELEM_N || z == ELEM_O) && g.total_h[h] > 0) ++donors;
            if (z == ELEM_N || z == ELEM_O) ++acceptors;
            if (a.ring_count >= 2) ++bridge_atoms;
            // A bridgehead must also have three or more heavy neighbours, which a plain
            // `bridge_atoms` entry need not.
            if (a.ring_count >= 2 && g.degree[h] >= 3) ++bridgeheads;
        }
        for (int b = 0; b < mol->num_bonds; ++b) {
            const bond_t& bond = mol->bonds[b];
            // Bonds to hydrogen are skipped, so `heavy_bonds` matches the heavy-atom graph and
            // serves as the flexibility denominator.
            if (mol->atoms[bond.atom1].element == ELEM_H || mol->atoms[bond.atom2].element == ELEM_H) continue;
            ++heavy_bonds;
            if (stereo_is_potential_double_bond(mol, b)) ++stereocenters;
        }
        // A failed rotatable-bond count becomes 0.
        rotatable = static_cast<int>(count_of(&desc_rotatable_bond_count, mol));
        rings = std::max(mol->num_rings, 0);
        for (int r = 0; r < rings; ++r) {
            const ring_t& ring = mol->rings[r];
            if (ring.aromatic) {
                ++aromatic_rings;
            } else {
                ++aliphatic_rings;
            }
            // Macrocycles are counted whether or not the ring is aromatic.
            if (ring.size >= 12) ++macrocycles;
        }
        // The buffer is per thread and reused across calls, so concurrent molecules on different
        // threads do not share it.
        thread_local std::vector<RingOverlap> overlaps;
        stored_ring_overlaps(mol, rings, overlaps);
        for (const RingOverlap& o : overlaps) {
            // Two or more shared atoms make a fused pair, exactly one makes a spiro junction, and
            // zero counts as neither.
            if (o.shared >= 2) ++fused_pairs;
            if (o.shared == 1) ++spiro;
        }
        return true;
    }
};

// Each enumerator is a template argument of `compute_slot`. `kRows` names its slot explicitly in
// each row, so the enum order need not follow the table.
enum Slot : int {
    kLipophilicCenters, kBasicNitrogenCount, kAcidicOxygenCount, kHalogenBondDonors, kAromaticRings,
    kPositiveChargeCenters, kNegativeChargeCenters, kTotalPharmacophorePoints, kPharmacophoreDensity,
    kBertzComplexity, kFlexibilityIndex, kSp3Fraction, kStereocenterCount, kRingComplexity, kElementEntropy,
    kHeteroatomDiversity, kRo5Violations, kLeadViolations, kCNS_MPO, kHeavyAtomCount2, kRingCount2,
    kHeteroatomCount, kDonorAcceptorBalance, kPolarSurfaceFraction, kAromaticAliphaticRatio,
    kFunctionalDiversity, kChiralCenters, kBridgeAtoms, kSpiroCenters, kMacrocycleCount,
};

// One atom can score in several terms; a basic amine nitrogen, for example, is counted as basic,
// as acceptor and possibly as donor.
int points(const PharmacophoreFacts& f) {
    return f.lipophilic + f.basic_n + f.acidic_o + f.halogen_donors + f.aromatic_rings + f.positive + f.negative +
           f.donors + f.acceptors;
}

// The CNS multiparameter score: six desirabilities between 0 and 1, summed.
std::optional<double> cns_mpo(const molecule_t* mol, const PharmacophoreFacts& f) {
    // All three properties must be available, otherwise the score is `nullopt` and the descriptor
    // reports not implemented.
    const auto logp = registered_value(mol, "WCLogP");
    const auto logd = registered_value(mol, "voLogD74");
    const auto tpsa = registered_value(mol, "ClassicalTPSA");
    if (!logp || !logd || !tpsa) return std::nullopt;
    // Most basic centre: an amidine or guanidine pKa ~12, an amine ~9.5, none 0.
    double pka = 0.0;
    // Scans every atom, including any explicit hydrogens, which `is_basic_nitrogen` rejects at
    // once.
    for (int i = 0; i < mol->num_atoms; ++i) {
        if (!is_basic_nitrogen(mol, i)) continue;
        bool amidine = false;
        const atom_t& a = mol->atoms[i];
        for (int k = 0; k < a.num_neighbors; ++k) amidine |= is_amidine_carbon(mol, a.neighbors[k]);
        pka = std::max(pka, amidine ? 12.0 : 9.5);
    }
    const double t = *tpsa;
    // The score is 0 up to 20, rises linearly to 1 at 40, stays 1 through 90 and falls to 0 at
    // 120. Examples: 30 gives 0.5, and 105 gives 0.5.
    const double tpsa_score = t <= 20.0 ? 0.0 : t < 40.0 ? (t - 20.0) / 20.0 : t <= 90.0 ? 1.0 : falling(t, 90.0, 120.0);
    // Ranges from 0 to 6. Examples: two donors give 0.5, an amine pKa of 9.5 gives 0.25, an
    // amidine pKa of 12 gives 0, and no basic centre gives 1.
    return falling(*logp, 3.0, 5.0) + falling(*logd, 2.0, 4.0) + falling(f.weight, 360.0, 500.0) + tpsa_score +
           falling(f.donors, 0.5, 3.5) + falling(pka, 8.0, 10.0);
}

// One function is instantiated per slot, and the switch on the constant `Slot` selects a single
// case. Structural values come from the shared `PharmacophoreFacts`; the others come through
// `registered_value`.
template <int Slot>
vorel_status_t compute_slot(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const PharmacophoreFacts* facts = shared_data<PharmacophoreFacts>(mol);
    if (facts == nullptr) return VOREL_ERROR_MEMORY;
    const PharmacophoreFacts& f = *facts;
    // Both setters return `VOREL_OK`, so each case ends in one return. Which union member is
    // written must match the row's value type in `kRows`.
    auto set_int = [value](int64_t v) {
        value->i = v;
        return VOREL_OK;
    };
    auto set_double = [value](double v) {
        value->d = v;
        return VOREL_OK;
    };
    switch (Slot) {
        case kLipophilicCenters: return set_int(f.lipophilic);
        case kBasicNitrogenCount: return set_int(f.basic_n);
        case kAcidicOxygenCount: return set_int(f.acidic_o);
        case kHalogenBondDonors: return set_int(f.halogen_donors);
        case kAromaticRings: return set_int(f.aromatic_rings);
        case kPositiveChargeCenters: return set_int(f.positive);
        case kNegativeChargeCenters: return set_int(f.negative);
        case kTotalPharmacophorePoints: return set_int(points(f));
        // Example: 6 points over 12 heavy atoms give 0.5; no heavy atoms give 0.
        case kPharmacophoreDensity: return set_double(ratio(points(f), f.heavy));
        case kBertzComplexity: {
            const auto bertz = registered_value(mol, "BertzCT");
            return bertz ? set_double(*bertz) : VOREL_ERROR_NOT_IMPLEMENTED;
        }
        case kFlexibilityIndex: return set_double(ratio(f.rotatable, f.heavy_bonds));
        case kSp3Fraction: return set_double(ratio(f.sp3_carbons, f.carbons));
        case kStereocenterCount: return set_int(f.stereocenters);
        // The sum is an integer, reported as a double.
        case kRingComplexity: return set_double(f.rings + f.fused_pairs + f.bridgeheads + f.spiro);
        case kElementEntropy: return set_double(f.entropy);
        case kHeteroatomDiversity: return set_int(f.hetero_kinds);
        case kRo5Violations:
        case kLeadViolations: {
            const auto logp = registered_value(mol, "WCLogP");
            if (!logp) return VOREL_ERROR_NOT_IMPLEMENTED;
            if (Slot == kRo5Violations) {
                // Each exceeded limit adds 1, so a weight of 520 with logP 5.5 gives 2.
                return set_int((f.weight > 500.0) + (*logp > 5.0) + (f.donors > 5) + (f.acceptors > 10));
            }
            return set_int((f.weight > 350.0) + (*logp > 3.5) + (f.rotatable > 7));
        }
        case kCNS_MPO: {
            const auto score = cns_mpo(mol, f);
            return score ? set_double(*score) : VOREL_ERROR_NOT_IMPLEMENTED;
        }
        case kHeavyAtomCount2: return set_int(f.heavy);
        case kRingCount2: return set_int(f.rings);
        case kHeteroatomCount: return set_int(f.hetero_atoms);
        case kDonorAcceptorBalance:
            // Since `donors` never exceeds `acceptors`, the value lies between -1 and 0. Example:
            // 1 donor and 3 acceptors give -0.5.
            return set_double(ratio(f.donors - f.acceptors, f.donors + f.acceptors));
        case kPolarSurfaceFraction: {
            const auto tpsa = registered_value(mol, "ClassicalTPSA");
            // A zero surface gives 0 instead of dividing by zero.
            return tpsa ? set_double(ratio(*tpsa, f.surface)) : VOREL_ERROR_NOT_IMPLEMENTED;
        }
        case kAromaticAliphaticRatio: return set_double(ratio(f.aromatic_rings, f.aliphatic_rings));
        case kFunctionalDiversity: {
            int kinds = 0;
            // The first missing group count fails the whole descriptor. Otherwise the result
            // counts the group kinds present, between 0 and 33.
            for (const char* name : kGroupCounts) {
                const auto count = registered_value(mol, name);
                if (!count) return VOREL_ERROR_NOT_IMPLEMENTED;
                kinds += *count > 0;
            }
            return set_int(kinds);
        }
        case kChiralCenters: return set_int(f.chiral_marked);
        case kBridgeAtoms: return set_int(f.bridge_atoms);
        case kSpiroCenters: return set_int(f.spiro);
        case kMacrocycleCount: return set_int(f.macrocycles);
        // Reached only by a slot value outside the enum; no row in `kRows` uses one.
        default: return VOREL_ERROR_INVALID_INPUT;
    }
}

// Short aliases that keep the table rows on one line.
constexpr descriptor_category_t kCat = DESC_CATEGORY_CUSTOM;
constexpr descriptor_value_type_t kInt = DESC_VALUE_INT;
constexpr descriptor_value_type_t kDbl = DESC_VALUE_DOUBLE;

// Each row gives the name, description, category, value type and compute function. The value type
// must match the setter the slot uses, because `registered_value` reads `.i` or `.d` according to
// it.
constexpr DescriptorSpec kRows[] = {
    {"LipophilicCenters", "Lipophilic centers (sp3 C with only C/H neighbors)", kCat, kInt, &compute_slot<kLipophilicCenters>},
    {"BasicNitrogenCount", "Basic nitrogens (protonatable at pH 7)", kCat, kInt, &compute_slot<kBasicNitrogenCount>},
    {"AcidicOxygenCount", "Acidic oxygens (carboxylic, sulfonic, phosphoric)", kCat, kInt, &compute_slot<kAcidicOxygenCount>},
    {"HalogenBondDonors", "Halogen bond donors (C-Cl, C-Br, C-I)", kCat, kInt, &compute_slot<kHalogenBondDonors>},
    {"AromaticRings", "Aromatic rings (\u03c0-stacking capable)", kCat, kInt, &compute_slot<kAromaticRings>},
    {"PositiveChargeCenters", "Formal positive charge centers", kCat, kInt, &compute_slot<kPositiveChargeCenters>},
    {"NegativeChargeCenters", "Formal negative charge centers", kCat, kInt, &compute_slot<kNegativeChargeCenters>},
    {"TotalPharmacophorePoints", "Total pharmacophore points", kCat, kInt, &compute_slot<kTotalPharmacophorePoints>},
    {"PharmacophoreDensity", "Pharmacophore points per heavy atom", kCat, kDbl, &compute_slot<kPharmacophoreDensity>},
    {"BertzComplexity", "Bertz molecular complexity index", kCat, kDbl, &compute_slot<kBertzComplexity>},
    {"FlexibilityIndex", "Molecular flexibility (rotatable/total bonds)", kCat, kDbl, &compute_slot<kFlexibilityIndex>},
    {"Sp3Fraction", "Fraction of sp3 carbons", kCat, kDbl, &compute_slot<kSp3Fraction>},
    {"StereocenterCount", "Potential stereocenters (tetrahedral + E/Z)", kCat, kInt, &compute_slot<kStereocenterCount>},
    {"RingComplexity", "Ring system complexity score", kCat, kDbl, &compute_slot<kRingComplexity>},
    {"ElementEntropy", "Shannon entropy of element distribution", kCat, kDbl, &compute_slot<kElementEntropy>},
    {"HeteroatomDiversity", "Number of distinct heteroatom types", kCat, kInt, &compute_slot<kHeteroatomDiversity>},
    {"Ro5Violations", "Lipinski Rule of 5 violations", kCat, kInt, &compute_slot<kRo5Violations>},
    {"LeadViolations", "Lead-likeness violations", kCat, kInt, &compute_slot<kLeadViolations>},
    {"CNS_MPO", "CNS multiparameter optimization score", kCat, kDbl, &compute_slot<kCNS_MPO>},
    {"HeavyAtomCount2", "Heavy atom count (non-H)", kCat, kInt, &compute_slot<kHeavyAtomCount2>},
    {"RingCount2", "Total ring count", kCat, kInt, &compute_slot<kRingCount2>},
    {"HeteroatomCount", "Total heteroatom count", kCat, kInt, &compute_slot<kHeteroatomCount>},
    {"DonorAcceptorBalance", "HBD-HBA balance ratio", kCat, kDbl, &compute_slot<kDonorAcceptorBalance>},
    {"PolarSurfaceFraction", "Polar/total surface area fraction", kCat, kDbl, &compute_slot<kPolarSurfaceFraction>},
    {"AromaticAliphaticRatio", "Aromatic/aliphatic ring ratio", kCat, kDbl, &compute_slot<kAromaticAliphaticRatio>},
    {"FunctionalDiversity", "Distinct functional group types", kCat, kInt, &compute_slot<kFunctionalDiversity>},
    {"ChiralCenters", "Marked chiral centers", kCat, kInt, &compute_slot<kChiralCenters>},
    {"BridgeAtoms", "Atoms in multiple rings (fused)", kCat, kInt, &compute_slot<kBridgeAtoms>},
    {"SpiroCenters", "Spiro junction atoms", kCat, kInt, &compute_slot<kSpiroCenters>},
    {"MacrocycleCount", "Macrocycles (ring size >= 12)", kCat, kInt, &compute_slot<kMacrocycleCount>},
};

}  // namespace

// Registers all 30 rows of the table as one family.
void descriptors_register_pharmacophore() { register_family(kRows); }

}  // namespace vorel::desc
