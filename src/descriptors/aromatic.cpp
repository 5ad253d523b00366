// Aromatic-ring classes: rings by size and heteroatoms, fused aromatic
// systems, substitution patterns, densities and property sums over the
// aromatic atoms. All 64 values are computed in one pass and cached per
// thread.
//
// Terms:
//  - aromatic ring: a ring of the smallest set whose aromatic flag is set;
//    aromatic atom: an atom whose aromatic flag is set.
//  - aromatic system: aromatic rings joined by sharing a bond (two atoms);
//    an isolated ring is a system of one ring.
//  - substituent of an aromatic atom: a heavy neighbour that is not aromatic.
//  - core and periphery: an atom's eccentricity is its largest topological
//    distance to a heavy atom of its fragment; atoms below the midpoint of
//    the fragment's radius and diameter are core, the others periphery.
// Element data (EN, polarizability, ionisation energy, electron affinity, van
// der Waals radius) are those of the fractional-composition family; E-states
// and partial charges are those of the E-state and autocorrelation families.
#include "descriptors/autocorr_charges.hpp"
#include "descriptors/element_props.hpp"
#include "descriptors/estate_data.hpp"
#include "descriptors/element_masses.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/molecule_facts.hpp"
#include "descriptors/ring_overlaps.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

namespace vorel::desc {

namespace {

// Counts and sums 64 aromatic descriptors for one molecule and registers them as a cached family.
// The ring pass classifies each aromatic ring. A union-find over ring overlaps then groups rings
// into systems, which feed the fusion, bridging and linear-versus-angular counts. An atom pass
// over the heavy graph accumulates element, charge, E-state and position data. A bond pass and a
// distance step relate separate systems. The four shared tables are fetched first and the distance
// profile only when two or more systems exist; the output array is written once, at the end.
constexpr std::size_t kAromaticCount = 64;

// Each enumerator is an index into the value array and the output, so this order must match the
// row order of kRows.
enum Slot : std::size_t {
    kBenzene, kPyridine, kPyrimidine, kPyrrole, kFuran, kThiophene, kImidazole, kFused2, kFused3, kFused4Plus,
    kBiphenyl, kIsolated, kBridged, kMixed5_6, kAllCarbon, kHeterocyclic, kPolycyclic, kNaphthaleneL, kAnthraceneL,
    kPhenanthreneL, kDensAtoms, kDensBonds, kDensSurface, kDensVolume, kDensMass, kDistTerminal, kDistBranch,
    kDistCore, kDistPeriphery, kConnDeg1, kConnDeg2, kConnDeg3, kHeteroN, kHeteroO, kHeteroS, kHeteroMix, kChiSum,
    kChiMean, kChiVar, kPolSum, kPolMean, kChargeSum, kChargePos, kChargeNeg, kEStateSum, kEStateMean, kEStateMin,
    kEStateMax, kIPSum, kEASum, kMassFrac, kPiElec, kTopoBridges, kTopoFusionDeg, kTopoMaxFused, kTopoSpiroArom,
    kTopoDistance, kTopoClustering, kTopoPeripheral, kTopoCore, kTopoSubstitution, kTopoOrthoSub, kTopoMetaSub,
    kTopoParaSub,
};

// A zero or negative denominator yields 0, so a molecule with no aromatic atoms, rings or bonds
// gets 0 for every ratio instead of NaN.
double ratio(double num, double den) { return den > 0.0 ? num / den : 0.0; }

// Element counts of one aromatic ring over its valid atoms; others lumps every element besides C,
// N, O and S together, so heteroatoms are size minus carbons.
struct RingInfo {
    std::vector<int> atoms;  // valid atom indices in cycle order
    int carbons = 0, nitrogens = 0, oxygens = 0, sulfurs = 0, others = 0;
};

// Cyclic distance between positions i and j of a ring of size n.
int ring_distance(int i, int j, int n) {
    // Shorter way round the cycle; for n = 6, positions 0 and 5 give d = 5 and min(5, 1) = 1.
    const int d = std::abs(i - j);
    return std::min(d, n - d);
}

// True when the two heteroatom positions of a ring sit 1,3 to each other.
bool hetero_meta(const molecule_t* mol, const RingInfo& ring, element_t element) {
    // Stops at the first two matches, so it assumes the caller already knows the ring holds
    // exactly two atoms of this element; positions 0 and 2 give distance 2 (true), 0 and 3 give 3
    // (false).
    std::array<int, 2> at{-1, -1};
    int found = 0;
    const int n = static_cast<int>(ring.atoms.size());
    for (int k = 0; k < n && found < 2; ++k) {
        if (mol->atoms[ring.atoms[k]].element == element) at[found++] = k;
    }
    return found == 2 && ring_distance(at[0], at[1], n) == 2;
}

// Pi electrons an aromatic atom gives its ring: two from a lone pair (O, S,
// Se, Te, an N or P with a hydrogen or three heavy neighbours, a carbanion),
// none from boron or a carbocation, one otherwise.
int pi_electrons(const atom_t& a, int heavy_degree, int total_h) {
    // Uses the formal charge and heavy-graph counts only; every element not listed gives one
    // electron.
    switch (a.element) {
        case ELEM_O:
        case ELEM_S:
        case ELEM_Se:
        case ELEM_Te: return a.charge > 0 ? 1 : 2;
        case ELEM_N:
        // Neutral N or P with a hydrogen or three heavy neighbours is pyrrole-like (2); an anion
        // also gives 2; a two-coordinate neutral or a cationic one gives 1.
        case ELEM_P: return a.charge == 0 && (total_h > 0 || heavy_degree >= 3) ? 2 : a.charge < 0 ? 2 : 1;
        case ELEM_B: return 0;
        case ELEM_C: return a.charge < 0 ? 2 : a.charge > 0 ? 0 : 1;
        default: return 1;
    }
}

// Returns -1 if a needed shared table is missing, otherwise 64 after filling out; v starts at
// zero, so every count is accumulated by +=.
int aromatic_batch_impl(const molecule_t* mol, descriptor_value_t* out) {
    std::array<double, kAromaticCount> v{};
    const HeavyGraph* graph = shared_data<HeavyGraph>(mol);
    const HeavyEccentricities* eccentricities = shared_data<HeavyEccentricities>(mol);
    const EStateIndices* estate = shared_data<EStateIndices>(mol);
    const AutocorrCharges* charges = shared_data<AutocorrCharges>(mol);
    // Returns before anything is written, leaving out unchanged.
    if (graph == nullptr || eccentricities == nullptr || estate == nullptr || charges == nullptr) return -1;
    const HeavyGraph& g = *graph;
    const int n = g.num_heavy;

    // Aromatic rings and their composition.
    std::vector<RingInfo> rings;
    // Only rings with the aromatic flag enter, and atom indices outside the molecule are skipped,
    // so a ring's size here is its count of valid atoms.
    for (int r = 0; r < mol->num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        if (!ring.aromatic) continue;
        RingInfo info;
        for (int k = 0; k < ring.size; ++k) {
            const int a = ring.atoms[k];
            if (a < 0 || a >= mol->num_atoms) continue;
            info.atoms.push_back(a);
            switch (mol->atoms[a].element) {
                case ELEM_C: ++info.carbons; break;
                case ELEM_N: ++info.nitrogens; break;
                case ELEM_O: ++info.oxygens; break;
                case ELEM_S: ++info.sulfurs; break;
                default: ++info.others; break;
            }
        }
        rings.push_back(std::move(info));
    }
    const int num_rings = static_cast<int>(rings.size());
    // A ring can add to several slots at once, such as benzene, all-carbon; each boolean adds 0 or
    // 1.
    for (const RingInfo& ring : rings) {
        const int size = static_cast<int>(ring.atoms.size());
        const int hetero = size - ring.carbons;
        // Counts distinct heteroatom kinds, with all other elements counted as one kind, so a ring
        // with N and O adds to kHeteroMix.
        const int kinds = (ring.nitrogens > 0) + (ring.oxygens > 0) + (ring.sulfurs > 0) + (ring.others > 0);
        v[kBenzene] += size == 6 && hetero == 0;
        // Pyridine-like needs exactly one N and no other heteroatom; pyrimidine and imidazole also
        // need their two N at 1,3 positions, which excludes pyrazine and pyrazole.
        v[kPyridine] += size == 6 && ring.nitrogens == 1 && hetero == 1;
        v[kPyrimidine] += size == 6 && ring.nitrogens == 2 && hetero == 2 && hetero_meta(mol, ring, ELEM_N);
        v[kPyrrole] += size == 5 && ring.nitrogens == 1 && hetero == 1;
        v[kFuran] += size == 5 && ring.oxygens == 1 && hetero == 1;
        v[kThiophene] += size == 5 && ring.sulfurs == 1 && hetero == 1;
        v[kImidazole] += size == 5 && ring.nitrogens == 2 && hetero == 2 && hetero_meta(mol, ring, ELEM_N);
        v[kAllCarbon] += hetero == 0;
        v[kHeterocyclic] += hetero > 0;
        v[kHeteroMix] += kinds >= 2;
    }

    // Aromatic systems: rings sharing a bond.
    std::vector<int> system(static_cast<std::size_t>(num_rings));
    // Union-find over ring indices: each ring starts as its own system.
    std::iota(system.begin(), system.end(), 0);
    // Path halving: each step points x at its grandparent, shortening later lookups.
    auto find = [&system](int x) {
        while (system[x] != x) x = system[x] = system[system[x]];
        return x;
    };
    std::vector<int> fusion_degree(static_cast<std::size_t>(num_rings), 0);
    // Ring pairs sharing atoms, in (a, b) order; fused neighbours of each ring.
    thread_local std::vector<RingOverlap> overlaps;
    ring_overlaps(
        num_rings, mol->num_atoms, [&rings](int r) { return std::span<const int>(rings[r].atoms); }, overlaps);
    std::vector<std::vector<int>> fused_with(static_cast<std::size_t>(num_rings));
    for (const RingOverlap& o : overlaps) {
        // Two or more shared atoms mean a shared bond: the rings join one system and each gains a
        // fusion partner.
        if (o.shared >= 2) {
            system[find(o.a)] = find(o.b);
            ++fusion_degree[o.a];
            ++fusion_degree[o.b];
            fused_with[o.a].push_back(o.b);
            fused_with[o.b].push_back(o.a);
        }
        // A single shared atom counts one spiro junction per ring pair; such rings stay in
        // separate systems.
        if (o.shared == 1) v[kTopoSpiroArom] += 1;
    }
    // Sorted so the neighbour order, and the order of fusions below, does not depend on overlap
    // order.
    for (auto& list : fused_with) std::sort(list.begin(), list.end());
    // Indexed by system root; entries of non-root rings stay 0.
    std::vector<int> rings_in(static_cast<std::size_t>(num_rings), 0), six_in(rings_in), five_in(rings_in);
    for (int r = 0; r < num_rings; ++r) {
        const int root = find(r);
        ++rings_in[root];
        six_in[root] += rings[r].atoms.size() == 6;
        five_in[root] += rings[r].atoms.size() == 5;
    }
    // Atoms in three or more aromatic rings of one system make it bridged
    // (peri-fused, as in pyrene); so does a ring pair sharing three atoms.
    std::vector<int> atom_ring_count(static_cast<std::size_t>(std::max(mol->num_atoms, 0)), 0);
    std::vector<int> atom_system(static_cast<std::size_t>(std::max(mol->num_atoms, 0)), -1);
    for (int r = 0; r < num_rings; ++r) {
        for (const int a : rings[r].atoms) {
            ++atom_ring_count[a];
            atom_system[a] = find(r);
        }
    }
    std::vector<char> bridged(static_cast<std::size_t>(num_rings), 0);
    // Marks by root, since atom_system stores roots computed after all unions were made.
    for (int a = 0; a < mol->num_atoms; ++a) {
        if (atom_ring_count[a] >= 3) bridged[atom_system[a]] = 1;
    }
    for (const RingOverlap& o : overlaps) {
        if (o.shared >= 3) bridged[find(o.a)] = 1;
    }
    int systems = 0, max_fused = 0;
    // Only roots are visited, so each system is counted once, with k its number of rings.
    for (int r = 0; r < num_rings; ++r) {
        if (find(r) != r) continue;
        ++systems;
        const int k = rings_in[r];
        max_fused = std::max(max_fused, k);
        v[kIsolated] += k == 1;
        v[kFused2] += k == 2;
        v[kFused3] += k == 3;
        v[kFused4Plus] += k >= 4;
        v[kPolycyclic] += k >= 2;
        v[kBridged] += bridged[r];
        v[kMixed5_6] += five_in[r] > 0 && six_in[r] > 0;
        // Two fused six-membered rings, as in naphthalene; five-six pairs such as indole go only
        // to kMixed5_6.
        v[kNaphthaleneL] += k == 2 && six_in[r] == 2;
    }
    // Three six-membered rings in a row: linear when the middle ring's two
    // fusion bonds are opposite (anthracene), angular otherwise (phenanthrene).
    for (int mid = 0; mid < num_rings; ++mid) {
        const int root = find(mid);
        // Only a ring with two fused partners in a three-ring, all-six system can be the middle
        // one; all three rings then have six atoms, which the fixed loop bound of 6 relies on.
        if (rings_in[root] != 3 || six_in[root] != 3 || fusion_degree[mid] != 2) continue;
        // Positions in the middle ring of the atoms it shares with each neighbour.
        std::vector<std::vector<int>> fusions;
        for (const int other : fused_with[mid]) {
            std::vector<int> positions;
            for (int k = 0; k < 6; ++k) {
                const auto& o = rings[other].atoms;
                // Collects the middle-ring positions also found in the neighbour, normally the two
                // atoms of the fusion bond.
                if (std::find(o.begin(), o.end(), rings[mid].atoms[k]) != o.end()) positions.push_back(k);
            }
            fusions.push_back(std::move(positions));
        }
        // Guards the two-neighbour assumption used by the indexing below.
        if (fusions.size() != 2) continue;
        int closest = 6;
        for (const int p : fusions[0]) {
            // Anthracene's middle ring shares positions {0,5} and {2,3}: closest 2, linear;
            // phenanthrene's shares {0,5} and {1,2}: closest 1, angular.
            for (const int q : fusions[1]) closest = std::min(closest, ring_distance(p, q, 6));
        }
        v[closest >= 2 ? kAnthraceneL : kPhenanthreneL] += 1;
    }
    double fusion_sum = 0.0;
    // Each fused pair adds 2 to the sum, so naphthalene gives 2 over 2 rings = 1.0.
    for (const int d : fusion_degree) fusion_sum += d;
    v[kTopoFusionDeg] = ratio(fusion_sum, num_rings);
    v[kTopoMaxFused] = max_fused;

    // Atom pass.
    std::vector<double> en_values;
    double heavy_surface = 0.0, heavy_volume = 0.0, heavy_mass = 0.0;
    double arom_surface = 0.0, arom_volume = 0.0, arom_mass = 0.0, arom_mass_with_h = 0.0;
    double neighbour_incidences = 0.0, aromatic_incidences = 0.0;
    double estate_min = 0.0, estate_max = 0.0;
    int aromatic_atoms = 0;
    // Eccentricities for core and periphery.
    std::vector<int> ecc(static_cast<std::size_t>(n), 0);
    std::vector<int> comp_radius(static_cast<std::size_t>(n), -1), comp_diameter(static_cast<std::size_t>(n), 0);
    std::vector<int> comp_of(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        ecc[i] = eccentricities->eccentricity[i];
        comp_of[i] = eccentricities->piece_min[i];  // lowest heavy index of the fragment names it
    }
    // Fragment radius is its smallest eccentricity and diameter its largest, both indexed by the
    // fragment's lowest heavy index.
    for (int i = 0; i < n; ++i) {
        const int c = comp_of[i];
        comp_radius[c] = comp_radius[c] < 0 ? ecc[i] : std::min(comp_radius[c], ecc[i]);
        comp_diameter[c] = std::max(comp_diameter[c], ecc[i]);
    }
    // Surface, volume and mass totals cover every heavy atom before the aromatic filter, so the
    // density ratios compare aromatic atoms with all heavy atoms.
    for (int h = 0; h < n; ++h) {
        const int idx = g.atom_of_heavy[h];
        const atom_t& a = mol->atoms[idx];
        const AtomicProps& p = atomic_props(static_cast<int>(a.element));
        const double mass = atom_mass(a);
        heavy_surface += vdw_surface(p);
        heavy_volume += vdw_volume(p);
        heavy_mass += mass;
        if (!a.aromatic) continue;
        ++aromatic_atoms;
        arom_surface += vdw_surface(p);
        arom_volume += vdw_volume(p);
        arom_mass += mass;
        // Adds the attached hydrogens for the mass fraction against the whole molecular mass;
        // arom_mass stays heavy-only.
        arom_mass_with_h += mass + kHydrogenMass * g.total_h[h];
        en_values.push_back(p.en);
        v[kPolSum] += p.polz;
        v[kIPSum] += p.ie;
        v[kEASum] += p.ea;
        v[kPiElec] += pi_electrons(a, g.degree[h], g.total_h[h]);
        const double q = charges->q[static_cast<std::size_t>(idx)];
        v[kChargeSum] += q;
        if (q > 0) v[kChargePos] += q;
        if (q < 0) v[kChargeNeg] += q;
        const double s = estate->value[static_cast<std::size_t>(idx)];
        v[kEStateSum] += s;
        // The first aromatic atom seeds both extremes, so min and max stay 0 when there are no
        // aromatic atoms.
        estate_min = aromatic_atoms == 1 ? s : std::min(estate_min, s);
        estate_max = aromatic_atoms == 1 ? s : std::max(estate_max, s);
        v[kHeteroN] += a.element == ELEM_N;
        v[kHeteroO] += a.element == ELEM_O;
        v[kHeteroS] += a.element == ELEM_S;

        int substituents = 0;
        bool terminal_substituent = false;
        // Only heavy neighbours are seen, so hydrogens are neither substituents nor incidences.
        for (const int w : g.neighbors(h)) {
            const atom_t& nb = mol->atoms[g.atom_of_heavy[w]];
            neighbour_incidences += 1.0;
            if (nb.aromatic) {
                aromatic_incidences += 1.0;
            } else {
                ++substituents;
                // Terminal when any substituent has just this one heavy neighbour, as in a methyl
                // or halogen.
                terminal_substituent |= g.degree[w] == 1;
            }
        }
        v[kConnDeg1] += substituents == 1;
        v[kConnDeg2] += substituents == 2;
        v[kConnDeg3] += substituents >= 3;
        v[kTopoSubstitution] += substituents;
        v[kDistTerminal] += terminal_substituent;
        // Branch uses all heavy neighbours, so fusion atoms with three ring neighbours count even
        // without substituents.
        v[kDistBranch] += g.degree[h] >= 3;
        const int c = comp_of[h];
        // Compares twice the eccentricity with radius plus diameter to avoid halving; radius 3,
        // diameter 6: ecc 4 gives 8 < 9, core; ecc 5 gives 10, periphery.
        const bool core = 2 * ecc[h] < comp_radius[c] + comp_diameter[c];
        v[core ? kDistCore : kDistPeriphery] += 1;
    }
    const double arom = aromatic_atoms;
    // Variance from deviations to the first value: exactly 0 for equal values.
    double en_sum = 0.0, shift_sum = 0.0, shift_sq = 0.0;
    // front() is read only inside the loop, so with no aromatic atoms the sums stay 0 and every
    // ratio below gives 0.
    for (const double e : en_values) {
        const double d = e - en_values.front();
        en_sum += e;
        shift_sum += d;
        shift_sq += d * d;
    }
    v[kChiSum] = en_sum;
    v[kChiMean] = ratio(en_sum, arom);
    // Mean of squared shifts minus squared mean shift; the clamp removes small negative rounding
    // results.
    v[kChiVar] = std::max(0.0, ratio(shift_sq, arom) - ratio(shift_sum, arom) * ratio(shift_sum, arom));
    v[kPolMean] = ratio(v[kPolSum], arom);
    v[kEStateMean] = ratio(v[kEStateSum], arom);
    v[kEStateMin] = estate_min;
    v[kEStateMax] = estate_max;
    // Over heavy atoms, not all atoms.
    v[kDensAtoms] = ratio(arom, n);
    v[kDensSurface] = ratio(arom_surface, heavy_surface);
    v[kDensVolume] = ratio(arom_volume, heavy_volume);
    v[kDensMass] = ratio(arom_mass, heavy_mass);
    v[kMassFrac] = ratio(arom_mass_with_h, molecular_mass(mol));
    // Share of the heavy-neighbour incidences of aromatic atoms that land on another aromatic
    // atom.
    v[kTopoClustering] = ratio(aromatic_incidences, neighbour_incidences);
    v[kTopoPeripheral] = ratio(v[kDistPeriphery], arom);
    v[kTopoCore] = ratio(v[kDistCore], arom);

    // Bonds: aromatic share, bonds between aromatic systems.
    double heavy_bonds = 0.0, aromatic_bonds = 0.0;
    std::vector<std::pair<int, int>> linked;
    // Each bond is taken once, from its lower heavy endpoint; bond indices out of range are
    // skipped and count in neither total.
    for (int h = 0; h < n; ++h) {
        const auto nbs = g.neighbors(h);
        const auto bonds = g.neighbor_bonds(h);
        for (std::size_t k = 0; k < nbs.size(); ++k) {
            if (nbs[k] < h || bonds[k] < 0 || bonds[k] >= mol->num_bonds) continue;
            const bond_t& bond = mol->bonds[bonds[k]];
            heavy_bonds += 1.0;
            aromatic_bonds += bond.aromatic;
            const int a = g.atom_of_heavy[h], b = g.atom_of_heavy[nbs[k]];
            const int sa = atom_system[a], sb = atom_system[b];
            // A non-ring bond between atoms of two different systems counts as a link; linked
            // records the unordered system pair.
            if (!bond.in_ring && sa >= 0 && sb >= 0 && sa != sb) {
                v[kTopoBridges] += 1;
                linked.emplace_back(std::min(sa, sb), std::max(sa, sb));
            }
        }
    }
    std::sort(linked.begin(), linked.end());
    // Distinct linked system pairs; p-terphenyl gives 2 bridges and 2 pairs, while two bonds
    // between the same systems give 1 pair.
    v[kBiphenyl] = static_cast<double>(std::unique(linked.begin(), linked.end()) - linked.begin());
    v[kDensBonds] = ratio(aromatic_bonds, heavy_bonds);

    // Mean shortest distance between aromatic systems of one fragment.
    std::vector<int> roots;
    // Compact positions 0..k-1 for the system roots, used as set numbers below.
    std::vector<int> root_position(static_cast<std::size_t>(num_rings), -1);
    for (int r = 0; r < num_rings; ++r) {
        if (find(r) != r) continue;
        root_position[r] = static_cast<int>(roots.size());
        roots.push_back(r);
    }
    // Through the blocks of the heavy graph (each system lies in one block):
    // linear for systems joined by chains and small rings.
    double distance_sum = 0.0, pairs = 0.0;
    bool through_blocks = false;
    // With fewer than two systems no distance is computed and kTopoDistance stays 0.
    if (roots.size() >= 2) {
        const HeavyDistanceProfile* profile = shared_data<HeavyDistanceProfile>(mol);
        // A missing profile aborts with -1 before out is written.
        if (profile == nullptr) return -1;
        std::vector<int> set_of(static_cast<std::size_t>(n), -1);
        for (int h = 0; h < n; ++h) {
            const int sh = atom_system[g.atom_of_heavy[h]];
            if (sh >= 0) set_of[h] = root_position[sh];
        }
        thread_local BlockDistances engine;
        std::vector<int64_t> set_sum;
        // A false return leaves through_blocks unset, so the breadth-first loop below does the
        // work instead.
        if (engine.set_distance_sums(csr_view(g), profile->blocks, set_of, static_cast<int>(roots.size()), set_sum)) {
            through_blocks = true;
            int64_t total = 0;
            for (const int64_t x : set_sum) total += x;
            // The total is halved with integer division before use, so it pairs with the unordered
            // pair counts built below.
            distance_sum = static_cast<double>(total / 2);
            // Pairs of systems in one piece.
            std::vector<int64_t> per_piece(profile->blocks.piece_root.size(), 0);
            std::vector<char> counted(roots.size(), 0);
            // Counts each system once in the piece of its first atom, then adds k(k-1)/2 pairs per
            // piece; three systems in one piece make 3 pairs.
            for (int h = 0; h < n; ++h) {
                if (set_of[h] < 0 || counted[set_of[h]]) continue;
                counted[set_of[h]] = 1;
                ++per_piece[profile->blocks.piece[h]];
            }
            for (const int64_t k : per_piece) pairs += static_cast<double>(k * (k - 1) / 2);
        }
    }
    // One breadth-first search from all atoms of system x at once gives the
    // shortest distance from x to every atom (linear memory at any size).
    std::vector<int> from_x(static_cast<std::size_t>(n), -1);
    // Each atom is enqueued at most once, so n slots are enough.
    std::vector<int> queue(static_cast<std::size_t>(n));
    std::vector<int> best(roots.size(), -1);
    // Runs only when the block method did not; the last system needs no search because its pairs
    // are found from earlier ones.
    for (std::size_t x = 0; !through_blocks && x + 1 < roots.size(); ++x) {
        std::fill(from_x.begin(), from_x.end(), -1);
        int head = 0, tail = 0;
        for (int i = 0; i < n; ++i) {
            if (atom_system[g.atom_of_heavy[i]] != roots[x]) continue;
            from_x[i] = 0;
            queue[tail++] = i;
        }
        while (head < tail) {
            const int u = queue[head++];
            for (const int w : g.neighbors(u)) {
                if (from_x[w] < 0) {
                    from_x[w] = from_x[u] + 1;
                    queue[tail++] = w;
                }
            }
        }
        std::fill(best.begin(), best.end(), -1);
        for (int j = 0; j < n; ++j) {
            if (from_x[j] < 0) continue;
            const int sj = atom_system[g.atom_of_heavy[j]];
            if (sj < 0) continue;
            const std::size_t y = static_cast<std::size_t>(root_position[sj]);
            // Skips systems at or before x so each pair is counted once; best[y] keeps the nearest
            // atom of system y.
            if (y <= x) continue;
            if (best[y] < 0 || from_x[j] < best[y]) best[y] = from_x[j];
        }
        for (std::size_t y = x + 1; y < roots.size(); ++y) {
            // Systems in another fragment are never reached and add no pair.
            if (best[y] >= 0) {
                distance_sum += best[y];
                pairs += 1.0;
            }
        }
    }
    v[kTopoDistance] = ratio(distance_sum, pairs);

    // Ortho, meta and para pairs of substituted atoms in aromatic six-rings.
    for (const RingInfo& ring : rings) {
        // Only six-atom rings; positions are ring positions in cycle order.
        if (ring.atoms.size() != 6) continue;
        std::array<bool, 6> substituted{};
        for (int k = 0; k < 6; ++k) {
            const int h = g.heavy_of_atom[ring.atoms[k]];
            if (h < 0) continue;
            for (const int w : g.neighbors(h)) {
                // A position is substituted when any heavy non-aromatic neighbour is attached;
                // atoms absent from the heavy graph stay unsubstituted.
                if (!mol->atoms[g.atom_of_heavy[w]].aromatic) substituted[k] = true;
            }
        }
        for (int i = 0; i < 6; ++i) {
            for (int j = i + 1; j < 6; ++j) {
                // Every pair of substituted positions counts, so 1,2,4 gives one ortho (0,1), one
                // para (0,3) and one meta (1,3), and 1,3,5 gives three meta.
                if (!substituted[i] || !substituted[j]) continue;
                const int d = ring_distance(i, j, 6);
                v[d == 1 ? kTopoOrthoSub : d == 2 ? kTopoMetaSub : kTopoParaSub] += 1;
            }
        }
    }
    // The only write to out, so every earlier -1 leaves it untouched.
    for (std::size_t i = 0; i < kAromaticCount; ++i) out[i].d = v[i];
    return static_cast<int>(kAromaticCount);
}

}  // namespace

int descriptors_compute_aromatic_all(const molecule_t* mol, descriptor_value_t* values) {
    // Null input returns -1; an allocation failure is also turned into -1, and other exceptions
    // propagate.
    if (mol == nullptr || values == nullptr) return -1;
    try {
        return aromatic_batch_impl(mol, values);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

namespace {

using AromaticCache = FamilyCache<kAromaticCount, &descriptors_compute_aromatic_all>;

// Every row is a double in the properties category.
#define VOREL_AR(name, description) {name, description, DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE}
// Row names in Slot order; the array length ties them to the 64 computed values.
constexpr SlotSpec kRows[kAromaticCount] = {
    VOREL_AR("Arom_Benzene", "Pure benzene rings"),
    VOREL_AR("Arom_Pyridine", "Pyridine-like rings"),
    VOREL_AR("Arom_Pyrimidine", "Pyrimidine-like rings"),
    VOREL_AR("Arom_Pyrrole", "Pyrrole-like rings"),
    VOREL_AR("Arom_Furan", "Furan-like rings"),
    VOREL_AR("Arom_Thiophene", "Thiophene-like rings"),
    VOREL_AR("Arom_Imidazole", "Imidazole-like rings"),
    VOREL_AR("Arom_Fused2", "2-ring fused aromatic systems"),
    VOREL_AR("Arom_Fused3", "3-ring fused aromatic systems"),
    VOREL_AR("Arom_Fused4Plus", "4+ ring fused aromatic systems"),
    VOREL_AR("Arom_Biphenyl", "Biphenyl-like connected aromatics"),
    VOREL_AR("Arom_Isolated", "Isolated aromatic rings"),
    VOREL_AR("Arom_Bridged", "Bridged aromatic systems"),
    VOREL_AR("Arom_Mixed5_6", "Mixed 5-6 fused aromatics"),
    VOREL_AR("Arom_AllCarbon", "All-carbon aromatic rings"),
    VOREL_AR("Arom_Heterocyclic", "Heteroatom aromatic rings"),
    VOREL_AR("Arom_Polycyclic", "Polycyclic aromatic systems"),
    VOREL_AR("Arom_NaphthaleneL", "Naphthalene-like systems"),
    VOREL_AR("Arom_AnthraceneL", "Anthracene-like systems"),
    VOREL_AR("Arom_PhenanthreneL", "Phenanthrene-like systems"),
    VOREL_AR("AromDens_Atoms", "Aromatic atoms / heavy atoms"),
    VOREL_AR("AromDens_Bonds", "Aromatic bonds / total bonds"),
    VOREL_AR("AromDens_Surface", "Aromatic surface fraction"),
    VOREL_AR("AromDens_Volume", "Aromatic volume fraction"),
    VOREL_AR("AromDens_Mass", "Aromatic mass fraction"),
    VOREL_AR("AromDist_Terminal", "Aromatic atoms at terminals"),
    VOREL_AR("AromDist_Branch", "Aromatic atoms at branches"),
    VOREL_AR("AromDist_Core", "Aromatic atoms in core"),
    VOREL_AR("AromDist_Periphery", "Aromatic atoms at periphery"),
    VOREL_AR("AromConn_Deg1", "Aromatic with 1 non-arom neighbor"),
    VOREL_AR("AromConn_Deg2", "Aromatic with 2 non-arom neighbors"),
    VOREL_AR("AromConn_Deg3", "Aromatic with 3+ non-arom neighbors"),
    VOREL_AR("AromHetero_N", "N atoms in aromatic rings"),
    VOREL_AR("AromHetero_O", "O atoms in aromatic rings"),
    VOREL_AR("AromHetero_S", "S atoms in aromatic rings"),
    VOREL_AR("AromHetero_Mix", "Mixed heteroatom aromatic rings"),
    VOREL_AR("AromChi_Sum", "Sum of EN for aromatic atoms"),
    VOREL_AR("AromChi_Mean", "Mean EN of aromatic atoms"),
    VOREL_AR("AromChi_Var", "Variance of aromatic EN"),
    VOREL_AR("AromPol_Sum", "Sum of polarizability (aromatic)"),
    VOREL_AR("AromPol_Mean", "Mean polarizability (aromatic)"),
    VOREL_AR("AromCharge_Sum", "Sum of partial charges (aromatic)"),
    VOREL_AR("AromCharge_Pos", "Positive charge on aromatic"),
    VOREL_AR("AromCharge_Neg", "Negative charge on aromatic"),
    VOREL_AR("AromEState_Sum", "Sum of E-State (aromatic)"),
    VOREL_AR("AromEState_Mean", "Mean E-State (aromatic)"),
    VOREL_AR("AromEState_Min", "Min E-State (aromatic)"),
    VOREL_AR("AromEState_Max", "Max E-State (aromatic)"),
    VOREL_AR("AromIP_Sum", "Sum of IP (aromatic)"),
    VOREL_AR("AromEA_Sum", "Sum of EA (aromatic)"),
    VOREL_AR("AromMass_Frac", "Mass fraction of aromatic system"),
    VOREL_AR("AromPiElec", "Pi electrons in aromatic system"),
    VOREL_AR("AromTopo_Bridges", "Bonds connecting aromatic systems"),
    VOREL_AR("AromTopo_FusionDeg", "Avg fusion degree"),
    VOREL_AR("AromTopo_MaxFused", "Max rings in fused system"),
    VOREL_AR("AromTopo_SpiroArom", "Spiro junctions in aromatics"),
    VOREL_AR("AromTopo_Distance", "Mean distance between aromatics"),
    VOREL_AR("AromTopo_Clustering", "Aromatic clustering coefficient"),
    VOREL_AR("AromTopo_Peripheral", "Aromatic on periphery"),
    VOREL_AR("AromTopo_Core", "Aromatic in core"),
    VOREL_AR("AromTopo_Substitution", "Total substituents on aromatics"),
    VOREL_AR("AromTopo_OrthoSub", "Ortho-substituted positions"),
    VOREL_AR("AromTopo_MetaSub", "Meta-substituted positions"),
    VOREL_AR("AromTopo_ParaSub", "Para-substituted positions"),
};
#undef VOREL_AR

}  // namespace

// Registers the rows with a cache whose fill function is descriptors_compute_aromatic_all.
void descriptors_register_aromatic() { register_cached_family<AromaticCache>(kRows); }

}  // namespace vorel::desc
