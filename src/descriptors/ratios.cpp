// Ratio descriptors: quotients of totals gathered in one statistics pass over
// the molecule (collect_mol_stats). The 60 values of a molecule are computed
// together and kept as per-molecule shared data. A quotient whose denominator
// is 0 gives 0 unless a row says otherwise.
#include "descriptors/element_masses.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"

#include <algorithm>
#include <array>

// clang-format off
#define RATIOS_DESCRIPTORS(X) \
    X(CarbonHeavyRatio, carbon_heavy_ratio, "Carbon atoms / heavy atoms") \
    X(HeteroHeavyRatio, hetero_heavy_ratio, "Heteroatoms / heavy atoms") \
    X(HydrogenCarbonRatio, hydrogen_carbon_ratio, "Hydrogen atoms / carbon atoms") \
    X(HalogenTotalRatio, halogen_total_ratio, "Halogen atoms / all atoms (H included)") \
    X(PolarAtomRatio, polar_atom_ratio, "N and O atoms / heavy atoms") \
    X(Sp3Fraction, sp3_fraction, "sp3 carbons / heavy atoms") \
    X(Sp2Fraction, sp2_fraction, "sp2 heavy atoms / heavy atoms") \
    X(SpFraction, sp_fraction, "sp heavy atoms / heavy atoms") \
    X(AromaticFraction, aromatic_fraction, "Aromatic atoms / heavy atoms") \
    X(RingAtomFraction, ring_atom_fraction, "Ring atoms / heavy atoms") \
    X(MeanElectronegativity, mean_electronegativity, "Mean Pauling electronegativity over all atoms (H included)") \
    X(ChiRange, chi_range, "Electronegativity range over the atoms") \
    X(ChiVariance, chi_variance, "Variance of electronegativity over all atoms") \
    X(HardnessIndex, hardness_index, "Electronegativity range / mean electronegativity") \
    X(ChiMassRatio, chi_mass_ratio, "Summed electronegativity / molecular mass") \
    X(DoubleBondFraction, double_bond_fraction, "Double bonds / bonds") \
    X(TripleBondFraction, triple_bond_fraction, "Triple bonds / bonds") \
    X(RotatableFraction, rotatable_fraction, "Rotatable bonds / bonds") \
    X(RingBondFraction, ring_bond_fraction, "Ring bonds / bonds") \
    X(UnsaturationIndex, unsaturation_index, "(3 x triple + 2 x double bonds) / bonds") \
    X(ChargedFraction, charged_fraction, "Charged atoms / heavy atoms") \
    X(ChargeBalance, charge_balance, "(positive - negative atoms) / charged atoms") \
    X(MeanIonizationPotential, mean_ionization_potential, "Mean first ionisation potential over all atoms (eV)") \
    X(ValenceDensity, valence_density, "Valence electrons / heavy atoms") \
    X(DonorFraction, donor_fraction, "H-bond donors / heavy atoms") \
    X(AcceptorFraction, acceptor_fraction, "H-bond acceptors / heavy atoms") \
    X(DonorAcceptorRatio, donor_acceptor_ratio, "H-bond donors / acceptors") \
    X(TerminalFraction, terminal_fraction, "Terminal atoms / heavy atoms") \
    X(BranchFraction, branch_fraction, "Branch atoms (3+ heavy neighbours) / heavy atoms") \
    X(TopoComplexity, topo_complexity, "(bonds - heavy atoms + 1) / heavy atoms") \
    X(NitrogenOxygenBalance, nitrogen_oxygen_balance, "N / (N + O)") \
    X(SulfurHeteroFraction, sulfur_hetero_fraction, "Sulfur atoms / heteroatoms") \
    X(FluoroHalogenFraction, fluoro_halogen_fraction, "Fluorine atoms / halogen atoms") \
    X(ChlorineHalogenFraction, chlorine_halogen_fraction, "Chlorine atoms / halogen atoms") \
    X(HydrophobicHydrophilicRatio, hydrophobic_hydrophilic_ratio, "(C + halogens) / (N + O + S + P); 999 without polar atoms") \
    X(AromaticBondFraction, aromatic_bond_fraction, "Aromatic bonds / bonds") \
    X(AcyclicBondFraction, acyclic_bond_fraction, "Non-ring bonds / bonds") \
    X(SingleBondFraction, single_bond_fraction, "Single bonds / bonds") \
    X(RotatableDensity, rotatable_density, "Rotatable bonds / heavy atoms") \
    X(PiElectronDensity, pi_electron_density, "Pi electrons / heavy atoms") \
    X(HalogenMassFraction, halogen_mass_fraction, "Halogen mass / molecular mass") \
    X(HydrogenMassFraction, hydrogen_mass_fraction, "Hydrogen mass / molecular mass") \
    X(PolarMassFraction, polar_mass_fraction, "N, O and S mass / molecular mass") \
    X(HeavyAtomDensity, heavy_atom_density, "Heavy atoms / molecular mass") \
    X(SpecificVolume, specific_volume, "Van der Waals volume / molecular mass") \
    X(LinkerAtomFraction, linker_atom_fraction, "Atoms with 2 heavy neighbours / heavy atoms") \
    X(CoreAtomFraction, core_atom_fraction, "Atoms with 3+ heavy neighbours / heavy atoms") \
    X(ShapeIndex1, shape_index1, "Terminal atoms / (ring atoms + 1)") \
    X(GraphCompactness, graph_compactness, "Independent cycles per heavy atom") \
    X(ChiralCarbonFraction, chiral_carbon_fraction, "Carbons with a chirality mark / carbons") \
    X(FusedRingAtomFraction, fused_ring_atom_fraction, "Atoms in more than one ring / ring atoms") \
    X(HeteroInRingFraction, hetero_in_ring_fraction, "Ring heteroatoms / ring atoms") \
    X(AromaticRingFraction, aromatic_ring_fraction, "Aromatic rings / rings") \
    X(SaturatedRingFraction, saturated_ring_fraction, "Saturated rings / rings") \
    X(ConjugatedAtomFraction, conjugated_atom_fraction, "Conjugated atoms / heavy atoms") \
    X(LonePairDensity, lone_pair_density, "Lone pairs on N, O, S, P / heavy atoms") \
    X(BuriedPolarFraction, buried_polar_fraction, "Polar atoms with 3+ heavy neighbours / polar atoms") \
    X(BuriedLipophilicFraction, buried_lipophilic_fraction, "Lipophilic atoms with 3+ heavy neighbours / lipophilic atoms") \
    X(PolarSurfaceDensity, polar_surface_density, "Topological polar surface / van der Waals volume") \
    X(UnsaturationDensity, unsaturation_density, "Unsaturation index per 100 mass units")
