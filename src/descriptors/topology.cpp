// The topology family: connectivity and Zagreb sums, distance-based indices,
// polarity and ring-topology ratios of the hydrogen-suppressed graph. All 28
// values are computed together once per molecule state and served from there.
//
// Every value is exact at every size: distances come through the blocks of
// the heavy graph (HeavyDistanceProfile), linear for trees and molecules of
// small rings, O(b m_b) inside a fused block of b atoms.
#include "descriptors/families.hpp"
#include "descriptors/network_inputs.hpp"
#include "descriptors/topology_data.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace vorel::desc {

namespace {


// Indices into TopologyValues::v. Each compute step writes its own slots, and kSlotCount sizes the
// array. kRandic holds a copy of the Chi1 value rather than a separate computation.
enum Slot : int {
    kChi0, kChi1, kChi2Path, kChi3Path, kChi3Cluster, kChi0v, kChi1v, kZagreb1, kZagreb2, kHyperZagreb,
    kWiener, kMeanPathLength, kDiameter, kBalabanJ, kMeanNeighborDegree, kTwoHop, kIonizableDensity,
    kPolarPeriphery, kHydrophobicCore, kTopoPolarSum, kRingSystems, kFusedRingRatio, kBridgeBonds,
    kChargeablePathSum, kLipophilicChain, kPolarCluster, kNormZagreb1, kRandic, kSlotCount
};

// The polar set (N, O, P, S) feeds the periphery ratio, the polar degree sum and the polar
// clusters. It has no element in common with the hydrophobic set, and an element in neither set
// adds to no polarity value.
bool is_polar(int element) { return element == ELEM_N || element == ELEM_O || element == ELEM_P || element == ELEM_S; }

bool is_hydrophobic(int element) {
    return element == ELEM_C || element == ELEM_F || element == ELEM_Cl || element == ELEM_Br || element == ELEM_I;
}

// Every ratio goes through this guard, so a zero denominator (no heavy atoms, no polar atoms, no
// ring atoms) gives 0 instead of NaN or infinity.
double ratio(double num, double den) { return den != 0.0 ? num / den : 0.0; }

// Holds the 28 results plus scratch buffers shared by the steps. mark serves as a per-source stamp
// in searches and then as a per-atom ring count in rings; each of those steps reassigns it before
// use.
struct TopologyValues {
    std::array<descriptor_value_t, kSlotCount> v{};
    std::vector<double> delta;
    std::vector<int> mark;
    std::vector<int> queue;
    std::vector<int> dist;
    std::vector<int> group;
    std::vector<int64_t> chargeable, weighted;
    std::vector<int> sub_offsets, sub_adjacency, sub_ecc;
    BlockDecomposition sub_blocks;
    BlockDistances engine;

    void set(Slot s, double x) { v[s].d = x; }
    void set_int(Slot s, int64_t x) { v[s].i = x; }

