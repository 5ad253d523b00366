// Energetic family: solvation-, polarity- and shape-related proxies from
// per-element tables and from the atoms' positions along the atom array.
// The statistics take two short passes over the atoms; all 30 values are
// derived once per molecule state and thread (shared_data, keyed on the
// molecule's serial and the thread's cache generation like every family
// cache) and each descriptor reads its own.
//
// Electron affinity and hydration energy are tabulated for elements 1..53;
// the wildcard, every element above 53 and every element missing from the
// table contribute 0 to their sums.
#include "descriptors/energetic.hpp"

#include "descriptors/element_masses.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

namespace vorel::desc {

namespace {

// A zero in chi, pol, radius, mr or ip means missing and is replaced by with_defaults. A zero ea
// or hydration is kept as a value, and negative entries such as nitrogen's ea of -0.07 are also
// kept.
struct EnergeticProps {
    double chi;  // electronegativity
    double pol;  // polarizability
    double ea;   // electron affinity
    double radius;
    double mr;
    double ip;   // ionization potential
    double hydration;
};

struct EnergeticRow {
    element_t element;
    EnergeticProps props;
};

// Hydrogen must stay the first row, because kImplicitH reads row 0.
constexpr std::array<EnergeticRow, 14> kEnergeticRows = {{
    {ELEM_H, {2.2, 0.667, 0.754, 1.2, 1.057, 13.598, 0}},
    {ELEM_B, {2.04, 3.03, 0.277, 1.92, 3.71, 8.298, -5.0}},
    {ELEM_C, {2.55, 1.76, 1.262, 1.7, 2.503, 11.26, 8.4}},
    {ELEM_N, {3.04, 1.1, -0.07, 1.55, 2.262, 14.534, -20.0}},
    {ELEM_O, {3.44, 0.802, 1.461, 1.52, 1.607, 13.618, -25.0}},
    {ELEM_F, {3.98, 0.557, 3.401, 1.47, 0.997, 17.422, -15.0}},
    {ELEM_Si, {1.9, 5.38, 1.389, 2.1, 6.84, 8.151, 5.0}},
    {ELEM_P, {2.19, 3.63, 0.746, 1.8, 6.92, 10.486, -10.0}},
    {ELEM_S, {2.58, 2.9, 2.077, 1.8, 7.365, 10.36, -5.0}},
    {ELEM_Cl, {3.16, 2.18, 3.612, 1.75, 5.853, 12.967, 5.0}},
    {ELEM_As, {2.18, 4.31, 0.804, 1.85, 6.28, 9.815, 5.0}},
    {ELEM_Se, {2.55, 3.77, 2.02, 1.9, 7.99, 9.752, 3.0}},
    {ELEM_Br, {2.96, 3.05, 3.364, 1.85, 8.927, 11.814, 7.0}},
    {ELEM_I, {2.66, 4.7, 3.059, 1.98, 13.9, 10.451, 10.0}},
}};

// Indexed by atomic number 0..53; zero entries are missing values.
constexpr std::array<EnergeticProps, 54> kEnergeticTable = [] {
    // Value-initialised, so elements without a row are all zero.
    std::array<EnergeticProps, 54> table{};
    for (const EnergeticRow& row : kEnergeticRows) table[static_cast<std::size_t>(row.element)] = row.props;
    return table;
}();

// The wildcard, elements outside 1..53 and missing values take the carbon
// defaults, except electron affinity and hydration energy, which are used as
// tabulated (0 when missing).
constexpr EnergeticProps with_defaults(EnergeticProps p) {
    // Only exact zeros are replaced, and ea and hydration are never touched.
    if (p.chi == 0) p.chi = 2.55;
    if (p.pol == 0) p.pol = 1.76;
    if (p.radius == 0) p.radius = 1.7;
    if (p.mr == 0) p.mr = 2.503;
    if (p.ip == 0) p.ip = 11.26;
    return p;
}

// tabulated_chi separates a real electronegativity from the carbon default, so hansen_p ignores
// elements that only have the default.
struct ResolvedProps {
    EnergeticProps props;
    bool tabulated_chi;  // the table holds an electronegativity for the element
};

// Entry 0 serves the wildcard and every value outside 1..53.
constexpr std::array<ResolvedProps, 54> kResolvedTable = [] {
    std::array<ResolvedProps, 54> table{};
    for (std::size_t z = 0; z < table.size(); ++z) {
        // Entry 0 starts from empty props. It therefore holds carbon's defaults, zero ea and
        // hydration, and tabulated_chi false.
        const EnergeticProps raw = z == 0 ? EnergeticProps{} : kEnergeticTable[z];
        table[z] = {with_defaults(raw), raw.chi != 0};
    }
    return table;
}();

constexpr EnergeticProps kImplicitH = kEnergeticRows[0].props;

// Casting to unsigned turns negative element values into large numbers. Those fall to entry 0
// together with values above 53.
const ResolvedProps& resolved(element_t element) {
    const auto z = static_cast<unsigned>(element);
    return kResolvedTable[z <= 53 ? z : 0];
}

const EnergeticProps& energetic_props(element_t element) { return resolved(element).props; }

// Polar means N, O, F or S; hydrophobic means C, Cl, Br or I. Both sets feed heavy-atom counts and
// the position statistics.
bool is_polar(element_t e) { return e == ELEM_N || e == ELEM_O || e == ELEM_F || e == ELEM_S; }
bool is_hydrophobic(element_t e) { return e == ELEM_C || e == ELEM_Cl || e == ELEM_Br || e == ELEM_I; }

struct energetic_stats_t {
    int n_heavy = 0;
    int n_total = 0;  // atoms plus implicit hydrogens
    int n_rotatable = 0;
    int n_ring_atoms = 0;
    int n_double_bonds = 0;
    int n_polar = 0;
    int n_hydrophobic = 0;
    int n_hbond_donor = 0;
    int n_hbond_acceptor = 0;
    double sum_chi = 0;
    double sum_chi_sq_over_r = 0;
    double sum_radius = 0;
    double sum_pol = 0;
    double sum_mr = 0;
    double sum_ip = 0;
    double sum_ea = 0;
    double sum_hydration = 0;
    double sum_mass = 0;  // implicit hydrogens included
    double sum_polar_mass = 0;
    double local_dipole = 0;

