// Tautomer regions: where the mobile hydrogens of a molecule can go, every
// placement a region allows, the score of each and the canonical choice.
//
// A placement is the hydrogen count of every site atom of the region; its
// Kekulé structure follows from a perfect matching of the atoms that need a
// double bond. One move takes a hydrogen from an atom that then needs a
// double bond to one that then needs none (so a 1,3, 1,5 or longer shift
// along any conjugated path, the matching finding the path), with at least
// one end a heteroatom: carbon-to-carbon shifts are double-bond migrations,
// not tautomerism.
#include "canonicalizer/tautomer_regions.hpp"

#include "canonicalizer/bond_internal.hpp"
#include "canonicalizer/canon_search.hpp"
#include "canonicalizer/canon_stereo.hpp"
#include "canonicalizer/molecule_internal.hpp"
#include "canonicalizer/tautomer_bonds.hpp"
#include "canonicalizer/tautomer_internal.hpp"
#include "canonicalizer/tautomer_matching.hpp"
#include "vorel/canon.h"

#include <algorithm>
#include <set>
#include <numeric>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace vorel {
namespace {

// Score weights; lower is preferred. An aromatic ring outweighs the
// hydrogens on oxygen that phenols and polyphenols need (three per ring),
// a ring kept aromatic only with an exocyclic C=O, C=N or C=S (pyridones,
// nucleobases) outweighs the one hydroxy group of its hydroxy form, and C=O
// with N-H beats C=N with O-H (amides, lactams).
constexpr int kAromaticRing = -7;
constexpr int kQuasiAromaticRing = -6;
constexpr int kCarbonylBond = -1;     // C=O, C=S, C=Se
constexpr int kChalcogenHydrogen = 1; // each H on O, S, Se
constexpr int kImineBond = -1;        // C=N in a chain or a ring: imine over enamine
constexpr int kExocyclicImine = 2;    // C=N leaving a ring: amino over imino heterocycles
constexpr int kNitrosoBond = 2;       // N=O: oxime over nitroso
constexpr int kAmideCarbonyl = -1;    // C=O next to an N-H: lactam N-H beside the C=O (1H- over 3H-guanine)
// Molecules up to this many atoms follow hydrogens further from the double bonds.
constexpr int kSmallMolecule = 100;
// Orderings compared to order the atoms of a skeleton within their classes.
constexpr int kSkeletonOrderings = 128;

// Work one region's search may do, in atom steps: each hydrogen move
// considered costs one, each move looked up among the placements seen costs
// the region's size, each Kekule structure sought sixteen times that. Drug-like
// regions (ZINC, the diverse set) use at most about a hundredth of it; a
// conjugated region of thousands of atoms stops early with the best
// placement found, so that no region costs more than about a second.
constexpr long long kRegionWorkBudget = 1LL << 27;
constexpr long long kKekuleWorkFactor = 16;

bool chalcogen(element_t e) { return e == ELEM_O || e == ELEM_S || e == ELEM_Se; }
bool heteroatom(element_t e) { return e == ELEM_N || chalcogen(e); }

int neighbor_count(const atom_t& atom) { return std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS); }

// Bond orders of a Kekulé structure of the molecule (aromatic bonds assigned
// by `plan`).
std::vector<int> kekule_orders(const molecule_t* mol, const BondPlan& plan) {
    std::vector<int> order(static_cast<size_t>(mol->num_bonds));
    for (int b = 0; b < mol->num_bonds; ++b) order[b] = bond_type_int_order(mol->bonds[b].type);
    for (int b : plan.mobile) order[b] = 1;
    for (int b : plan.doubles) order[b] = 2;
    return order;
}

bool bonded_to(const molecule_t* mol, int a, element_t e) {
    const atom_t& atom = mol->atoms[a];
    for (int k = 0; k < neighbor_count(atom); ++k) {
        if (mol->atoms[atom.neighbors[k]].element == e) return true;
    }
    return false;
}

// A carbon bonded both to a chalcogen and to a nitrogen: the centre of an
// amide, thioamide, lactam or their imidic forms.
bool amide_carbon(const molecule_t* mol, int c) {
    return mol->atoms[c].element == ELEM_C && bonded_to(mol, c, ELEM_N) &&
           (bonded_to(mol, c, ELEM_O) || bonded_to(mol, c, ELEM_S));
}

