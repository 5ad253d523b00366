// The aromaticity model: aromaticity follows from the molecule, never from
// how its text spelled it.
//
// Perception starts from a Kekulé structure (aromatic bonds are given one
// first). Each atom on a cycle gets the number of pi electrons it offers to
// any ring through it, from its element, charge, hydrogens and bonds:
//   - an atom with a double bond to a neighbour on a cycle: 1;
//   - an atom with a double bond to an atom off its cycles: 0 when that atom
//     is more electronegative (ring C=O, C=N, C=S: the exocyclic bond keeps
//     the electron), 1 otherwise (C=C);
//   - no double bond: 2 for a lone pair (pyrrole N, furan O, thiophene S,
//     [cH-]), 0 for an empty orbital ([cH+] of tropylium);
//   - any other atom (sp3, more than three neighbours and hydrogens, a
//     triple bond, two double bonds, an unusual valence, a radical, an
//     element other than C, N, O, P, S, Se, As) cannot be aromatic.
// Every perfect matching of one molecule gives every atom the same count:
// two Kekulé structures differ by alternating cycles, so the set of atoms
// with a double bond, and the double bonds off cycles, are the same in all.
//
// The rings judged are, for every bond between two such atoms, all the
// shortest cycles through it: a set that depends on the graph alone, not on
// atom order or on which smallest set of rings was stored, and has no size
// limit. A ring whose atoms all take part is aromatic when its electrons
// number 4n+2; two such rings sharing a bond, neither aromatic alone or one
// not, are judged together (azulene, and fused systems such as
// pyrazolo-pyrimidinones whose rings pass only as a whole). Every bond of an
// aromatic ring or pair is aromatic, and so is every atom on one.
#include "canonicalizer/aromaticity_internal.hpp"
#include "canonicalizer/bond_internal.hpp"
#include "canonicalizer/molecule_internal.hpp"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr int kNotCandidate = -1;

// Shortest cycles listed per bond; more (only in highly symmetric cages)
// are not listed.
constexpr int kMaxCyclesPerBond = 64;

int neighbor_count(const atom_t& atom) { return std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS); }
bool valid_atom(const molecule_t* mol, int idx) { return idx >= 0 && idx < mol->num_atoms; }
bool valid_bond(const molecule_t* mol, int idx) { return idx >= 0 && idx < mol->num_bonds; }

bool aromatic_capable(element_t e) {
    return e == ELEM_C || e == ELEM_N || e == ELEM_O || e == ELEM_P || e == ELEM_S || e == ELEM_Se || e == ELEM_As;
}

// Pauling electronegativity times 100, for the far ends of exocyclic double
// bonds; 0 for elements not listed.
int electronegativity(element_t e) {
    switch (e) {
        case ELEM_B: return 204;
        case ELEM_C: return 255;
        case ELEM_N: return 304;
        case ELEM_O: return 344;
        case ELEM_F: return 398;
        case ELEM_Si: return 190;
        case ELEM_P: return 219;
        case ELEM_S: return 258;
        case ELEM_Cl: return 316;
        case ELEM_As: return 218;
        case ELEM_Se: return 255;
        case ELEM_Br: return 296;
        case ELEM_Te: return 210;
        case ELEM_I: return 266;
        default: return 0;
    }
}

// Valence of the atom in a Kekulé structure with its charge: C 4 (3 when
// charged), N-like 3 + charge, O-like 2 + charge; -1 when not aromatic-capable.
int expected_valence(const atom_t& atom) {
    const int q = atom.charge;
    if (q < -1 || q > 1) return -1;
    switch (atom.element) {
        case ELEM_C: return q == 0 ? 4 : 3;
        case ELEM_N: case ELEM_P: case ELEM_As: return 3 + q;
        case ELEM_O: case ELEM_S: case ELEM_Se: return 2 + q;
        default: return -1;
    }
}

