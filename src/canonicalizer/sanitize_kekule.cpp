// Kekulé form: every aromatic bond becomes single or double so that each
// aromatic atom that needs one double bond gets exactly one.
//
// The atoms that need a double bond are fixed by valence; a Kekulé form is
// then a perfect matching of those atoms over the aromatic bonds between
// them. Edmonds' blossom algorithm finds one or proves there is none in
// polynomial time, fused and odd-membered systems included. Vertices and
// their neighbours are visited in canonical rank order, so one molecule gets
// one Kekulé form whatever the atom order of its input.
#include "canonicalizer/aromaticity_internal.hpp"
#include "canonicalizer/bond_internal.hpp"
#include "utils/c_boundary.hpp"
#include "canonicalizer/molecule_internal.hpp"
#include "canonicalizer/sanitize_internal.hpp"
#include "vorel/ring_finder.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Valence an atom reaches with one double bond in its Kekulé form: the usual
// valence, raised by a positive charge on nitrogen- and oxygen-like atoms
// ([n+], [o+]), lowered by any charge on carbon-like ones ([cH-], [cH+]).
long long kekule_valence(const atom_t& atom) {
    const long long charge = atom.charge;  // written charges may be any int
    switch (atom.element) {
        case ELEM_C: case ELEM_Si: case ELEM_Ge: return 4 - (charge < 0 ? -charge : charge);
        case ELEM_N: case ELEM_P: case ELEM_As: case ELEM_B: return 3 + charge;
        case ELEM_O: case ELEM_S: case ELEM_Se: case ELEM_Te: return 2 + charge;
        default: return element_default_valence(atom.element, atom.charge);
    }
}

// Sum of the atom's bond orders with aromatic bonds counted as one.
long long sigma_bond_sum(const molecule_t* mol, const atom_t& atom) {
    long long used = 0;
    for (int k = 0; k < std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS); ++k) {
        const int b = atom.neighbor_bonds[k];
        if (b < 0 || b >= mol->num_bonds) continue;
        const bond_type_t type = mol->bonds[b].type;
        used += vorel::bond_type_is_aromatic(type) ? 1 : vorel::bond_type_int_order(type);
    }
    return used;
}

// An aromatic carbon read by its letter case: "c" has as many hydrogens as
// leave room for one double bond, whatever perception made of its ring. A
// bracket count equal to the count derived without that double bond is how
// the writer states a "c" in a ring perception did not accept ("[cH2]",
// "[cH]"); such an atom is read the same way, so that every spelling of the
// molecule gets the same form.
bool reads_as_lower_case_carbon(const molecule_t* mol, const atom_t& atom) {
    if (!atom.aromatic || atom.element != ELEM_C || atom.charge != 0) return false;
    if (atom.h_count < 0) return true;
    return atom.h_count == std::max(0LL, 4 - sigma_bond_sum(mol, atom));
}

// True when the aromatic atom still lacks one bond after its sigma bonds
// (aromatic bonds count one), other bonds and hydrogens: carbon,
// pyridine-type N and P, [nH+], [n+] and [o+] do; [nH], N with three
// neighbours, aromatic O and S, and an atom with an exocyclic double bond
// do not.
bool needs_double_bond(const molecule_t* mol, const atom_t& atom) {
    long long used = sigma_bond_sum(mol, atom);
    if (!reads_as_lower_case_carbon(mol, atom)) {
        used += atom.h_count >= 0 ? atom.h_count : std::max(atom.implicit_h_count, 0);
    }
    return kekule_valence(atom) - used >= 1;
}

// Maximum matching on a general graph (Edmonds), vertices 0..n-1 with their
// neighbour lists in the order to try them.
class BlossomMatcher {
public:
    BlossomMatcher(int n, const std::vector<int>& offsets, const std::vector<int>& targets)
        : n_(n), offsets_(offsets), targets_(targets), match_(n, -1), parent_(n), base_(n), used_(n), blossom_(n),
          lca_mark_(n), queue_(n) {}