// clang-format on

namespace vorel::desc {

// Each row of RATIOS_DESCRIPTORS becomes kRatio_<name>, numbered in table order, so
// kRatiosSlotCount ends up equal to the number of rows.
#define VOREL_RATIOS_SLOT(name, snake, description) kRatio_##name,
// These slots index both the descriptor_value_t array filled by descriptors_compute_ratios_all and
// RatioValues::v. Inserting a row renumbers every later slot, and all users follow automatically
// because each one is generated from the same table.
enum RatiosSlot : std::size_t { RATIOS_DESCRIPTORS(VOREL_RATIOS_SLOT) kRatiosSlotCount };
#undef VOREL_RATIOS_SLOT

// Declares one desc_<snake> entry point per row. The definitions further down are generated from
// the same table, so declarations and definitions cannot drift apart.
#define VOREL_RATIOS_DECLARE(name, snake, description) \
    vorel_status_t desc_##snake(const molecule_t* mol, descriptor_value_t* value);
RATIOS_DESCRIPTORS(VOREL_RATIOS_DECLARE)
#undef VOREL_RATIOS_DECLARE

// Totals of one pass over the molecule.
struct mol_stats_t {
    // n_total and n_hydrogen count written hydrogens plus implicit ones. n_heavy counts every
    // non-hydrogen atom. n_bonds counts only bonds whose two ends are both heavy.
    int n_total, n_heavy, n_carbon, n_hydrogen, n_nitrogen, n_oxygen, n_halogen, n_heteroatom, n_fluorine,
        n_chlorine, n_bromine, n_iodine, n_sulfur, n_phosphorus, n_sp3, n_sp3_carbons, n_sp2, n_sp, n_aromatic,
        n_bonds, n_single, n_double, n_triple, n_rotatable, n_ring_bonds, n_aromatic_bonds, n_ring_atoms, n_aromatic_atoms, n_rings,
        n_aromatic_rings, n_saturated_rings, n_charged, n_positive, n_negative, n_donors, n_acceptors;
    // Sums over all atoms, implicit hydrogens included. max_chi and min_chi, however, only see
    // heavy atoms.
    double sum_chi, sum_chi_sq, sum_mass, sum_valence, sum_ip, max_chi, min_chi, sum_halogen_mass,
        sum_hydrogen_mass, sum_polar_mass, sum_vdw_volume;
    // total_ring_atoms is always incremented together with n_ring_atoms, so the two hold the same
    // value. n_lipophilic_total counts carbons and halogens; n_polar_total counts N, O, S and P.
    int n_terminal, n_branch, n_degree2, n_degree3plus, n_chiral_carbons, n_fused_ring_atoms, n_hetero_in_rings,
        total_ring_atoms, n_conjugated, n_lone_pairs, n_polar_buried, n_lipophilic_buried, n_polar_total,
        n_lipophilic_total;
    // sum_pi_electrons gets 1 per aromatic atom from add_heavy_atom and 2 per heavy-atom double or
    // triple bond from the bond loop.
    double sum_tpsa, sum_pi_electrons;
};

// Overwrites every field of *stats. It does not check mol or stats for null;
// descriptors_compute_ratios_all rejects a null mol before calling it.
void collect_mol_stats(const molecule_t* mol, mol_stats_t* stats);
// Returns -1 if either pointer is null; otherwise it writes every slot and returns the slot count.
int descriptors_compute_ratios_all(const molecule_t* mol, descriptor_value_t* values);

namespace {

// Per-element constants used to build the electronegativity, ionisation-potential, valence and
// volume totals.
struct ElementProps {
    double electronegativity;
    double ionization_potential;  // eV
    int valence_electrons;
    // Stored already cubed and scaled by props(), so the sums never need to recompute the sphere
    // volume.
    double vdw_volume;            // 4/3 pi r^3 of the van der Waals radius
};

// Precomputed value of 4/3 pi, so props() can stay a constexpr multiply.
constexpr double kSphere = 4.188790204786667;  // 4/3 pi

// Turns a radius into a sphere volume. For hydrogen, 1.20 cubed is 1.728, and 4.18879 × 1.728 ≈
// 7.238.
constexpr ElementProps props(double en, double ip, int valence, double radius) {
    return {en, ip, valence, kSphere * radius * radius * radius};
}

// Carbon's values stand for every element without an entry.
constexpr ElementProps kDefaultProps = props(2.55, 11.26, 4, 1.70);
// Kept separate from the table because add_heavy_atom uses it for implicit hydrogens. That way an
// implicit hydrogen adds exactly what a written one gets from t[ELEM_H].
constexpr ElementProps kHydrogenProps = props(2.20, 13.598, 1, 1.20);
// element_props compares against this bound, so raising it requires make_table to still fill every
// index.
constexpr int kTableSize = 54;  // atomic numbers 0..53

// Fills every slot with the carbon defaults first, then overrides the listed elements. Any element
// that is not listed (for example Na) reads as carbon.
constexpr std::array<ElementProps, kTableSize> make_table() {
    std::array<ElementProps, kTableSize> t{};
    for (auto& p : t) p = kDefaultProps;
    t[ELEM_H] = kHydrogenProps;
    t[ELEM_B] = props(2.04, 8.298, 3, 1.92);
    // Identical to kDefaultProps; written out so that the listed elements can be read as one
    // complete set.
    t[ELEM_C] = props(2.55, 11.26, 4, 1.70);
    t[ELEM_N] = props(3.04, 14.534, 5, 1.55);
    t[ELEM_O] = props(3.44, 13.618, 6, 1.52);
    t[ELEM_F] = props(3.98, 17.422, 7, 1.47);
    t[ELEM_Si] = props(1.90, 8.151, 4, 2.10);
    t[ELEM_P] = props(2.19, 10.486, 5, 1.80);
    t[ELEM_S] = props(2.58, 10.36, 6, 1.80);
    t[ELEM_Cl] = props(3.16, 12.967, 7, 1.75);
    t[ELEM_As] = props(2.18, 9.815, 5, 1.85);
    t[ELEM_Se] = props(2.55, 9.752, 6, 1.90);
    t[ELEM_Br] = props(2.96, 11.814, 7, 1.85);
    t[ELEM_I] = props(2.66, 10.451, 7, 1.98);
    return t;
}

// Built at compile time. element_props returns references into this array.
constexpr std::array<ElementProps, kTableSize> kElementProps = make_table();

// Range-checked: the wildcard, elements past the table and values outside
// the enumeration all get the default.
const ElementProps& element_props(int z) {
    // Index 0 and any z ≥ 54 or z < 0 fall back to kDefaultProps. For example, z = 80 yields
    // carbon's 2.55.
    return z >= 1 && z < kTableSize ? kElementProps[static_cast<std::size_t>(z)] : kDefaultProps;
}

// Stereo wedge bonds (UP/DOWN) count as single bonds, both for the rotatable-bond test and for the
// conjugation test.
bool is_single_type(bond_type_t type) { return type == BOND_SINGLE || type == BOND_UP || type == BOND_DOWN; }

// Used before every atoms[] lookup that takes an index read from bond or neighbour data.
bool valid_atom(const molecule_t* mol, int idx) { return idx >= 0 && idx < mol->num_atoms; }

// Polar surface contribution of an N or O (S adds a fixed 25.3).
double tpsa_contribution(int z, bool aromatic, int hydrogens, bool has_double) {
    // add_heavy_atom calls this only for N and O, so everything after the N branch handles oxygen.
    // For N, hydrogen count takes precedence: non-aromatic, no double bond, two H gives 26.03,
    // while one H gives 12.03.
    if (z == ELEM_N) {
        if (hydrogens == 0) return aromatic ? 12.89 : (has_double ? 3.01 : 3.24);
        if (aromatic) return 15.79;
        if (has_double) return 12.36;
        return hydrogens == 1 ? 12.03 : 26.03;
    }
    // Oxygen: any double bond gives 17.07 regardless of hydrogens. Otherwise, bare O gives 9.23
    // and OH gives 20.23.
    if (hydrogens == 0) return has_double ? 17.07 : 9.23;
    return has_double ? 17.07 : 20.23;
}

// Called only for non-hydrogen atoms, after collect_mol_stats has already added the atom's element
// sums and n_total. It adds everything that needs element class, bonding or neighbourhood, plus
// the totals for the atom's implicit hydrogens.
void add_heavy_atom(const molecule_t* mol, int idx, mol_stats_t& s) {
    const atom_t& atom = mol->atoms[idx];
    const int z = atom.element;
    ++s.n_heavy;
    // Elements not named here (B, Si, Se and others) count only as heteroatoms; they are neither
    // polar nor lipophilic.
    switch (z) {
        case ELEM_C:
            ++s.n_carbon;
            ++s.n_lipophilic_total;
            break;
        case ELEM_N:
            ++s.n_nitrogen;
            ++s.n_heteroatom;
            ++s.n_polar_total;
            // Lone pairs are a fixed count per element: 1 for N and P, 2 for O and S.
            s.n_lone_pairs += 1;
            s.sum_polar_mass += atom_mass(atom);
            break;
        case ELEM_O:
            ++s.n_oxygen;
            ++s.n_heteroatom;
            ++s.n_polar_total;
            s.n_lone_pairs += 2;
            s.sum_polar_mass += atom_mass(atom);
            break;
        case ELEM_S:
            ++s.n_sulfur;
            ++s.n_heteroatom;
            ++s.n_polar_total;
            s.n_lone_pairs += 2;
            s.sum_polar_mass += atom_mass(atom);
            break;
        case ELEM_P:
            ++s.n_phosphorus;
            ++s.n_heteroatom;
            ++s.n_polar_total;
            s.n_lone_pairs += 1;
            break;
        case ELEM_F:
        case ELEM_Cl:
        case ELEM_Br:
        case ELEM_I:
            // Each comparison adds 1 only for the matching halogen, so exactly one of the four
            // counters increases.
            s.n_fluorine += z == ELEM_F;
            s.n_chlorine += z == ELEM_Cl;
            s.n_bromine += z == ELEM_Br;
            s.n_iodine += z == ELEM_I;
            ++s.n_halogen;
            ++s.n_heteroatom;
            ++s.n_lipophilic_total;
            s.sum_halogen_mass += atom_mass(atom);
            break;
        default: ++s.n_heteroatom; break;
    }

    // Per-atom bond tallies. They are reused by the hybridisation, TPSA, degree-class and
    // conjugation steps below.
    int double_bonds = 0;
    int triple_bonds = 0;
    bool single_type = false;
    int hydrogen_neighbors = 0;
    int heavy_neighbors = 0;
    // Clamping keeps the loop inside the fixed neighbours array even if num_neighbors is corrupt.
    const int degree = std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS);
    for (int k = 0; k < degree; ++k) {
        const int nb = atom.neighbors[k];
        const int bond = atom.neighbor_bonds[k];
        // Neighbour entries with an out-of-range atom or bond index are skipped, so they affect no
        // tally.
        if (!valid_atom(mol, nb) || bond < 0 || bond >= mol->num_bonds) continue;
        const bond_type_t type = mol->bonds[bond].type;
        double_bonds += type == BOND_DOUBLE;
        triple_bonds += type == BOND_TRIPLE;
        single_type = single_type || is_single_type(type);
        // Written hydrogens are tracked separately so they can be added to implicit_h for the
        // donor and TPSA tests, and kept out of the heavy degree.
        if (mol->atoms[nb].element == ELEM_H) {
            ++hydrogen_neighbors;
        } else {
            ++heavy_neighbors;
        }
    }
    // A negative implicit count is treated as 0, so it never subtracts from any total.
    const int implicit_h = std::max(atom.implicit_h_count, 0);

