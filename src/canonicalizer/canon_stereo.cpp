// Canonical stereo marks.
#include "canonicalizer/canon_stereo.hpp"

#include "canonicalizer/nitrogen_inversion.hpp"

#include "vorel/stereo.h"

#include <algorithm>
#include <numeric>

namespace vorel {
namespace {

constexpr int kMinStereoRingSize = 8;

bool is_direction(bond_type_t t) { return t == BOND_UP || t == BOND_DOWN; }

// Side of substituent x relative to double-bond atom d from the mark on their
// bond: +1 above, -1 below, 0 unmarked. A mark "/" written from P to Q puts Q
// above P.
int marked_side(const bond_t& bond, int d, int x) {
    if (!is_direction(bond.stereo_type)) return 0;
    const int up = bond.stereo_type == BOND_UP ? 1 : -1;
    if (bond.stereo_atom == d) return up;
    if (bond.stereo_atom == x) return -up;
    return 0;
}


bool in_small_ring(const molecule_t* mol, const bond_t& bond) {
    if (!bond.in_ring) return false;
    if (bond.num_rings <= 0) return true;
    int count = 0;
    const int* ring_ids = molecule_get_bond_ring_ids(mol, bond.index, &count);
    for (int k = 0; k < count; ++k) {
        const int r = ring_ids[k];
        if (r >= 0 && r < mol->num_rings && mol->rings[r].size < kMinStereoRingSize) return true;
    }
    return false;
}

bool can_carry_cis_trans(const molecule_t* mol, const bond_t& bond) {
    if (bond.type != BOND_DOUBLE || in_small_ring(mol, bond)) return false;
    for (int end : {bond.atom1, bond.atom2}) {
        const int n = mol->atoms[end].num_neighbors;
        if (n < 2 || n > 3) return false;
    }
    return true;
}

// The first marked substituent of d (other than partner) and its side, after
// checking that every mark at d agrees: substituents on one end lie on
// opposite sides. Returns false when d has no usable mark.
bool end_reference(const molecule_t* mol, int d, int partner, int* x, int* side) {
    const atom_t& atom = mol->atoms[d];
    *x = -1;
    *side = 0;
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const int nb = atom.neighbors[k];
        const bond_t* bond = molecule_get_bond_const(mol, atom.neighbor_bonds[k]);
        if (nb == partner || bond == nullptr) continue;
        const int s = marked_side(*bond, d, nb);
        if (s == 0) continue;
        if (*x < 0) {
            *x = nb;
            *side = s;
        } else if (s == *side) {
            return false;  // two substituents of one end on the same side: contradictory marks
        }
    }
    return *x >= 0;
}

// Ring systems: atoms joined by ring bonds share an id; -1 outside rings.
std::vector<int> ring_system_ids(const molecule_t* mol) {
    std::vector<int> parent(static_cast<size_t>(mol->num_atoms));
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int a) {
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    };
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& b = mol->bonds[j];
        if (b.in_ring) parent[find(b.atom1)] = find(b.atom2);
    }
    std::vector<int> ids(static_cast<size_t>(mol->num_atoms), -1);
    for (int i = 0; i < mol->num_atoms; ++i) {
        if (mol->atoms[i].ring_count > 0) ids[i] = find(i);
    }
    return ids;
}

// Elements whose three-coordinate atoms keep their configuration (a lone
// pair stands in for the fourth neighbour).
bool keeps_pyramidal_configuration(element_t e) {
    return e == ELEM_N || e == ELEM_P || e == ELEM_S || e == ELEM_As || e == ELEM_Se;
}

// The written neighbour order names every neighbour exactly once (a ring
// closed twice onto one atom, or bonds added after parsing, break that, and
// a mark relative to such an order cannot be re-expressed).
bool neighbour_order_complete(const atom_t& atom) {
    if (atom.num_stereo_neighbors != atom.num_neighbors) return false;
    for (int i = 0; i < atom.num_neighbors; ++i) {
        int seen = 0;
        for (int k = 0; k < atom.num_stereo_neighbors; ++k) seen += atom.stereo_neighbors[k] == atom.neighbors[i];
        if (seen != 1) return false;
    }
    return true;
}

