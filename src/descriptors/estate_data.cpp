#include "descriptors/estate_data.hpp"

#include "descriptors/atom_terms.hpp"
#include "descriptors/molecule_facts.hpp"
#include "descriptors/periodic_table.hpp"

#include <algorithm>
#include <new>

namespace vorel::desc {

double estate_intrinsic_state(int element, int total_h, int heavy_neighbors) {
    int zv = element_valence_electrons(element);
    const int principal = element_period(element);
    if (zv == 0) zv = 4;
    const double factor = principal > 0 ? (2.0 / principal) * (2.0 / principal) : 1.0;
    const int delta = heavy_neighbors > 0 ? heavy_neighbors : 1;
    return ((zv - total_h) * factor + 1.0) / delta;
}

// Large molecules: the atoms are grouped by intrinsic state (few distinct
// values: element, hydrogens and degree fix it), and S_i = I_i + sum over
// groups t of (I_i - I_t) A_it, with A_it the sum of 1 / (d_ij + 1)^2 over the
// atoms j of group t that atom i reaches, from the exponential-sum kernel
// through the blocks of the heavy graph (distance_blocks.hpp): linear in the
// atoms for trees and molecules of small rings. Atoms of the group of atom i
// add exactly nothing, as in the pairwise sum. Equal to the pairwise sum to
// rounding (about 1e-15 relative), not bit for bit, hence only above the
// threshold. False when a fused block is too large for its distance table;
// the pairwise sum is used then.
bool EStateIndices::kernel_perturbations(const molecule_t* mol, const HeavyGraph& g, const std::vector<double>& own) {
    const HeavyDistanceProfile* profile = shared_data<HeavyDistanceProfile>(mol);
    if (profile == nullptr) return false;
    int max_distance = 0;
    for (const int e : profile->eccentricity) max_distance = std::max(max_distance, e);
    std::vector<double> states(own.begin(), own.end());
    std::sort(states.begin(), states.end());
    states.erase(std::unique(states.begin(), states.end()), states.end());
    const int n = g.num_heavy;
    std::vector<int> group(static_cast<std::size_t>(n));
    for (int h = 0; h < n; ++h) {
        group[h] = static_cast<int>(std::lower_bound(states.begin(), states.end(), own[h]) - states.begin());
    }
    std::vector<double> perturbation(static_cast<std::size_t>(n), 0.0);
    std::vector<double> in_first(static_cast<std::size_t>(n)), in_second(static_cast<std::size_t>(n));
    std::vector<double> reach_first, reach_second;
    thread_local BlockDistances engine;
    const int groups = static_cast<int>(states.size());
    for (int t = 0; t < groups; t += 2) {
        for (int h = 0; h < n; ++h) {
            in_first[h] = group[h] == t ? 1.0 : 0.0;
            in_second[h] = group[h] == t + 1 ? 1.0 : 0.0;
        }
        if (!engine.inverse_square_sums(csr_view(g), profile->blocks, max_distance, in_first, in_second,
                                        reach_first, reach_second, kEStateKernelMaxFusedBlock)) {
            return false;
        }
        for (int h = 0; h < n; ++h) {
            perturbation[h] += (own[h] - states[t]) * reach_first[h];
            if (t + 1 < groups) perturbation[h] += (own[h] - states[t + 1]) * reach_second[h];
        }
    }
    for (int h = 0; h < n; ++h) value[g.atom_of_heavy[h]] = own[h] + perturbation[h];
    return true;
}

bool EStateIndices::compute(const molecule_t* mol) {
    try {
        const int n = mol != nullptr ? std::max(mol->num_atoms, 0) : 0;
        intrinsic.assign(static_cast<std::size_t>(n), 0.0);
        value.assign(static_cast<std::size_t>(n), 0.0);
        total_h.assign(static_cast<std::size_t>(n), 0);
        if (n == 0) return mol != nullptr;
        const HeavyGraph* g = shared_data<HeavyGraph>(mol);
        if (g == nullptr) return false;
        const int heavy = g->num_heavy;

        for (int i = 0; i < n; ++i) total_h[i] = terms::total_hydrogens(mol, mol->atoms[i]);
        std::vector<double> own(static_cast<std::size_t>(heavy));
        for (int h = 0; h < heavy; ++h) {
            const int i = g->atom_of_heavy[h];
            own[h] = intrinsic[i] = estate_intrinsic_state(mol->atoms[i].element, g->total_h[h], g->degree[h]);
        }

        if (heavy > kEStateKernelMinAtoms && kernel_perturbations(mol, *g, own)) return true;

        // One search per heavy atom over the heavy graph; dist is reset
        // through the queue of the atoms the search reached, so each search
        // costs only what it visits. Terms are added in atom order.
        std::vector<int> dist(static_cast<std::size_t>(heavy), -1);
        std::vector<int> queue(static_cast<std::size_t>(heavy));
        for (int source = 0; source < heavy; ++source) {
            int head = 0;
            int tail = 0;
            int lowest = source, highest = source;  // the reached atoms lie between
            dist[source] = 0;
            queue[tail++] = source;
            while (head < tail) {
                const int u = queue[head++];
                for (const int w : g->neighbors(u)) {
                    if (dist[w] >= 0) continue;
                    dist[w] = dist[u] + 1;
                    queue[tail++] = w;
                    lowest = std::min(lowest, w);
                    highest = std::max(highest, w);
                }
            }
            double perturbation = 0.0;
            for (int j = lowest; j <= highest; ++j) {
                const int d = dist[j];
                if (d < 1) continue;  // itself, or not reached
                perturbation += (own[source] - own[j]) / static_cast<double>((d + 1) * (d + 1));
            }
            value[g->atom_of_heavy[source]] = own[source] + perturbation;
            for (int q = 0; q < tail; ++q) dist[queue[q]] = -1;
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vorel::desc