    // Whole-molecule terms of the individual descriptors.
    int n_carbon = 0;
    int n_heavy_bonds = 0;  // bonds whose two atoms are heavy
    double hansen_d = 0;
    double hansen_p = 0;
    double hansen_h = 0;
    double terminal_mass = 0;  // heavy atoms with at most one heavy neighbour
    // Positions along the atom array (implicit hydrogens have none).
    double atom_mass = 0;      // sum of m_i over atoms
    double atom_chi = 0;       // sum of chi_i over atoms
    double mass_position = 0;  // sum of i * m_i
    double chi_position = 0;   // sum of i * chi_i
    double hydrophobic_position = 0;
    int n_hydrophobic_atoms = 0;
    double polar_position = 0;
    int n_polar_atoms = 0;
    double moment2 = 0;        // sum of m_i (i - c)^2
    double moment3 = 0;        // sum of m_i (i - c)^3
    double polar_variance = 0;  // population variance of the polar positions
};

// Counts neighbours that are hydrogen atoms and neighbours that are not.
void count_neighbors(const molecule_t* mol, const atom_t& atom, int& hydrogens, int& heavy) {
    hydrogens = 0;
    heavy = 0;
    // Bounded by both num_neighbors and ATOM_MAX_NEIGHBORS. Indices outside the atom array are
    // counted in neither total.
    for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
        const int nb = atom.neighbors[k];
        if (nb < 0 || nb >= mol->num_atoms) continue;
        if (mol->atoms[nb].element == ELEM_H) {
            ++hydrogens;
        } else {
            ++heavy;
        }
    }
}

// First pass. Every atom, explicit hydrogens included, adds to the property sums, the mass and the
// position sums. Heavy atoms then add their heavy-only terms and their implicit hydrogens. The
// bond pass and the moment pass follow.
energetic_stats_t collect_stats(const molecule_t* mol) {
    energetic_stats_t s;
    const int num_atoms = mol->num_atoms > 0 ? mol->num_atoms : 0;
    for (int i = 0; i < num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        const element_t e = atom.element;
        const ResolvedProps& r = resolved(e);
        const EnergeticProps& p = r.props;
        s.sum_ea += p.ea;
        s.sum_chi += p.chi;
        s.sum_radius += p.radius;
        s.sum_pol += p.pol;
        s.sum_mr += p.mr;
        s.sum_ip += p.ip;
        const double mass = atom_mass(atom);
        s.sum_mass += mass;
        ++s.n_total;

        s.atom_mass += mass;
        s.atom_chi += p.chi;
        // Positions are array indices, so renumbering the atoms changes every position-based
        // value, though not the plain sums.
        s.mass_position += i * mass;
        s.chi_position += i * p.chi;
        if (is_hydrophobic(e)) {
            s.hydrophobic_position += i;
            ++s.n_hydrophobic_atoms;
        }
        if (is_polar(e)) {
            s.polar_position += i;
            ++s.n_polar_atoms;
        }
        // Explicit hydrogen atoms stop here. They add nothing to the heavy counts, hydration,
        // chi^2/r, Hansen terms, local dipole or terminal mass.
        if (e == ELEM_H) continue;

        int h_neighbors = 0;
        int heavy_neighbors = 0;
        count_neighbors(mol, atom, h_neighbors, heavy_neighbors);
        const int implicit_h = atom.implicit_h_count > 0 ? atom.implicit_h_count : 0;
        // A hydrogen counts whether it is implicit or an explicit neighbour. Only N and O use this
        // flag, to decide donor status and their Hansen H-bond share.
        const bool has_h = implicit_h > 0 || h_neighbors > 0;

        ++s.n_heavy;
        s.sum_hydration += p.hydration;
        // The radius is never zero here, because with_defaults replaces a missing radius with 1.7.
        s.sum_chi_sq_over_r += p.chi * p.chi / p.radius;
        if (is_polar(e)) {
            ++s.n_polar;
            s.sum_polar_mass += mass;
        }
        if (is_hydrophobic(e)) ++s.n_hydrophobic;
        if (e == ELEM_N || e == ELEM_O) {
            ++s.n_hbond_acceptor;
            if (has_h) ++s.n_hbond_donor;
            // N and O are always acceptors. They add 5 to hansen_h when they carry a hydrogen and
            // 3 otherwise; F adds 3 below and is never a donor.
            s.hansen_h += has_h ? 5.0 : 3.0;
        }
        if (e == ELEM_F) {
            ++s.n_hbond_acceptor;
            s.hansen_h += 3.0;
        }
        if (e == ELEM_C) ++s.n_carbon;
        if (atom.ring_count > 0) ++s.n_ring_atoms;
        for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
            const int nb = atom.neighbors[k];
            // Each pair is added from its lower-indexed end (nb > i), so a bond seen from both
            // atoms counts once.
            if (nb > i && nb < num_atoms) s.local_dipole += std::fabs(p.chi - energetic_props(mol->atoms[nb].element).chi);
        }
        // Implicit hydrogens add hydrogen's row to the sums and kHydrogenMass to the mass. They
        // have no array position and add no hydration.
        s.n_total += implicit_h;
        s.sum_mr += kImplicitH.mr * implicit_h;
        s.sum_radius += kImplicitH.radius * implicit_h;
        s.sum_mass += kHydrogenMass * implicit_h;
        s.sum_ea += kImplicitH.ea * implicit_h;
        s.sum_ip += kImplicitH.ip * implicit_h;
        s.sum_pol += kImplicitH.pol * implicit_h;
        s.sum_chi += kImplicitH.chi * implicit_h;

        s.hansen_d += p.pol;
        // Non-carbon heavy atoms with a tabulated electronegativity add their excess over 2.55.
        // Oxygen adds 0.89 and silicon adds -0.65, so the total can be negative.
        if (e != ELEM_C && r.tabulated_chi) s.hansen_p += p.chi - 2.55;
        // Heavy atoms with zero or one heavy neighbour count as terminal, so isolated heavy atoms
        // count too.
        if (heavy_neighbors <= 1) s.terminal_mass += mass;
    }

