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
