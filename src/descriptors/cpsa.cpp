// Charged, hydrogen-bonding, lipophilic and property-weighted partial surface
// areas of the heavy atoms (CPSA_*, HBSA_*, LPSA_*, PSA_*), from approximate
// atomic areas 4 pi r^2, the fixed charge estimate and the logP contribution
// shared with the VSA family, and five per-element property tables.
//
// All 70 values come from one pass over the atoms, kept in the per-thread cache
// of the molecule's state; each value is the one a separate pass would give,
// since every sum runs in atom order. Every ratio whose denominator is 0 (for
// example a molecule of hydrogens only) is 0, and variances are never negative.
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"
#include "descriptors/surface_atom_rules.hpp"

#include <array>
#include <cmath>
#include <new>

namespace vorel::desc {

namespace {

// Computes 70 surface-area descriptors of a molecule's heavy atoms in one loop. Each heavy atom
// gets a fixed area from its element, a charge from fixed_charge and a logP contribution, and the
// area is then added into the bins of three accumulators (charge, H-bonding, lipophilicity) and
// four per-element property sums. The element tables are built at compile time by make_tables from
// the listed rows, and every other element takes the fill row. descriptors_compute_cpsa_all then
// writes totals and ratios into the caller's array by 1-based position, and that order must match
// the row specs in kCpsaRows that register the family with its cache.
constexpr int kValueCount = 70;

// Tables indexed by element number 0..53; entry 0 and every element past 53
// take the fill value.
constexpr std::size_t kTableSize = 54;

// A row of the source table: radius only feeds the area table, while make_tables copies the other
// four columns into tables of their own.
struct ElementProperties {
    element_t element;
    double radius;
    double polarizability;
    double electronegativity;
    double ionization;
    double affinity;
};

// make_tables indexes rows by each element's number with no bounds check, so every element listed
// here must be below kTableSize.
constexpr std::array<ElementProperties, 14> kListedElements = {{
    {ELEM_H, 1.2, 0.667, 2.2, 13.6, 0.75},
    {ELEM_B, 1.92, 3.03, 2.04, 8.3, 0.28},
    {ELEM_C, 1.7, 1.76, 2.55, 11.26, 1.26},
    {ELEM_N, 1.55, 1.1, 3.04, 14.53, -0.07},
    {ELEM_O, 1.52, 0.802, 3.44, 13.62, 1.46},
    {ELEM_F, 1.47, 0.557, 3.98, 17.42, 3.4},
    {ELEM_Si, 2.1, 5.38, 1.9, 8.15, 1.39},
    {ELEM_P, 1.8, 3.63, 2.19, 10.49, 0.75},
    {ELEM_S, 1.8, 2.9, 2.58, 10.36, 2.08},
    {ELEM_Cl, 1.75, 2.18, 3.16, 12.97, 3.61},
    {ELEM_As, 1.85, 4.31, 2.18, 9.79, 0.8},
    {ELEM_Se, 1.9, 3.77, 2.55, 9.75, 2.02},
    {ELEM_Br, 1.85, 3.05, 2.96, 11.81, 3.36},
    {ELEM_I, 1.98, 4.7, 2.66, 10.45, 3.06},
}};

// Fill row for entry 0 and every unlisted element; its radius, polarizability and
// electronegativity equal carbon's, so an unknown element gets carbon's area.
constexpr ElementProperties kFill = {ELEM_UNKNOWN, 1.7, 1.76, 2.55, 11.0, 1.0};
constexpr double kAreaFactor = 12.5663706;  // 4 pi, rounded
// Equals kAreaFactor times 1.7 squared (12.5663706 x 2.89), which is the area make_tables computes
// for carbon and for every fill row, so entry 0, carbon and unlisted elements share one value.
constexpr double kFillArea = 36.316811034;  // area of radius 1.7

struct PropertyTables {
    std::array<double, kTableSize> area{};
    std::array<double, kTableSize> polarizability{};
    std::array<double, kTableSize> electronegativity{};
    std::array<double, kTableSize> ionization{};
    std::array<double, kTableSize> affinity{};
};

// Runs at compile time: it fills all 54 rows with kFill, overwrites the listed elements, then
// turns radius r into 4 pi r^2 and copies the other columns; oxygen, for example, with r = 1.52,
// gets 12.5663706 x 2.3104, about 29.03.
constexpr PropertyTables make_tables() {
    std::array<ElementProperties, kTableSize> rows{};
    rows.fill(kFill);
    for (const auto& row : kListedElements) rows[static_cast<std::size_t>(row.element)] = row;
    PropertyTables t;
    for (std::size_t e = 0; e < kTableSize; ++e) {
        t.area[e] = e == 0 ? kFillArea : kAreaFactor * (rows[e].radius * rows[e].radius);
        t.polarizability[e] = rows[e].polarizability;
        t.electronegativity[e] = rows[e].electronegativity;
        t.ionization[e] = rows[e].ionization;
        t.affinity[e] = rows[e].affinity;
    }
    return t;
}

// Built once as a constant, so each lookup in the atom loop is a plain array read.
constexpr PropertyTables kTables = make_tables();

// Index into the tables: elements outside 1..53 use the fill row (entry 0).
constexpr std::size_t table_index(element_t element) {
    // Converting to unsigned before the range test sends element 0 and every value of 54 or more
    // to the fill entry.
    const auto e = static_cast<unsigned>(element);
    return e >= 1 && e < kTableSize ? e : 0;
}

// Running area sums filled by add_cpsa; every field starts at 0, so a molecule with no heavy atoms
// yields all-zero outputs.
struct cpsa_data_t {
    double pos_sa = 0, neg_sa = 0, strong_pos_sa = 0, strong_neg_sa = 0, very_pos_sa = 0, very_neg_sa = 0,
           neutral_sa = 0, weak_polar_sa = 0, total_sa = 0, charge_weighted_pos = 0, charge_weighted_neg = 0;
};

// Running sums filled by add_hbsa, one set per molecule.
struct hbsa_data_t {
    double donor_sa = 0, acceptor_sa = 0, total_sa = 0, charge_weighted_donor = 0, charge_weighted_acceptor = 0,
           strong_donor_sa = 0, strong_acceptor_sa = 0, weak_donor_sa = 0, weak_acceptor_sa = 0,
           aromatic_hb_sa = 0, aliphatic_hb_sa = 0;
};

// Running sums filled by add_lpsa, one set per molecule.
struct lpsa_data_t {
    double hydrophobic_sa = 0, hydrophilic_sa = 0, total_sa = 0, logp_weighted_sa = 0, pos_logp_sa = 0,
           neg_logp_sa = 0, aromatic_hydrophobic_sa = 0, aliphatic_hydrophobic_sa = 0, halogen_sa = 0,
           carbon_only_sa = 0, heteroatom_sa = 0;
};

// Area sums of one property over three bins, with the sums for its weighted
// total, area mean and population variance.
struct PropertySums {
    std::array<double, 3> bin_area{};
    double weighted = 0.0;  // sum of p x A
    double sum = 0.0;       // sum of p
    double sum_sq = 0.0;    // sum of p^2