    // Every BOND_DOUBLE bond counts toward the rigidity term, including bonds to hydrogen. The
    // remaining counts need valid ends and two heavy atoms.
    for (int b = 0; b < mol->num_bonds; ++b) {
        const bond_t& bond = mol->bonds[b];
        if (bond.type == BOND_DOUBLE) ++s.n_double_bonds;
        if (bond.atom1 < 0 || bond.atom1 >= num_atoms || bond.atom2 < 0 || bond.atom2 >= num_atoms) continue;
        const atom_t& a1 = mol->atoms[bond.atom1];
        const atom_t& a2 = mol->atoms[bond.atom2];
        if (a1.element == ELEM_H || a2.element == ELEM_H) continue;
        ++s.n_heavy_bonds;
        if (bond.type != BOND_SINGLE || bond.in_ring) continue;
        int h1 = 0, heavy1 = 0, h2 = 0, heavy2 = 0;
        count_neighbors(mol, a1, h1, heavy1);
        count_neighbors(mol, a2, h2, heavy2);
        // Acyclic single bonds count as rotatable only when both ends have at least two heavy
        // neighbours. Butane's central C-C qualifies, ethane's C-C does not.
        if (heavy1 >= 2 && heavy2 >= 2) ++s.n_rotatable;
    }

    // Central moments need the centre first: a second pass over the atoms.
    const double c = s.atom_mass > 0 ? s.mass_position / s.atom_mass : 0.0;
    const double polar_mean = s.n_polar_atoms > 0 ? s.polar_position / s.n_polar_atoms : 0.0;
    double polar_sq = 0;
    for (int i = 0; i < num_atoms; ++i) {
        const element_t e = mol->atoms[i].element;
        const double m = atom_mass(mol->atoms[i]);
        const double x = i - c;
        // Example: three atoms of equal mass m at positions 0, 1 and 2 give c = 1, moment2 = 2m
        // and moment3 = 0.
        s.moment2 += m * x * x;
        s.moment3 += m * x * x * x;
        if (is_polar(e)) polar_sq += (i - polar_mean) * (i - polar_mean);
    }
    // Population variance: it divides by the count, not by count - 1.
    if (s.n_polar_atoms > 0) s.polar_variance = polar_sq / s.n_polar_atoms;
    return s;
}