    // Greedy start in vertex order, then one augmenting search per vertex
    // left over. False as soon as a vertex cannot be matched: the search from
    // a vertex that finds no augmenting path never succeeds later.
    bool perfect() {
        for (int v = 0; v < n_; ++v) {
            if (match_[v] >= 0) continue;
            for (int e = offsets_[v]; e < offsets_[v + 1]; ++e) {
                const int u = targets_[e];
                if (match_[u] < 0) {
                    match_[v] = u;
                    match_[u] = v;
                    break;
                }
            }
        }
        for (int v = 0; v < n_; ++v) {
            if (match_[v] >= 0) continue;
            int end = find_augmenting_path(v);
            if (end < 0) return false;
            while (end >= 0) {
                const int pv = parent_[end];
                const int next = match_[pv];
                match_[end] = pv;
                match_[pv] = end;
                end = next;
            }
        }
        return true;
    }

    int mate(int v) const { return match_[v]; }

private:
    int lowest_common_ancestor(int a, int b) {
        std::fill(lca_mark_.begin(), lca_mark_.end(), 0);
        while (true) {
            a = base_[a];
            lca_mark_[a] = 1;
            if (match_[a] < 0) break;
            a = parent_[match_[a]];
        }
        while (true) {
            b = base_[b];
            if (lca_mark_[b]) return b;
            b = parent_[match_[b]];
        }
    }

    void mark_path(int v, int b, int child) {
        while (base_[v] != b) {
            blossom_[base_[v]] = 1;
            blossom_[base_[match_[v]]] = 1;
            parent_[v] = child;
            child = match_[v];
            v = parent_[match_[v]];
        }
    }

    int find_augmenting_path(int root) {
        std::fill(used_.begin(), used_.end(), 0);
        std::fill(parent_.begin(), parent_.end(), -1);
        std::iota(base_.begin(), base_.end(), 0);
        used_[root] = 1;
        int head = 0, tail = 0;
        queue_[tail++] = root;
        while (head < tail) {
            const int v = queue_[head++];
            for (int e = offsets_[v]; e < offsets_[v + 1]; ++e) {
                const int to = targets_[e];
                if (base_[v] == base_[to] || match_[v] == to) continue;
                if (to == root || (match_[to] >= 0 && parent_[match_[to]] >= 0)) {
                    const int current = lowest_common_ancestor(v, to);
                    std::fill(blossom_.begin(), blossom_.end(), 0);
                    mark_path(v, current, to);
                    mark_path(to, current, v);
                    for (int i = 0; i < n_; ++i) {
                        if (!blossom_[base_[i]]) continue;
                        base_[i] = current;
                        if (!used_[i]) {
                            used_[i] = 1;
                            queue_[tail++] = i;
                        }
                    }
                } else if (parent_[to] < 0) {
                    parent_[to] = v;
                    if (match_[to] < 0) return to;
                    used_[match_[to]] = 1;
                    queue_[tail++] = match_[to];
                }
            }
        }
        return -1;
    }

    int n_;
    const std::vector<int>& offsets_;
    const std::vector<int>& targets_;
    std::vector<int> match_, parent_, base_;
    std::vector<unsigned char> used_, blossom_, lca_mark_;
    std::vector<int> queue_;
};

struct KekuleProblem {
    const molecule_t* mol;
    std::vector<int> arom_bonds;            // aromatic bonds, in bond order
    std::vector<int> vertex_of;             // atom -> vertex, -1 when it needs no double bond
    std::vector<int> atom_of;               // vertex -> atom, in canonical rank order
    std::vector<unsigned char> bond_in_ring;
};

