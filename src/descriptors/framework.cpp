// Ring frameworks: ring systems, the Bemis-Murcko framework (rings plus the
// linkers between them), linkers, side chains, ring sizes and decoration.
// Everything is read from the hydrogen-suppressed graph and the molecule's
// smallest set of smallest rings; all 40 values are computed in one pass and
// cached per thread.
//
// Terms (heavy atoms only):
//  - ring atom / ring bond: ring_count > 0 / bond in_ring.
//  - ring system: rings joined by sharing at least one atom (fused, bridged
//    and spiro rings form one system).
//  - framework (Murcko scaffold): what is left after repeatedly removing
//    heavy atoms that are not in a ring and have at most one remaining heavy
//    neighbour. It holds the ring atoms and the linker atoms between ring
//    systems. Atoms joined to the framework by an exocyclic double bond (the O
//    of a ring ketone) are not part of it: the framework is pure topology.
//    A molecule without rings has an empty framework.
//  - linker atoms: framework atoms outside rings; a linker is a connected
//    group of them. Side-chain atoms: heavy atoms outside the framework; a
//    chain is a connected group of them.
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"
#include "descriptors/ring_overlaps.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <numeric>
#include <vector>

namespace vorel::desc {

namespace {

constexpr std::size_t kFrameworkCount = 40;

enum FrameworkSlot : std::size_t {
    kRingSystems, kFusedPairs, kSpiroJunctions, kBridgeheadAtoms, kRingBridges,
    kMaxRingSize, kMinRingSize, kRingSizeRange, kMeanRingSize, kRingSizeVar,
    kTotalRingAtoms, kTotalRingBonds, kLinkerAtoms, kLinkerBonds, kMaxLinkerLength,
    kMeanLinkerLength, kTerminalChains, kMaxTerminalLen, kBranchChains, kChainAtoms,
    kChainDensity, kRingChainRatio, kComplexity, kCompactness, kMurckoScaffold,
    kScaffoldRatio, kSideChainAtoms, kSideChainRatio, kFunctionalAtoms, kDecoratedRings,
    kNakedRings, kCoreSize, kPeripherySize, kCorePeriphRatio, kSymmetry,
    kTopoDiversity, kLinkerHetero, kLinkerUnsaturation, kRingDecoration, kTerminalGroups,
};

double ratio(double num, double den) { return den > 0.0 ? num / den : 0.0; }

bool is_multiple(bond_type_t type) {
    return type == BOND_DOUBLE || type == BOND_TRIPLE || type == BOND_AROMATIC || type == BOND_RING_AROMATIC;
}

struct UnionFind {
    std::vector<int> parent;
    void reset(int n) {
        parent.resize(static_cast<std::size_t>(n));
        std::iota(parent.begin(), parent.end(), 0);
    }
    int find(int x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    }
    void unite(int a, int b) { parent[find(a)] = find(b); }
};

// Connected groups of the heavy atoms for which `member` is true; returns the
// group of each atom (-1 outside) and the number of groups.
int label_groups(const HeavyGraph& g, const std::vector<char>& member, std::vector<int>& group,
                 std::vector<int>& queue) {
    group.assign(static_cast<std::size_t>(g.num_heavy), -1);
    queue.resize(static_cast<std::size_t>(g.num_heavy));
    int groups = 0;
    for (int s = 0; s < g.num_heavy; ++s) {
        if (!member[s] || group[s] >= 0) continue;
        int head = 0, tail = 0;
        queue[tail++] = s;
        group[s] = groups;
        while (head < tail) {
            const int u = queue[head++];
            for (const int v : g.neighbors(u)) {
                if (member[v] && group[v] < 0) {
                    group[v] = groups;
                    queue[tail++] = v;
                }
            }
        }
        ++groups;
    }
    return groups;
}

// Per-thread work arrays, reused from molecule to molecule.
struct Scratch {
    std::vector<int> ring_of_atom_count, heavy_ring_degree, remaining_degree, group, queue, sizes, stack;
    std::vector<char> in_ring, in_framework, member, branching;
    std::vector<uint64_t> classes, next_classes;
    UnionFind systems;
};

// Symmetry: 1 - (distinct atom classes / heavy atoms), the classes found by
// refining (element, heavy degree, aromatic, ring membership, total H) with
// the classes of the neighbours until they stop splitting: the coarsest
// partition, finer than the starting one, in which atoms of one class have
// equally many neighbours in every class. Found by splitting cells with
// respect to one splitter cell at a time and queueing all but the largest
// piece of a split cell (Hopcroft's rule), O(m log n) instead of one
// whole-graph round per level of the graph's depth.
int stable_class_count(const HeavyGraph& g, const std::vector<uint64_t>& key) {
    const int n = g.num_heavy;
    std::vector<int> elems(static_cast<std::size_t>(n));
    std::iota(elems.begin(), elems.end(), 0);
    std::sort(elems.begin(), elems.end(), [&](int a, int b) { return key[a] != key[b] ? key[a] < key[b] : a < b; });
    std::vector<int> pos(static_cast<std::size_t>(n)), cell_of(static_cast<std::size_t>(n));
    std::vector<int> cell_start, cell_end;
    for (int k = 0; k < n; ++k) {
        if (k == 0 || key[elems[k]] != key[elems[k - 1]]) {
            if (k > 0) cell_end.push_back(k);
            cell_start.push_back(k);
        }
        pos[elems[k]] = k;
        cell_of[elems[k]] = static_cast<int>(cell_start.size()) - 1;
    }
    cell_end.push_back(n);
    std::vector<int> work(cell_start.size());
    std::iota(work.begin(), work.end(), 0);
    std::vector<char> queued(cell_start.size(), 1);
    std::vector<int> count(static_cast<std::size_t>(n), 0), touched, splitter, cells, members;
    std::vector<int> cell_touched_begin;  // scratch per touched cell
    while (!work.empty()) {
        const int sc = work.back();
        work.pop_back();
        queued[sc] = 0;
        splitter.assign(elems.begin() + cell_start[sc], elems.begin() + cell_end[sc]);
        touched.clear();
        for (const int v : splitter) {
            for (const int w : g.neighbors(v)) {
                if (count[w]++ == 0) touched.push_back(w);
            }
        }
        // Touched atoms grouped by cell, each group by its count.
        std::sort(touched.begin(), touched.end(), [&](int a, int b) {
            return cell_of[a] != cell_of[b] ? cell_of[a] < cell_of[b] : count[a] < count[b];
        });
        for (std::size_t i = 0; i < touched.size();) {
            const int c = cell_of[touched[i]];
            std::size_t e = i;
            while (e < touched.size() && cell_of[touched[e]] == c) ++e;
            const int size = cell_end[c] - cell_start[c];
            const int hit = static_cast<int>(e - i);
            const bool one_group = hit == size && count[touched[i]] == count[touched[e - 1]];
            if (!one_group) {
                // Move the touched atoms to the end of the cell, in count
                // order; the untouched ones stay in front.
                int slot = cell_end[c];
                for (std::size_t k = e; k-- > i;) {
                    const int v = touched[k];
                    --slot;
                    const int u = elems[slot];
                    std::swap(elems[pos[v]], elems[slot]);
                    pos[u] = pos[v];
                    pos[v] = slot;
                }
                // Pieces: [start, end - hit) untouched (may be empty), then runs of equal count.
                struct Piece {
                    int begin, end;
                };
                std::vector<Piece> pieces;
                const int untouched_end = cell_end[c] - hit;
                if (untouched_end > cell_start[c]) pieces.push_back({cell_start[c], untouched_end});
                for (int k = untouched_end; k < cell_end[c];) {
                    int m = k;
                    while (m < cell_end[c] && count[elems[m]] == count[elems[k]]) ++m;
                    pieces.push_back({k, m});
                    k = m;
                }
                std::size_t largest = 0;
                for (std::size_t p = 1; p < pieces.size(); ++p) {
                    if (pieces[p].end - pieces[p].begin > pieces[largest].end - pieces[largest].begin) largest = p;
                }
                const bool was_queued = queued[c] != 0;
                for (std::size_t p = 0; p < pieces.size(); ++p) {
                    int id = c;
                    if (p == 0) {
                        cell_start[c] = pieces[0].begin;
                        cell_end[c] = pieces[0].end;
                    } else {
                        id = static_cast<int>(cell_start.size());
                        cell_start.push_back(pieces[p].begin);
                        cell_end.push_back(pieces[p].end);
                        queued.push_back(0);
                        for (int k = pieces[p].begin; k < pieces[p].end; ++k) cell_of[elems[k]] = id;
                    }
                    if ((was_queued || p != largest) && !queued[id]) {
                        queued[id] = 1;
                        work.push_back(id);
                    }
                }
            }
            i = e;
        }
        for (const int w : touched) count[w] = 0;
    }
    return static_cast<int>(cell_start.size());
}

double symmetry_index(const molecule_t* mol, const HeavyGraph& g, Scratch& s) {
    const int n = g.num_heavy;
    if (n == 0) return 0.0;
    s.classes.resize(static_cast<std::size_t>(n));
    for (int h = 0; h < n; ++h) {
        const atom_t& a = mol->atoms[g.atom_of_heavy[h]];
        s.classes[h] = (static_cast<uint64_t>(static_cast<uint32_t>(a.element)) << 32) ^
                       (static_cast<uint64_t>(g.degree[h]) << 24) ^ (static_cast<uint64_t>(a.aromatic) << 20) ^
                       (static_cast<uint64_t>(a.ring_count > 0) << 16) ^ static_cast<uint64_t>(g.total_h[h]);
    }
    const int count = stable_class_count(g, s.classes);
    return 1.0 - static_cast<double>(count) / n;
}

int framework_batch_impl(const molecule_t* mol, descriptor_value_t* out) {
    std::array<double, kFrameworkCount> v{};
    const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
    const HeavyEccentricities* ecc = shared_data<HeavyEccentricities>(mol);
    if (graph == nullptr || ecc == nullptr) return -1;
    // The eccentricities were computed after the graph; both are per molecule
    // and the graph stays valid (another request for it would be for this molecule).
    const HeavyGraph& g = *graph;
    const int n = g.num_heavy;
    thread_local Scratch s;

    // Rings, restricted to valid atom indices.
    const int num_rings = mol->num_rings;
    s.in_ring.assign(static_cast<std::size_t>(n), 0);
    s.ring_of_atom_count.assign(static_cast<std::size_t>(n), 0);
    for (int h = 0; h < n; ++h) {
        const atom_t& a = mol->atoms[g.atom_of_heavy[h]];
        s.in_ring[h] = a.ring_count > 0;
        s.ring_of_atom_count[h] = a.ring_count;
    }
    auto ring_heavy = [&](const ring_t& ring, int k) {
        const int a = ring.atoms[k];
        return a >= 0 && a < mol->num_atoms ? g.heavy_of_atom[a] : -1;
    };

    // Ring systems: union rings that share an atom.
    s.systems.reset(std::max(num_rings, 0));
    std::vector<int> first_ring_of_atom(static_cast<std::size_t>(n), -1);
    int fused_pairs = 0;
    int min_size = 0, max_size = 0;
    double size_sum = 0.0, size_sq = 0.0;
    for (int r = 0; r < num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        for (int k = 0; k < ring.size; ++k) {
            const int h = ring_heavy(ring, k);
            if (h < 0) continue;
            if (first_ring_of_atom[h] < 0) {
                first_ring_of_atom[h] = r;
            } else {
                s.systems.unite(r, first_ring_of_atom[h]);
            }
        }
        min_size = r == 0 ? ring.size : std::min(min_size, ring.size);
        max_size = std::max(max_size, ring.size);
        size_sum += ring.size;
        size_sq += static_cast<double>(ring.size) * ring.size;
    }
    // Fused pairs share a bond; spiro junctions are atoms shared by two rings
    // that share nothing else.
    std::vector<char> spiro(static_cast<std::size_t>(n), 0);
    thread_local std::vector<RingOverlap> overlaps;
    stored_ring_overlaps(mol, num_rings, overlaps);
    for (const RingOverlap& o : overlaps) {
        if (o.shared >= 2) ++fused_pairs;
        if (o.shared == 1 && g.heavy_of_atom[o.atom] >= 0) spiro[g.heavy_of_atom[o.atom]] = 1;
    }
    int num_systems = 0;
    std::vector<int> system_atoms(static_cast<std::size_t>(std::max(num_rings, 0)), 0);
    for (int r = 0; r < num_rings; ++r) num_systems += s.systems.find(r) == r;
    for (int h = 0; h < n; ++h) {
        if (first_ring_of_atom[h] >= 0) ++system_atoms[s.systems.find(first_ring_of_atom[h])];
    }
    const int core_size = system_atoms.empty() ? 0 : *std::max_element(system_atoms.begin(), system_atoms.end());

    // Ring bonds, bridges between ring systems, bridgeheads.
    int ring_bonds = 0, ring_bridges = 0, bridgeheads = 0, spiro_count = 0;
    s.heavy_ring_degree.assign(static_cast<std::size_t>(n), 0);
    for (int h = 0; h < n; ++h) {
        const auto nbs = g.neighbors(h);
        const auto bonds = g.neighbor_bonds(h);
        for (std::size_t k = 0; k < nbs.size(); ++k) {
            const int b = bonds[k];
            const bool ring_bond = b >= 0 && b < mol->num_bonds && mol->bonds[b].in_ring;
            if (ring_bond) ++s.heavy_ring_degree[h];
            if (nbs[k] <= h) continue;  // each bond once
            if (ring_bond) ++ring_bonds;
            if (!ring_bond && s.in_ring[h] && s.in_ring[nbs[k]]) ++ring_bridges;
        }
        if (s.ring_of_atom_count[h] >= 2 && s.heavy_ring_degree[h] >= 3) ++bridgeheads;
        spiro_count += spiro[h];
    }

    // Framework by pruning chain ends.
    s.in_framework.assign(static_cast<std::size_t>(n), 1);
    s.remaining_degree.assign(g.degree.begin(), g.degree.end());
    s.stack.clear();
    for (int h = 0; h < n; ++h) {
        if (!s.in_ring[h] && s.remaining_degree[h] <= 1) s.stack.push_back(h);
    }
    while (!s.stack.empty()) {
        const int u = s.stack.back();
        s.stack.pop_back();
        if (!s.in_framework[u]) continue;
        s.in_framework[u] = 0;
        for (const int w : g.neighbors(u)) {
            if (s.in_framework[w] && --s.remaining_degree[w] <= 1 && !s.in_ring[w]) s.stack.push_back(w);
        }
    }
    // Ring-free components are pruned away completely: a tree has no core.
    int framework_atoms = 0, ring_atoms = 0, linker_atoms = 0, linker_hetero = 0;
    s.member.assign(static_cast<std::size_t>(n), 0);
    for (int h = 0; h < n; ++h) {
        ring_atoms += s.in_ring[h];
        if (!s.in_framework[h]) continue;
        ++framework_atoms;
        if (!s.in_ring[h]) {
            s.member[h] = 1;
            ++linker_atoms;
            const int z = mol->atoms[g.atom_of_heavy[h]].element;
            if (z != ELEM_C) ++linker_hetero;
        }
    }
    int linker_bonds = 0, linker_unsaturation = 0;
    for (int h = 0; h < n; ++h) {
        if (!s.in_framework[h]) continue;
        const auto nbs = g.neighbors(h);
        const auto bonds = g.neighbor_bonds(h);
        for (std::size_t k = 0; k < nbs.size(); ++k) {
            if (nbs[k] <= h || !s.in_framework[nbs[k]]) continue;
            const int b = bonds[k];
            if (b < 0 || b >= mol->num_bonds || mol->bonds[b].in_ring) continue;
            ++linker_bonds;
            if (is_multiple(mol->bonds[b].type)) ++linker_unsaturation;
        }
    }
    const int linkers = label_groups(g, s.member, s.group, s.queue);
    s.sizes.assign(static_cast<std::size_t>(linkers), 0);
    for (int h = 0; h < n; ++h) {
        if (s.group[h] >= 0) ++s.sizes[s.group[h]];
    }
    const int max_linker = s.sizes.empty() ? 0 : *std::max_element(s.sizes.begin(), s.sizes.end());

    // Side chains: heavy atoms outside the framework.
    int side_atoms = 0;
    for (int h = 0; h < n; ++h) {
        s.member[h] = !s.in_framework[h];
        side_atoms += s.member[h];
    }
    const int chains = label_groups(g, s.member, s.group, s.queue);
    s.sizes.assign(static_cast<std::size_t>(chains), 0);
    s.branching.assign(static_cast<std::size_t>(chains), 0);
    for (int h = 0; h < n; ++h) {
        if (s.group[h] < 0) continue;
        ++s.sizes[s.group[h]];
        if (g.degree[h] >= 3) s.branching[s.group[h]] = 1;
    }
    const int max_chain = s.sizes.empty() ? 0 : *std::max_element(s.sizes.begin(), s.sizes.end());
    int branch_chains = 0;
    for (const char b : s.branching) branch_chains += b;

    // Decoration: ring atoms' bonds to heavy atoms outside rings, per ring.
    int decorated = 0;
    double substituents = 0.0;
    for (int r = 0; r < num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        int ring_subs = 0;
        for (int k = 0; k < ring.size; ++k) {
            const int h = ring_heavy(ring, k);
            if (h < 0) continue;
            for (const int w : g.neighbors(h)) ring_subs += !s.in_ring[w];
        }
        decorated += ring_subs > 0;
        substituents += ring_subs;
    }

    // Atom-level counts: functional atoms, terminal atoms, diversity, periphery.
    int functional = 0, terminal = 0, chain_atoms = 0;
    std::vector<uint32_t> types;
    types.reserve(static_cast<std::size_t>(n));
    for (int h = 0; h < n; ++h) {
        const int idx = g.atom_of_heavy[h];
        const atom_t& a = mol->atoms[idx];
        const bool hetero = a.element != ELEM_C;
        bool multiple_to_hetero = false;
        const auto nbs = g.neighbors(h);
        const auto bonds = g.neighbor_bonds(h);
        for (std::size_t k = 0; k < nbs.size(); ++k) {
            const int b = bonds[k];
            const bool multiple = b >= 0 && b < mol->num_bonds &&
                                  (mol->bonds[b].type == BOND_DOUBLE || mol->bonds[b].type == BOND_TRIPLE);
            if (multiple && mol->atoms[g.atom_of_heavy[nbs[k]]].element != ELEM_C) multiple_to_hetero = true;
        }
        functional += hetero || multiple_to_hetero;
        terminal += g.degree[h] == 1;
        chain_atoms += !s.in_ring[h];
        types.push_back((static_cast<uint32_t>(a.element) << 8) | (static_cast<uint32_t>(std::min(g.degree[h], 15)) << 1) |
                        static_cast<uint32_t>(s.in_ring[h]));
    }
    std::sort(types.begin(), types.end());
    const int distinct_types = static_cast<int>(std::unique(types.begin(), types.end()) - types.begin());

    // Graph periphery: atoms whose eccentricity is the largest of their component.
    std::vector<int> eccentricity(static_cast<std::size_t>(n), 0);
    std::vector<int> component_max;
    s.member.assign(static_cast<std::size_t>(n), 1);
    const int components = label_groups(g, s.member, s.group, s.queue);
    component_max.assign(static_cast<std::size_t>(components), 0);
    for (int i = 0; i < n; ++i) {
        const int e = ecc->eccentricity[i];
        eccentricity[i] = e;
        component_max[s.group[i]] = std::max(component_max[s.group[i]], e);
    }
    int periphery = 0;
    for (int i = 0; i < n; ++i) periphery += eccentricity[i] == component_max[s.group[i]];

    const double heavy = n;
    const double rings = std::max(num_rings, 0);
    const double mean_size = ratio(size_sum, rings);
    v[kRingSystems] = num_systems;
    v[kFusedPairs] = fused_pairs;
    v[kSpiroJunctions] = spiro_count;
    v[kBridgeheadAtoms] = bridgeheads;
    v[kRingBridges] = ring_bridges;
    v[kMaxRingSize] = max_size;
    v[kMinRingSize] = min_size;
    v[kRingSizeRange] = max_size - min_size;
    v[kMeanRingSize] = mean_size;
    v[kRingSizeVar] = std::max(0.0, ratio(size_sq, rings) - mean_size * mean_size);
    v[kTotalRingAtoms] = ring_atoms;
    v[kTotalRingBonds] = ring_bonds;
    v[kLinkerAtoms] = linker_atoms;
    v[kLinkerBonds] = linker_bonds;
    v[kMaxLinkerLength] = max_linker;
    v[kMeanLinkerLength] = ratio(linker_atoms, linkers);
    v[kTerminalChains] = chains;
    v[kMaxTerminalLen] = max_chain;
    v[kBranchChains] = branch_chains;
    v[kChainAtoms] = chain_atoms;
    v[kChainDensity] = ratio(chain_atoms, heavy);
    v[kRingChainRatio] = ratio(ring_atoms, chain_atoms);
    v[kComplexity] = num_systems + rings + fused_pairs + spiro_count + bridgeheads + linkers;
    v[kCompactness] = ratio(heavy, num_systems + chains);
    v[kMurckoScaffold] = framework_atoms;
    v[kScaffoldRatio] = ratio(framework_atoms, heavy);
    v[kSideChainAtoms] = side_atoms;
    v[kSideChainRatio] = ratio(side_atoms, heavy);
    v[kFunctionalAtoms] = functional;
    v[kDecoratedRings] = decorated;
    v[kNakedRings] = rings - decorated;
    v[kCoreSize] = core_size;
    v[kPeripherySize] = periphery;
    v[kCorePeriphRatio] = ratio(core_size, periphery);
    v[kSymmetry] = symmetry_index(mol, g, s);
    v[kTopoDiversity] = ratio(distinct_types, heavy);
    v[kLinkerHetero] = linker_hetero;
    v[kLinkerUnsaturation] = linker_unsaturation;
    v[kRingDecoration] = ratio(substituents, rings);
    v[kTerminalGroups] = terminal;
    for (std::size_t i = 0; i < kFrameworkCount; ++i) out[i].d = v[i];
    return static_cast<int>(kFrameworkCount);
}

}  // namespace

int descriptors_compute_framework_all(const molecule_t* mol, descriptor_value_t* values) {
    if (mol == nullptr || values == nullptr) return -1;
    try {
        return framework_batch_impl(mol, values);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

namespace {

using FrameworkCache = FamilyCache<kFrameworkCount, &descriptors_compute_framework_all>;

constexpr SlotSpec kRows[kFrameworkCount] = {
    {"Frame_RingSystems", "Number of separate ring systems", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_FusedPairs", "Number of fused ring pairs", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_SpiroJunctions", "Spiro junction count", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_BridgeheadAtoms", "Bridgehead atom count", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_RingBridges", "Bonds connecting ring systems", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_MaxRingSize", "Largest ring in molecule", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_MinRingSize", "Smallest ring in molecule", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_RingSizeRange", "Max - min ring size", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_MeanRingSize", "Average ring size", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_RingSizeVar", "Variance of ring sizes", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_TotalRingAtoms", "Total atoms in rings", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_TotalRingBonds", "Total bonds in rings", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_LinkerAtoms", "Atoms connecting ring systems", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_LinkerBonds", "Bonds in linker regions", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_MaxLinkerLength", "Longest linker chain", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_MeanLinkerLength", "Average linker length", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_TerminalChains", "Number of terminal chains", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_MaxTerminalLen", "Longest terminal chain", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_BranchChains", "Number of branch chains", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_ChainAtoms", "Non-ring atoms in chains", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_ChainDensity", "Chain atoms / heavy atoms", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_RingChainRatio", "Ring atoms / chain atoms", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_Complexity", "Framework complexity index", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_Compactness", "Atoms / (ring systems + chains)", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_MurckoScaffold", "Heavy atoms in Murcko scaffold", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_ScaffoldRatio", "Scaffold / total heavy atoms", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_SideChainAtoms", "Atoms in side chains", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_SideChainRatio", "Side chain / total ratio", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_FunctionalAtoms", "Atoms with functional groups", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_DecoratedRings", "Rings with substituents", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_NakedRings", "Unsubstituted rings", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_CoreSize", "Central scaffold size", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_PeripherySize", "Peripheral atoms", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_CorePeriphRatio", "Core / periphery ratio", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_Symmetry", "Estimated symmetry index", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_TopoDiversity", "Topological diversity index", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_LinkerHetero", "Heteroatoms in linker regions", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_LinkerUnsaturation", "Unsaturation in linkers", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_RingDecoration", "Mean substituents per ring", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
    {"Frame_TerminalGroups", "Count of terminal groups", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE},
};

}  // namespace

void descriptors_register_framework() { register_cached_family<FrameworkCache>(kRows); }

}  // namespace vorel::desc
