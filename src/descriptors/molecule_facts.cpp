/*
 * Builds the per-molecule graph facts that descriptor families share. HeavyGraph numbers the
 * non-hydrogen atoms in atom order and stores their heavy-only neighbours in CSR form, along with
 * hydrogen totals and a count of connected pieces. HeavyDistanceProfile and HeavyDistances read
 * that graph through shared_data, and HeavyEccentricities reads the profile, so each fact is
 * derived from the one before it. Every compute returns false when the fact it reads is
 * unavailable, and the ones that catch bad_alloc also return false when an allocation fails.
 */
#include "descriptors/molecule_facts.hpp"

#include <algorithm>
#include <new>

namespace vorel::desc {

// An allocation failure inside build becomes false, so the caller sees a missing fact instead of
// an exception.
bool HeavyGraph::compute(const molecule_t* mol) {
    try {
        return build(mol);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool HeavyGraph::build(const molecule_t* mol) {
    // Every field is reset first, so an object reused for another molecule keeps nothing from the
    // last one, and a null molecule leaves an empty graph.
    num_heavy = 0;
    heavy_of_atom.clear();
    atom_of_heavy.clear();
    degree.clear();
    total_h.clear();
    offsets.clear();
    adjacency.clear();
    adjacency_bond.clear();
    num_components = 0;
    if (mol == nullptr) return false;
    // A negative atom count is treated as zero atoms.
    const int n = std::max(mol->num_atoms, 0);
    heavy_of_atom.assign(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        if (mol->atoms[i].element != ELEM_H) {
            heavy_of_atom[i] = num_heavy++;
            atom_of_heavy.push_back(i);
        }
    }
    degree.assign(static_cast<std::size_t>(num_heavy), 0);
    total_h.assign(static_cast<std::size_t>(num_heavy), 0);
    offsets.assign(static_cast<std::size_t>(num_heavy) + 1, 0);
    for (int h = 0; h < num_heavy; ++h) {
        const atom_t& atom = mol->atoms[atom_of_heavy[h]];
        // A negative implicit count is clamped to 0, and each hydrogen neighbour adds one; for
        // example, a carbon with implicit count 1 and two explicit H neighbours gets total_h 3.
        int hydrogens = atom.implicit_h_count > 0 ? atom.implicit_h_count : 0;
        for (int k = 0; k < atom.num_neighbors; ++k) {
            const int nb = atom.neighbors[k];
            // Neighbour indices outside the atom range are skipped and do not count as hydrogens.
            if (nb < 0 || nb >= n) continue;
            if (heavy_of_atom[nb] < 0) {
                ++hydrogens;
            } else {
                adjacency.push_back(heavy_of_atom[nb]);
                adjacency_bond.push_back(atom.neighbor_bonds[k]);
                ++degree[h];
            }
        }
        total_h[h] = hydrogens;
        // Heavy atoms are visited in order and their neighbours are appended in that order, so the
        // current adjacency size closes h's range; offsets[0] stays 0.
        offsets[h + 1] = static_cast<int>(adjacency.size());
    }
    num_components = 0;
    // Iterative depth-first labelling of pieces; an isolated heavy atom is its own piece, and
    // cyclomatic_number depends on this count.
    std::vector<int> piece(static_cast<std::size_t>(num_heavy), -1);
    std::vector<int> stack;
    for (int start = 0; start < num_heavy; ++start) {
        if (piece[start] >= 0) continue;
        piece[start] = num_components;
        stack.push_back(start);
        while (!stack.empty()) {
            const int u = stack.back();
            stack.pop_back();
            for (const int w : neighbors(u)) {
                if (piece[w] < 0) {
                    piece[w] = num_components;
                    stack.push_back(w);
                }
            }
        }
        ++num_components;
    }
    return true;
}

bool HeavyDistanceProfile::compute(const molecule_t* mol) {
    try {
        const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
        if (graph == nullptr) return false;
        const CsrView view = csr_view(*graph);
        blocks.build(view);
        // The engine is thread_local, so its working buffers are reused across molecules on the
        // same thread.
        thread_local BlockDistances engine;
        engine.sums_and_eccentricities(view, blocks, {}, sum, eccentricity);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool HeavyEccentricities::compute(const molecule_t* mol) {
    try {
        const HeavyDistanceProfile* profile = shared_data<HeavyDistanceProfile>(mol);
        if (profile == nullptr) return false;
        const auto n = profile->eccentricity.size();
        eccentricity.assign(profile->eccentricity.begin(), profile->eccentricity.end());
        piece_min.resize(n);
        for (std::size_t v = 0; v < n; ++v) {
            // Each atom takes the piece_root entry of the piece it belongs to in the block
            // decomposition.
            piece_min[v] = profile->blocks.piece_root[static_cast<std::size_t>(profile->blocks.piece[v])];
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool HeavyDistances::compute(const molecule_t* mol) {
    const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
    if (graph == nullptr) return false;
    n = graph->num_heavy;
    // The product is formed in size_t so that n*n cannot overflow int before the matrix is
    // allocated.
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    d.assign(count, kUnreachable);
    // A queue of n slots is enough because each heavy atom is enqueued at most once per source.
    std::vector<int> queue(static_cast<std::size_t>(n));
    for (int source = 0; source < n; ++source) {
        int32_t* row = d.data() + static_cast<std::size_t>(source) * static_cast<std::size_t>(n);
        int head = 0;
        int tail = 0;
        row[source] = 0;
        queue[tail++] = source;
        while (head < tail) {
            const int u = queue[head++];
            for (const int v : graph->neighbors(u)) {
                // The first visit in breadth-first order gives the shortest distance, so later
                // visits never overwrite it.
                if (row[v] == kUnreachable) {
                    row[v] = row[u] + 1;
                    queue[tail++] = v;
                }
            }
        }
    }
    return true;
}

}  // namespace vorel::desc
