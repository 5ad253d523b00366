// Steric family: whole-molecule estimates of volume, surface, molar
// refractivity, a topological polar surface area and the Hall-Kier alpha,
// from per-element tables. The statistics take one pass over the atoms; all
// 20 values are derived once per molecule state and thread (shared_data, keyed
// on the molecule's serial and the thread's cache generation like every
// family cache) and each descriptor reads its own.
#include "descriptors/steric.hpp"

#include "descriptors/families.hpp"
#include "descriptors/family.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

namespace vorel::desc {

namespace {

// Per-element values read by every steric statistic: volume feeds the volume sums and the
// MeanAtomicVolume, EffectiveRadius and GlobularityProxy values; mr feeds molar refractivity;
// surface feeds the total surface; alpha is summed into HallKierAlpha.
struct StericProps {
    double volume;   // McGowan characteristic atomic volume, cm3/mol / 100
    double mr;       // atomic molar refractivity
    double surface;  // atomic surface
    double alpha;    // Hall-Kier alpha correction
};

// Pairs an element with its values so the sparse list below can be spread into a table indexed by
// atomic number.
struct StericRow {
    element_t element;
    StericProps props;
};

// A zero stands for a missing value (replaced by the carbon default in
// steric_props); the correction has no default.
constexpr std::array<StericRow, 14> kStericRows = {{
    {ELEM_H, {0.0871, 1.057, 18.1, 0}},
    {ELEM_B, {0.1832, 3.71, 46.33, 0}},
    {ELEM_C, {0.1635, 2.503, 36.32, 0}},
    {ELEM_N, {0.1439, 2.262, 30.19, -0.2}},
    {ELEM_O, {0.1243, 1.607, 29.03, -0.4}},
    {ELEM_F, {0.1048, 0.997, 27.14, -0.35}},
    {ELEM_Si, {0.2683, 6.84, 55.42, 0}},
    {ELEM_P, {0.2487, 6.92, 40.72, -0.1}},
    {ELEM_S, {0.2291, 7.365, 40.72, 0}},
    {ELEM_Cl, {0.2095, 5.853, 38.48, 0.1}},
    {ELEM_As, {0.2584, 0, 0, 0}},
    {ELEM_Se, {0.2692, 7.99, 0, 0}},
    {ELEM_Br, {0.2621, 8.927, 43.01, 0.3}},
    {ELEM_I, {0.3453, 13.9, 49.26, 0.5}},
}};

// Indexed by atomic number 0..53.
constexpr std::array<StericProps, 54> kStericTable = [] {
    // The table is value-initialised, so every element missing from kStericRows keeps all-zero
    // values, which steric_props later replaces with the carbon defaults. Each listed element must
    // be below 54; iodine, at 53, is the largest.
    std::array<StericProps, 54> table{};
    for (const StericRow& row : kStericRows) table[static_cast<std::size_t>(row.element)] = row.props;
    return table;
}();

// The defaults equal carbon's row, and the hydrogen constants equal hydrogen's row; they are used
// for implicit hydrogens, which have no atom of their own.
constexpr double kDefaultVolume = 0.1635;
constexpr double kDefaultMr = 2.503;
constexpr double kDefaultSurface = 36.32;
constexpr double kHydrogenVolume = 0.0871;
constexpr double kHydrogenMr = 1.057;
constexpr double kHydrogenSurface = 18.1;
// McGowan's bond term, per bond of any order (bonds to hydrogen included).
constexpr double kMcGowanBondVolume = 0.0656;

// Elements outside 1..53 (the wildcard, heavier elements, out-of-range
// values) take the defaults and no alpha correction.
StericProps steric_props(element_t element) {
    // Casting to unsigned turns a negative element value into a large one, so the single range
    // test below also rejects it.
    const auto z = static_cast<unsigned>(element);
    // Each zero field is filled in separately. For example, arsenic keeps its volume of 0.2584 but
    // takes mr 2.503 and surface 36.32. Alpha is never filled in, so an unlisted element adds no
    // correction.
    StericProps p = (z >= 1 && z <= 53) ? kStericTable[z] : StericProps{};
    if (p.volume == 0) p.volume = kDefaultVolume;
    if (p.mr == 0) p.mr = kDefaultMr;
    if (p.surface == 0) p.surface = kDefaultSurface;
    return p;
}

// Accumulators filled by collect_steric_stats in one pass over the atoms and one over the bonds.
struct steric_stats_t {
    double total_volume = 0;
    double heavy_volume = 0;
    double total_mr = 0;
    double total_surface = 0;
    double tpsa = 0;
    double aromatic_volume = 0;
    double aliphatic_volume = 0;
    double halogen_volume = 0;
    double terminal_volume = 0;
    double branch_volume = 0;
    double stereo_volume = 0;
    double alpha_sum = 0;
    int n_total = 0;  // heavy atoms
    int n_bonds = 0;  // every bond, implicit hydrogens' included
    int n_ring_atoms = 0;
};

bool is_halogen(element_t e) { return e == ELEM_F || e == ELEM_Cl || e == ELEM_Br || e == ELEM_I; }

// Polar surface contribution of one heavy atom: h its hydrogens (implicit and
// explicit), d its double bonds.
double polar_surface(const atom_t& atom, int h, int d) {
    // The checks run in a fixed order: aromaticity beats formal charge, and charge beats double
    // bonds. A charged aromatic nitrogen therefore scores as aromatic. A carbonyl oxygen (d=1)
    // gives 17.07, a hydroxyl oxygen 20.23 and an ether oxygen 9.23. Phosphorus always gives
    // 13.59.
    switch (atom.element) {
        case ELEM_N:
            if (atom.aromatic) return h == 1 ? 15.79 : 12.89;
            if (atom.charge > 0) return h == 3 ? 27.64 : h == 2 ? 25.59 : h == 1 ? 23.79 : 16.61;
            if (d >= 1) return h == 1 ? 23.85 : 12.36;
            return h == 2 ? 26.03 : h == 1 ? 12.03 : 3.24;
        case ELEM_O:
            if (atom.aromatic) return 13.14;
            if (atom.charge < 0) return 23.06;
            if (d >= 1) return 17.07;
            return h > 0 ? 20.23 : 9.23;
        case ELEM_S:
            if (atom.aromatic) return 28.24;
            return d == 2 ? 36.28 : d == 1 ? 32.09 : h > 0 ? 38.8 : 25.3;
        case ELEM_P: return 13.59;
        default: return 0;
    }
}

// Worked example, methanol with implicit hydrogens: volume = 0.1635 + 3*0.0871 + 0.1243 + 0.0871 =
// 0.6362. That gives 5 bonds (4 to implicit hydrogens plus C-O), and 0.6362 - 5*0.0656 = 0.3082.
steric_stats_t collect_steric_stats(const molecule_t* mol) {
    steric_stats_t s;
    const int num_atoms = mol->num_atoms > 0 ? mol->num_atoms : 0;
    for (int i = 0; i < num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        const StericProps p = steric_props(atom.element);
        // An explicit hydrogen adds its volume, mr and half its surface, the same amounts as an
        // implicit hydrogen. It is not a heavy atom, so it adds nothing to n_total, alpha or the
        // polar surface. Its bond is counted in the bond loop below.
        if (atom.element == ELEM_H) {
            s.total_volume += p.volume;
            s.total_mr += p.mr;
            s.total_surface += p.surface * 0.5;
            continue;
        }
        const int implicit_h = atom.implicit_h_count > 0 ? atom.implicit_h_count : 0;
        ++s.n_total;
        s.heavy_volume += p.volume;
        s.total_volume += p.volume + kHydrogenVolume * implicit_h;
        s.total_mr += p.mr + kHydrogenMr * implicit_h;
        s.total_surface += p.surface + kHydrogenSurface * 0.5 * implicit_h;
        s.alpha_sum += p.alpha;

        // Hydrogens written as atoms are added to the implicit count, so both spellings give the
        // same polar surface.
        int h = implicit_h;
        int doubles = 0;
        for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
            const int nb = atom.neighbors[k];
            const int bond = atom.neighbor_bonds[k];
            if (nb >= 0 && nb < num_atoms && mol->atoms[nb].element == ELEM_H) ++h;
            // Only bonds typed BOND_DOUBLE count here. Aromatic bonds do not, so aromatic atoms
            // rely on their own flag in polar_surface.
            if (bond >= 0 && bond < mol->num_bonds && mol->bonds[bond].type == BOND_DOUBLE) ++doubles;
        }
        s.tpsa += polar_surface(atom, h, doubles);

        (atom.aromatic ? s.aromatic_volume : s.aliphatic_volume) += p.volume;
        if (is_halogen(atom.element)) s.halogen_volume += p.volume;
        int heavy_neighbors = 0;
        for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
            const int nb = atom.neighbors[k];
            heavy_neighbors += nb >= 0 && nb < num_atoms && mol->atoms[nb].element != ELEM_H;
        }
        // The neighbour count excludes hydrogens. An atom with 0 or 2 heavy neighbours adds to
        // neither terminal nor branching volume.
        if (heavy_neighbors == 1) s.terminal_volume += p.volume;
        if (heavy_neighbors > 2) s.branch_volume += p.volume;
        // Each implicit hydrogen stands for one bond that does not appear in the bond list.
        s.n_bonds += implicit_h;
        if (atom.chirality != CHIRALITY_NONE) s.stereo_volume += p.volume;
        if (atom.ring_count > 0) ++s.n_ring_atoms;
    }
    // A bond is counted only when both of its ends are valid atom indices. This includes bonds to
    // explicit hydrogens, which keeps the two hydrogen spellings equal.
    for (int b = 0; b < mol->num_bonds; ++b) {
        const bond_t& bond = mol->bonds[b];
        s.n_bonds += bond.atom1 >= 0 && bond.atom1 < num_atoms && bond.atom2 >= 0 && bond.atom2 < num_atoms;
    }
    s.total_volume -= kMcGowanBondVolume * s.n_bonds;
    return s;
}