    // Hybridisation class, for every heavy atom.
    if (atom.aromatic) {
        // Aromatic atoms are tested first, so they count as sp2 even if an adjacent bond is stored
        // as double.
        ++s.n_aromatic;
        ++s.n_sp2;
    } else if (triple_bonds > 0 || (z == ELEM_C && atom.num_neighbors + implicit_h == 2)) {
        ++s.n_sp;
    } else if (double_bonds > 0 || (z == ELEM_C && atom.num_neighbors + implicit_h == 3)) {
        // Double-bonded atoms, or carbons with three attachments, for example a carbonyl carbon.
        ++s.n_sp2;
    } else {
        ++s.n_sp3;
        // Only carbons feed n_sp3_carbons, which is what Sp3Fraction divides. n_sp3 counts all sp3
        // heavy atoms.
        if (z == ELEM_C) ++s.n_sp3_carbons;
    }

    // ring_count > 0 marks ring membership. A value above 1 means the atom is shared by rings and
    // counts as fused.
    if (atom.ring_count > 0) {
        ++s.n_ring_atoms;
        ++s.total_ring_atoms;
        if (atom.aromatic) ++s.n_aromatic_atoms;
        if (atom.ring_count != 1) ++s.n_fused_ring_atoms;
        // Any non-carbon ring member counts as a ring heteroatom, with no exception for other
        // elements.
        if (z != ELEM_C) ++s.n_hetero_in_rings;
    }