// Pi electrons the atom offers to a ring through it, or kNotCandidate.
int offered_electrons(const molecule_t* mol, int a, int hydrogens, const std::vector<unsigned char>& cyclic) {
    const atom_t& atom = mol->atoms[a];
    if (!aromatic_capable(atom.element)) return kNotCandidate;
    const int count = neighbor_count(atom);
    if (count + hydrogens > 3) return kNotCandidate;
    bool on_cycle = false;
    int doubles = 0, partner = -1, valence = hydrogens;
    bool double_on_cycle = false;
    for (int k = 0; k < count; ++k) {
        const int b = atom.neighbor_bonds[k];
        if (!valid_bond(mol, b) || !valid_atom(mol, atom.neighbors[k])) return kNotCandidate;
        const bond_type_t type = mol->bonds[b].type;
        if (cyclic[b]) on_cycle = true;
        if (type == BOND_TRIPLE || vorel::bond_type_is_aromatic(type)) return kNotCandidate;
        if (type == BOND_DOUBLE) {
            ++doubles;
            partner = atom.neighbors[k];
            double_on_cycle = cyclic[b] != 0;
        }
        valence += vorel::bond_type_int_order(type);
    }
    if (!on_cycle || doubles > 1 || valence != expected_valence(atom)) return kNotCandidate;
    if (doubles == 1) {
        if (!double_on_cycle &&
            electronegativity(mol->atoms[partner].element) > electronegativity(atom.element)) {
            return 0;
        }
        return 1;
    }
    if (atom.element == ELEM_C) return atom.charge < 0 ? 2 : 0;
    return 2;
}

struct Frame {
    int atom;
    int next;
    int via;
};

// Working storage kept per thread between calls.
struct Scratch {
    std::vector<int> dist;       // per atom, -1 outside a search
    std::vector<int> stamp;      // per atom, for counting union members once
    int generation = 0;
    std::vector<int> queue;
    std::vector<Frame> frames;
    std::vector<int> cycle_bonds;    // every cycle's sorted bonds, one after another
    std::vector<int> cycle_start;    // where each cycle begins in cycle_bonds (one more at the end)
    std::vector<int> order;
};

Scratch& scratch_for(int num_atoms) {
    thread_local Scratch s;
    if (static_cast<int>(s.dist.size()) < num_atoms) {
        s.dist.assign(static_cast<size_t>(num_atoms), -1);
        s.stamp.assign(static_cast<size_t>(num_atoms), 0);
        s.generation = 0;
    }
    return s;
}

// Appends every shortest cycle through bond `seed`, as its sorted bond list,
// to the scratch's cycles; at most kMaxCyclesPerBond of them.
void shortest_cycles_through(const molecule_t* mol, int seed, const std::vector<unsigned char>& cyclic, Scratch& s) {
    const int u = mol->bonds[seed].atom1;
    const int v = mol->bonds[seed].atom2;
    if (u == v) return;
    s.queue.clear();
    s.queue.push_back(u);
    s.dist[u] = 0;
    bool found = false;
    for (size_t head = 0; head < s.queue.size() && !found; ++head) {
        const int x = s.queue[head];
        const atom_t& ax = mol->atoms[x];
        for (int k = 0; k < neighbor_count(ax); ++k) {
            const int e = ax.neighbor_bonds[k];
            const int w = ax.neighbors[k];
            if (e == seed || !cyclic[e] || s.dist[w] >= 0) continue;
            s.dist[w] = s.dist[x] + 1;
            s.queue.push_back(w);
            if (w == v) {
                found = true;
                break;
            }
        }
    }
    if (found && s.dist[v] >= 2) {
        // Every path from v down the distances to u, closed by the seed.
        s.frames.clear();
        s.frames.push_back({v, 0, seed});
        int listed = 0;
        while (!s.frames.empty() && listed < kMaxCyclesPerBond) {
            Frame& f = s.frames.back();
            if (f.atom == u) {
                const size_t begin = s.cycle_bonds.size();
                for (const Frame& g : s.frames) s.cycle_bonds.push_back(g.via);
                std::sort(s.cycle_bonds.begin() + static_cast<std::ptrdiff_t>(begin), s.cycle_bonds.end());
                s.cycle_start.push_back(static_cast<int>(s.cycle_bonds.size()));
                ++listed;
                s.frames.pop_back();
                continue;
            }
            const atom_t& af = mol->atoms[f.atom];
            int next_atom = -1, next_bond = -1;
            while (f.next < neighbor_count(af)) {
                const int k = f.next++;
                const int e = af.neighbor_bonds[k];
                const int w = af.neighbors[k];
                if (e == seed || !cyclic[e]) continue;
                if (s.dist[w] >= 0 && s.dist[w] == s.dist[f.atom] - 1) {
                    next_atom = w;
                    next_bond = e;
                    break;
                }
            }
            if (next_atom < 0) {
                s.frames.pop_back();
            } else {
                s.frames.push_back({next_atom, 0, next_bond});
            }
        }
    }
    for (int x : s.queue) s.dist[x] = -1;
}