    // Bins by two edges: p below low_edge goes to bin 0, p in [low_edge, high_edge) to bin 1, and
    // anything else to bin 2; carbon's polarizability 1.76 with edges 1.0 and 2.5 lands in bin 1.
    // sum and sum_sq are not area-weighted, so the variance is taken over atoms, not over area.
    void add(double p, double area, double low_edge, double high_edge) {
        bin_area[p < low_edge ? 0 : (p < high_edge ? 1 : 2)] += area;
        weighted += p * area;
        sum += p;
        sum_sq += p * p;
    }

    // Population variance over k atoms as E[p^2] - E[p]^2, where k must equal the number of add
    // calls. A k below 2 gives 0, and the clamp drops the tiny negative value rounding can leave
    // when every p is equal, as in an all-carbon molecule.
    double variance(int k) const {
        if (k < 2) return 0.0;
        const double mean = sum / k;
        const double v = sum_sq / k - mean * mean;
        return v > 0.0 ? v : 0.0;
    }
};

// Guards only against an exact zero denominator, which is how every ratio over an empty sum in the
// outputs becomes 0.
double ratio(double numerator, double denominator) { return denominator != 0.0 ? numerator / denominator : 0.0; }

// Positive and negative areas split by element, not by charge sign: carbon counts as positive and
// every other heavy atom as negative. The charge bands nest, so an atom above 0.3 enters both the
// strong and very positive sums, and a magnitude of 0.2 or more falls in neither the neutral nor
// the weakly polar sum.
void add_cpsa(cpsa_data_t& c, element_t element, double q, double area) {
    c.total_sa += area;
    if (element == ELEM_C) {
        // kFillArea is the same number as carbon's table area, so pos_sa and neg_sa together still
        // add up to total_sa.
        c.pos_sa += kFillArea;
        // Carbon keeps its signed charge, while other atoms use the absolute charge below, so the
        // negative weighted sum is never negative but the positive one can be.
        c.charge_weighted_pos += q * kFillArea;
    } else {
        c.neg_sa += area;
        c.charge_weighted_neg += std::fabs(q) * area;
    }
    // The four band tests read the signed charge and are independent of the element split above.
    if (q > 0.2) c.strong_pos_sa += area;
    if (q < -0.2) c.strong_neg_sa += area;
    if (q > 0.3) c.very_pos_sa += area;
    if (q < -0.3) c.very_neg_sa += area;
    const double magnitude = std::fabs(q);
    if (magnitude < 0.1) {
        c.neutral_sa += area;
    } else if (magnitude < 0.2) {
        c.weak_polar_sa += area;
    }
}

// Donors are N or O carrying at least one hydrogen; acceptors are N, O and F whatever their
// hydrogens. An N-H or O-H atom is therefore both, and its area enters both the donor and acceptor
// sums, while the aromatic and aliphatic split counts it once.
void add_hbsa(hbsa_data_t& hb, const atom_t& atom, int total_h, double q, double area) {
    hb.total_sa += area;
    const element_t e = atom.element;
    const bool donor = (e == ELEM_N || e == ELEM_O) && total_h > 0;
    const bool acceptor = e == ELEM_N || e == ELEM_O || e == ELEM_F;
    if (donor) {
        hb.donor_sa += area;
        hb.charge_weighted_donor += q * area;
        // Every donor also counts as weak, so weak_donor_sa always equals donor_sa and the strong
        // donor sum overlaps it.
        hb.weak_donor_sa += area;
        if (q > 0.2) hb.strong_donor_sa += area;  // never for the charges of N and O
    }
    if (acceptor) {
        hb.acceptor_sa += area;
        hb.charge_weighted_acceptor += q * area;
        // Acceptors split exactly in two: a charge below -0.2 is strong and anything else is weak,
        // so the two sums add up to acceptor_sa.
        if (q < -0.2) {
            hb.strong_acceptor_sa += area;
        } else {
            hb.weak_acceptor_sa += area;
        }
    }
    if (donor || acceptor) (atom.aromatic ? hb.aromatic_hb_sa : hb.aliphatic_hb_sa) += area;
}

// Every heavy atom adds its area to exactly one of the positive and negative logP sums, and carbon
// counts as positive unless logp marks it carbon_without_type. The element switch is independent
// of that split: sulfur is positive-logP yet hydrophilic, and B, Si, P, As, Se and fill elements
// enter neither the hydrophobic nor the hydrophilic sum.
void add_lpsa(lpsa_data_t& lp, const atom_t& atom, const LogPContribution& logp, double area) {
    lp.total_sa += area;
    // logp.value is signed, so this sum can fall below 0.
    lp.logp_weighted_sa += logp.value * area;
    const element_t e = atom.element;
    const bool positive = (e == ELEM_C && !logp.carbon_without_type) || e == ELEM_F || e == ELEM_P ||
                          e == ELEM_S || e == ELEM_Cl || e == ELEM_Br || e == ELEM_I;
    (positive ? lp.pos_logp_sa : lp.neg_logp_sa) += area;
    switch (e) {
        case ELEM_C:
            lp.hydrophobic_sa += area;
            lp.carbon_only_sa += area;
            (atom.aromatic ? lp.aromatic_hydrophobic_sa : lp.aliphatic_hydrophobic_sa) += area;
            break;
        case ELEM_F:
            lp.hydrophobic_sa += area;
            lp.halogen_sa += area;
            break;
        case ELEM_Cl:
        case ELEM_Br:
        case ELEM_I:
            lp.halogen_sa += area;
            lp.hydrophobic_sa += area;
            break;
        case ELEM_N:
        case ELEM_O:
        case ELEM_S:
            lp.hydrophilic_sa += area;
            lp.heteroatom_sa += area;
            break;
        default: break;
    }
}

}  // namespace

// Returns 70 on success, VOREL_ERROR_INVALID_INPUT for a null molecule or array, and -1 when the
// heavy graph is unavailable or allocation fails; values must hold at least 70 entries.
int descriptors_compute_cpsa_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return VOREL_ERROR_INVALID_INPUT;
    // Zeroing first means every failure path after this point leaves all 70 outputs at 0.
    for (int i = 0; i < kValueCount; ++i) values[i].d = 0.0;
    try {
        // Heavy index h maps back to its atom through atom_of_heavy, and degree and total_h are
        // indexed by h, not by atom.
        const HeavyGraph* heavy = shared_data<HeavyGraph>(mol);
        if (heavy == nullptr) return -1;
        cpsa_data_t c;
        hbsa_data_t hb;
        lpsa_data_t lp;
        PropertySums pol;
        PropertySums en;
        PropertySums ip;
        PropertySums ea;
        double area_sum = 0.0;
        const int k = heavy->num_heavy;
        // One pass in heavy-atom order feeds every accumulator, so each sum is added in the same
        // order a dedicated pass would use.
        for (int h = 0; h < k; ++h) {
            const atom_t& atom = mol->atoms[heavy->atom_of_heavy[h]];
            const std::size_t e = table_index(atom.element);
            const double area = kTables.area[e];
            const double q = fixed_charge(mol, atom);
            const int hydrogens = heavy->total_h[h];
            add_cpsa(c, atom.element, q, area);
            add_hbsa(hb, atom, hydrogens, q, area);
            // The logP contribution is looked up from element, aromaticity, heavy degree and
            // hydrogen count, and add_lpsa reads both its value and its carbon_without_type flag.
            add_lpsa(lp, atom, logp_contribution(atom.element, atom.aromatic, heavy->degree[h], hydrogens), area);
            // Bin edges per property are polarizability 1.0/2.5, electronegativity 2.5/3.0,
            // ionization 10/12 and affinity 0.5/2.0, matching the ranges in the row descriptions.
            pol.add(kTables.polarizability[e], area, 1.0, 2.5);
            en.add(kTables.electronegativity[e], area, 2.5, 3.0);
            ip.add(kTables.ionization[e], area, 10.0, 12.0);
            ea.add(kTables.affinity[e], area, 0.5, 2.0);
            // area_sum accumulates the same areas in the same order as the total_sa fields; it is
            // the denominator for the property means and fractions.
            area_sum += area;
        }

        // seq is the 1-based descriptor position, so put(1, ...) writes values[0]; each position
        // must match its row in kCpsaRows.
        auto put = [values](int seq, double x) { values[seq - 1].d = x; };
        put(1, c.pos_sa);
        put(2, c.neg_sa);
        put(3, c.strong_pos_sa);
        put(4, c.strong_neg_sa);
        put(5, c.very_pos_sa);
        put(6, c.very_neg_sa);
        put(7, c.neutral_sa);
        put(8, c.weak_polar_sa);
        // pos_sa and neg_sa together cover every heavy atom, so ratios 9 and 10 add to 1 whenever
        // there is at least one heavy atom.
        put(9, ratio(c.pos_sa, c.total_sa));
        put(10, ratio(c.neg_sa, c.total_sa));
        put(11, c.charge_weighted_pos);
        put(12, c.charge_weighted_neg);
        // 13 adds and 14 subtracts the weighted sums; both use the absolute charges of non-carbon
        // atoms.
        put(13, c.charge_weighted_pos + c.charge_weighted_neg);
        put(14, c.charge_weighted_pos - c.charge_weighted_neg);

        put(15, hb.donor_sa);
        put(16, hb.acceptor_sa);
        // Atoms that are both donor and acceptor count twice, so this can reach up to twice
        // hb.total_sa; a lone O-H oxygen gives exactly twice.
        put(17, hb.donor_sa + hb.acceptor_sa);
        put(18, ratio(hb.donor_sa, hb.total_sa));
        put(19, ratio(hb.acceptor_sa, hb.total_sa));
        // Zero acceptor area gives 0; then the donor area is 0 too, since every donor is also an
        // acceptor.
        put(20, ratio(hb.donor_sa, hb.acceptor_sa));
        put(21, hb.charge_weighted_donor);
        put(22, hb.charge_weighted_acceptor);
        put(23, hb.strong_donor_sa);
        put(24, hb.strong_acceptor_sa);
        put(25, hb.weak_donor_sa);
        put(26, hb.weak_acceptor_sa);
        put(27, hb.aromatic_hb_sa);
        put(28, hb.aliphatic_hb_sa);

        put(29, lp.hydrophobic_sa);
        put(30, lp.hydrophilic_sa);
        put(31, ratio(lp.hydrophobic_sa, lp.total_sa));
        put(32, ratio(lp.hydrophilic_sa, lp.total_sa));
        put(33, lp.logp_weighted_sa);
        put(34, lp.pos_logp_sa);
        put(35, lp.neg_logp_sa);
        put(36, lp.aromatic_hydrophobic_sa);
        put(37, lp.aliphatic_hydrophobic_sa);
        put(38, lp.halogen_sa);
        put(39, lp.carbon_only_sa);
        put(40, lp.heteroatom_sa);
        put(41, ratio(lp.hydrophobic_sa, lp.hydrophilic_sa));
        // Net share in [-1, 1], because pos_logp_sa and neg_logp_sa split total_sa between them.
        put(42, ratio(lp.pos_logp_sa - lp.neg_logp_sa, lp.total_sa));

        put(43, pol.bin_area[0]);
        put(44, pol.bin_area[1]);
        put(45, pol.bin_area[2]);
        put(46, pol.weighted);
        put(47, ratio(pol.weighted, area_sum));
        // k is the heavy-atom count, the same as the number of add calls made in the loop.
        put(48, pol.variance(k));
        put(49, ratio(pol.bin_area[0], area_sum));
        put(50, ratio(pol.bin_area[2], area_sum));
        put(51, en.bin_area[0]);
        put(52, en.bin_area[1]);
        put(53, en.bin_area[2]);
        put(54, en.weighted);
        put(55, ratio(en.weighted, area_sum));
        put(56, en.variance(k));
        put(57, ip.bin_area[0]);
        put(58, ip.bin_area[1]);
        put(59, ip.bin_area[2]);
        put(60, ip.weighted);
        put(61, ratio(ip.weighted, area_sum));
        put(62, ip.variance(k));
        put(63, ratio(ip.bin_area[0], area_sum));
        put(64, ea.bin_area[0]);
        put(65, ea.bin_area[1]);
        put(66, ea.bin_area[2]);
        put(67, ea.weighted);
        put(68, ratio(ea.weighted, area_sum));
        put(69, ratio(ea.bin_area[2], area_sum));
        put(70, ea.variance(k));
        // The return value is the count of values written.
        return kValueCount;
    } catch (const std::bad_alloc&) {
        for (int i = 0; i < kValueCount; ++i) values[i].d = 0.0;
        return -1;
    }
}