    // Only the sign is used; a +2 atom counts once, just like a +1 atom.
    if (atom.charge != 0) {
        ++s.n_charged;
        if (atom.charge > 0) {
            ++s.n_positive;
        } else {
            ++s.n_negative;
        }
    }

    // Implicit and written hydrogens are counted alike here.
    const int hydrogens = implicit_h + hydrogen_neighbors;
    if (z == ELEM_N || z == ELEM_O) {
        // Every N and O counts as an acceptor. It is also a donor when it carries at least one H:
        // an OH counts once in each.
        ++s.n_acceptors;
        if (hydrogens > 0) ++s.n_donors;
        s.sum_tpsa += tpsa_contribution(z, atom.aromatic, hydrogens, double_bonds > 0);
    } else if (z == ELEM_S) {
        // Sulfur adds a flat 25.3, independent of its hydrogens or bonds.
        s.sum_tpsa += 25.3;
    }

    // The degree class uses heavy neighbours. A methyl carbon with three written H and one C has
    // num_neighbors 4 but heavy_neighbors 1, so it is terminal.
    if (atom.num_neighbors <= 1 || heavy_neighbors < 2) {
        ++s.n_terminal;
    } else if (heavy_neighbors == 2) {
        ++s.n_degree2;
    } else {
        // Three or more heavy neighbours. Only N, O, P, S count as buried polar, and only C and
        // halogens as buried lipophilic.
        ++s.n_branch;
        ++s.n_degree3plus;
        if (z == ELEM_N || z == ELEM_O || z == ELEM_P || z == ELEM_S) {
            ++s.n_polar_buried;
        } else if (z == ELEM_C || z == ELEM_F || z == ELEM_Cl || z == ELEM_Br || z == ELEM_I) {
            ++s.n_lipophilic_buried;
        }
    }