// Whether the options let the atom give or take a mobile hydrogen.
bool site_allowed(const molecule_t* mol, int a, const tautomer_options_t& opts) {
    const atom_t& atom = mol->atoms[a];
    if (!opts.consider_rings && atom.ring_count > 0) return false;
    const element_t e = atom.element;
    if (e == ELEM_P) return opts.phosphate;
    if (e == ELEM_C) {
        if (opts.keto_enol) return true;
        // Without keto/enol, a carbon still shifts to the oxygen of a nitroso group.
        if (!opts.nitroso_oxime) return false;
        for (int k = 0; k < neighbor_count(atom); ++k) {
            const int n = atom.neighbors[k];
            if (mol->atoms[n].element == ELEM_N && bonded_to(mol, n, ELEM_O)) return true;
        }
        return false;
    }
    if (!heteroatom(e)) return false;
    if (e == ELEM_O && !opts.nitroso_oxime && bonded_to(mol, a, ELEM_N)) return false;
    if (e == ELEM_N || e == ELEM_O || e == ELEM_S) {
        for (int k = 0; k < neighbor_count(atom); ++k) {
            const int c = atom.neighbors[k];
            if (!amide_carbon(mol, c)) continue;
            const bool allowed = mol->atoms[c].ring_count > 0 ? opts.lactam_lactim : opts.amide_imidic;
            if (!allowed) return false;
        }
    }
    return true;
}

// The highest valence the element has without a charge in this model of
// tautomers: more means a hypervalent centre, whose bonds stay as they are.
int plain_valence(element_t e, bool phosphate) {
    switch (e) {
        case ELEM_C: return 4;
        case ELEM_N: return 3;
        case ELEM_O: return 2;
        case ELEM_S: case ELEM_Se: return 6;
        case ELEM_P: return phosphate ? 5 : 0;
        default: return 0;
    }
}

struct Classification {
    std::vector<char> excluded;  // never in a region: bonds and hydrogens fixed
    std::vector<char> pi;        // carries a double bond to an atom not excluded
    std::vector<char> site;      // may give or take a mobile hydrogen
};

Classification classify_atoms(const molecule_t* mol, const std::vector<int>& order,
                              const tautomer_options_t& opts) {
    const auto n = static_cast<size_t>(mol->num_atoms);
    Classification c{std::vector<char>(n, 0), std::vector<char>(n, 0), std::vector<char>(n, 0)};
    // Both ends of a double bond with a cis/trans configuration keep it.
    for (const DoubleBondConfig& config : read_double_bond_configs(mol)) c.excluded[config.a] = c.excluded[config.b] = 1;
    for (int a = 0; a < mol->num_atoms; ++a) {
        const atom_t& atom = mol->atoms[a];
        const int valence_limit = plain_valence(atom.element, opts.phosphate);
        int valence = std::max(atom.implicit_h_count, 0);
        int doubles = 0;
        bool triple = false;
        for (int k = 0; k < neighbor_count(atom); ++k) {
            const int o = order[atom.neighbor_bonds[k]];
            valence += o;
            doubles += o == 2 ? 1 : 0;
            triple = triple || o > 2;
        }
        // Sulfonyl sulfur carries two double bonds; other atoms at most one.
        const int max_doubles = valence_limit == 6 ? 2 : 1;
        if (valence_limit == 0 || atom.charge != 0 || atom.chirality != CHIRALITY_NONE || triple ||
            doubles > max_doubles || valence > valence_limit) {
            c.excluded[a] = 1;
        }
    }
    for (int a = 0; a < mol->num_atoms; ++a) {
        if (c.excluded[a]) continue;
        const atom_t& atom = mol->atoms[a];
        for (int k = 0; k < neighbor_count(atom); ++k) {
            if (order[atom.neighbor_bonds[k]] == 2 && !c.excluded[atom.neighbors[k]]) c.pi[a] = 1;
        }
        // Phosphorus(III) may take a double bond with a hydrogen: a region centre too.
        if (atom.element == ELEM_P) c.pi[a] = 1;
        c.site[a] = site_allowed(mol, a, opts) ? 1 : 0;
    }
    return c;
}

int find_root(std::vector<int>& parent, int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
}

struct Region {
    std::vector<int> atoms;  // ordered by skeleton rank
    std::vector<int> bonds;
};