// Matches the atoms that need a double bond over the allowed aromatic bonds;
// fills `is_double` (parallel to arom_bonds) on success.
bool solve(const KekuleProblem& p, bool ring_bonds_only, std::vector<unsigned char>& is_double) {
    const int n = static_cast<int>(p.atom_of.size());
    std::vector<std::vector<int>> adjacent(static_cast<size_t>(n));
    for (int b : p.arom_bonds) {
        if (ring_bonds_only && !p.bond_in_ring[b]) continue;
        const bond_t& bond = p.mol->bonds[b];
        const int u = p.vertex_of[bond.atom1], v = p.vertex_of[bond.atom2];
        if (u < 0 || v < 0) continue;
        adjacent[u].push_back(v);
        adjacent[v].push_back(u);
    }
    std::vector<int> offsets(static_cast<size_t>(n) + 1, 0);
    std::vector<int> targets;
    for (int v = 0; v < n; ++v) {
        std::sort(adjacent[v].begin(), adjacent[v].end());
        offsets[v + 1] = offsets[v] + static_cast<int>(adjacent[v].size());
        targets.insert(targets.end(), adjacent[v].begin(), adjacent[v].end());
    }
    BlossomMatcher matcher(n, offsets, targets);
    if (!matcher.perfect()) return false;
    is_double.assign(p.arom_bonds.size(), 0);
    for (size_t k = 0; k < p.arom_bonds.size(); ++k) {
        const bond_t& bond = p.mol->bonds[p.arom_bonds[k]];
        const int u = p.vertex_of[bond.atom1], v = p.vertex_of[bond.atom2];
        is_double[k] = u >= 0 && v >= 0 && matcher.mate(u) == v && (!ring_bonds_only || p.bond_in_ring[p.arom_bonds[k]]);
    }
    return true;
}

// One round: a perfect matching over the current aromatic bonds.
vorel_status_t assign_kekule_form(molecule_t* mol) {
    KekuleProblem p{mol, {}, {}, {}, {}};
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& b = mol->bonds[j];
        if (!vorel::bond_type_is_aromatic(b.type)) continue;
        if (b.atom1 < 0 || b.atom1 >= mol->num_atoms || b.atom2 < 0 || b.atom2 >= mol->num_atoms) continue;
        p.arom_bonds.push_back(j);
    }
    if (p.arom_bonds.empty()) return VOREL_OK;

    std::vector<int> ranks;
    if (!vorel::canonical_atom_ranks(mol, ranks, &p.bond_in_ring)) return VOREL_ERROR_MEMORY;
    std::vector<unsigned char> in_set(static_cast<size_t>(mol->num_atoms), 0);
    std::vector<unsigned char> rederive(static_cast<size_t>(mol->num_atoms), 0);
    for (int b : p.arom_bonds) in_set[mol->bonds[b].atom1] = in_set[mol->bonds[b].atom2] = 1;
    for (int i = 0; i < mol->num_atoms; ++i) {
        if (!in_set[i]) continue;
        rederive[i] = reads_as_lower_case_carbon(mol, mol->atoms[i]);
        if (needs_double_bond(mol, mol->atoms[i])) p.atom_of.push_back(i);
    }
    std::sort(p.atom_of.begin(), p.atom_of.end(), [&](int a, int b) { return ranks[a] < ranks[b]; });
    p.vertex_of.assign(static_cast<size_t>(mol->num_atoms), -1);
    for (size_t v = 0; v < p.atom_of.size(); ++v) p.vertex_of[p.atom_of[v]] = static_cast<int>(v);

    // Bonds the parser typed aromatic between two aromatic rings lie in no
    // ring; a double bond is put there only when the rings alone admit none.
    std::vector<unsigned char> is_double;
    if (!solve(p, true, is_double) && !solve(p, false, is_double)) return VOREL_ERROR_INVALID_INPUT;

    for (size_t k = 0; k < p.arom_bonds.size(); ++k) {
        bond_t& bond = mol->bonds[p.arom_bonds[k]];
        bond.type = is_double[k] ? BOND_DOUBLE : BOND_SINGLE;
        bond.aromatic = false;
    }
    // Perception retypes bonds without touching the sums; count afresh.
    for (int i = 0; i < mol->num_atoms; ++i) {
        atom_t& atom = mol->atoms[i];
        atom.total_bond_order = 0;
        for (int k = 0; k < std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS); ++k) {
            const int b = atom.neighbor_bonds[k];
            if (b >= 0 && b < mol->num_bonds) atom.total_bond_order += vorel::bond_type_int_order(mol->bonds[b].type);
        }
    }
    for (int i = 0; i < mol->num_atoms; ++i) {
        mol->atoms[i].aromatic = false;
        if (rederive[i]) mol->atoms[i].h_count = -1;
    }
    for (int r = 0; r < mol->num_rings && mol->rings != nullptr; ++r) mol->rings[r].aromatic = false;
    molecule_calc_implicit_h(mol);
    mol->is_canonical = false;
    vorel::molecule_touch(mol);
    return VOREL_OK;
}