// Every bond joins two atoms of the molecule, and every neighbour entry names
// a bond that joins the atom to that neighbour.
bool consistent(const molecule_t* mol) {
    if (mol->num_bonds > 0 && mol->bonds == nullptr) return false;
    for (int j = 0; j < mol->num_bonds; ++j) {
        if (!valid_atom(mol, mol->bonds[j].atom1) || !valid_atom(mol, mol->bonds[j].atom2)) return false;
    }
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        if (atom.num_neighbors < 0 || atom.num_neighbors > ATOM_MAX_NEIGHBORS) return false;
        for (int k = 0; k < atom.num_neighbors; ++k) {
            const int b = atom.neighbor_bonds[k], nb = atom.neighbors[k];
            if (!valid_bond(mol, b) || !valid_atom(mol, nb)) return false;
            const bond_t& bond = mol->bonds[b];
            if (!((bond.atom1 == i && bond.atom2 == nb) || (bond.atom2 == i && bond.atom1 == nb))) return false;
            for (int m = 0; m < k; ++m) {
                if (atom.neighbor_bonds[m] == b) return false;
            }
        }
    }
    return true;
}

bool huckel(int electrons) { return electrons >= 2 && (electrons - 2) % 4 == 0; }

}  // namespace

namespace vorel {

std::vector<unsigned char> cyclic_bonds(const molecule_t* mol) {
    const int n = mol->num_atoms;
    std::vector<unsigned char> cyclic(static_cast<size_t>(std::max(mol->num_bonds, 0)), 0);
    std::vector<int> disc(static_cast<size_t>(n), -1), low(static_cast<size_t>(n), 0);
    struct Visit {
        int atom;
        int parent_bond;
        int next;
    };
    std::vector<Visit> stack;
    int time = 0;
    for (int root = 0; root < n; ++root) {
        if (disc[root] >= 0) continue;
        disc[root] = low[root] = time++;
        stack.push_back({root, -1, 0});
        while (!stack.empty()) {
            Visit& f = stack.back();
            const atom_t& atom = mol->atoms[f.atom];
            if (f.next < neighbor_count(atom)) {
                const int k = f.next++;
                const int e = atom.neighbor_bonds[k];
                const int w = atom.neighbors[k];
                if (!valid_bond(mol, e) || !valid_atom(mol, w) || e == f.parent_bond) continue;
                if (w == f.atom) continue;
                if (disc[w] >= 0) {
                    low[f.atom] = std::min(low[f.atom], disc[w]);
                    if (disc[w] < disc[f.atom]) cyclic[e] = 1;  // a back edge closes a cycle
                } else {
                    disc[w] = low[w] = time++;
                    stack.push_back({w, e, 0});
                }
                continue;
            }
            const Visit done = f;
            stack.pop_back();
            if (!stack.empty()) {
                const int parent = stack.back().atom;
                low[parent] = std::min(low[parent], low[done.atom]);
                if (low[done.atom] <= disc[parent]) cyclic[done.parent_bond] = 1;
            }
        }
    }
    return cyclic;
}

void perceive_aromaticity(molecule_t* mol) {
    const int n = mol->num_atoms;
    if (n <= 0 || mol->atoms == nullptr || !consistent(mol)) return;

    // Hydrogen counts as the molecule stands; perception never changes them.
    std::vector<int> hydrogens(static_cast<size_t>(n));
    bool any_aromatic_bond = false;
    for (int i = 0; i < n; ++i) {
        atom_t& atom = mol->atoms[i];
        hydrogens[i] = atom.h_count >= 0 ? atom.h_count : atom_calc_implicit_h(&atom, mol);
        atom.implicit_h_count = hydrogens[i];
    }
    for (int j = 0; j < mol->num_bonds; ++j) any_aromatic_bond |= bond_type_is_aromatic(mol->bonds[j].type);
    // A molecule whose aromatic bonds admit no Kekulé structure keeps the
    // aromaticity it has: there is nothing sound to perceive from.
    if (any_aromatic_bond && !kekulize_aromatic_atoms(mol, nullptr)) return;

    const std::vector<unsigned char> cyclic = cyclic_bonds(mol);
    std::vector<int> electrons(static_cast<size_t>(n), kNotCandidate);
    for (int i = 0; i < n; ++i) electrons[i] = offered_electrons(mol, i, hydrogens[i], cyclic);

    Scratch& s = scratch_for(n);
    s.cycle_bonds.clear();
    s.cycle_start.assign(1, 0);
    // Every cycle through a bond at an atom with two cyclic bonds also runs
    // through the other one: a chain of such atoms has one set of cycles,
    // searched once from its first bond.
    std::vector<int> chain(static_cast<size_t>(std::max(mol->num_bonds, 0)));
    for (int j = 0; j < mol->num_bonds; ++j) chain[j] = j;
    auto root = [&](int x) {
        while (chain[x] != x) x = chain[x] = chain[chain[x]];
        return x;
    };
    for (int i = 0; i < n; ++i) {
        const atom_t& atom = mol->atoms[i];
        int first = -1, second = -1, count = 0;
        for (int k = 0; k < neighbor_count(atom); ++k) {
            const int e = atom.neighbor_bonds[k];
            if (!cyclic[e]) continue;
            (count == 0 ? first : second) = e;
            if (++count > 2) break;
        }
        if (count != 2) continue;
        const int a = root(first), b = root(second);
        if (a != b) chain[std::max(a, b)] = std::min(a, b);
    }
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& b = mol->bonds[j];
        if (!cyclic[j] || root(j) != j || electrons[b.atom1] == kNotCandidate || electrons[b.atom2] == kNotCandidate) {
            continue;
        }
        shortest_cycles_through(mol, j, cyclic, s);
    }
    const int found = static_cast<int>(s.cycle_start.size()) - 1;
    auto bonds_of = [&](int c) {
        return std::span<const int>(s.cycle_bonds.data() + s.cycle_start[c],
                                    static_cast<size_t>(s.cycle_start[c + 1] - s.cycle_start[c]));
    };
    // One entry per distinct cycle whose atoms all take part; a cycle's atoms
    // are the ends of its bonds.
    s.order.resize(static_cast<size_t>(found));
    for (int c = 0; c < found; ++c) s.order[c] = c;
    std::sort(s.order.begin(), s.order.end(), [&](int x, int y) {
        const auto bx = bonds_of(x), by = bonds_of(y);
        return std::lexicographical_compare(bx.begin(), bx.end(), by.begin(), by.end());
    });
    std::vector<int> kept;
    std::vector<int> sums;
    for (int k = 0; k < found; ++k) {
        const int c = s.order[k];
        if (k > 0) {
            const auto prev = bonds_of(s.order[k - 1]), cur = bonds_of(c);
            if (std::equal(prev.begin(), prev.end(), cur.begin(), cur.end())) continue;
        }
        ++s.generation;
        int sum = 0;
        bool all = true;
        for (int e : bonds_of(c)) {
            for (int a : {mol->bonds[e].atom1, mol->bonds[e].atom2}) {
                if (s.stamp[a] == s.generation) continue;
                s.stamp[a] = s.generation;
                all = all && electrons[a] != kNotCandidate;
                sum += electrons[a];
            }
        }
        if (!all) continue;
        kept.push_back(c);
        sums.push_back(sum);
    }

