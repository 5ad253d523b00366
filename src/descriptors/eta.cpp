// ETA (extended topochemical atom) indices: 24 values built from each heavy
// atom's core value alpha' = (Zv - H) / Zv, valence electrons, pi electrons and
// lone pairs, computed in one pass into the family's per-thread cache.
//
// Size limit: a molecule with no atoms or more than 512 atoms (hydrogen atoms
// included) gives 0 for all 24 values. Means over an empty set (a molecule of
// hydrogens only) are 0. A square root of a negative product (an atom with
// more hydrogens than valence electrons, such as [CH5+], has alpha' < 0) gives
// a 0 term, like the other non-positive products.
#include "descriptors/eta.hpp"

#include "descriptors/atom_terms.hpp"
#include "descriptors/element_tables.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"

#include <cmath>
#include <new>
#include <vector>

namespace vorel::desc {

namespace {

// Compared with num_atoms, so hydrogens in the atom list count toward the limit; a larger molecule
// is not processed and reports 24 zeros.
constexpr int kMaxAtoms = 512;
// Sizes the result array, the registration table and the per-thread cache, and is the count the
// batch routine returns.
constexpr std::size_t kCount = 24;

// Index of each value in the result array; the order must match kRows, because registration serves
// row i from slot i of the cache.
enum Slot : std::size_t {
    kShapeY, kShapeX, kShapeP, kDAlphaA, kDAlphaB, kEpsilon1, kEpsilon2, kEpsilon3, kEpsilon4, kEpsilon5,
    kBetaS, kBetaNS, kPsi1, kDBeta, kDEpsilon, kEta, kEtaR, kEtaP, kEtaF, kAlpha, kAlphaMean, kDAlpha,
    kEpsilonSum, kEtaTotal,
};

constexpr std::array<SlotSpec, kCount> kRows = {{
    {"ETA_Shape_Y", "ETA shape index of branching atoms", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_Shape_X", "ETA shape index of terminal atoms", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_Shape_P", "ETA shape index of the longest terminal path", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_dAlpha_A", "ETA core-count deviation from reference", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_dAlpha_B", "ETA bond-weighted core count", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_Epsilon_1", "ETA sigma electronegativity measure", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_Epsilon_2", "ETA pi electronegativity measure", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_Epsilon_3", "ETA lone-pair count", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_Epsilon_4", "ETA combined electron measure", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_Epsilon_5", "ETA electronegativity-weighted core count", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_BetaS", "ETA sigma bond contribution", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_BetaNS", "ETA sigma contribution per bond", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_Psi_1", "ETA core count over square root of atoms", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_dBeta", "ETA unsaturated minus saturated bond contribution", DESC_CATEGORY_PROPERTIES,
     DESC_VALUE_DOUBLE},
    {"ETA_dEpsilon", "ETA pi and lone-pair to sigma ratio", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_Eta", "ETA composite index", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_EtaR", "ETA ring-weighted composite index", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_EtaP", "ETA path-weighted composite index", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_EtaF", "ETA heteroatom-weighted composite index", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_Alpha", "ETA sum of core counts", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_AlphaMean", "ETA mean core count", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_dAlpha", "ETA total core-count deviation", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_EpsilonSum", "ETA sum of electron measures", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"ETA_EtaTotal", "ETA total composite index", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
}};

// Zv, principal quantum number and electronegativity. Elements without a row
// (and elements outside 1..53) use Zv 4, principal quantum number 2 and a
// factor of 1 in place of EN / 2.55; rows repeat a default where only some of
// the three numbers differ from it.
struct EtaElement {
    // eta_atom treats a row whose z is ELEM_UNKNOWN as absent and falls back to the defaults.
    int z;
    int valence_electrons;
    int principal_quantum;
    double electronegativity;
};

constexpr auto kEtaElements = by_atomic_number(std::array<EtaElement, 12>{{
    {ELEM_H, 4, 1, 2.2},
    {ELEM_B, 3, 2, 2.55},
    {ELEM_C, 4, 2, 2.55},
    {ELEM_N, 5, 2, 3.04},
    {ELEM_O, 6, 2, 3.44},
    {ELEM_F, 7, 2, 3.98},
    {ELEM_Si, 4, 3, 2.55},
    {ELEM_P, 5, 3, 2.19},
    {ELEM_S, 6, 3, 2.58},
    {ELEM_Cl, 7, 3, 3.16},
    {ELEM_Br, 7, 4, 2.96},
    {ELEM_I, 7, 5, 2.66},
}});

struct EtaAtom {
    int zv = 4;
    int principal = 2;
    double en_factor = 1.0;  // EN / 2.55
};

// Range-checks the element before indexing, then rejects empty rows. Example: oxygen gives zv 6,
// principal 2 and en_factor 3.44 / 2.55, about 1.35.
EtaAtom eta_atom(int element) {
    EtaAtom out;
    if (!in_element_table(element)) return out;
    const EtaElement& row = kEtaElements[static_cast<std::size_t>(element)];
    if (row.z == ELEM_UNKNOWN) return out;
    out.zv = row.valence_electrons;
    out.principal = row.principal_quantum;
    out.en_factor = row.electronegativity / 2.55;
    return out;
}

// pi electrons: +1 per aromatic-flagged bond, else +1 per double and +2 per
// triple bond.
int pi_electrons(const molecule_t* mol, const atom_t& atom) {
    // The aromatic flag is tested first, so an aromatic bond counts 1 whatever its type; null
    // bonds are skipped. Example: a benzene carbon with two aromatic bonds gives 2, a nitrile
    // carbon gives 2 from its triple bond.
    int pi = 0;
    for (int k = 0; k < terms::neighbor_count(atom); ++k) {
        const bond_t* bond = terms::neighbor_bond(mol, atom, k);
        if (bond == nullptr) continue;
        if (bond->aromatic) {
            pi += 1;
        } else if (bond->type == BOND_DOUBLE) {
            pi += 1;
        } else if (bond->type == BOND_TRIPLE) {
            pi += 2;
        }
    }
    return pi;
}

// sqrt of a product of core counts; 0 when the product is not positive.
double root_product(double a, double b) {
    // Used for ETA_dAlpha_B, so a bond to an atom with alpha' of 0 or below adds nothing.
    const double p = a * b;
    return p > 0.0 ? std::sqrt(p) : 0.0;
}

double mean_or_zero(double sum, int count) { return count > 0 ? sum / count : 0.0; }

// Held thread_local in fill_eta, so its buffers are reused across molecules; alpha is indexed by
// heavy-atom index and must be filled before the bond loop reads it.
struct EtaScratch {
    std::vector<double> alpha;  // per heavy atom
    std::vector<int> dist;
    std::vector<int> queue;
};

// Longest shortest path (in bonds) from any terminal heavy atom.
int longest_terminal_path(const HeavyGraph& g, EtaScratch& scratch) {
    // Runs a breadth-first search from every heavy atom of degree 1 and keeps the largest distance
    // reached; each search stays in its source's component, and a molecule without terminal atoms,
    // such as a bare ring, gives 0. Example: in a four-carbon chain either end reaches distance 3.
    const auto n = static_cast<std::size_t>(g.num_heavy);
    scratch.dist.assign(n, -1);
    // Each atom is queued at most once per search, since dist >= 0 marks it seen, so n entries are
    // enough.
    scratch.queue.resize(n);
    int longest = 0;
    for (int source = 0; source < g.num_heavy; ++source) {
        if (g.degree[source] != 1) continue;
        int head = 0;
        int tail = 0;
        scratch.dist[source] = 0;
        scratch.queue[tail++] = source;
        while (head < tail) {
            const int u = scratch.queue[head++];
            longest = std::max(longest, scratch.dist[u]);
            for (const int v : g.neighbors(u)) {
                if (scratch.dist[v] >= 0) continue;
                scratch.dist[v] = scratch.dist[u] + 1;
                scratch.queue[tail++] = v;
            }
        }
        // Resets only the entries this search visited, leaving dist all -1 for the next source
        // without a full reassign.
        for (int q = 0; q < tail; ++q) scratch.dist[scratch.queue[q]] = -1;
    }
    return longest;
}

// Accumulates into v with +=, so v must arrive zeroed. The atom loop runs first because it stores
// alpha' per heavy atom for the bond loop, and the derived values at the end read both sets of
// sums.
void fill_eta(const molecule_t* mol, const HeavyGraph& g, std::array<double, kCount>& v) {
    thread_local EtaScratch scratch;
    const int n = g.num_heavy;
    scratch.alpha.assign(static_cast<std::size_t>(n), 0.0);

    double branching = 0.0;
    int terminal = 0;
    double eta_sum = 0.0, eta_ring = 0.0, eta_f = 0.0;
    for (int h = 0; h < n; ++h) {
        const atom_t& atom = mol->atoms[g.atom_of_heavy[h]];
        const EtaAtom e = eta_atom(atom.element);
        const int d = g.degree[h];
        // Counts implicit hydrogens plus every listed neighbour, while g.degree counts heavy
        // neighbours only.
        const int sigma = terms::implicit_hydrogens(atom) + terms::neighbor_count(atom);
        const int pi = pi_electrons(mol, atom);
        // Integer division truncates and a negative result is clamped to 0. Example: a carbonyl
        // oxygen has Zv 6, no hydrogens, one neighbour and one pi electron, so (6 - 0 - 1 - 1) / 2
        // = 2; an NH2 nitrogen gives (5 - 2 - 1 - 0) / 2 = 1.
        const int lp_half = (e.zv - terms::implicit_hydrogens(atom) - terms::neighbor_count(atom) - pi) / 2;
        const int lp = lp_half > 0 ? lp_half : 0;
        const double zv = e.zv;
        // Example: a CH3 carbon gives (4 - 3) / 4 = 0.25, a carbonyl oxygen (6 - 0) / 6 = 1.
        const double alpha = (zv - g.total_h[h]) / zv;
        scratch.alpha[h] = alpha;

        // Degree 3 adds 1 and degree 4 adds 2; degree-1 atoms are counted separately for
        // ETA_Shape_X.
        if (d > 2) branching += d - 2;
        if (d == 1) ++terminal;
        // For carbon the reference is 2 / 4 = 0.5, so a CH3 carbon adds |0.25 - 0.5| = 0.25.
        v[kDAlphaA] += std::fabs(alpha - e.principal / zv);
        v[kEpsilon1] += sigma / zv;
        v[kEpsilon2] += pi / zv;
        v[kEpsilon3] += lp;
        v[kEpsilon4] += (2.0 * pi + sigma + 3.0 * lp) / zv;
        v[kEpsilon5] += alpha * e.en_factor;
        v[kAlpha] += alpha;
        eta_sum += alpha * d;
        // One ring gives weight 1.5, two rings 2.0.
        const double ring_weight = atom.ring_count > 0 ? 1.0 + 0.5 * atom.ring_count : 1.0;
        eta_ring += alpha * d * ring_weight;
        eta_f += atom.element == ELEM_C ? alpha * d : 2.0 * alpha * d;
    }

    double beta_unsaturated = 0.0, beta_saturated = 0.0;
    int count_unsaturated = 0, count_saturated = 0;
    int bonds_from_heavy = 0;
    for (int b = 0; b < mol->num_bonds; ++b) {
        const bond_t& bond = mol->bonds[b];
        if (!terms::bond_ends_valid(mol, bond)) continue;
        // Counted from atom1's element before the heavy-heavy filter below, and used only as the
        // denominator of ETA_BetaNS.
        if (mol->atoms[bond.atom1].element != ELEM_H) ++bonds_from_heavy;
        const int ha = g.heavy_of_atom[bond.atom1];
        const int hb = g.heavy_of_atom[bond.atom2];
        // heavy_of_atom is negative for atoms outside the heavy graph, so bonds to hydrogens add
        // nothing to the bond sums.
        if (ha < 0 || hb < 0) continue;
        const double aa = scratch.alpha[ha];
        const double ab = scratch.alpha[hb];
        const bool unsaturated = bond.aromatic || bond.type == BOND_DOUBLE || bond.type == BOND_TRIPLE;
        const double order = bond.aromatic ? 1.5
                             : bond.type == BOND_DOUBLE ? 2.0
                             : bond.type == BOND_TRIPLE ? 3.0
                                                        : 1.0;
        v[kDAlphaB] += root_product(aa, ab) * order;
        // Example: the two CH3 carbons of ethane give 1 / sqrt(0.25 * 0.25) = 4. A non-positive
        // alpha' at either end gives 0, yet the bond still counts in its saturation class.
        const double beta = aa > 0.0 && ab > 0.0 ? 1.0 / std::sqrt(aa * ab) : 0.0;
        v[kBetaS] += beta;
        if (unsaturated) {
            beta_unsaturated += beta;
            ++count_unsaturated;
        } else {
            beta_saturated += beta;
            ++count_saturated;
        }
    }

    // The guards avoid dividing by n - 1 = 0. Example: isobutane has n = 4, one branching unit,
    // three terminals and a longest terminal path of 2, giving 1/3, 0.75 and 2/3.
    v[kShapeY] = n > 1 ? branching / (n - 1) : 0.0;
    v[kShapeX] = n >= 2 ? static_cast<double>(terminal) / n : 0.0;
    v[kShapeP] = n >= 2 ? static_cast<double>(longest_terminal_path(g, scratch)) / (n - 1) : 0.0;
    v[kBetaNS] = mean_or_zero(v[kBetaS], bonds_from_heavy);
    v[kPsi1] = n > 0 ? v[kAlpha] / std::sqrt(static_cast<double>(n)) : 0.0;
    v[kDBeta] = mean_or_zero(beta_unsaturated, count_unsaturated) - mean_or_zero(beta_saturated, count_saturated);
    // The 0.001 keeps the denominator positive when ETA_Epsilon_1 is 0.
    v[kDEpsilon] = (v[kEpsilon3] + v[kEpsilon2]) / (v[kEpsilon1] + 0.001);
    v[kEta] = mean_or_zero(eta_sum, n);
    v[kEtaR] = mean_or_zero(eta_ring, n);
    // Reads ETA_Shape_P and ETA_Eta, so both must be set above it.
    v[kEtaP] = (v[kShapeP] + 1.0) * v[kEta];
    v[kEtaF] = mean_or_zero(eta_f, n);
    v[kAlphaMean] = mean_or_zero(v[kAlpha], n);
    v[kDAlpha] = v[kDAlphaA] + v[kDAlphaB];
    v[kEpsilonSum] = v[kEpsilon1] + v[kEpsilon2] + v[kEpsilon3];
    // For n > 0 this equals eta_sum.
    v[kEtaTotal] = n * v[kEta];
}

using Cache = FamilyCache<kCount, &descriptors_compute_eta_all>;

}  // namespace

// Null arguments are the only early error; an empty or oversized molecule falls through and
// reports 24 zeros with the usual count.
int descriptors_compute_eta_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return VOREL_ERROR_INVALID_INPUT;
    std::array<double, kCount> v{};
    if (mol->num_atoms > 0 && mol->num_atoms <= kMaxAtoms) {
        try {
            // The heavy-atom graph comes from the per-thread shared cache; a failed build returns
            // -1, like a bad_alloc from the scratch buffers, and FamilyCache reports either as
            // VOREL_ERROR_MEMORY.
            const HeavyGraph* g = shared_data<HeavyGraph>(mol);
            if (g == nullptr) return -1;
            fill_eta(mol, *g, v);
        } catch (const std::bad_alloc&) {
            return -1;
        }
    }
    // Values are copied only after a full pass, so a failure leaves the caller's array untouched.
    for (std::size_t i = 0; i < kCount; ++i) values[i].d = v[i];
    return static_cast<int>(kCount);
}

// Row i of kRows is served by slot i of the cache, which runs descriptors_compute_eta_all once per
// molecule state per thread.
void descriptors_register_eta() { register_cached_family<Cache>(kRows); }

}  // namespace vorel::desc
