/*
 * Computes the shared distance summary and the chi subgraph sums used by the topology family.
 * HeavyDistanceSums is copied down from the shared HeavyDistanceProfile. Each chi function adds
 * term of the deltas' product for every subgraph of its kind, walking neighbour lists or heavy
 * bonds of g. Deltas are passed in, so the same walks serve the simple deltas (heavy degrees) and
 * the Kier-Hall valence deltas that kier_hall_valence_deltas writes.
 */
#include "descriptors/topology_data.hpp"

#include "descriptors/periodic_table.hpp"

#include <algorithm>
#include <cmath>
#include <new>

namespace vorel::desc {

namespace {

// A zero product gives 0 instead of a division by zero. So a subgraph containing a zero-delta atom
// (an isolated atom, or a valence delta clamped to 0) adds nothing.
double term(double product) { return product != 0.0 ? 1.0 / std::sqrt(product) : 0.0; }

}  // namespace

// Copies the profile's sums and takes the largest eccentricity as max_distance. With no heavy
// atoms, max_distance stays 0.
bool HeavyDistanceSums::compute(const molecule_t* mol) {
    try {
        const HeavyDistanceProfile* profile = shared_data<HeavyDistanceProfile>(mol);
        if (profile == nullptr) return false;
        sum.assign(profile->sum.begin(), profile->sum.end());
        max_distance = 0;
        for (const int e : profile->eccentricity) max_distance = std::max(max_distance, e);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

double chi_atoms(std::span<const double> delta) {
    double s = 0.0;
    for (const double d : delta) s += term(d);
    return s;
}

double chi_bonds(const molecule_t* mol, const HeavyGraph& g, std::span<const double> delta) {
    double s = 0.0;
    for_each_heavy_bond(mol, g, [&](int a, int b) { s += term(delta[a] * delta[b]); });
    return s;
}

// Each pair of neighbours around centre c is one two-bond path, counted once since k > j. Propane
// (deltas 1, 2, 1) gives 1/√2 ≈ 0.707.
double chi_paths2(const HeavyGraph& g, std::span<const double> delta) {
    double s = 0.0;
    for (int c = 0; c < g.num_heavy; ++c) {
        const auto nb = g.neighbors(c);
        for (std::size_t j = 0; j < nb.size(); ++j) {
            for (std::size_t k = j + 1; k < nb.size(); ++k) s += term(delta[c] * delta[nb[j]] * delta[nb[k]]);
        }
    }
    return s;
}

// A path is found only from its middle bond, and that bond is visited once, so no path counts
// twice. The i == j test excludes the closed triangle i-a-b-i.
double chi_paths3(const molecule_t* mol, const HeavyGraph& g, std::span<const double> delta) {
    double s = 0.0;
    for_each_heavy_bond(mol, g, [&](int a, int b) {
        for (const int i : g.neighbors(a)) {
            if (i == b) continue;
            for (const int j : g.neighbors(b)) {
                if (j == a || i == j) continue;
                s += term(delta[i] * delta[a] * delta[b] * delta[j]);
            }
        }
    });
    return s;
}

int64_t count_paths3(const molecule_t* mol, const HeavyGraph& g) {
    int64_t count = 0;
    for_each_heavy_bond(mol, g, [&](int a, int b) {
        for (const int i : g.neighbors(a)) {
            if (i == b) continue;
            for (const int j : g.neighbors(b)) {
                if (j != a && j != i) ++count;
            }
        }
    });
    return count;
}

// Centres with fewer than three neighbours add nothing. A centre of degree k gives C(k,3)
// clusters, for example 4 for degree 4.
double chi_clusters3(const HeavyGraph& g, std::span<const double> delta) {
    double s = 0.0;
    for (int c = 0; c < g.num_heavy; ++c) {
        const auto nb = g.neighbors(c);
        const std::size_t k = nb.size();
        for (std::size_t x = 0; x < k; ++x)
            for (std::size_t y = x + 1; y < k; ++y)
                for (std::size_t z = y + 1; z < k; ++z) s += term(delta[c] * delta[nb[x]] * delta[nb[y]] * delta[nb[z]]);
    }
    return s;
}

double chi_clusters4(const HeavyGraph& g, std::span<const double> delta) {
    double s = 0.0;
    for (int c = 0; c < g.num_heavy; ++c) {
        const auto nb = g.neighbors(c);
        const std::size_t k = nb.size();
        for (std::size_t w = 0; w < k; ++w)
            for (std::size_t x = w + 1; x < k; ++x)
                for (std::size_t y = x + 1; y < k; ++y)
                    for (std::size_t z = y + 1; z < k; ++z)
                        s += term(delta[c] * delta[nb[w]] * delta[nb[x]] * delta[nb[y]] * delta[nb[z]]);
    }
    return s;
}

double chi_path_clusters4(const HeavyGraph& g, std::span<const double> delta) {
    double s = 0.0;
    for (int c = 0; c < g.num_heavy; ++c) {
        const auto nb = g.neighbors(c);
        const std::size_t k = nb.size();
        if (k < 3) continue;
        for (std::size_t x = 0; x < k; ++x) {
            for (std::size_t y = x + 1; y < k; ++y) {
                for (std::size_t z = y + 1; z < k; ++z) {
                    const int arm[3] = {nb[x], nb[y], nb[z]};
                    const double star = delta[c] * delta[arm[0]] * delta[arm[1]] * delta[arm[2]];
                    // Extend one arm by a bond to an atom outside the star.
                    for (int e = 0; e < 3; ++e) {
                        for (const int w : g.neighbors(arm[e])) {
                            if (w == c || w == arm[(e + 1) % 3] || w == arm[(e + 2) % 3]) continue;
                            s += term(star * delta[w]);
                        }
                    }
                }
            }
        }
    }
    return s;
}

// For Z 17 and Zv 7 with no hydrogens: q = 17 - 7 - 1 = 9 and delta = 7/9 ≈ 0.778. For Z 6 and Zv
// 4 with three hydrogens: Z - Zv is 2, so q = 2 - 1 = 1 and delta = 1.
double kier_hall_valence_delta(int element, int total_h) {
    // Out-of-range element numbers are read as carbon before the valence-electron lookup, so the
    // lookup only ever sees 1..VOREL_NUM_ELEMENTS-1.
    const int z = element >= 1 && element < VOREL_NUM_ELEMENTS ? element : ELEM_C;
    const int zv = element_valence_electrons(z);
    const int q = z - zv < 2 ? 1 : z - zv - 1;
    const double dv = static_cast<double>(zv - total_h) / q;
    return dv > 0.0 ? dv : 0.0;
}

// Resized to one entry per heavy atom, overwriting whatever the vector held; in the topology
// family that is the simple deltas.
void kier_hall_valence_deltas(const molecule_t* mol, const HeavyGraph& g, std::vector<double>& delta) {
    delta.resize(static_cast<std::size_t>(g.num_heavy));
    for (int h = 0; h < g.num_heavy; ++h)
        delta[h] = kier_hall_valence_delta(mol->atoms[g.atom_of_heavy[h]].element, g.total_h[h]);
}

}  // namespace vorel::desc