// What perception and assignment change, kept to undo a second round.
struct PerceptionState {
    std::vector<bond_type_t> bond_types;
    std::vector<unsigned char> bond_aromatic, atom_aromatic, ring_aromatic;
    std::vector<int> pi_electrons, implicit_h, bond_order_sums;

    explicit PerceptionState(const molecule_t* mol) {
        for (int j = 0; j < mol->num_bonds; ++j) {
            bond_types.push_back(mol->bonds[j].type);
            bond_aromatic.push_back(mol->bonds[j].aromatic);
        }
        for (int i = 0; i < mol->num_atoms; ++i) {
            atom_aromatic.push_back(mol->atoms[i].aromatic);
            pi_electrons.push_back(mol->atoms[i].pi_electrons);
            implicit_h.push_back(mol->atoms[i].implicit_h_count);
            bond_order_sums.push_back(mol->atoms[i].total_bond_order);
        }
        for (int r = 0; r < mol->num_rings; ++r) ring_aromatic.push_back(mol->rings[r].aromatic);
    }

    void restore(molecule_t* mol) const {
        for (int j = 0; j < mol->num_bonds; ++j) {
            mol->bonds[j].type = bond_types[j];
            mol->bonds[j].aromatic = bond_aromatic[j];
        }
        for (int i = 0; i < mol->num_atoms; ++i) {
            mol->atoms[i].aromatic = atom_aromatic[i];
            mol->atoms[i].pi_electrons = pi_electrons[i];
            mol->atoms[i].implicit_h_count = implicit_h[i];
            mol->atoms[i].total_bond_order = bond_order_sums[i];
        }
        for (int r = 0; r < mol->num_rings && static_cast<size_t>(r) < ring_aromatic.size(); ++r) {
            mol->rings[r].aromatic = ring_aromatic[r];
        }
    }
};

// The form must not depend on how the input spelled its aromatic system
// either: lower-case atoms in rings that perception does not accept, or the
// same system written in Kekulé form, would give other ranks and so another
// matching, and a kekulised text read back would not give itself. So the
// first form is perceived again, as the parser would perceive it, and the
// rings found aromatic are assigned once more; should that fail, the first
// form stands.
vorel_status_t kekulize(molecule_t* mol) {
    vorel_status_t st = assign_kekule_form(mol);
    if (st != VOREL_OK) return st;
    const PerceptionState first(mol);
    for (int i = 0; i < mol->num_atoms; ++i) mol->atoms[i].pi_electrons = 0;
    st = molecule_perceive_aromaticity(mol);
    if (st == VOREL_OK) {
        molecule_calc_implicit_h(mol);
        st = assign_kekule_form(mol);
    }
    if (st != VOREL_OK) first.restore(mol);
    vorel::molecule_touch(mol);
    return VOREL_OK;
}

