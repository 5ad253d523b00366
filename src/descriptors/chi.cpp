// The connectivity family: Kier-Hall chi indices over paths, clusters and
// path-clusters of the hydrogen-suppressed graph, and the kappa shape indices.
// All 16 values are computed together once per molecule state. Chi0, Chi1,
// Chi0v and Chi1v are registered by the topology family first, so the
// registry refuses this family's versions of those four names.
#include "descriptors/families.hpp"
#include "descriptors/topology_data.hpp"

#include <array>
#include <cmath>
#include <new>

namespace vorel::desc {

namespace {

// Indices into ChiValues::v, and kSlotCount is that array's length. Each exported accessor reads
// exactly one slot, so the whole table is filled once and served sixteen ways.
enum Slot : int {
    kChi0, kChi1, kChi2, kChi3p, kChi4p, kChi0v, kChi1v, kChi2v, kChi3v, kChi4v, kChi3c, kChi4c, kChi4pc,
    kKappa1, kKappa2, kKappa3, kSlotCount
};

// Returns 0 for an empty span, so with no heavy atoms the Chi4p and Chi4v scale factors become
// 0.5^-0.5, about 1.414, times the third-order value. Example: deltas {1,2,1} give a mean of 4/3.
double mean(std::span<const double> x) {
    if (x.empty()) return 0.0;
    double s = 0.0;
    for (const double v : x) s += v;
    return s / static_cast<double>(x.size());
}

// Holds all sixteen values for one molecule state. delta is a reusable buffer: it first holds the
// heavy-atom degrees, then the valence deltas.
struct ChiValues {
    std::array<double, kSlotCount> v{};
    std::vector<double> delta;