    std::vector<unsigned char> aromatic_bond(static_cast<size_t>(mol->num_bonds), 0);
    std::vector<unsigned char> aromatic_cycle(kept.size(), 0);
    auto mark = [&](size_t k) {
        for (int e : bonds_of(kept[k])) aromatic_bond[e] = 1;
    };
    for (size_t k = 0; k < kept.size(); ++k) {
        if (huckel(sums[k])) {
            aromatic_cycle[k] = 1;
            mark(k);
        }
    }
    // Pairs of rings sharing a bond, judged as one system.
    if (kept.size() > 1) {
        std::vector<std::pair<int, int>> bond_cycle;  // (bond, kept cycle)
        for (size_t k = 0; k < kept.size(); ++k) {
            for (int e : bonds_of(kept[k])) bond_cycle.emplace_back(e, static_cast<int>(k));
        }
        std::sort(bond_cycle.begin(), bond_cycle.end());
        std::vector<std::pair<int, int>> pairs;
        for (size_t x = 0; x < bond_cycle.size(); ++x) {
            for (size_t y = x + 1; y < bond_cycle.size() && bond_cycle[y].first == bond_cycle[x].first; ++y) {
                const int p = bond_cycle[x].second, q = bond_cycle[y].second;
                if (!aromatic_cycle[p] || !aromatic_cycle[q]) pairs.emplace_back(std::min(p, q), std::max(p, q));
            }
        }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        for (const auto& [p, q] : pairs) {
            ++s.generation;
            int sum = 0;
            for (int c : {kept[p], kept[q]}) {
                for (int e : bonds_of(c)) {
                    for (int a : {mol->bonds[e].atom1, mol->bonds[e].atom2}) {
                        if (s.stamp[a] == s.generation) continue;
                        s.stamp[a] = s.generation;
                        sum += electrons[a];
                    }
                }
            }
            if (huckel(sum)) {
                mark(static_cast<size_t>(p));
                mark(static_cast<size_t>(q));
            }
        }
    }