// A perfect matching of `atoms` over `bonds` (each joining two of them), the
// atoms tried in the order given; the bonds chosen go to `chosen`.
bool match_atoms(const molecule_t* mol, const std::vector<int>& atoms, const std::vector<int>& bonds,
                 std::vector<int>& chosen) {
    chosen.clear();
    const int n = static_cast<int>(atoms.size());
    if (n == 0) return true;
    if (n % 2 == 1) return false;
    std::vector<int> vertex_of(static_cast<size_t>(mol->num_atoms), -1);
    for (int v = 0; v < n; ++v) vertex_of[atoms[v]] = v;
    std::vector<int> offsets(static_cast<size_t>(n) + 1, 0);
    for (int b : bonds) {
        const int u = vertex_of[mol->bonds[b].atom1], v = vertex_of[mol->bonds[b].atom2];
        if (u < 0 || v < 0 || u == v) continue;
        ++offsets[u + 1];
        ++offsets[v + 1];
    }
    for (int v = 0; v < n; ++v) offsets[v + 1] += offsets[v];
    std::vector<int> targets(static_cast<size_t>(offsets[n]));
    std::vector<int> fill(offsets.begin(), offsets.end() - 1);
    for (int b : bonds) {
        const int u = vertex_of[mol->bonds[b].atom1], v = vertex_of[mol->bonds[b].atom2];
        if (u < 0 || v < 0 || u == v) continue;
        targets[fill[u]++] = v;
        targets[fill[v]++] = u;
    }
    for (int v = 0; v < n; ++v) std::sort(targets.begin() + offsets[v], targets.begin() + offsets[v + 1]);
    BlossomMatcher matcher(n, offsets, targets);
    if (!matcher.perfect()) return false;
    std::vector<unsigned char> taken(static_cast<size_t>(n), 0);
    for (int b : bonds) {
        const int u = vertex_of[mol->bonds[b].atom1], v = vertex_of[mol->bonds[b].atom2];
        if (u < 0 || v < 0 || taken[u] || taken[v] || matcher.mate(u) != v) continue;
        taken[u] = taken[v] = 1;
        chosen.push_back(b);
    }
    return true;
}

int find_root(std::vector<int>& parent, int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
}

}  // namespace