// A zero or negative denominator yields 0. For example, a molecule with no heavy atoms reports
// MeanAtomicVolume 0.
double ratio_or_zero(double num, double den) { return den > 0 ? num / den : 0.0; }

// The order of this array is the slot order. It must match kSteric and the kFn indices, or
// descriptors would read each other's values.
void steric_values(const molecule_t* mol, std::span<descriptor_value_t, kStericCount> out) {
    const steric_stats_t s = collect_steric_stats(mol);
    const int num_rings = mol->num_rings > 0 ? mol->num_rings : 0;
    const double v = s.total_volume;
    // Methanol worked through: EffectiveRadius = cbrt(3*0.3082/(4*pi)), about 0.419, since
    // 12.566... is 4*pi. HallKierAlpha = 2 heavy atoms - 0 rings - 1 - 0.4 (oxygen) = 0.6.
    const std::array<double, kStericCount> values = {
        s.total_volume,
        s.heavy_volume,
        s.total_mr,
        ratio_or_zero(s.heavy_volume, s.n_total),
        v > 0 ? std::cbrt(3.0 * v / 12.566370614359172) : 0.0,
        s.tpsa,
        s.total_surface - s.tpsa,
        s.total_surface,
        ratio_or_zero(s.tpsa, v),
        ratio_or_zero(s.tpsa, s.total_surface),
        s.aromatic_volume,
        s.aliphatic_volume,
        ratio_or_zero(s.aromatic_volume, s.heavy_volume),
        ratio_or_zero(s.aliphatic_volume, s.heavy_volume),
        s.halogen_volume,
        static_cast<double>(s.n_total) - num_rings - 1 + s.alpha_sum,
        v > 0 ? std::pow(s.total_surface, 1.5) / v : 0.0,
        s.terminal_volume,
        s.branch_volume,
        s.stereo_volume,
    };
    for (std::size_t k = 0; k < values.size(); ++k) out[k].d = values[k];
}