    // Returns false when the heavy graph is unavailable or an allocation fails. slot_value then
    // sees no ChiValues and reports a memory error.
    bool compute(const molecule_t* mol) {
        try {
            // Clearing first matters because a kappa whose path count is zero is never written and
            // must read as 0.
            v.fill(0.0);
            const HeavyGraph* g = shared_data<HeavyGraph>(mol);
            if (g == nullptr) return false;

            delta.assign(g->degree.begin(), g->degree.end());
            v[kChi0] = chi_atoms(delta);
            v[kChi1] = chi_bonds(mol, *g, delta);
            v[kChi2] = chi_paths2(*g, delta);
            v[kChi3p] = chi_paths3(mol, *g, delta);
            // Fourth-order paths are not enumerated; the value is Chi3p scaled by (mean delta +
            // 0.5)^-0.5. Example: deltas {1,2,1} give a mean of 4/3, plus 0.5 is 1.833, so the
            // factor is about 0.739.
            v[kChi4p] = v[kChi3p] * std::pow(mean(delta) + 0.5, -0.5);
            v[kChi3c] = chi_clusters3(*g, delta);
            v[kChi4c] = chi_clusters4(*g, delta);
            v[kChi4pc] = chi_path_clusters4(*g, delta);
            kappas(mol, *g);

            // Overwrites delta in place. Every simple-delta index, including kappas, must be
            // computed above this line, and every valence index below it.
            kier_hall_valence_deltas(mol, *g, delta);
            v[kChi0v] = chi_atoms(delta);
            v[kChi1v] = chi_bonds(mol, *g, delta);
            v[kChi2v] = chi_paths2(*g, delta);
            v[kChi3v] = chi_paths3(mol, *g, delta);
            v[kChi4v] = v[kChi3v] * std::pow(mean(delta) + 0.5, -0.5);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    // Kier's kappa shape indices without the alpha correction, from the
    // counts of one-, two- and three-bond paths (paths never revisit an atom).
    // 64-bit counts and double products: path counts of large molecules
    // overflow 32 bits when squared.
    void kappas(const molecule_t* mol, const HeavyGraph& g) {
        // Example, n-butane: n=4, P1=3, P2=2 and P3=1. That gives Kappa1 = 4·9/9 = 4, Kappa2 =
        // 3·4/4 = 3, and Kappa3 (even n) = 1·4/1 = 4.
        const int64_t n = g.num_heavy;
        int64_t p1 = 0;
        for_each_heavy_bond(mol, g, [&p1](int, int) { ++p1; });
        int64_t p2 = 0;
        // An atom of degree d is the centre of d(d-1)/2 two-bond paths; for example, degree 3
        // gives 3. The product is taken in 64 bits before halving.
        for (const int d : g.degree) p2 += static_cast<int64_t>(d) * (d - 1) / 2;
        const int64_t p3 = count_paths3(mol, g);
        const double nd = static_cast<double>(n);
        auto sq = [](double x) { return x * x; };
        // Zero path counts skip the division, so a single heavy atom (P1 = 0) leaves all three
        // kappas at 0.
        if (p1 > 0) v[kKappa1] = nd * sq(nd - 1) / sq(static_cast<double>(p1));
        if (p2 > 0) v[kKappa2] = (nd - 1) * sq(nd - 2) / sq(static_cast<double>(p2));
        if (p3 > 0) {
            // Kier's formula for Kappa3 differs for odd and even n. For example, n=5 uses 4·2² =
            // 16, while n=4 uses 1·2² = 4.
            const double top = n % 2 == 1 ? (nd - 1) * sq(nd - 3) : (nd - 3) * sq(nd - 2);
            v[kKappa3] = top / sq(static_cast<double>(p3));
        }
    }
};

// One instantiation per slot. A null argument is an input error. A missing ChiValues means compute
// failed, and that is reported as a memory error, not as a zero value.
template <Slot S>
vorel_status_t slot_value(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const ChiValues* values = shared_data<ChiValues>(mol);
    if (values == nullptr) return VOREL_ERROR_MEMORY;
    value->d = values->v[S];
    return VOREL_OK;
}

}  // namespace

vorel_status_t chi_0(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi0>(mol, v); }
vorel_status_t chi_1(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi1>(mol, v); }
vorel_status_t chi_2(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi2>(mol, v); }
vorel_status_t chi_3p(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi3p>(mol, v); }
vorel_status_t chi_4p(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi4p>(mol, v); }
vorel_status_t chi_0v(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi0v>(mol, v); }
vorel_status_t chi_1v(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi1v>(mol, v); }
vorel_status_t chi_2v(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi2v>(mol, v); }
vorel_status_t chi_3v(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi3v>(mol, v); }
vorel_status_t chi_4v(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi4v>(mol, v); }
vorel_status_t chi_3c(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi3c>(mol, v); }
vorel_status_t chi_4c(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi4c>(mol, v); }
vorel_status_t chi_4pc(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi4pc>(mol, v); }
vorel_status_t kappa_1(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kKappa1>(mol, v); }
vorel_status_t kappa_2(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kKappa2>(mol, v); }
vorel_status_t kappa_3(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kKappa3>(mol, v); }

void descriptors_register_chi() {
    constexpr auto P = DESC_CATEGORY_PROPERTIES;
    constexpr auto D = DESC_VALUE_DOUBLE;
    // Static storage keeps the spec array alive after this function returns, for whatever
    // register_family keeps of it.
    static constexpr DescriptorSpec kSpecs[] = {
        {"Chi0", "Zero-order connectivity", P, D, &chi_0},
        {"Chi1", "First-order connectivity", P, D, &chi_1},
        {"Chi2", "Second-order path connectivity", P, D, &chi_2},
        {"Chi3p", "Third-order path connectivity (paths of four distinct atoms)", P, D, &chi_3p},
        {"Chi4p", "Fourth-order path connectivity (scaled from Chi3p)", P, D, &chi_4p},
        {"Chi0v", "Zero-order valence connectivity", P, D, &chi_0v},
        {"Chi1v", "First-order valence connectivity", P, D, &chi_1v},
        {"Chi2v", "Second-order valence path connectivity (Kier-Hall valence deltas)", P, D, &chi_2v},
        {"Chi3v", "Third-order valence path connectivity (Kier-Hall valence deltas)", P, D, &chi_3v},
        {"Chi4v", "Fourth-order valence path connectivity (scaled from Chi3v)", P, D, &chi_4v},
        {"Chi3c", "Third-order cluster connectivity", P, D, &chi_3c},
        {"Chi4c", "Fourth-order cluster connectivity", P, D, &chi_4c},
        {"Chi4pc", "Fourth-order path-cluster connectivity (each subgraph once)", P, D, &chi_4pc},
        {"Kappa1", "Kier's first kappa shape index n (n-1)^2 / P1^2, no alpha correction", P, D, &kappa_1},
        {"Kappa2", "Kier's second kappa shape index (n-1)(n-2)^2 / P2^2, no alpha correction", P, D, &kappa_2},
        {"Kappa3", "Kier's third kappa shape index from the count of 3-bond paths, no alpha correction", P, D, &kappa_3},
    };
    register_family(kSpecs);
}

}  // namespace vorel::desc