namespace vorel {

bool aromatic_atom_needs_double_bond(const molecule_t* mol, const atom_t& atom) {
    const long long hydrogens = atom.h_count >= 0 ? atom.h_count : std::max(atom.implicit_h_count, 0);
    const long long used = sigma_bond_sum(mol, atom) + hydrogens;
    long long valence = kekule_valence(atom);
    // A neutral N or P that already carries more than three bonds (the
    // pentavalent N-oxide spelling O=n1ccccc1) and a neutral S or Se beyond
    // two (O=s1cccc1) take their next valence, two higher.
    if (atom.charge == 0) {
        switch (atom.element) {
            case ELEM_N: case ELEM_P: case ELEM_As:
                if (used > valence) valence = 5;
                break;
            case ELEM_S: case ELEM_Se: case ELEM_Te:
                while (used > valence && valence < 6) valence += 2;
                break;
            default: break;
        }
    }
    return valence - used >= 1;
}

std::string format_atom_ranges(const std::vector<int>& atoms) {
    std::string text;
    for (size_t k = 0; k < atoms.size();) {
        size_t end = k;
        while (end + 1 < atoms.size() && atoms[end + 1] == atoms[end] + 1) ++end;
        if (!text.empty()) text += ", ";
        text += std::to_string(atoms[k]);
        if (end > k) {
            text += '-';
            text += std::to_string(atoms[end]);
        }
        k = end + 1;
    }
    return text;
}

bool kekulize_aromatic_atoms(molecule_t* mol, std::vector<int>* failed) {
    const int n = mol->num_atoms;
    std::vector<int> aromatic_bonds, stray_bonds;
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& b = mol->bonds[j];
        if (!bond_type_is_aromatic(b.type)) continue;
        const bool inside = b.atom1 >= 0 && b.atom1 < n && b.atom2 >= 0 && b.atom2 < n &&
                            mol->atoms[b.atom1].aromatic && mol->atoms[b.atom2].aromatic;
        (inside ? aromatic_bonds : stray_bonds).push_back(j);
    }
    std::vector<int> atoms;
    for (int i = 0; i < n; ++i) {
        if (mol->atoms[i].aromatic && aromatic_atom_needs_double_bond(mol, mol->atoms[i])) atoms.push_back(i);
    }
    if (aromatic_bonds.empty() && atoms.empty()) {
        // Nothing to match: flags that no bond backs are dropped.
        for (int b : stray_bonds) {
            mol->bonds[b].type = BOND_SINGLE;
            mol->bonds[b].aromatic = false;
        }
        bool changed = !stray_bonds.empty();
        for (int i = 0; i < n; ++i) {
            changed = changed || mol->atoms[i].aromatic;
            mol->atoms[i].aromatic = false;
        }
        if (changed) molecule_touch(mol);
        return true;
    }
    // No preference for bonds on cycles is needed: a bond on no cycle (the
    // bond joining two rings) is in a perfect matching exactly when both
    // sides have an odd number of atoms to match, so in every one or none.
    std::vector<int> chosen;
    if (!match_atoms(mol, atoms, aromatic_bonds, chosen)) {
        if (failed != nullptr) {
            // Name every connected aromatic part that has no Kekulé structure.
            std::vector<int> parent(static_cast<size_t>(n));
            std::iota(parent.begin(), parent.end(), 0);
            for (int b : aromatic_bonds) {
                parent[find_root(parent, mol->bonds[b].atom1)] = find_root(parent, mol->bonds[b].atom2);
            }
            std::vector<std::vector<int>> part_atoms(static_cast<size_t>(n)), part_bonds(static_cast<size_t>(n));
            for (int a : atoms) part_atoms[find_root(parent, a)].push_back(a);
            for (int b : aromatic_bonds) part_bonds[find_root(parent, mol->bonds[b].atom1)].push_back(b);
            std::vector<unsigned char> bad(static_cast<size_t>(n), 0);
            std::vector<int> scratch;
            for (int r = 0; r < n; ++r) {
                if (!part_atoms[r].empty() && !match_atoms(mol, part_atoms[r], part_bonds[r], scratch)) {
                    bad[r] = 1;
                }
            }
            failed->clear();
            for (int i = 0; i < n; ++i) {
                if (mol->atoms[i].aromatic && bad[find_root(parent, i)]) failed->push_back(i);
            }
        }
        return false;
    }
    std::vector<unsigned char> is_double(static_cast<size_t>(mol->num_bonds), 0);
    for (int b : chosen) is_double[b] = 1;
    for (int b : aromatic_bonds) {
        mol->bonds[b].type = is_double[b] ? BOND_DOUBLE : BOND_SINGLE;
        mol->bonds[b].aromatic = false;
    }
    for (int b : stray_bonds) {
        mol->bonds[b].type = BOND_SINGLE;
        mol->bonds[b].aromatic = false;
    }
    for (int i = 0; i < n; ++i) {
        atom_t& atom = mol->atoms[i];
        atom.aromatic = false;
        atom.pi_electrons = 0;
        atom.total_bond_order = 0;
        for (int k = 0; k < std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS); ++k) {
            const int b = atom.neighbor_bonds[k];
            if (b >= 0 && b < mol->num_bonds) atom.total_bond_order += bond_type_int_order(mol->bonds[b].type);
        }
    }
    for (int r = 0; r < mol->num_rings && mol->rings != nullptr; ++r) mol->rings[r].aromatic = false;
    mol->is_canonical = false;
    molecule_touch(mol);
    return true;
}

}  // namespace vorel

extern "C" {

VOREL_API vorel_status_t molecule_kekulize(molecule_t* mol) try {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    try {
        return kekulize(mol);
    } catch (...) {
        return VOREL_ERROR_MEMORY;
    }
} catch (...) {
    return vorel::exception_status();
}

VOREL_API vorel_status_t molecule_aromatize(molecule_t* mol) { return molecule_perceive_aromaticity(mol); }

}  // extern "C"