    // Any chirality mark other than CHIRALITY_NONE counts; the mark's value is not checked.
    if (z == ELEM_C && atom.chirality != CHIRALITY_NONE) ++s.n_chiral_carbons;

    // Aromatic atoms are always conjugated and add 1 pi electron each, so benzene gives 6. A
    // non-aromatic atom is conjugated only if it has at least one double bond and also at least
    // one single-type bond.
    if (atom.aromatic) {
        ++s.n_conjugated;
        s.sum_pi_electrons += 1.0;
    } else if (double_bonds > 0 && single_type) {
        ++s.n_conjugated;
    }

    // Implicit hydrogens count as atoms of their own; they leave the
    // electronegativity range alone.
    if (implicit_h > 0) {
        // Implicit hydrogens join n_total and every per-atom sum, but not min_chi or max_chi.
        const double h = implicit_h;
        s.n_total += implicit_h;
        s.n_hydrogen += implicit_h;
        s.sum_mass += h * kHydrogenMass;
        s.sum_hydrogen_mass += h * kHydrogenMass;
        s.sum_chi += h * kHydrogenProps.electronegativity;
        s.sum_chi_sq += h * kHydrogenProps.electronegativity * kHydrogenProps.electronegativity;
        s.sum_valence += h * kHydrogenProps.valence_electrons;
        s.sum_ip += h * kHydrogenProps.ionization_potential;
        s.sum_vdw_volume += h * kHydrogenProps.vdw_volume;
    }
}

// Zero denominators give 0, e.g. ratio(3, 0) = 0. This covers empty molecules and molecules with
// no bonds.
double ratio(double num, double den) { return den != 0.0 ? num / den : 0.0; }

// Holds one double per slot in slot order. This is the per-molecule object that read_ratio
// fetches.
struct RatioValues {
    std::array<double, kRatiosSlotCount> v{};

    // values starts value-initialised, so a null mol (which makes descriptors_compute_ratios_all
    // return -1 without writing anything) leaves every slot 0. The return code is ignored and
    // compute always reports success.
    bool compute(const molecule_t* mol) {
        std::array<descriptor_value_t, kRatiosSlotCount> values{};
        descriptors_compute_ratios_all(mol, values.data());
        // Copies only the double member of each slot.
        for (std::size_t k = 0; k < v.size(); ++k) v[k] = values[k].d;
        return true;
    }
};

// Every generated desc_ function funnels through here with its own slot. All of them read the same
// RatioValues array fetched via shared_data.
vorel_status_t read_ratio(const molecule_t* mol, descriptor_value_t* value, RatiosSlot slot) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const RatioValues* ratios = shared_data<RatioValues>(mol);
    // A null shared_data result is reported as a memory error, not as an input error.
    if (ratios == nullptr) return VOREL_ERROR_MEMORY;
    value->d = ratios->v[slot];
    return VOREL_OK;
}

}  // namespace