    bool compute(const molecule_t* mol) {
        try {
            // Resetting first means a slot no step reaches reads as zero. Examples are BalabanJ
            // for a single heavy atom and the ring values of a molecule without rings.
            v.fill(descriptor_value_t{});
            const HeavyGraph* g = shared_data<HeavyGraph>(mol);
            // Without the heavy graph no value can be computed, and every slot stays zero.
            if (g == nullptr) return false;
            connectivity(mol, *g);
            degree_sums(mol, *g);
            polarity(mol, *g);
            // distances fails only when the distance sums are unavailable. searches, rings and
            // bridge_bonds are then skipped, and their slots keep their zeros.
            if (!distances(mol, *g)) return false;
            searches(mol, *g);
            rings(mol);
            bridge_bonds(mol, *g);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    void connectivity(const molecule_t* mol, const HeavyGraph& g) {
        // delta starts as the heavy degrees, so the first five indices use simple deltas. The
        // valence call below overwrites delta in place, so these indices must be computed before
        // it.
        delta.assign(g.degree.begin(), g.degree.end());
        set(kChi0, chi_atoms(delta));
        // Chi1 and RandicIndex are the same sum, computed once and stored in both slots.
        const double chi1 = chi_bonds(mol, g, delta);
        set(kChi1, chi1);
        set(kRandic, chi1);
        set(kChi2Path, chi_paths2(g, delta));
        set(kChi3Path, chi_paths3(mol, g, delta));
        set(kChi3Cluster, chi_clusters3(g, delta));
        // From here on delta holds Kier-Hall valence deltas. An atom whose valence delta is 0
        // drops out of Chi0v and Chi1v through term.
        kier_hall_valence_deltas(mol, g, delta);
        set(kChi0v, chi_atoms(delta));
        set(kChi1v, chi_bonds(mol, g, delta));
    }

    // Zagreb sums over heavy degrees, accumulated in int64_t. For propane (degrees 1, 2, 1): M1 =
    // 1 + 4 + 1 = 6, M2 = 2 + 2 = 4, hyper = 9 + 9 = 18, and NormZagreb1 = 6 / 3 = 2.
    void degree_sums(const molecule_t* mol, const HeavyGraph& g) {
        int64_t m1 = 0;
        int64_t m2 = 0;
        int64_t hyper = 0;
        for (const int d : g.degree) m1 += static_cast<int64_t>(d) * d;
        for_each_heavy_bond(mol, g, [&](int a, int b) {
            const int64_t da = g.degree[a];
            const int64_t db = g.degree[b];
            m2 += da * db;
            hyper += (da + db) * (da + db);
        });
        set_int(kZagreb1, m1);
        set_int(kZagreb2, m2);
        set_int(kHyperZagreb, hyper);
        set(kNormZagreb1, ratio(static_cast<double>(m1), g.num_heavy));
        // The neighbour-degree total is divided by the degree total. For propane the totals are 2
        // + 2 + 2 = 6 and 4, giving 1.5. A molecule without heavy bonds gets 0 through ratio.
        int64_t neighbor_degrees = 0;
        int64_t pairs = 0;
        for (int h = 0; h < g.num_heavy; ++h) {
            for (const int nb : g.neighbors(h)) neighbor_degrees += g.degree[nb];
            pairs += g.degree[h];
        }
        set(kMeanNeighborDegree, ratio(static_cast<double>(neighbor_degrees), static_cast<double>(pairs)));
    }

    // One pass classifies the heavy atoms: terminal means heavy degree 0 or 1, core means degree 3
    // or more. For ethanol (C-C-O): IonizableDensity 1/3 (the O bears H), PolarPeriphery 1/1,
    // HydrophobicCore 0/2, TopoPolarSum 1.
    void polarity(const molecule_t* mol, const HeavyGraph& g) {
        int ionizable = 0;
        int polar = 0;
        int polar_peripheral = 0;
        int hydrophobic = 0;
        int hydrophobic_core = 0;
        int64_t polar_degree_sum = 0;
        for (int h = 0; h < g.num_heavy; ++h) {
            const atom_t& atom = mol->atoms[g.atom_of_heavy[h]];
            if (is_ionizable(atom, g.total_h[h])) ++ionizable;
            if (is_polar(atom.element)) {
                ++polar;
                polar_peripheral += g.degree[h] <= 1;
                polar_degree_sum += g.degree[h];
            } else if (is_hydrophobic(atom.element)) {
                ++hydrophobic;
                hydrophobic_core += g.degree[h] > 2;
            }
        }
        set(kIonizableDensity, ratio(ionizable, g.num_heavy));
        set(kPolarPeriphery, ratio(polar_peripheral, polar));
        set(kHydrophobicCore, ratio(hydrophobic_core, hydrophobic));
        set_int(kTopoPolarSum, polar_degree_sum);
    }

    // N is ionizable with any hydrogen or when aromatic, and O only with a hydrogen; no other
    // element ever is. The same rule picks the atoms of ChargeablePathSum.
    static bool is_ionizable(const atom_t& atom, int total_h) {
        if (atom.element == ELEM_N) return total_h > 0 || atom.aromatic;
        return atom.element == ELEM_O && total_h > 0;
    }

    // Each sum[a] covers every atom that a reaches, so the total counts each pair from both ends
    // and Wiener is half of it. MeanPathLength divides the total by the n(n-1) ordered pairs.
    // Atoms in separate fragments add nothing to the total but still count in that denominator.
    bool distances(const molecule_t* mol, const HeavyGraph& g) {
        const HeavyDistanceSums* ds = shared_data<HeavyDistanceSums>(mol);
        if (ds == nullptr) return false;
        const int n = g.num_heavy;
        int64_t total = 0;
        for (const int64_t s : ds->sum) total += s;
        set_int(kWiener, total / 2);
        set(kMeanPathLength, n > 1 ? static_cast<double>(total) / (static_cast<double>(n) * (n - 1)) : 0.0);
        set_int(kDiameter, ds->max_distance);
        // J = m / (mu + 1) times the sum, over heavy bonds, of 1/sqrt(s_a s_b); bonds with an end
        // whose sum is zero are skipped. For propane (sums 3, 2, 3, m = 2, mu 0): J = 2 × 2/√6 ≈
        // 1.633.
        int64_t m = 0;
        double balaban = 0.0;
        for_each_heavy_bond(mol, g, [&](int a, int b) {
            ++m;
            if (ds->sum[a] > 0 && ds->sum[b] > 0) {
                balaban += 1.0 / std::sqrt(static_cast<double>(ds->sum[a]) * static_cast<double>(ds->sum[b]));
            }
        });
        // A single heavy atom or a molecule without bonds leaves J at zero.
        if (n > 1 && mol->num_bonds > 0) {
            const int64_t mu = g.cyclomatic_number();
            set(kBalabanJ, static_cast<double>(m) / static_cast<double>(mu + 1) * balaban);
        }
        return true;
    }

    // Breadth-first search from `source` through heavy atoms accepted by
    // `enter`; dist holds -1 for unvisited atoms before and after the call.
    // Returns the number of atoms reached (queue[0..count) in visit order).
    template <class Enter>
    int search(const HeavyGraph& g, int source, Enter&& enter) {
        int head = 0;
        int tail = 0;
        // The source is entered without calling enter, so callers must check it first. The dist
        // test below queues each atom at most once, which keeps tail at most n.
        dist[source] = 0;
        queue[tail++] = source;
        while (head < tail) {
            const int u = queue[head++];
            for (const int w : g.neighbors(u)) {
                if (dist[w] < 0 && enter(w)) {
                    dist[w] = dist[u] + 1;
                    queue[tail++] = w;
                }
            }
        }
        return tail;
    }

    void reset_search(int count) {
        for (int k = 0; k < count; ++k) dist[queue[k]] = -1;
    }

    void searches(const molecule_t* mol, const HeavyGraph& g) {
        const int n = g.num_heavy;
        // dist and queue are sized for search here. mark starts at -1, so the stamp 0 used for the
        // first atom is distinct.
        dist.assign(static_cast<std::size_t>(n), -1);
        queue.resize(static_cast<std::size_t>(n));
        mark.assign(static_cast<std::size_t>(n), -1);

        // Two-hop reach stamps every atom found from h with h, so each distinct atom within two
        // bonds counts once. h itself is stamped first and never counts. For propane each atom
        // reaches the other two, so the mean is 2.
        int64_t reach = 0;
        for (int h = 0; h < n; ++h) {
            mark[h] = h;
            for (const int a : g.neighbors(h)) {
                if (mark[a] != h) {
                    mark[a] = h;
                    ++reach;
                }
                for (const int b : g.neighbors(a)) {
                    if (mark[b] != h) {
                        mark[b] = h;
                        ++reach;
                    }
                }
            }
        }
        set(kTwoHop, ratio(static_cast<double>(reach), n));

        // Distances between chargeable atoms: half the sum, over chargeable
        // atoms, of their distances to the chargeable atoms (weight 1) they reach.
        const HeavyDistanceProfile* profile = shared_data<HeavyDistanceProfile>(mol);
        // A missing profile is turned into bad_alloc, so the handler in compute returns false.
        if (profile == nullptr) throw std::bad_alloc();
        const CsrView view = csr_view(g);
        // chargeable doubles as the 0/1 weight vector for the engine. weighted[h] then sums the
        // distances from h to the chargeable atoms it reaches.
        chargeable.assign(static_cast<std::size_t>(n), 0);
        int num_chargeable = 0;
        for (int h = 0; h < n; ++h) {
            if (!is_ionizable(mol->atoms[g.atom_of_heavy[h]], g.total_h[h])) continue;
            chargeable[h] = 1;
            ++num_chargeable;
        }
        int64_t path_sum = 0;
        // With fewer than two chargeable atoms there is no pair, so the engine is skipped and the
        // sum is 0. Two chargeable atoms three bonds apart give weighted 3 at each, 6 in total,
        // halved to 3.
        if (num_chargeable >= 2) {
            engine.sums(view, profile->blocks, chargeable, weighted);
            for (int h = 0; h < n; ++h) path_sum += chargeable[h] * weighted[h];
            path_sum /= 2;
        }
        set_int(kChargeablePathSum, path_sum);

        // Longest lipophilic chain: the largest eccentricity of a terminal
        // hydrophobic atom in the graph of the hydrophobic atoms alone.
        auto hydrophobic = [&](int h) { return is_hydrophobic(mol->atoms[g.atom_of_heavy[h]].element); };
        // Without a terminal hydrophobic atom no chain can start, so the subgraph is never built
        // and the value stays 0.
        bool any_terminal = false;
        for (int h = 0; h < n && !any_terminal; ++h) any_terminal = g.degree[h] == 1 && hydrophobic(h);
        int longest = 0;
        if (any_terminal) {
            // Builds a CSR graph over all n heavy numbers, keeping only bonds between two
            // hydrophobic atoms. Other atoms get empty rows, so they are isolated and the
            // numbering matches the heavy graph.
            sub_offsets.assign(1, 0);
            sub_adjacency.clear();
            for (int h = 0; h < n; ++h) {
                if (hydrophobic(h)) {
                    for (const int w : g.neighbors(h)) {
                        if (hydrophobic(w)) sub_adjacency.push_back(w);
                    }
                }
                sub_offsets.push_back(static_cast<int>(sub_adjacency.size()));
            }
            const CsrView sub{n, sub_offsets.data(), sub_adjacency.data()};
            sub_blocks.build(sub);
            // sub_ecc[h] is then read as the eccentricity of h in the hydrophobic subgraph.
            engine.eccentricities(sub, sub_blocks, sub_ecc);
            // Only atoms terminal in the full heavy graph start a chain. Butane gives 3. Ethanol
            // (C-C-O) gives 1, since its oxygen is outside the subgraph.
            for (int h = 0; h < n; ++h) {
                if (g.degree[h] == 1 && hydrophobic(h)) longest = std::max(longest, sub_ecc[h]);
            }
        }
        set_int(kLipophilicChain, longest);

        auto polar = [&](int h) { return is_polar(mol->atoms[g.atom_of_heavy[h]].element); };
        // Each unvisited polar atom starts a search restricted to polar atoms, and the count
        // returned is the size of its bonded polar group. dist is not reset between searches, so
        // every polar atom falls into exactly one search and the total work stays linear.
        int largest = 0;
        for (int h = 0; h < n; ++h) {
            if (dist[h] >= 0 || !polar(h)) continue;  // visited atoms keep their distance here
            largest = std::max(largest, search(g, h, polar));
        }
        set_int(kPolarCluster, largest);
    }

    // Ring values come from the molecule's ring list and use plain atom indices, not heavy
    // numbers. Without rings both ring slots stay 0.
    void rings(const molecule_t* mol) {
        if (mol->num_rings <= 0) return;
        const int atoms = mol->num_atoms;
        // mark now counts how many rings list each atom. FusedRingRatio is the number of atoms
        // listed twice or more over the number listed at all; two fused six-rings give 2 / 10 =
        // 0.2.
        mark.assign(static_cast<std::size_t>(atoms), 0);  // rings listing the atom
        for (int r = 0; r < mol->num_rings; ++r) {
            const ring_t& ring = mol->rings[r];
            for (int k = 0; k < std::min(ring.size, RING_MAX_SIZE); ++k) ++mark[ring.atoms[k]];
        }
        int in_ring = 0;
        int fused = 0;
        for (const int c : mark) {
            in_ring += c > 0;
            fused += c > 1;
        }
        set(kFusedRingRatio, ratio(fused, in_ring));

        // Ring systems: rings joined by a shared atom (a shared bond shares
        // its atoms); a bond between two rings does not join them.
        group.resize(static_cast<std::size_t>(atoms));
        // Union-find over atom indices. systems starts at the number of ring atoms and drops by
        // one per merge of two distinct groups. Only ring members are ever merged, so the result
        // is the number of groups of ring atoms: 10 - 9 = 1 for two fused six-rings, 12 - 5 - 5 =
        // 2 for two linked ones.
        for (int i = 0; i < atoms; ++i) group[i] = i;
        auto find = [&](int x) {
            while (group[x] != x) x = group[x] = group[group[x]];
            return x;
        };
        int systems = in_ring;
        for (int r = 0; r < mol->num_rings; ++r) {
            const ring_t& ring = mol->rings[r];
            const int size = std::min(ring.size, RING_MAX_SIZE);  // members actually stored
            // Each member is joined to the ring's first atom. Roots are looked up every iteration
            // because a merge changes the root of atoms[0]. A ring storing fewer than two members
            // merges nothing and never reads atoms[0].
            for (int k = 1; k < size; ++k) {
                const int a = find(ring.atoms[0]);
                const int b = find(ring.atoms[k]);
                if (a != b) {
                    group[a] = b;
                    --systems;
                }
            }
        }
        set_int(kRingSystems, systems);
    }

    // Counts heavy-heavy bonds that leave a ring. These are bonds with exactly one end in a ring
    // (substituents) and bonds with both ends in rings that are not ring bonds themselves (ring
    // links). It uses the atoms' ring_count and the bond's in_ring flag, not the ring list.
    // Toluene and biphenyl each give 1.
    void bridge_bonds(const molecule_t* mol, const HeavyGraph& g) {
        int64_t count = 0;
        for (int j = 0; j < mol->num_bonds; ++j) {
            const bond_t& bond = mol->bonds[j];
            // A bond with an end that has no heavy number is skipped.
            if (g.heavy_of_atom[bond.atom1] < 0 || g.heavy_of_atom[bond.atom2] < 0) continue;
            const bool a = mol->atoms[bond.atom1].ring_count > 0;
            const bool b = mol->atoms[bond.atom2].ring_count > 0;
            if (a != b || (a && b && !bond.in_ring)) ++count;
        }
        set_int(kBridgeBonds, count);
    }
};

// A null argument gives VOREL_ERROR_INVALID_INPUT, and a null from shared_data gives
// VOREL_ERROR_MEMORY. Otherwise slot S of the shared results is copied out.
template <Slot S>
vorel_status_t slot_value(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const TopologyValues* values = shared_data<TopologyValues>(mol);
    if (values == nullptr) return VOREL_ERROR_MEMORY;
    *value = values->v[S];
    return VOREL_OK;
}

}  // namespace

// Each accessor forwards to slot_value with one fixed slot. The union member holding the value
// follows the type given in its spec row.
vorel_status_t desc_chi0(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi0>(mol, v); }
vorel_status_t desc_chi1(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi1>(mol, v); }
vorel_status_t desc_chi2_path(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi2Path>(mol, v); }
vorel_status_t desc_chi3_path(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi3Path>(mol, v); }
vorel_status_t desc_chi3_cluster(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kChi3Cluster>(mol, v);
}
vorel_status_t desc_chi0v(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi0v>(mol, v); }
vorel_status_t desc_chi1v(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kChi1v>(mol, v); }
vorel_status_t desc_zagreb1(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kZagreb1>(mol, v); }
vorel_status_t desc_zagreb2(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kZagreb2>(mol, v); }
vorel_status_t desc_hyper_zagreb(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kHyperZagreb>(mol, v);
}
vorel_status_t desc_wiener(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kWiener>(mol, v); }
vorel_status_t desc_mean_path_length(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kMeanPathLength>(mol, v);
}
// MolecularDiameter reads the kDiameter slot, the largest eccentricity in the distance profile.
vorel_status_t desc_max_path_length(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kDiameter>(mol, v);
}
vorel_status_t desc_balaban_j(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kBalabanJ>(mol, v); }
vorel_status_t desc_mean_neighbor_degree(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kMeanNeighborDegree>(mol, v);
}
vorel_status_t desc_two_hop_reach(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kTwoHop>(mol, v); }
vorel_status_t desc_ionizable_density(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kIonizableDensity>(mol, v);
}
vorel_status_t desc_polar_periphery(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kPolarPeriphery>(mol, v);
}
vorel_status_t desc_hydrophobic_core(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kHydrophobicCore>(mol, v);
}
vorel_status_t desc_topo_polar_sum(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kTopoPolarSum>(mol, v);
}
vorel_status_t desc_ring_system_count(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kRingSystems>(mol, v);
}
vorel_status_t desc_fused_ring_ratio(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kFusedRingRatio>(mol, v);
}
vorel_status_t desc_bridge_bond_count(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kBridgeBonds>(mol, v);
}
vorel_status_t desc_chargeable_path_sum(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kChargeablePathSum>(mol, v);
}
vorel_status_t desc_lipophilic_chain(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kLipophilicChain>(mol, v);
}
vorel_status_t desc_polar_cluster_size(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kPolarCluster>(mol, v);
}
vorel_status_t desc_norm_zagreb1(const molecule_t* mol, descriptor_value_t* v) {
    return slot_value<kNormZagreb1>(mol, v);
}
// RandicIndex reads a slot that always holds the same value as Chi1.
vorel_status_t desc_randic(const molecule_t* mol, descriptor_value_t* v) { return slot_value<kRandic>(mol, v); }

// Each row's value type matches how compute writes its slot: set for DESC_VALUE_DOUBLE, set_int
// for DESC_VALUE_INT. Readers interpret the union by that type, so changing one requires changing
// the other.
void descriptors_register_topology() {
    constexpr auto P = DESC_CATEGORY_PROPERTIES;
    constexpr auto D = DESC_VALUE_DOUBLE;
    constexpr auto I = DESC_VALUE_INT;
    static constexpr DescriptorSpec kSpecs[] = {
        {"Chi0", "Zero-order connectivity index", P, D, &desc_chi0},
        {"Chi1", "First-order connectivity index", P, D, &desc_chi1},
        {"Chi2Path", "Second-order path connectivity index", P, D, &desc_chi2_path},
        {"Chi3Path", "Third-order path connectivity index (open paths)", P, D, &desc_chi3_path},
        {"Chi3Cluster", "Third-order cluster connectivity index", P, D, &desc_chi3_cluster},
        {"Chi0v", "Zero-order valence connectivity index", P, D, &desc_chi0v},
        {"Chi1v", "First-order valence connectivity index", P, D, &desc_chi1v},
        {"Zagreb1", "First Zagreb index (sum of squared heavy degrees)", P, I, &desc_zagreb1},
        {"Zagreb2", "Second Zagreb index (sum of degree products over bonds)", P, I, &desc_zagreb2},
        {"HyperZagreb", "Hyper-Zagreb index (sum of squared degree sums over bonds)", P, I, &desc_hyper_zagreb},
        {"WienerIndex", "Wiener index (sum of topological distances)", P, I, &desc_wiener},
        {"MeanPathLength", "Mean topological distance between heavy atoms", P, D, &desc_mean_path_length},
        {"MolecularDiameter", "Largest topological distance", P, I, &desc_max_path_length},
        {"BalabanJ", "Balaban J index", P, D, &desc_balaban_j},
        {"MeanNeighborDegree", "Mean heavy degree of bonded neighbours", P, D, &desc_mean_neighbor_degree},
        {"TwoHopReachability", "Mean number of atoms within two bonds", P, D, &desc_two_hop_reach},
        {"IonizableDensity", "Ionizable N/O atoms per heavy atom", P, D, &desc_ionizable_density},
        {"PolarPeripheryRatio", "Fraction of polar atoms that are terminal", P, D, &desc_polar_periphery},
        {"HydrophobicCoreIndex", "Fraction of hydrophobic atoms with three or more heavy neighbours", P, D,
         &desc_hydrophobic_core},
        {"TopoPolarDegreeSum", "Sum of heavy degrees of polar atoms", P, I, &desc_topo_polar_sum},
        {"RingSystemCount", "Number of ring systems (rings joined by shared atoms or bonds)", P, I,
         &desc_ring_system_count},
        {"FusedRingAtomRatio", "Ring atoms in two or more rings / ring atoms", P, D, &desc_fused_ring_ratio},
        {"BridgeBondCount", "Bonds leaving a ring (substituent and ring-linking bonds)", P, I,
         &desc_bridge_bond_count},
        {"ChargeablePathSum", "Sum of distances between ionizable atoms", P, I, &desc_chargeable_path_sum},
        {"LipophilicChainLength", "Longest path through hydrophobic atoms from a terminal one", P, I,
         &desc_lipophilic_chain},
        {"PolarClusterSize", "Atoms in the largest bonded group of polar atoms", P, I, &desc_polar_cluster_size},
        {"NormZagreb1", "First Zagreb index per heavy atom", P, D, &desc_norm_zagreb1},
        {"RandicIndex", "Randic connectivity index", P, D, &desc_randic},
    };
    // kSpecs is static constexpr, so its storage lasts for the whole program.
    register_family(kSpecs);
}

}  // namespace vorel::desc