// A zero or negative denominator gives 0 instead of a division.
double ratio_or_zero(double num, double den) { return den > 0 ? num / den : 0.0; }

// Here a is the number of heavy atoms and b the number of heavy-heavy bonds. Example: a = 4 and b
// = 3 give kappa1 = 4 * 9 / 9 = 4, then 4 * 9 * 4 / 2.4^2 = 25. The result is 0 when a <= 2 or b
// <= 1.
double kier_flexibility(int a, int b) {
    if (b == 0) return 0.0;
    const double kappa1 = a * double(a - 1) * (a - 1) / (double(b) * b);
    if (a <= 2 || b <= 1) return 0.0;
    const double bb = 0.8 * b;
    return kappa1 * double(a - 1) * (a - 1) * double(a - 2) * (a - 2) / (bb * bb);
}

// Positions i with n/4 <= i <= 3n/4 are middle positions, the rest outer.
double folding_potential(int n) {
    // Depends only on n. Example: n = 8 makes positions 2..6 middle (5) and 0, 1, 7 outer (3),
    // giving about 1.667.
    if (n < 4) return 1.0;
    int middle = 0;
    for (int i = 0; i < n; ++i) {
        if (i >= 0.25 * n && i <= 0.75 * n) ++middle;
    }
    const int outer = n - middle;
    return outer > 0 ? static_cast<double>(middle) / outer : middle;
}