// Performs one atom pass (per-element sums plus add_heavy_atom), then one bond pass and one ring
// pass. The bond pass needs atom elements and neighbour lists, but no atom totals.
void collect_mol_stats(const molecule_t* mol, mol_stats_t* stats) {
    mol_stats_t& s = *stats;
    // Zeroes every counter, so stale data from an earlier call never leaks in.
    s = mol_stats_t{};
    // Sentinel start values, so the first heavy atom sets both ends of the range.
    s.min_chi = 999.0;
    s.max_chi = 0.0;
    // A negative atom count is treated as an empty molecule.
    const int num_atoms = std::max(mol->num_atoms, 0);
    for (int i = 0; i < num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        // Written hydrogens get kHydrogenProps from t[ELEM_H], matching what the implicit-hydrogen
        // path adds.
        const ElementProps& p = element_props(atom.element);
        ++s.n_total;
        s.sum_chi += p.electronegativity;
        s.sum_chi_sq += p.electronegativity * p.electronegativity;
        const double mass = atom_mass(atom);
        s.sum_mass += mass;
        s.sum_valence += p.valence_electrons;
        s.sum_ip += p.ionization_potential;
        s.sum_vdw_volume += p.vdw_volume;
        if (atom.element == ELEM_H) {
            ++s.n_hydrogen;
            s.sum_hydrogen_mass += mass;
        } else {
            // Hydrogens, written or implicit, leave the range alone.
            s.max_chi = std::max(s.max_chi, p.electronegativity);
            s.min_chi = std::min(s.min_chi, p.electronegativity);
            // Heavy-atom work happens only here, so a hydrogen never affects any class, ring,
            // degree or TPSA counter.
            add_heavy_atom(mol, i, s);
        }
    }

    // Bonds between heavy atoms: a hydrogen's bond counts the same (not at
    // all) whether the hydrogen is written or implicit.
    s.n_bonds = 0;
    // A negative bond count skips the loop, leaving every bond counter at 0.
    for (int b = 0; b < std::max(mol->num_bonds, 0); ++b) {
        const bond_t& bond = mol->bonds[b];
        // Skips bonds with an out-of-range end, as well as bonds to written hydrogens.
        if (!valid_atom(mol, bond.atom1) || !valid_atom(mol, bond.atom2) ||
            mol->atoms[bond.atom1].element == ELEM_H || mol->atoms[bond.atom2].element == ELEM_H) {
            continue;
        }
        ++s.n_bonds;
        // Triple and double bonds add 2 pi electrons each. Aromatic bonds add none here, because
        // aromatic atoms already added 1 each. Every other type, including UP and DOWN, counts as
        // single.
        switch (bond.type) {
            case BOND_TRIPLE:
                ++s.n_triple;
                s.sum_pi_electrons += 2.0;
                break;
            case BOND_DOUBLE:
                ++s.n_double;
                s.sum_pi_electrons += 2.0;
                break;
            case BOND_AROMATIC: break;
            default: ++s.n_single; break;
        }
        // Either the bond type or the aromatic flag marks a bond aromatic, so an aromatic-flagged
        // double bond counts as both double and aromatic.
        if (bond.type == BOND_AROMATIC || bond.aromatic) ++s.n_aromatic_bonds;
        // A ring bond is never tested for rotation. Only acyclic single-type bonds can be
        // rotatable.
        if (bond.in_ring) {
            ++s.n_ring_bonds;
        } else if (is_single_type(bond.type) && valid_atom(mol, bond.atom1) && valid_atom(mol, bond.atom2)) {
            const atom_t& a1 = mol->atoms[bond.atom1];
            const atom_t& a2 = mol->atoms[bond.atom2];
            if (a1.element != ELEM_H && a2.element != ELEM_H) {
                // Counts valid non-hydrogen neighbours, capped at ATOM_MAX_NEIGHBORS entries.
                const auto heavy_degree = [mol](const atom_t& a) {
                    int n = 0;
                    for (int k = 0; k < a.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
                        const int nb = a.neighbors[k];
                        n += valid_atom(mol, nb) && mol->atoms[nb].element != ELEM_H;
                    }
                    return n;
                };
                // Both ends need two or more heavy neighbours. In butane the central C–C qualifies
                // (2 and 2), while in ethane the C–C does not (1 and 1).
                if (heavy_degree(a1) >= 2 && heavy_degree(a2) >= 2) ++s.n_rotatable;
            }
        }
    }

    // A negative ring count gives zero rings, so both ring fractions become 0.
    s.n_rings = std::max(mol->num_rings, 0);
    for (int r = 0; r < s.n_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        // Aromatic rings skip the saturation test, so they never count as saturated.
        if (ring.aromatic) {
            ++s.n_aromatic_rings;
            continue;
        }
        // A non-aromatic ring is saturated unless one of its stored bonds is double or triple.
        // Aromatic-typed bonds do not break saturation.
        bool saturated = true;
        // Clamping keeps reads inside ring.bonds when size is out of range.
        const int size = std::clamp(ring.size, 0, RING_MAX_SIZE);
        for (int k = 0; k < size; ++k) {
            const int b = ring.bonds[k];
            if (b < 0 || b >= mol->num_bonds) continue;  // a member pair without a stored bond
            const bond_type_t type = mol->bonds[b].type;
            if (type == BOND_DOUBLE || type == BOND_TRIPLE) saturated = false;
        }
        if (saturated) ++s.n_saturated_rings;
    }
}