    // Flags, bond types and pi electrons as decided.
    std::vector<unsigned char> aromatic_atom(static_cast<size_t>(n), 0);
    for (int j = 0; j < mol->num_bonds; ++j) {
        bond_t& b = mol->bonds[j];
        if (aromatic_bond[j]) {
            b.type = BOND_AROMATIC;
            b.aromatic = true;
            aromatic_atom[b.atom1] = aromatic_atom[b.atom2] = 1;
        } else {
            b.aromatic = false;
        }
    }
    for (int i = 0; i < n; ++i) {
        atom_t& atom = mol->atoms[i];
        atom.aromatic = aromatic_atom[i] != 0;
        atom.pi_electrons = atom.aromatic ? electrons[i] : 0;
        atom.total_bond_order = 0;
        for (int k = 0; k < neighbor_count(atom); ++k) {
            const int e = atom.neighbor_bonds[k];
            if (valid_bond(mol, e)) atom.total_bond_order += bond_type_int_order(mol->bonds[e].type);
        }
    }
    // The hydrogens stay; a count the valence rule would now derive otherwise
    // (the nitrogen of pyrrole) is written on the atom.
    for (int i = 0; i < n; ++i) {
        atom_t& atom = mol->atoms[i];
        if (atom.h_count < 0 && atom_calc_implicit_h(&atom, mol) != hydrogens[i]) atom.h_count = hydrogens[i];
        atom.implicit_h_count = hydrogens[i];
    }
    for (int r = 0; r < mol->num_rings && mol->rings != nullptr; ++r) {
        ring_t& ring = mol->rings[r];
        const int size = std::clamp(ring.size, 0, RING_MAX_SIZE);
        bool all = size > 0;
        for (int k = 0; k < size && all; ++k) {
            const int e = ring.bonds[k];
            all = valid_bond(mol, e) && aromatic_bond[e];
        }
        ring.aromatic = all;
    }
}

}  // namespace vorel
