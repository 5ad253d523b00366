// Per-molecule data and subgraph sums shared by the topology, connectivity
// (chi) and Zagreb families.
#pragma once

#include "descriptors/molecule_facts.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace vorel::desc {

// Distance sums over the hydrogen-suppressed graph, through its blocks
// (HeavyDistanceProfile): linear memory, no n x n table. sum[a] adds the
// distances from heavy atom a to every heavy atom it reaches; max_distance is
// the largest distance found.
struct HeavyDistanceSums {
    std::vector<int64_t> sum;
    int max_distance = 0;

    bool compute(const molecule_t* mol);
};

// Sums of product^(-1/2) over the chi subgraphs of the heavy graph, with one
// delta per heavy atom; subgraphs with a zero product are skipped.
double chi_atoms(std::span<const double> delta);
double chi_bonds(const molecule_t* mol, const HeavyGraph& g, std::span<const double> delta);
double chi_paths2(const HeavyGraph& g, std::span<const double> delta);
// Paths i-a-b-j of four distinct atoms over each heavy bond (a, b) in
// bond-list order; a three-membered ring is never a path.
double chi_paths3(const molecule_t* mol, const HeavyGraph& g, std::span<const double> delta);
// The number of such three-bond paths.
int64_t count_paths3(const molecule_t* mol, const HeavyGraph& g);
double chi_clusters3(const HeavyGraph& g, std::span<const double> delta);
double chi_clusters4(const HeavyGraph& g, std::span<const double> delta);
// Fourth-order path-clusters: five atoms and four bonds, a centre with three
// neighbours of which one carries a further atom; each subgraph once.
double chi_path_clusters4(const HeavyGraph& g, std::span<const double> delta);

// Kier-Hall valence delta with the heavy-atom correction:
// (Zv - h) / (Z - Zv - 1), with Z - Zv - 1 read as 1 below 2, Zv the valence
// electrons and h the total hydrogens; negative values are 0 (the atom then
// drops out of every valence sum). Unknown elements count as carbon.
double kier_hall_valence_delta(int element, int total_h);
void kier_hall_valence_deltas(const molecule_t* mol, const HeavyGraph& g, std::vector<double>& delta);

// Heavy-bond ends as heavy numbers, in bond-list order.
template <class Fn>
void for_each_heavy_bond(const molecule_t* mol, const HeavyGraph& g, Fn&& fn) {
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& bond = mol->bonds[j];
        const int a = g.heavy_of_atom[bond.atom1];
        const int b = g.heavy_of_atom[bond.atom2];
        if (a >= 0 && b >= 0) fn(a, b);
    }
}

}  // namespace vorel::desc