void energetic_values(const molecule_t* mol, std::span<descriptor_value_t, kEnergeticCount> out) {
    const energetic_stats_t s = collect_stats(mol);
    // Hardness and absolute electronegativity use the whole-molecule IP and EA sums, including
    // implicit hydrogens, not per-atom averages.
    const double hardness = (s.sum_ip - s.sum_ea) * 0.5;
    const double abs_chi = (s.sum_ip + s.sum_ea) * 0.5;
    const double hydrophobic_mean = s.n_hydrophobic_atoms > 0 ? s.hydrophobic_position / s.n_hydrophobic_atoms : 0.0;
    const double polar_mean = s.n_polar_atoms > 0 ? s.polar_position / s.n_polar_atoms : 0.0;
    const double center = ratio_or_zero(s.mass_position, s.atom_mass);
    const double spread = s.atom_mass > 0 ? std::sqrt(s.moment2 / s.atom_mass) : 0.0;
    // Skewness is reported only when the spread exceeds 0.001, so near-point mass distributions
    // give 0.
    const double asymmetry = spread > 0.001 ? (s.moment3 / s.atom_mass) / (spread * spread * spread) : 0.0;
    // Needs at least two polar atoms; with one, the variance is 0 and so is the spread.
    const double polar_spread =
        s.n_polar_atoms >= 2 && s.polar_variance > 0 ? std::sqrt(s.polar_variance) : 0.0;
    // Index k must match the k-th entry of kEnergetic, because descriptor k reads values[k]
    // through energetic_descriptor<k>.
    const std::array<double, kEnergeticCount> values = {
        s.sum_chi_sq_over_r,
        s.local_dipole,
        ratio_or_zero(s.n_polar, s.sum_radius),
        s.sum_pol,
        s.sum_mr,
        s.sum_ip,
        s.sum_ea,
        hardness,
        hardness > 0.001 ? abs_chi * abs_chi / (2.0 * hardness) : 0.0,
        abs_chi,
        s.sum_radius * s.sum_radius * 0.072,
        ratio_or_zero(s.n_hydrophobic, s.sum_radius),
        s.sum_hydration,
        std::fabs(hydrophobic_mean - polar_mean),
        s.n_carbon * 2.485822896572353,
        s.hansen_d,
        s.hansen_p,
        s.hansen_h,
        s.hansen_d * s.hansen_d + s.hansen_p * s.hansen_p + s.hansen_h * s.hansen_h,
        20.0 * ratio_or_zero(s.sum_polar_mass, s.sum_mass),
        center,
        ratio_or_zero(s.chi_position, s.atom_chi),
        s.moment2,
        polar_spread,
        asymmetry,
        ratio_or_zero(s.n_rotatable * 2.479, s.sum_mass),
        ratio_or_zero(s.n_ring_atoms + s.n_double_bonds, s.n_total),
        kier_flexibility(s.n_heavy, s.n_heavy_bonds),
        ratio_or_zero(s.terminal_mass, s.sum_mass),
        folding_potential(mol->num_atoms > 0 ? mol->num_atoms : 0),
    };
    // Only the d member is written; each value is declared DESC_VALUE_DOUBLE.
    for (std::size_t k = 0; k < values.size(); ++k) out[k].d = values[k];
}

// The family's values of one molecule state, computed once per thread and
// served to each of its descriptors.
struct EnergeticValues {
    std::array<descriptor_value_t, kEnergeticCount> values{};
    // Never fails, so shared_data always receives a filled array.
    bool compute(const molecule_t* mol) {
        energetic_values(mol, values);
        return true;
    }
};

template <std::size_t Slot>
vorel_status_t energetic_descriptor(const molecule_t* mol, descriptor_value_t* value) {
    // Null arguments return before the shared computation is reached. Otherwise every slot reads
    // from the same cached array, so the first descriptor asked for pays for collect_stats and the
    // rest only index it.
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    *value = shared_data<EnergeticValues>(mol)->values[Slot];
    return VOREL_OK;
}

template <std::size_t... I>
constexpr std::array<descriptor_compute_fn, kEnergeticCount> energetic_functions(std::index_sequence<I...>) {
    // Expands to 30 instantiations, so kFn[k] is energetic_descriptor<k>.
    return {&energetic_descriptor<I>...};
}
constexpr auto kFn = energetic_functions(std::make_index_sequence<kEnergeticCount>{});

constexpr descriptor_category_t kCat = DESC_CATEGORY_ENERGETIC;
constexpr descriptor_value_type_t kDbl = DESC_VALUE_DOUBLE;

