/*
 * Builds one AtomEnv of neighbour counters per atom, so that later group tests read counts instead
 * of walking neighbour lists again. compute sizes the vector to the atom count and fills each
 * entry from that atom's hydrogen count and its neighbour list. A neighbour whose atom or bond
 * index is out of range is skipped. The ring helpers keep every read inside the ring's member
 * array by clamping its stated size.
 */
#include "descriptors/atom_environment.hpp"

#include <algorithm>
#include <new>

namespace vorel::desc {

bool AtomEnvironments::compute(const molecule_t* mol) {
    // A null molecule or a negative atom count gives an empty table, and the call still succeeds.
    const int n = mol != nullptr ? std::max(mol->num_atoms, 0) : 0;
    try {
        // assign overwrites the results of any earlier call, so counts never build up across
        // calls. If memory runs out, the method returns false.
        atoms.assign(static_cast<std::size_t>(n), AtomEnv{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const atom_t& atom = mol->atoms[i];
        AtomEnv& env = atoms[static_cast<std::size_t>(i)];
        env.total_h = std::max(atom.implicit_h_count, 0);
        // The clamp keeps the loop within the neighbours and neighbor_bonds arrays even when
        // num_neighbors is larger than they hold.
        const int degree = std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS);
        for (int k = 0; k < degree; ++k) {
            const int nb = atom.neighbors[k];
            const int bond = atom.neighbor_bonds[k];
            // A skipped entry adds to no counter at all, not even total_h or heavy.
            if (nb < 0 || nb >= n || bond < 0 || bond >= mol->num_bonds) continue;
            const atom_t& other = mol->atoms[nb];
            const int z = other.element;
            if (z == ELEM_H) {
                ++env.total_h;
            } else {
                ++env.heavy;
            }
            if (other.aromatic) env.aromatic_neighbor = true;
            env.carbon += z == ELEM_C;
            env.nitrogen += z == ELEM_N;
            env.oxygen += z == ELEM_O;
            env.fluorine += z == ELEM_F;
            env.halogen += is_halogen_element(z);
            const bond_type_t type = mol->bonds[bond].type;
            // A bond of any other type still counts in the element totals and in heavy, but in
            // none of the per-bond-type groups.
            if (is_single_type_bond(type)) {
                ++env.single_type_bonds;
                env.single_carbon += z == ELEM_C;
                env.single_nitrogen += z == ELEM_N;
                env.single_oxygen += z == ELEM_O;
                env.single_halogen += is_halogen_element(z);
            } else if (type == BOND_DOUBLE) {
                ++env.double_bonds;
                env.double_carbon += z == ELEM_C;
                env.double_nitrogen += z == ELEM_N;
                env.double_oxygen += z == ELEM_O;
                env.double_sulfur += z == ELEM_S;
            } else if (type == BOND_TRIPLE) {
                ++env.triple_bonds;
                env.triple_carbon += z == ELEM_C;
                env.triple_nitrogen += z == ELEM_N;
            }
        }
    }
    return true;
}

int ring_size(const ring_t& ring) { return std::clamp(ring.size, 0, RING_MAX_SIZE); }

bool ring_contains(const ring_t& ring, int atom) {
    const int size = ring_size(ring);
    for (int k = 0; k < size; ++k) {
        if (ring.atoms[k] == atom) return true;
    }
    return false;
}

}  // namespace vorel::desc