// Writes all slots from a single mol_stats_t. Several slots share derived values, so this should
// stay the only writer.
int descriptors_compute_ratios_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return -1;
    mol_stats_t s;
    collect_mol_stats(mol, &s);
    // Writes the double member only, at the index given by the slot.
    const auto set = [values](RatiosSlot slot, double v) { values[slot].d = v; };
    const double heavy = s.n_heavy;
    const double total = s.n_total;
    const double bonds = s.n_bonds;
    const double mass = s.sum_mass;
    // The mean runs over all atoms including implicit hydrogens. MeanElectronegativity,
    // ChiVariance and HardnessIndex all reuse it.
    const double mean_chi = ratio(s.sum_chi, total);
    const double chi_range = s.n_total > 0 ? s.max_chi - s.min_chi : 0.0;
    // Bonds minus heavy atoms plus one is the count of independent cycles for a connected graph.
    // For benzene: (6 − 6 + 1) / 6 ≈ 0.1667. GraphCompactness is set to this same value.
    const double topo_complexity = ratio(s.n_bonds - s.n_heavy + 1, heavy);
    // Includes S and P, unlike PolarAtomRatio, which uses only N and O.
    const double polar = s.n_oxygen + s.n_nitrogen + s.n_sulfur + s.n_phosphorus;
    // Halogens count as hydrophobic, together with carbon.
    const double hydrophobic = s.n_halogen + s.n_carbon;

    set(kRatio_CarbonHeavyRatio, ratio(s.n_carbon, heavy));
    set(kRatio_HeteroHeavyRatio, ratio(s.n_heteroatom, heavy));
    set(kRatio_HydrogenCarbonRatio, ratio(s.n_hydrogen, s.n_carbon));
    set(kRatio_HalogenTotalRatio, ratio(s.n_halogen, total));
    set(kRatio_PolarAtomRatio, ratio(s.n_nitrogen + s.n_oxygen, heavy));
    set(kRatio_Sp3Fraction, ratio(s.n_sp3_carbons, heavy));
    set(kRatio_Sp2Fraction, ratio(s.n_sp2, heavy));
    set(kRatio_SpFraction, ratio(s.n_sp, heavy));
    set(kRatio_AromaticFraction, ratio(s.n_aromatic, heavy));
    set(kRatio_RingAtomFraction, ratio(s.n_ring_atoms, heavy));
    set(kRatio_MeanElectronegativity, mean_chi);
    set(kRatio_ChiRange, chi_range);
    // Mean of squares minus squared mean can round below zero.
    set(kRatio_ChiVariance, std::max(0.0, ratio(s.sum_chi_sq, total) - mean_chi * mean_chi));
    set(kRatio_HardnessIndex, mean_chi > 0.001 ? chi_range / mean_chi : 0.0);
    set(kRatio_ChiMassRatio, ratio(s.sum_chi, mass));
    set(kRatio_DoubleBondFraction, ratio(s.n_double, bonds));
    set(kRatio_TripleBondFraction, ratio(s.n_triple, bonds));
    set(kRatio_RotatableFraction, ratio(s.n_rotatable, bonds));
    set(kRatio_RingBondFraction, ratio(s.n_ring_bonds, bonds));
    // Triple bonds weigh 3 and double bonds 2. Ethylene (1 heavy bond, double) gives 2, acetylene
    // gives 3. UnsaturationDensity divides this by mass and multiplies by 100.
    const double unsaturation = ratio(3.0 * s.n_triple + 2.0 * s.n_double, bonds);
    set(kRatio_UnsaturationIndex, unsaturation);
    set(kRatio_ChargedFraction, ratio(s.n_charged, heavy));
    set(kRatio_ChargeBalance, ratio(s.n_positive - s.n_negative, s.n_charged));
    set(kRatio_MeanIonizationPotential, ratio(s.sum_ip, total));
    set(kRatio_ValenceDensity, ratio(s.sum_valence, heavy));
    set(kRatio_DonorFraction, ratio(s.n_donors, heavy));
    set(kRatio_AcceptorFraction, ratio(s.n_acceptors, heavy));
    set(kRatio_DonorAcceptorRatio, ratio(s.n_donors, s.n_acceptors));
    set(kRatio_TerminalFraction, ratio(s.n_terminal, heavy));
    set(kRatio_BranchFraction, ratio(s.n_branch, heavy));
    set(kRatio_TopoComplexity, topo_complexity);
    set(kRatio_NitrogenOxygenBalance, ratio(s.n_nitrogen, s.n_nitrogen + s.n_oxygen));
    set(kRatio_SulfurHeteroFraction, ratio(s.n_sulfur, s.n_heteroatom));
    set(kRatio_FluoroHalogenFraction, ratio(s.n_fluorine, s.n_halogen));
    set(kRatio_ChlorineHalogenFraction, ratio(s.n_chlorine, s.n_halogen));
    set(kRatio_HydrophobicHydrophilicRatio,
        polar != 0.0 ? hydrophobic / polar : (hydrophobic > 0.0 ? 999.0 : 0.0));
    set(kRatio_AromaticBondFraction, ratio(s.n_aromatic_bonds, bonds));
    set(kRatio_AcyclicBondFraction, ratio(s.n_bonds - s.n_ring_bonds, bonds));
    set(kRatio_SingleBondFraction, ratio(s.n_single, bonds));
    set(kRatio_RotatableDensity, ratio(s.n_rotatable, heavy));
    set(kRatio_PiElectronDensity, ratio(s.sum_pi_electrons, heavy));
    set(kRatio_HalogenMassFraction, ratio(s.sum_halogen_mass, mass));
    set(kRatio_HydrogenMassFraction, ratio(s.sum_hydrogen_mass, mass));
    set(kRatio_PolarMassFraction, ratio(s.sum_polar_mass, mass));
    set(kRatio_HeavyAtomDensity, ratio(s.n_heavy, mass));
    set(kRatio_SpecificVolume, ratio(s.sum_vdw_volume, mass));
    set(kRatio_LinkerAtomFraction, ratio(s.n_degree2, heavy));
    set(kRatio_CoreAtomFraction, ratio(s.n_degree3plus, heavy));
    set(kRatio_ShapeIndex1, ratio(s.n_terminal, s.n_ring_atoms + 1));
    set(kRatio_GraphCompactness, topo_complexity);
    set(kRatio_ChiralCarbonFraction, ratio(s.n_chiral_carbons, s.n_carbon));
    set(kRatio_FusedRingAtomFraction, ratio(s.n_fused_ring_atoms, s.total_ring_atoms));
    set(kRatio_HeteroInRingFraction, ratio(s.n_hetero_in_rings, s.total_ring_atoms));
    set(kRatio_AromaticRingFraction, ratio(s.n_aromatic_rings, s.n_rings));
    set(kRatio_SaturatedRingFraction, ratio(s.n_saturated_rings, s.n_rings));
    set(kRatio_ConjugatedAtomFraction, ratio(s.n_conjugated, heavy));
    set(kRatio_LonePairDensity, ratio(s.n_lone_pairs, heavy));
    set(kRatio_BuriedPolarFraction, ratio(s.n_polar_buried, s.n_polar_total));
    set(kRatio_BuriedLipophilicFraction, ratio(s.n_lipophilic_buried, s.n_lipophilic_total));
    set(kRatio_PolarSurfaceDensity, ratio(s.sum_tpsa, s.sum_vdw_volume));
    set(kRatio_UnsaturationDensity, ratio(unsaturation, mass) * 100.0);
    // Reports how many slots were written, always the full count on success.
    return static_cast<int>(kRatiosSlotCount);
}

// Each generated function forwards to read_ratio with its own slot, so a new row needs no
// hand-written function.
#define VOREL_RATIOS_DEFINE(name, snake, description)                                \
    vorel_status_t desc_##snake(const molecule_t* mol, descriptor_value_t* value) { \
        return read_ratio(mol, value, kRatio_##name);                                \
    }
RATIOS_DESCRIPTORS(VOREL_RATIOS_DEFINE)
#undef VOREL_RATIOS_DEFINE

void descriptors_register_ratios() {
// Each row supplies the name as a string, the table's description, the ratios category, the double
// value type and its desc_ function.
#define VOREL_RATIOS_ROW(name, snake, description) \
    {#name, description, DESC_CATEGORY_RATIOS, DESC_VALUE_DOUBLE, &desc_##snake},
    // Rows follow table order, so the registration order matches the slot order.
    static constexpr DescriptorSpec kRows[] = {RATIOS_DESCRIPTORS(VOREL_RATIOS_ROW)};
#undef VOREL_RATIOS_ROW
    // Passes every row of the family to register_family in one call.
    register_family(kRows);
}

}  // namespace vorel::desc