// A sulfur, selenium or phosphorus centre above its lowest valence: its
// double bonds move only to and from heteroatoms.
bool hypervalent_centre(const molecule_t* mol, int a, const std::vector<int>& order) {
    const atom_t& atom = mol->atoms[a];
    if (atom.element != ELEM_S && atom.element != ELEM_Se && atom.element != ELEM_P) return false;
    int valence = std::max(atom.implicit_h_count, 0);
    for (int k = 0; k < neighbor_count(atom); ++k) valence += order[atom.neighbor_bonds[k]];
    return valence > (atom.element == ELEM_P ? 3 : 2);
}

// Regions: atoms with a double bond, and site atoms with hydrogens next to
// them, joined by bonds that touch a double-bonded atom.
std::vector<Region> find_regions(const molecule_t* mol, const std::vector<int>& order, const Classification& c) {
    const int n = mol->num_atoms;
    const auto hydrogen_site = [&](int a) {
        return !c.excluded[a] && c.site[a] && mol->atoms[a].implicit_h_count >= 1;
    };
    std::vector<char> member(static_cast<size_t>(n), 0);
    for (int a = 0; a < n; ++a) {
        if (!c.excluded[a] && c.pi[a]) member[a] = 1;
    }
    // A site with hydrogens next to a member may give one and take a double
    // bond, after which its own neighbours with hydrogens can follow (the
    // enamine of an enol's neighbour, the quinone methide of a phenol's
    // side chain). Small molecules follow one such step beyond the sites
    // next to double bonds; large ones stop there, which keeps their regions
    // (a peptide's amides) apart and their cost linear.
    const bool small = n <= kSmallMolecule;
    const int layers = small ? 2 : 1;
    for (int layer = 0; layer < layers; ++layer) {
        std::vector<int> added;
        for (int a = 0; a < n; ++a) {
            if (member[a] || !hydrogen_site(a)) continue;
            const atom_t& atom = mol->atoms[a];
            for (int k = 0; k < neighbor_count(atom); ++k) {
                if (member[atom.neighbors[k]]) {
                    added.push_back(a);
                    break;
                }
            }
        }
        for (int a : added) member[a] = 1;
    }
    std::vector<int> parent(static_cast<size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<int> region_bonds;
    for (int b = 0; b < mol->num_bonds; ++b) {
        const bond_t& bond = mol->bonds[b];
        const int u = bond.atom1, v = bond.atom2;
        if (!member[u] || !member[v] || order[b] > 2) continue;
        if (!(c.pi[u] || c.pi[v]) && !(small && hydrogen_site(u) && hydrogen_site(v))) continue;
        if (bond.type == BOND_UP || bond.type == BOND_DOWN) continue;
        const bool to_carbon = mol->atoms[u].element == ELEM_C || mol->atoms[v].element == ELEM_C;
        if (to_carbon && (hypervalent_centre(mol, u, order) || hypervalent_centre(mol, v, order))) continue;
        region_bonds.push_back(b);
        parent[find_root(parent, u)] = find_root(parent, v);
    }
    std::vector<int> index_of(static_cast<size_t>(n), -1);
    std::vector<Region> regions;
    for (int b : region_bonds) {
        const int root = find_root(parent, mol->bonds[b].atom1);
        if (index_of[root] < 0) {
            index_of[root] = static_cast<int>(regions.size());
            regions.emplace_back();
        }
        regions[index_of[root]].bonds.push_back(b);
    }
    for (int a = 0; a < n; ++a) {
        if (!member[a]) continue;
        const int r = index_of[find_root(parent, a)];
        if (r >= 0) regions[r].atoms.push_back(a);
    }
    return regions;
}

// Classes of the molecule's skeleton: heavy atoms with their element, charge
// and isotope, every bond single, no hydrogens. Every tautomer has the same
// skeleton, so the classes name the same atoms whatever the input form.
// Atoms left in one class by refinement are alike (in practice, symmetric);
// a canonical order of the skeleton orders them within their class.
struct SkeletonOrder {
    std::vector<int> classes;
    std::vector<int> rank;  // position in the canonical order, unique per atom
};

SkeletonOrder skeleton_order(const molecule_t* mol) {
    SkeletonOrder out;
    out.classes.assign(static_cast<size_t>(mol->num_atoms), 0);
    out.rank.resize(static_cast<size_t>(mol->num_atoms));
    std::iota(out.rank.begin(), out.rank.end(), 0);
    OwnedMolecule skeleton(molecule_clone(mol));
    if (!skeleton) return out;
    for (int b = 0; b < skeleton->num_bonds; ++b) {
        bond_t& bond = skeleton->bonds[b];
        bond.type = BOND_SINGLE;
        bond.aromatic = false;
        bond.stereo = STEREO_NONE;
    }
    for (int a = 0; a < skeleton->num_atoms; ++a) {
        atom_t& atom = skeleton->atoms[a];
        atom.aromatic = false;
        atom.implicit_h_count = 0;
        atom.h_count = 0;
        atom.chirality = CHIRALITY_NONE;
    }
    molecule_touch(skeleton.get());
    const canon_options_t plain{false, false, false, true, false, false, true, true};
    canon_context_t* ctx = canon_context_create(skeleton.get(), &plain);
    if (ctx == nullptr) return out;
    if (canon_calc_invariants(ctx) == VOREL_OK && canon_refine_invariants(ctx) == VOREL_OK) {
        OrderedPartition partition = initial_partition(skeleton.get());
        refine_partition(skeleton.get(), partition);
        out.classes = partition.cell_of;
        // Within a class, atoms follow a canonical order of the skeleton, so
        // that ties between placements are settled the same way whatever the
        // input order.
        molecule_t* sk = skeleton.get();
        const LeafCertificate certify = [sk](std::span<const int> o, std::vector<int64_t>& cert) {
            for (size_t pos = 0; pos < o.size(); ++pos) sk->atoms[o[pos]].canon_rank = static_cast<int>(pos);
            append_graph_certificate(sk, o, cert);
        };
        std::vector<int> order;
        complete_canonical_order(sk, partition, certify, kSkeletonOrderings, order);
        for (size_t pos = 0; pos < order.size(); ++pos) out.rank[order[pos]] = static_cast<int>(pos);
    }
    canon_context_free(ctx);
    return out;
}

enum class RingKind { kNone, kQuasiAromatic, kAromatic };

// The stored rings through every atom, in ring order.
class AtomRings {
public:
    explicit AtomRings(const molecule_t* mol) : start_(static_cast<size_t>(mol->num_atoms) + 1, 0) {
        const int num_rings = mol->rings != nullptr ? std::clamp(mol->num_rings, 0, mol->rings_capacity) : 0;
        auto members = [mol](int r) { return std::span<const int>(mol->rings[r].atoms, static_cast<size_t>(std::clamp(mol->rings[r].size, 0, RING_MAX_SIZE))); };
        for (int r = 0; r < num_rings; ++r) {
            for (int a : members(r)) ++start_[static_cast<size_t>(a) + 1];
        }
        for (size_t a = 1; a < start_.size(); ++a) start_[a] += start_[a - 1];
        rings_.resize(static_cast<size_t>(start_.back()));
        std::vector<int> next(start_.begin(), start_.end() - 1);
        for (int r = 0; r < num_rings; ++r) {
            for (int a : members(r)) rings_[next[a]++] = r;
        }
    }

    std::span<const int> of(int atom) const {
        return {rings_.data() + start_[atom], static_cast<size_t>(start_[atom + 1] - start_[atom])};
    }

private:
    std::vector<int> start_;
    std::vector<int> rings_;
};

// One region's placements, their Kekulé structures and scores. Local atom
// indices follow the skeleton ranks.
class RegionSolver {
public:
    // `local` holds -1 for every atom of the molecule; the solver numbers
    // its own atoms there and restores -1 when it goes, so that the regions
    // of a molecule with thousands of them share one table.
    RegionSolver(const molecule_t* mol, const Region& region, const std::vector<int>& order,
                 const Classification& c, const std::vector<int>& classes, std::vector<int>& local,
                 const AtomRings& atom_rings)
        : mol_(mol), atoms_(region.atoms), order_(order), local_(local) {
        for (int a : atoms_) class_.push_back(classes[a]);
        const auto n = atoms_.size();
        for (size_t i = 0; i < n; ++i) local_[atoms_[i]] = static_cast<int>(i);
        for (int b : region.bonds) {
            const int u = local_[mol->bonds[b].atom1], v = local_[mol->bonds[b].atom2];
            edges_.push_back(Edge{std::min(u, v), std::max(u, v), b});
        }
        neighbours_.assign(atoms_.size(), {});
        for (const Edge& e : edges_) {
            neighbours_[e.u].push_back(e.v);
            neighbours_[e.v].push_back(e.u);
        }
        std::sort(edges_.begin(), edges_.end(), [](const Edge& x, const Edge& y) {
            return x.u != y.u ? x.u < y.u : x.v < y.v;
        });
        std::vector<int> mobile(region.bonds);
        std::sort(mobile.begin(), mobile.end());
        base_used_.assign(n, 0);
        site_.assign(n, 0);
        start_.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const atom_t& atom = mol->atoms[atoms_[i]];
            for (int k = 0; k < neighbor_count(atom); ++k) {
                const int b = atom.neighbor_bonds[k];
                base_used_[i] += std::binary_search(mobile.begin(), mobile.end(), b) ? 1 : order[b];
            }
            site_[i] = c.site[atoms_[i]];
            start_[i] = static_cast<char>(std::max(atom.implicit_h_count, 0));
        }
        // Rings with an atom in the region: only they can change.
        for (int a : atoms_) {
            const std::span<const int> of_atom = atom_rings.of(a);
            rings_.insert(rings_.end(), of_atom.begin(), of_atom.end());
        }
        std::sort(rings_.begin(), rings_.end());
        rings_.erase(std::unique(rings_.begin(), rings_.end()), rings_.end());
    }

    ~RegionSolver() {
        for (int a : atoms_) local_[a] = -1;
    }

    RegionSolver(const RegionSolver&) = delete;
    RegionSolver& operator=(const RegionSolver&) = delete;

    // The best placement and its double bonds (local partner per atom), or
    // false when the starting placement itself has no Kekulé structure.
    bool solve(int max_members, std::string& best, std::vector<int>& best_partner) {
        std::vector<int> partner;
        if (!kekule(start_, partner)) return false;
        best = start_;
        best_partner = partner;
        int best_score = score(start_, partner);
        const int start_score = best_score;
        std::unordered_set<std::string> seen{start_};
        std::unordered_set<std::string> rejected;
        // Best first: where the family is cut short, the members kept are the
        // best ones near the start, which the start's own family shares.
        std::set<std::pair<int, std::string>> pending{{best_score, start_}};
        std::vector<int> donors, acceptors;
        const auto size = static_cast<long long>(atoms_.size());
        long long work = 0;
        while (!pending.empty() && static_cast<int>(seen.size()) < max_members) {
            std::string state = pending.begin()->second;
            pending.erase(pending.begin());
            donors.clear();
            acceptors.clear();
            for (size_t i = 0; i < atoms_.size(); ++i) {
                if (!site_[i]) continue;
                const int h = state[i];
                if (h > 0 && need(i, h - 1) != kNoNeed) donors.push_back(static_cast<int>(i));
                if (need(i, h + 1) != kNoNeed) acceptors.push_back(static_cast<int>(i));
            }
            for (int d : donors) {
                for (int a : acceptors) {
                    if (++work > kRegionWorkBudget) return keep_start_if_alike(best, best_score, start_score);
                    if (!heteroatom(element(d)) && !heteroatom(element(a))) continue;
                    --state[d];
                    ++state[a];
                    const bool possible = partner_possible(d, state) && partner_possible(a, state);
                    std::string next = possible ? state : std::string();
                    ++state[d];
                    --state[a];
                    if (!possible) continue;
                    work += size;
                    if (seen.count(next) || rejected.count(next)) continue;
                    work += kKekuleWorkFactor * size;
                    if (!kekule(next, partner)) {
                        rejected.insert(std::move(next));
                        continue;
                    }
                    const int s = score(next, partner);
                    if (s < best_score || (s == best_score && next > best)) {
                        best_score = s;
                        best = next;
                        best_partner = partner;
                    }
                    seen.insert(next);
                    pending.emplace(s, std::move(next));
                    if (static_cast<int>(seen.size()) >= max_members) return keep_start_if_alike(best, best_score, start_score);
                }
            }
        }
        return keep_start_if_alike(best, best_score, start_score);
    }

    // An atom that needs a double bond in the placement has a region
    // neighbour that needs one too: a cheap test before the matching.
    bool partner_possible(int i, const std::string& state) const {
        if (need(static_cast<size_t>(i), state[i]) != 1) return true;
        for (int j : neighbours_[i]) {
            const int nd = need(static_cast<size_t>(j), state[j]);
            if (nd == 1 || nd == 2) return true;
        }
        return false;
    }

    // A best placement that only moves hydrogens between atoms of one
    // skeleton class (the two oxygens of a carboxylic acid) is the starting
    // placement again: nothing moves.
    bool keep_start_if_alike(std::string& best, int best_score, int start_score) const {
        if (best_score != start_score || best == start_) return true;
        for (size_t i = 0; i < atoms_.size();) {
            size_t j = i;
            int sum_best = 0, sum_start = 0;
            for (; j < atoms_.size() && class_[j] == class_[i]; ++j) {
                sum_best += best[j];
                sum_start += start_[j];
            }
            if (sum_best != sum_start) return true;
            i = j;
        }
        best = start_;
        return true;
    }

    bool has_moves() const {
        bool hetero = false, donor = false;
        for (size_t i = 0; i < atoms_.size(); ++i) {
            if (!site_[i]) continue;
            hetero = hetero || heteroatom(element(static_cast<int>(i)));
            donor = donor || start_[i] > 0;
        }
        return hetero && donor;
    }

    const std::vector<int>& atoms() const { return atoms_; }
    int bond_between(int u, int v) const {
        for (const Edge& e : edges_) {
            if ((e.u == u && e.v == v) || (e.u == v && e.v == u)) return e.bond;
        }
        return -1;
    }
    const std::vector<int>& bonds_of_edges() {
        edge_bonds_.clear();
        for (const Edge& e : edges_) edge_bonds_.push_back(e.bond);
        return edge_bonds_;
    }
    // Global bond indices that are double in the placement.
    std::vector<int> doubles(const std::string& state) const {
        std::vector<int> partner;
        std::vector<int> out;
        if (!kekule(state, partner, &out)) out.clear();
        return out;
    }

private:
    struct Edge {
        int u, v, bond;
    };

    element_t element(int i) const { return mol_->atoms[atoms_[i]].element; }

    int need(size_t i, int h) const {
        if (h < 0) return kNoNeed;
        const atom_t& atom = mol_->atoms[atoms_[i]];
        // Four single bonds on sulfur: a sulfonyl centre of valence 6.
        if ((atom.element == ELEM_S || atom.element == ELEM_Se) && h == 0 && base_used_[i] == 4) return 2;
        // Phosphorus takes valence 3 or 5, with or without hydrogens (H-phosphonates).
        if (atom.element == ELEM_P) {
            const int used = base_used_[i] + h;
            if (used == 3 || used == 5) return 0;
            return used == 4 ? 1 : kNoNeed;
        }
        return double_bonds_needed(atom, h, base_used_[i] + h);
    }

    // A perfect matching of the atoms that need a double bond, visited in
    // rank order; partner[i] is the local partner or -1.
    bool kekule(const std::string& state, std::vector<int>& partner, std::vector<int>* double_bonds = nullptr) const {
        const size_t n = atoms_.size();
        std::vector<int> vertex(n, -1);
        std::vector<int> atom_of;
        for (size_t i = 0; i < n; ++i) {
            const int nd = need(i, state[i]);
            if (nd == kNoNeed) return false;
            // An atom that needs two double bonds is two vertices.
            for (int copy = 0; copy < nd; ++copy) {
                if (copy == 0) vertex[i] = static_cast<int>(atom_of.size());
                atom_of.push_back(static_cast<int>(i));
            }
        }
        partner.assign(n, -1);
        if (atom_of.empty()) return true;
        if (atom_of.size() % 2 != 0) return false;
        BlossomMatcher matcher(static_cast<int>(atom_of.size()));
        const auto copies = [&](int i) {
            int c = 0;
            for (size_t k = static_cast<size_t>(vertex[i]); k < atom_of.size() && atom_of[k] == i; ++k) ++c;
            return c;
        };
        for (const Edge& e : edges_) {
            if (vertex[e.u] < 0 || vertex[e.v] < 0) continue;
            for (int cu = 0; cu < copies(e.u); ++cu) {
                for (int cv = 0; cv < copies(e.v); ++cv) matcher.add_edge(vertex[e.u] + cu, vertex[e.v] + cv);
            }
        }
        if (!matcher.perfect()) return false;
        // Each double bond once; an atom with two keeps its first as partner.
        for (const Edge& e : edges_) {
            if (vertex[e.u] < 0 || vertex[e.v] < 0) continue;
            bool joined = false;
            for (int cu = 0; cu < copies(e.u) && !joined; ++cu) {
                const int m = matcher.partner(vertex[e.u] + cu);
                joined = m >= vertex[e.v] && m < vertex[e.v] + copies(e.v);
            }
            if (!joined) continue;
            if (partner[e.u] < 0) partner[e.u] = e.v;
            if (partner[e.v] < 0) partner[e.v] = e.u;
            if (double_bonds != nullptr) double_bonds->push_back(e.bond);
        }
        return true;
    }

    // The atom's double-bond partner (global index) in this placement, -1
    // for none.
    int double_partner(int atom, const std::vector<int>& partner) const {
        const int i = local_[atom];
        if (i >= 0 && partner[i] >= 0) return atoms_[partner[i]];
        const atom_t& a = mol_->atoms[atom];
        for (int k = 0; k < neighbor_count(a); ++k) {
            const int b = a.neighbor_bonds[k];
            const int other = a.neighbors[k];
            if (order_[b] != 2) continue;
            // A region bond's order is the placement's, not the input's.
            if (i >= 0 && local_[other] >= 0 && bond_between(i, local_[other]) >= 0) continue;
            return other;
        }
        return -1;
    }

    // Whether a neighbour of the carbon is a nitrogen with a hydrogen.
    bool next_to_nh(int carbon, const std::string& state) const {
        const atom_t& c = mol_->atoms[carbon];
        for (int k = 0; k < neighbor_count(c); ++k) {
            const int n = c.neighbors[k];
            if (mol_->atoms[n].element != ELEM_N) continue;
            const int i = local_[n];
            const int h = i >= 0 ? state[i] : mol_->atoms[n].implicit_h_count;
            if (h > 0) return true;
        }
        return false;
    }

    RingKind ring_kind(const ring_t& ring, const std::vector<int>& partner) const {
        int electrons = 0;
        bool exocyclic = false;
        for (int k = 0; k < ring.size; ++k) {
            const int x = ring.atoms[k];
            const atom_t& atom = mol_->atoms[x];
            const int p = double_partner(x, partner);
            if (p >= 0) {
                const int b = molecule_get_bond_index(mol_, x, p);
                if (b >= 0 && mol_->bonds[b].in_ring) {
                    ++electrons;
                } else if (heteroatom(mol_->atoms[p].element)) {
                    exocyclic = true;
                } else {
                    return RingKind::kNone;
                }
            } else if (atom.charge == -1 && (atom.element == ELEM_C || atom.element == ELEM_N)) {
                electrons += 2;
            } else if (atom.charge == 0 && heteroatom(atom.element)) {
                electrons += 2;
            } else if (!(atom.charge == 1 && atom.element == ELEM_C) && atom.element != ELEM_B) {
                return RingKind::kNone;
            }
        }
        if (electrons % 4 != 2) return RingKind::kNone;
        return exocyclic ? RingKind::kQuasiAromatic : RingKind::kAromatic;
    }

    int score(const std::string& state, const std::vector<int>& partner) const {
        int s = 0;
        for (size_t i = 0; i < atoms_.size(); ++i) {
            if (chalcogen(element(static_cast<int>(i)))) s += kChalcogenHydrogen * state[i];
        }
        // Bonds of rings aromatic in this placement: their C=N is no imine.
        std::vector<int> aromatic_bonds;
        for (int r : rings_) {
            const ring_t& ring = mol_->rings[r];
            switch (ring_kind(ring, partner)) {
                case RingKind::kAromatic: s += kAromaticRing; break;
                case RingKind::kQuasiAromatic: s += kQuasiAromaticRing; break;
                case RingKind::kNone: continue;
            }
            aromatic_bonds.insert(aromatic_bonds.end(), ring.bonds, ring.bonds + ring.size);
        }
        for (const Edge& e : edges_) {
            if (partner[e.u] != e.v && partner[e.v] != e.u) continue;
            element_t x = element(e.u), y = element(e.v);
            int carbon = atoms_[e.u];
            if (x != ELEM_C) {
                std::swap(x, y);
                carbon = atoms_[e.v];
            }
            if (x == ELEM_C && chalcogen(y)) {
                s += kCarbonylBond;
                if (next_to_nh(carbon, state)) s += kAmideCarbonyl;
            } else if (x == ELEM_C && y == ELEM_N) {
                if (!mol_->bonds[e.bond].in_ring) {
                    s += mol_->atoms[carbon].ring_count > 0 ? kExocyclicImine : kImineBond;
                } else if (std::find(aromatic_bonds.begin(), aromatic_bonds.end(), e.bond) == aromatic_bonds.end()) {
                    s += kImineBond;
                }
            } else if ((x == ELEM_N && y == ELEM_O) || (x == ELEM_O && y == ELEM_N)) {
                s += kNitrosoBond;
            }
        }
        return s;
    }

    const molecule_t* mol_;
    std::vector<int> atoms_;
    const std::vector<int>& order_;
    std::vector<int>& local_;
    std::vector<Edge> edges_;
    std::vector<int> edge_bonds_;
    std::vector<int> base_used_;
    std::vector<char> site_;
    std::string start_;
    std::vector<int> rings_;
    std::vector<int> class_;  // skeleton class per local atom, ascending
    std::vector<std::vector<int>> neighbours_;  // local neighbours along region bonds
};