bool has_equivalent_neighbours(const atom_t& atom, std::span<const int> atom_class, int* n1, int* n2) {
    for (int i = 0; i < atom.num_neighbors; ++i) {
        for (int j = i + 1; j < atom.num_neighbors; ++j) {
            if (atom_class[atom.neighbors[i]] == atom_class[atom.neighbors[j]]) {
                *n1 = atom.neighbors[i];
                *n2 = atom.neighbors[j];
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::vector<DoubleBondConfig> read_double_bond_configs(const molecule_t* mol) {
    std::vector<DoubleBondConfig> configs;
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& bond = mol->bonds[j];
        if (!can_carry_cis_trans(mol, bond)) continue;
        int x, sx, y, sy;
        if (!end_reference(mol, bond.atom1, bond.atom2, &x, &sx) || !end_reference(mol, bond.atom2, bond.atom1, &y, &sy)) {
            continue;
        }
        configs.push_back({bond.atom1, bond.atom2, x, y, sx == sy});
    }
    return configs;
}

void prune_meaningless_stereo(molecule_t* mol, std::vector<DoubleBondConfig>& configs, std::span<const int> atom_class) {
    std::erase_if(configs, [&](const DoubleBondConfig& c) {
        for (int d : {c.a, c.b}) {
            const int partner = d == c.a ? c.b : c.a;
            const atom_t& atom = mol->atoms[d];
            int subs[2], n = 0;
            for (int k = 0; k < atom.num_neighbors && n < 2; ++k) {
                if (atom.neighbors[k] != partner) subs[n++] = atom.neighbors[k];
            }
            if (n == 2 && atom_class[subs[0]] == atom_class[subs[1]]) return true;
        }
        return false;
    });

    const std::vector<int> ring_system = ring_system_ids(mol);
    std::vector<char> drop(static_cast<size_t>(mol->num_atoms), 0);
    std::vector<int> ring_pairs;  // atoms whose mark stands only if their ring system has another
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        if (atom.chirality == CHIRALITY_NONE) continue;
        const int h = atom.implicit_h_count > 0 ? atom.implicit_h_count : 0;
        const int coordination = atom.num_neighbors + h;
        const bool pyramidal = coordination == 3 && h == 0 && keeps_pyramidal_configuration(atom.element);
        const bool tetrahedral_class = atom.chirality == CHIRALITY_CW || atom.chirality == CHIRALITY_CCW ||
                                       atom.chirality == CHIRALITY_TH1 || atom.chirality == CHIRALITY_TH2;
        if (!tetrahedral_class || h > 1 || coordination > 4 || (coordination < 4 && !pyramidal) ||
            !neighbour_order_complete(atom) || nitrogen_inverts(mol, i)) {
            drop[i] = 1;
            continue;
        }
        int n1, n2;
        if (!has_equivalent_neighbours(atom, atom_class, &n1, &n2)) continue;
        const bool ring_pair = ring_system[i] >= 0 && ring_system[n1] == ring_system[i] && ring_system[n2] == ring_system[i];
        if (ring_pair) {
            ring_pairs.push_back(i);
        } else {
            drop[i] = 1;
        }
    }
    for (int i : ring_pairs) {
        bool partner = false;
        for (int k = 0; k < mol->num_atoms && !partner; ++k) {
            partner = k != i && !drop[k] && mol->atoms[k].chirality != CHIRALITY_NONE && ring_system[k] == ring_system[i];
        }
        if (!partner) drop[i] = 1;
    }
    for (int i = 0; i < mol->num_atoms; ++i) {
        if (drop[i]) {
            mol->atoms[i].chirality = CHIRALITY_NONE;
            mol->atoms[i].chirality_class = 0;
        }
    }
}

void clear_direction_marks(molecule_t* mol) {
    for (int j = 0; j < mol->num_bonds; ++j) {
        bond_t& b = mol->bonds[j];
        if (is_direction(b.type)) b.type = BOND_SINGLE;
        b.stereo_type = BOND_NONE;
        b.stereo_atom = -1;
    }
}

namespace {

// Bonds that may carry a direction mark: single bonds, and aromatic ones
// (a ring atom with an exocyclic double bond has only aromatic substituents).
bool markable(const bond_t& bond) { return bond.type != BOND_DOUBLE && bond.type != BOND_TRIPLE && bond.type != BOND_NONE; }

// Side of substituent q relative to end e of the configuration, when the
// configuration's own reference x lies on side s of a.
int config_side(const DoubleBondConfig& c, int s, int e, int q) {
    if (e == c.a) return q == c.x ? s : -s;
    const int sy = c.same_side ? s : -s;
    return q == c.y ? sy : -sy;
}

// The configurations each atom ends (an atom ends at most two, as the
// middle of a cumulene), for constant-time lookups on long polyenes.
class ConfigEnds {
public:
    ConfigEnds(int num_atoms, std::span<const DoubleBondConfig> configs)
        : first_(static_cast<size_t>(num_atoms), -1), second_(static_cast<size_t>(num_atoms), -1) {
        for (int k = 0; k < static_cast<int>(configs.size()); ++k) {
            for (int e : {configs[k].a, configs[k].b}) {
                if (e < 0 || e >= num_atoms) continue;
                (first_[e] < 0 ? first_[e] : second_[e]) = k;
            }
        }
    }
    // A configuration other than `exclude` that `atom` ends, or -1.
    int other(int atom, int exclude) const { return first_[atom] != exclude ? first_[atom] : second_[atom]; }

private:
    std::vector<int> first_, second_;
};

}  // namespace

void write_double_bond_marks(molecule_t* mol, std::span<const DoubleBondConfig> configs) {
    clear_direction_marks(mol);
    const int n = static_cast<int>(configs.size());
    if (n == 0) return;
    auto rank = [mol](int a) { return mol->atoms[a].canon_rank; };
    auto lower_end = [&](const DoubleBondConfig& c) { return rank(c.a) <= rank(c.b) ? c.a : c.b; };

    // The lowest-ranked markable substituent of an end: the canonical
    // reference whose side fixes a configuration's orientation.
    auto reference = [&](int e, int partner) {
        const atom_t& atom = mol->atoms[e];
        int best = -1;
        for (int k = 0; k < atom.num_neighbors; ++k) {
            const int nb = atom.neighbors[k];
            const bond_t* bond = molecule_get_bond_const(mol, atom.neighbor_bonds[k]);
            if (nb == partner || bond == nullptr || !markable(*bond)) continue;
            if (best < 0 || rank(nb) < rank(best)) best = nb;
        }
        return best;
    };

    std::vector<int> by_rank(static_cast<size_t>(n));
    std::iota(by_rank.begin(), by_rank.end(), 0);
    std::sort(by_rank.begin(), by_rank.end(), [&](int l, int r) {
        const int ll = rank(lower_end(configs[l])), rl = rank(lower_end(configs[r]));
        if (ll != rl) return ll < rl;
        return rank(configs[l].a) + rank(configs[l].b) < rank(configs[r].a) + rank(configs[r].b);
    });

    // sign[k] is the side of configuration k's own reference x; conjugated
    // configurations sharing a single bond must agree on its mark, so signs
    // spread from the first configuration of each conjugated run.
    // A configuration needs a markable substituent at both ends; marks on one
    // end only would read back as unspecified.
    std::vector<char> expressible(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) expressible[k] = reference(configs[k].a, configs[k].b) >= 0 && reference(configs[k].b, configs[k].a) >= 0;

    std::vector<int> sign(static_cast<size_t>(n), 0);
    std::vector<int> queue;
    const ConfigEnds ends(mol->num_atoms, configs);
    for (int start : by_rank) {
        if (sign[start] != 0 || !expressible[start]) continue;
        const DoubleBondConfig& c = configs[start];
        const int a = lower_end(c), b = a == c.a ? c.b : c.a;
        const int ref = reference(a, b);
        if (ref < 0) continue;
        sign[start] = config_side(c, 1, a, ref) > 0 ? 1 : -1;
        queue.assign(1, start);
        while (!queue.empty()) {
            const int i = queue.back();
            queue.pop_back();
            const DoubleBondConfig& ci = configs[i];
            for (int e : {ci.a, ci.b}) {
                const int partner = e == ci.a ? ci.b : ci.a;
                const atom_t& atom = mol->atoms[e];
                for (int k = 0; k < atom.num_neighbors; ++k) {
                    const int q = atom.neighbors[k];
                    const bond_t* bond = molecule_get_bond_const(mol, atom.neighbor_bonds[k]);
                    if (q == partner || bond == nullptr || !markable(*bond)) continue;
                    const int j = ends.other(q, i);
                    if (j < 0 || sign[j] != 0 || !expressible[j]) continue;
                    // side_i(q|e) = -side_j(e|q)
                    const int want = -config_side(ci, sign[i], e, q);
                    sign[j] = config_side(configs[j], 1, q, e) == want ? 1 : -1;
                    queue.push_back(j);
                }
            }
        }
    }

    for (int i : by_rank) {
        if (sign[i] == 0) continue;
        const DoubleBondConfig& c = configs[i];
        for (int e : {c.a, c.b}) {
            const int partner = e == c.a ? c.b : c.a;
            const atom_t& atom = mol->atoms[e];
            for (int k = 0; k < atom.num_neighbors; ++k) {
                const int q = atom.neighbors[k];
                const int bond_idx = atom.neighbor_bonds[k];
                const bond_t* bond = molecule_get_bond_const(mol, bond_idx);
                if (q == partner || bond == nullptr || !markable(*bond)) continue;
                if (is_direction(bond->stereo_type)) continue;  // already set by a conjugated neighbour
                bond_t& b = mol->bonds[bond_idx];
                b.stereo_type = config_side(c, sign[i], e, q) > 0 ? BOND_UP : BOND_DOWN;
                if (b.type == BOND_SINGLE || is_direction(b.type)) b.type = b.stereo_type;
                b.stereo_atom = e;
            }
        }
    }
}

void rewrite_double_bond_marks(molecule_t* mol, std::span<const DoubleBondConfig> configs) {
    std::vector<int> marked_aromatic;
    for (int b = 0; b < mol->num_bonds; ++b) {
        const bond_t& bond = mol->bonds[b];
        if (is_direction(bond.type) && bond.in_ring && mol->atoms[bond.atom1].aromatic &&
            mol->atoms[bond.atom2].aromatic) {
            marked_aromatic.push_back(b);
        }
    }
    for (int i = 0; i < mol->num_atoms; ++i) mol->atoms[i].canon_rank = i;
    write_double_bond_marks(mol, configs);
    for (int b : marked_aromatic) {
        if (mol->bonds[b].type == BOND_SINGLE) mol->bonds[b].type = BOND_AROMATIC;
    }
}

void append_stereo_certificate(const molecule_t* mol, std::span<const DoubleBondConfig> configs,
                               std::vector<int64_t>& out) {
    auto rank = [mol](int a) { return mol->atoms[a].canon_rank; };
    // Entries in rank order: the certificate must not depend on atom indices.
    std::vector<int64_t> centres;
    for (int i = 0; i < mol->num_atoms; ++i) {
        if (mol->atoms[i].chirality == CHIRALITY_NONE) continue;
        centres.push_back((static_cast<int64_t>(rank(i)) << 8) | stereo_get_canonical_chirality(mol, i, -1, nullptr));
    }
    std::sort(centres.begin(), centres.end());
    out.insert(out.end(), centres.begin(), centres.end());
    std::vector<int64_t> bonds;
    for (const DoubleBondConfig& c : configs) {
        auto lowest = [&](int d, int partner) {
            const atom_t& atom = mol->atoms[d];
            int best = -1;
            for (int k = 0; k < atom.num_neighbors; ++k) {
                const int nb = atom.neighbors[k];
                if (nb != partner && (best < 0 || rank(nb) < rank(best))) best = nb;
            }
            return best;
        };
        bool same = c.same_side;
        if (lowest(c.a, c.b) != c.x) same = !same;
        if (lowest(c.b, c.a) != c.y) same = !same;
        const int lo = std::min(rank(c.a), rank(c.b)), hi = std::max(rank(c.a), rank(c.b));
        bonds.push_back((static_cast<int64_t>(lo) << 32) | (static_cast<int64_t>(hi) << 1) | (same ? 1 : 0));
    }
    std::sort(bonds.begin(), bonds.end());
    out.push_back(-1);
    out.insert(out.end(), bonds.begin(), bonds.end());
}

}  // namespace vorel