// Name, description and kFn index must stay aligned with the order of the values array. Reordering
// one without the other swaps results between descriptors.
constexpr std::array<DescriptorSpec, kEnergeticCount> kEnergetic = {{
    {"BornEnergyPotential", "Sum of chi^2 / radius over heavy atoms (Born solvation proxy)", kCat, kDbl, kFn[0]},
    {"LocalDipolePotential", "Sum of electronegativity differences across bonds", kCat, kDbl, kFn[1]},
    {"DielectricSaturation", "Polar atoms per unit radius sum", kCat, kDbl, kFn[2]},
    {"PolarizabilityVolume", "Sum of atomic polarizabilities", kCat, kDbl, kFn[3]},
    {"MolarRefractivityEnergy", "Sum of atomic molar refractivities", kCat, kDbl, kFn[4]},
    {"TotalIonizationPotential", "Sum of atomic ionization potentials", kCat, kDbl, kFn[5]},
    {"TotalElectronAffinity", "Sum of atomic electron affinities", kCat, kDbl, kFn[6]},
    {"ChemicalHardness", "(IP - EA) / 2 of the atomic sums", kCat, kDbl, kFn[7]},
    {"ElectrophilicityIndex", "chi^2 / (2 hardness)", kCat, kDbl, kFn[8]},
    {"AbsoluteElectronegativity", "(IP + EA) / 2 of the atomic sums", kCat, kDbl, kFn[9]},
    {"CavityEnergyProxy", "Squared radius sum times 0.072 (cavity formation proxy)", kCat, kDbl, kFn[10]},
    {"HydrophobicSurfaceDensity", "Hydrophobic atoms per unit radius sum", kCat, kDbl, kFn[11]},
    {"HydrationEnergyIndex", "Sum of heavy-atom hydration energies", kCat, kDbl, kFn[12]},
    {"AmphiphilicMoment", "Distance between mean hydrophobic and mean polar atom positions", kCat, kDbl, kFn[13]},
    {"CarbonScaleEntropy", "Carbon atoms times ln(12.011)", kCat, kDbl, kFn[14]},
    {"HansenDispersion", "Hansen dispersion proxy (sum of heavy-atom polarizabilities)", kCat, kDbl, kFn[15]},
    {"HansenPolar", "Hansen polar proxy (heteroatom electronegativity excess)", kCat, kDbl, kFn[16]},
    {"HansenHBond", "Hansen hydrogen-bond proxy (N, O, F contributions)", kCat, kDbl, kFn[17]},
    {"CohesiveEnergyDensity", "Sum of squared Hansen proxies", kCat, kDbl, kFn[18]},
    {"HLB", "Hydrophilic-lipophilic balance (20 x polar mass fraction)", kCat, kDbl, kFn[19]},
    {"LinearCenterOfMass", "Mass-weighted mean atom position", kCat, kDbl, kFn[20]},
    {"LinearCenterOfPolarity", "Electronegativity-weighted mean atom position", kCat, kDbl, kFn[21]},
    {"LinearMomentOfInertia", "Mass-weighted squared deviation of atom positions", kCat, kDbl, kFn[22]},
    {"PolarDistributionSpread", "Standard deviation of N, O, F, S atom positions", kCat, kDbl, kFn[23]},
    {"MassDistributionAsymmetry", "Mass-weighted skewness of atom positions", kCat, kDbl, kFn[24]},
    {"RotationalFreedomCost", "Rotatable bonds x 2.479 / molecular mass", kCat, kDbl, kFn[25]},
    {"RigidityPenalty", "(Ring atoms + double bonds) / all atoms", kCat, kDbl, kFn[26]},
    {"KierFlexibility", "Kier-style flexibility from heavy atoms and bonds", kCat, kDbl, kFn[27]},
    {"TerminalMassFraction", "Mass fraction of terminal heavy atoms", kCat, kDbl, kFn[28]},
    {"FoldingPotential", "Middle / outer atom positions along the atom order", kCat, kDbl, kFn[29]},
}};

}  // namespace

int descriptors_compute_energetic_all(const molecule_t* mol, descriptor_value_t* values) {
    // Returns -1 for a null argument, while the single-descriptor path returns
    // VOREL_ERROR_INVALID_INPUT.
    if (mol == nullptr || values == nullptr) return -1;
    // Recomputes directly on every call without going through shared_data. values must hold at
    // least kEnergeticCount entries.
    energetic_values(mol, std::span<descriptor_value_t, kEnergeticCount>(values, kEnergeticCount));
    return kEnergeticCount;
}

// Registers all 30 specs in the order of kEnergetic.
void descriptors_register_energetic() { register_family(kEnergetic); }

}  // namespace vorel::desc