// Writes the hydrogen count; a count the valence rule would not derive is
// pinned later, so atoms that need no brackets lose them.
void set_hydrogens(atom_t& atom, int h) {
    atom.implicit_h_count = h;
    const bool plain = atom.isotope == 0 && atom.charge == 0 && element_is_organic_subset(atom.element);
    atom.h_count = plain ? -1 : h;
}

}  // namespace

bool move_to_preferred_tautomer(molecule_t* mol, const tautomer_options_t& opts, bool& moved) {
    moved = false;
    const std::optional<BondPlan> kekule = plan_bonds(mol, {}, HydrogenShift{});
    if (!kekule) return false;
    const std::vector<int> order = kekule_orders(mol, *kekule);
    const Classification classes = classify_atoms(mol, order, opts);
    std::vector<Region> regions = find_regions(mol, order, classes);
    std::erase_if(regions, [&](const Region& r) {
        bool hetero = false;
        for (int a : r.atoms) hetero = hetero || (classes.site[a] && heteroatom(mol->atoms[a].element));
        return !hetero;
    });

    SkeletonOrder skeleton;
    if (!regions.empty()) skeleton = skeleton_order(mol);
    const std::vector<int>& ranks = skeleton.classes;

    // The Kekulé structure everywhere, then each region's preferred placement.
    BondPlan result;
    result.mobile = kekule->mobile;
    result.doubles = kekule->doubles;
    std::vector<char> is_double(static_cast<size_t>(mol->num_bonds), 0);
    for (int b : kekule->doubles) is_double[b] = 1;
    std::vector<std::pair<int, int>> hydrogens;  // atom, count
    const int max_members = std::max(opts.max_tautomers, 1);
    std::vector<int> local(static_cast<size_t>(mol->num_atoms), -1);
    const AtomRings atom_rings(mol);
    for (Region& region : regions) {
        std::sort(region.atoms.begin(), region.atoms.end(),
                  [&](int x, int y) { return ranks[x] != ranks[y] ? ranks[x] < ranks[y] : skeleton.rank[x] < skeleton.rank[y]; });
        RegionSolver solver(mol, region, order, classes, ranks, local, atom_rings);
        if (!solver.has_moves()) continue;
        std::string best;
        std::vector<int> partner;
        if (!solver.solve(max_members, best, partner)) continue;
        for (int b : solver.bonds_of_edges()) {
            result.mobile.push_back(b);
            is_double[b] = 0;
        }
        for (int b : solver.doubles(best)) is_double[b] = 1;
        for (size_t i = 0; i < solver.atoms().size(); ++i) hydrogens.emplace_back(solver.atoms()[i], best[i]);
    }
    std::sort(result.mobile.begin(), result.mobile.end());
    result.mobile.erase(std::unique(result.mobile.begin(), result.mobile.end()), result.mobile.end());
    result.doubles.clear();
    for (int b : result.mobile) {
        if (is_double[b]) result.doubles.push_back(b);
    }
    for (const auto& [a, h] : hydrogens) {
        if (mol->atoms[a].implicit_h_count == h) continue;
        set_hydrogens(mol->atoms[a], h);
        moved = true;
    }
    apply_bonds(mol, result);
    return true;
}

}  // namespace vorel
