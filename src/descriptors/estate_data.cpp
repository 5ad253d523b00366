#include "descriptors/estate_data.hpp"

#include "descriptors/atom_terms.hpp"
#include "descriptors/element_tables.hpp"

#include <new>

namespace vorel::desc {

namespace {

struct EStateElement {
    int z;
    int valence_electrons;  // VALENCE_ELECTRONS
    int principal_quantum;  // PRINCIPAL_QUANTUM
};

constexpr auto kEStateElements = by_atomic_number(std::array<EStateElement, 14>{{
    {ELEM_H, 1, 1},
    {ELEM_B, 3, 2},
    {ELEM_C, 4, 2},
    {ELEM_N, 5, 2},
    {ELEM_O, 6, 2},
    {ELEM_F, 7, 2},
    {ELEM_Si, 4, 3},
    {ELEM_P, 5, 3},
    {ELEM_S, 6, 3},
    {ELEM_Cl, 7, 3},
    {ELEM_As, 5, 4},
    {ELEM_Se, 6, 4},
    {ELEM_Br, 7, 4},
    {ELEM_I, 7, 5},
}});

}  // namespace

double estate_intrinsic_state(int element, int total_h, int heavy_neighbors) {
    int zv = 0;
    int principal = 0;
    if (in_element_table(element)) {
        zv = kEStateElements[static_cast<std::size_t>(element)].valence_electrons;
        principal = kEStateElements[static_cast<std::size_t>(element)].principal_quantum;
    }
    if (zv == 0) zv = 4;
    const double factor = principal > 0 ? (2.0 / principal) * (2.0 / principal) : 1.0;
    const int delta = heavy_neighbors > 0 ? heavy_neighbors : 1;
    return (zv - total_h) * factor / delta + 1.0;
}

bool EStateIndices::compute(const molecule_t* mol) {
    try {
        const int n = mol != nullptr ? std::max(mol->num_atoms, 0) : 0;
        intrinsic.assign(static_cast<std::size_t>(n), 0.0);
        value.assign(static_cast<std::size_t>(n), 0.0);
        total_h.assign(static_cast<std::size_t>(n), 0);
        if (n == 0) return mol != nullptr;

        std::vector<int> heavy;
        heavy.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const atom_t& atom = mol->atoms[i];
            total_h[i] = terms::total_hydrogens(mol, atom);
            if (atom.element == ELEM_H) continue;
            heavy.push_back(i);
            intrinsic[i] = estate_intrinsic_state(atom.element, total_h[i], terms::heavy_neighbor_count(mol, atom));
        }

        // One search per heavy atom; dist is reset through the queue of the
        // atoms the search reached, so each search costs only what it visits.
        std::vector<int> dist(static_cast<std::size_t>(n), -1);
        std::vector<int> queue(static_cast<std::size_t>(n));
        for (const int source : heavy) {
            int head = 0;
            int tail = 0;
            dist[source] = 0;
            queue[tail++] = source;
            while (head < tail) {
                const int u = queue[head++];
                if (dist[u] >= kMaxDistance) continue;
                const atom_t& atom = mol->atoms[u];
                for (int k = 0; k < terms::neighbor_count(atom); ++k) {
                    const int v = atom.neighbors[k];
                    if (v < 0 || v >= n || dist[v] >= 0) continue;
                    dist[v] = dist[u] + 1;
                    queue[tail++] = v;
                }
            }
            const double own = intrinsic[source];
            double perturbation = 0.0;
            for (const int j : heavy) {
                const int d = dist[j];
                if (d < 1) continue;  // itself, or not reached
                perturbation += (own - intrinsic[j]) / static_cast<double>((d + 1) * (d + 1));
            }
            value[source] = own + perturbation;
            for (int q = 0; q < tail; ++q) dist[queue[q]] = -1;
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vorel::desc