namespace {

using CpsaCache = FamilyCache<kValueCount, &descriptors_compute_cpsa_all>;

constexpr descriptor_category_t kSteric = DESC_CATEGORY_STERIC;
constexpr descriptor_value_type_t kDouble = DESC_VALUE_DOUBLE;

// Row specs in output order: entry i describes values[i], so names here and the put positions
// above must stay aligned; all 70 are steric doubles.
constexpr std::array<SlotSpec, kValueCount> kCpsaRows = {{
    {"CPSA_1", "Positive (carbon) surface area", kSteric, kDouble},
    {"CPSA_2", "Negative (non-carbon) surface area", kSteric, kDouble},
    {"CPSA_3", "Surface area with charge > 0.2", kSteric, kDouble},
    {"CPSA_4", "Surface area with charge < -0.2", kSteric, kDouble},
    {"CPSA_5", "Surface area with charge > 0.3", kSteric, kDouble},
    {"CPSA_6", "Surface area with charge < -0.3", kSteric, kDouble},
    {"CPSA_7", "Neutral surface area (|charge| < 0.1)", kSteric, kDouble},
    {"CPSA_8", "Weakly polar surface area (0.1 <= |charge| < 0.2)", kSteric, kDouble},
    {"CPSA_9", "Fraction of positive surface area", kSteric, kDouble},
    {"CPSA_10", "Fraction of negative surface area", kSteric, kDouble},
    {"CPSA_11", "Charge-weighted positive surface area", kSteric, kDouble},
    {"CPSA_12", "Charge-weighted negative surface area", kSteric, kDouble},
    {"CPSA_13", "Total charge-weighted surface area", kSteric, kDouble},
    {"CPSA_14", "Difference of charge-weighted surface areas", kSteric, kDouble},
    {"HBSA_1", "H-bond donor surface area", kSteric, kDouble},
    {"HBSA_2", "H-bond acceptor surface area", kSteric, kDouble},
    {"HBSA_3", "Donor plus acceptor surface area", kSteric, kDouble},
    {"HBSA_4", "Fraction of donor surface area", kSteric, kDouble},
    {"HBSA_5", "Fraction of acceptor surface area", kSteric, kDouble},
    {"HBSA_6", "Donor / acceptor surface area", kSteric, kDouble},
    {"HBSA_7", "Charge-weighted donor surface area", kSteric, kDouble},
    {"HBSA_8", "Charge-weighted acceptor surface area", kSteric, kDouble},
    {"HBSA_9", "Strong donor surface area", kSteric, kDouble},
    {"HBSA_10", "Strong acceptor surface area", kSteric, kDouble},
    {"HBSA_11", "Weak donor surface area", kSteric, kDouble},
    {"HBSA_12", "Weak acceptor surface area", kSteric, kDouble},
    {"HBSA_13", "Aromatic H-bonding surface area", kSteric, kDouble},
    {"HBSA_14", "Aliphatic H-bonding surface area", kSteric, kDouble},
    {"LPSA_1", "Hydrophobic surface area", kSteric, kDouble},
    {"LPSA_2", "Hydrophilic surface area", kSteric, kDouble},
    {"LPSA_3", "Fraction of hydrophobic surface area", kSteric, kDouble},
    {"LPSA_4", "Fraction of hydrophilic surface area", kSteric, kDouble},
    {"LPSA_5", "LogP-weighted surface area", kSteric, kDouble},
    {"LPSA_6", "Surface area of positive logP atoms", kSteric, kDouble},
    {"LPSA_7", "Surface area of negative logP atoms", kSteric, kDouble},
    {"LPSA_8", "Aromatic hydrophobic surface area", kSteric, kDouble},
    {"LPSA_9", "Aliphatic hydrophobic surface area", kSteric, kDouble},
    {"LPSA_10", "Halogen surface area", kSteric, kDouble},
    {"LPSA_11", "Carbon surface area", kSteric, kDouble},
    {"LPSA_12", "Heteroatom (N, O, S) surface area", kSteric, kDouble},
    {"LPSA_13", "Hydrophobic / hydrophilic surface area", kSteric, kDouble},
    {"LPSA_14", "Net logP surface area fraction", kSteric, kDouble},
    {"PSA_Pol1", "Surface area with polarizability < 1.0", kSteric, kDouble},
    {"PSA_Pol2", "Surface area with polarizability [1.0,2.5)", kSteric, kDouble},
    {"PSA_Pol3", "Surface area with polarizability >= 2.5", kSteric, kDouble},
    {"PSA_Pol4", "Polarizability-weighted surface area", kSteric, kDouble},
    {"PSA_Pol5", "Area-weighted mean polarizability", kSteric, kDouble},
    {"PSA_Pol6", "Polarizability variance", kSteric, kDouble},
    {"PSA_Pol7", "Relative low-polarizability surface area", kSteric, kDouble},
    {"PSA_Pol8", "Relative high-polarizability surface area", kSteric, kDouble},
    {"PSA_EN1", "Surface area with electronegativity < 2.5", kSteric, kDouble},
    {"PSA_EN2", "Surface area with electronegativity [2.5,3.0)", kSteric, kDouble},
    {"PSA_EN3", "Surface area with electronegativity >= 3.0", kSteric, kDouble},
    {"PSA_EN4", "Electronegativity-weighted surface area", kSteric, kDouble},
    {"PSA_EN5", "Area-weighted mean electronegativity", kSteric, kDouble},
    {"PSA_EN6", "Electronegativity variance", kSteric, kDouble},
    {"PSA_IP1", "Surface area with ionization potential < 10", kSteric, kDouble},
    {"PSA_IP2", "Surface area with ionization potential [10,12)", kSteric, kDouble},
    {"PSA_IP3", "Surface area with ionization potential >= 12", kSteric, kDouble},
    {"PSA_IP4", "Ionization-potential-weighted surface area", kSteric, kDouble},
    {"PSA_IP5", "Area-weighted mean ionization potential", kSteric, kDouble},
    {"PSA_IP6", "Ionization potential variance", kSteric, kDouble},
    {"PSA_IP7", "Relative low-ionization-potential surface area", kSteric, kDouble},
    {"PSA_EA1", "Surface area with electron affinity < 0.5", kSteric, kDouble},
    {"PSA_EA2", "Surface area with electron affinity [0.5,2.0)", kSteric, kDouble},
    {"PSA_EA3", "Surface area with electron affinity >= 2.0", kSteric, kDouble},
    {"PSA_EA4", "Electron-affinity-weighted surface area", kSteric, kDouble},
    {"PSA_EA5", "Area-weighted mean electron affinity", kSteric, kDouble},
    {"PSA_EA6", "Relative high-electron-affinity surface area", kSteric, kDouble},
    {"PSA_EA7", "Electron affinity variance", kSteric, kDouble},
}};

}  // namespace

// Ties the 70 rows to CpsaCache, whose type binds them to descriptors_compute_cpsa_all for the
// whole family.
void descriptors_register_cpsa() { register_cached_family<CpsaCache>(kCpsaRows); }

}  // namespace vorel::desc
