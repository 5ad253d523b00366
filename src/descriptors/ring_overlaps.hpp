// Pairs of rings that share atoms, found through the rings of each atom
// instead of comparing every ring with every other: linear in the ring
// memberships plus the pairs found (each atom adds the pairs of the rings that
// hold it), where the all-pairs comparison costs rings^2 x size^2.
#pragma once

#include "vorel/molecule.h"

#include <algorithm>
#include <span>
#include <vector>

namespace vorel::desc {

struct RingOverlap {
    int a = 0, b = 0;  // ring indices, a < b
    int shared = 0;    // atoms in both rings
    int atom = -1;     // the largest shared atom index (the only one when shared == 1)
};

// Every pair of rings with at least one shared atom, ordered by (a, b) as a
// double loop over a < b would meet them. atoms_of(r) gives the member atom
// indices of ring r (distinct within a ring); indices outside [0, num_atoms)
// are ignored.
template <class AtomsOf>
void ring_overlaps(int num_rings, int num_atoms, AtomsOf&& atoms_of, std::vector<RingOverlap>& out) {
    out.clear();
    if (num_rings < 2 || num_atoms <= 0) return;
    // Rings of each atom, in ring order (counting sort by atom).
    std::vector<int> offsets(static_cast<std::size_t>(num_atoms) + 1, 0);
    for (int r = 0; r < num_rings; ++r) {
        for (const int x : atoms_of(r)) {
            if (x >= 0 && x < num_atoms) ++offsets[static_cast<std::size_t>(x) + 1];
        }
    }
    for (int x = 0; x < num_atoms; ++x) offsets[x + 1] += offsets[x];
    std::vector<int> rings_of(static_cast<std::size_t>(offsets[num_atoms]));
    std::vector<int> fill(offsets.begin(), offsets.end() - 1);
    for (int r = 0; r < num_rings; ++r) {
        for (const int x : atoms_of(r)) {
            if (x >= 0 && x < num_atoms) rings_of[fill[x]++] = r;
        }
    }
    struct Hit {
        int a, b, atom;
    };
    std::vector<Hit> hits;
    for (int x = 0; x < num_atoms; ++x) {
        for (int i = offsets[x]; i < offsets[x + 1]; ++i) {
            for (int j = i + 1; j < offsets[x + 1]; ++j) hits.push_back({rings_of[i], rings_of[j], x});
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& p, const Hit& q) {
        return p.a != q.a ? p.a < q.a : p.b != q.b ? p.b < q.b : p.atom < q.atom;
    });
    for (std::size_t k = 0; k < hits.size();) {
        std::size_t e = k;
        while (e < hits.size() && hits[e].a == hits[k].a && hits[e].b == hits[k].b) ++e;
        out.push_back({hits[k].a, hits[k].b, static_cast<int>(e - k), hits[e - 1].atom});
        k = e;
    }
}

// The same over the first num_rings stored rings of the molecule.
inline void stored_ring_overlaps(const molecule_t* mol, int num_rings, std::vector<RingOverlap>& out) {
    ring_overlaps(
        num_rings, mol->num_atoms,
        [mol](int r) { return std::span<const int>(mol->rings[r].atoms, static_cast<std::size_t>(mol->rings[r].size)); },
        out);
}

}  // namespace vorel::desc