// The family's values of one molecule state, computed once per thread and
// served to each of its descriptors.
struct StericValues {
    // compute fills every slot from one steric_values call and reports success unconditionally.
    std::array<descriptor_value_t, kStericCount> values{};
    bool compute(const molecule_t* mol) {
        steric_values(mol, values);
        return true;
    }
};

// One instantiation per slot. Each rejects null arguments, then copies its own slot out of the
// shared per-molecule values.
template <std::size_t Slot>
vorel_status_t steric_descriptor(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    *value = shared_data<StericValues>(mol)->values[Slot];
    return VOREL_OK;
}

// Expands the index sequence into one function pointer per slot, so kFn[k] returns slot k.
template <std::size_t... I>
constexpr std::array<descriptor_compute_fn, kStericCount> steric_functions(std::index_sequence<I...>) {
    return {&steric_descriptor<I>...};
}
constexpr auto kFn = steric_functions(std::make_index_sequence<kStericCount>{});

constexpr descriptor_category_t kCat = DESC_CATEGORY_STERIC;
constexpr descriptor_value_type_t kDbl = DESC_VALUE_DOUBLE;

// The row order must follow the values array in steric_values, since row k is bound to kFn[k].
constexpr std::array<DescriptorSpec, kStericCount> kSteric = {{
    {"TotalVdWVolume", "McGowan volume (atoms incl. hydrogens - 6.56 per bond), cm3/mol / 100", kCat, kDbl, kFn[0]},
    {"HeavyAtomVolume", "McGowan volume of heavy atoms", kCat, kDbl, kFn[1]},
    {"MolarRefractivityS", "Molar refractivity from atomic contributions", kCat, kDbl, kFn[2]},
    {"MeanAtomicVolume", "Heavy-atom volume per heavy atom", kCat, kDbl, kFn[3]},
    {"EffectiveRadius", "Radius of a sphere of the total volume", kCat, kDbl, kFn[4]},
    {"ClassicalTPSA", "Topological polar surface area (N, O, P, S)", kCat, kDbl, kFn[5]},
    {"NonPolarSurface", "Total surface minus polar surface", kCat, kDbl, kFn[6]},
    {"TotalSurfaceArea", "Sum of atomic surface contributions", kCat, kDbl, kFn[7]},
    {"TPSADensityS", "Polar surface per unit volume", kCat, kDbl, kFn[8]},
    {"RelativePolarSurface", "Polar surface / total surface", kCat, kDbl, kFn[9]},
    {"AromaticVolume", "Volume of aromatic atoms", kCat, kDbl, kFn[10]},
    {"AliphaticVolume", "Volume of non-aromatic heavy atoms", kCat, kDbl, kFn[11]},
    {"RingVolumeRatio", "Aromatic volume / heavy-atom volume", kCat, kDbl, kFn[12]},
    {"SideChainVolumeRatio", "Aliphatic volume / heavy-atom volume", kCat, kDbl, kFn[13]},
    {"HalogenBulk", "Volume of halogen atoms", kCat, kDbl, kFn[14]},
    {"HallKierAlpha", "Heavy atoms - rings - 1 + Hall-Kier alpha corrections", kCat, kDbl, kFn[15]},
    {"GlobularityProxy", "Surface^1.5 / volume", kCat, kDbl, kFn[16]},
    {"TerminalVolume", "Volume of atoms with one neighbour", kCat, kDbl, kFn[17]},
    {"BranchingVolume", "Volume of atoms with more than two neighbours", kCat, kDbl, kFn[18]},
    {"StereoVolume", "Volume of atoms with a chirality mark", kCat, kDbl, kFn[19]},
}};

}  // namespace

// Fills all slots directly without going through the shared cache. It returns the slot count, or
// -1 for a null argument.
int descriptors_compute_steric_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return -1;
    steric_values(mol, std::span<descriptor_value_t, kStericCount>(values, kStericCount));
    return kStericCount;
}

void descriptors_register_steric() { register_family(kSteric); }

}  // namespace vorel::desc
