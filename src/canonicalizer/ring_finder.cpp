// Ring perception: one smallest ring for each independent cycle of the graph.
//
// The main pass walks the bonds in index order. A bond not yet in any ring
// seeds a breadth-first search from its atom1 that may not use the bond
// itself; the first time the search reaches atom2, the search tree gives a
// shortest path back to atom1, and that path closed by the seed bond is stored
// as a ring. The pass ends when every independent cycle has a ring or the
// bonds run out.
//
// That greedy pass can finish with every bond already covered while some
// independent cycle still has no ring (cubane gets 4 of its 5 rings, coronene
// 6 of 7). When it falls short, a second step adds the shortest cycles that
// are independent over GF(2) of the rings already stored, drawn from Horton's
// candidate set, until the count is reached.
//
// A cycle of more than RING_MAX_SIZE atoms is never stored, whole or cut.
#include "canonicalizer/ring_finder_internal.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

#include "utils/heap_array.hpp"

namespace {

using vorel::RingFinderOptions;

// Search storage for molecules of up to RING_FINDER_SCRATCH_ATOMS atoms; the
// search needs no allocation on the parsing path.
thread_local ring_finder_scratch_t tl_scratch;

// Bit-matrix limit of the basis completion, in 64-bit words per component
// (32 MB); a larger ring system keeps the rings of the main pass only.
constexpr std::size_t kMaxBasisWords = std::size_t{1} << 22;

// Candidate cycles are gathered in length bands so that the searches of a
// band only go as deep as its longest cycle needs.
constexpr int kLengthBands[] = {8, 16, 32, 64, RING_MAX_SIZE};

inline int neighbor_count(const atom_t& atom) {
    return std::clamp(atom.num_neighbors, 0, ATOM_MAX_NEIGHBORS);
}

inline bool valid_atom(const molecule_t* mol, int idx) { return idx >= 0 && idx < mol->num_atoms; }

// Clears the rings and every ring count and membership of atoms and bonds.
void clear_ring_state(molecule_t* mol) {
    mol->num_rings = 0;
    for (int i = 0; i < mol->num_atoms; ++i) mol->atoms[i].ring_count = 0;
    for (int i = 0; i < mol->num_bonds; ++i) {
        mol->bonds[i].in_ring = false;
        mol->bonds[i].num_rings = 0;
    }
}

bool grow_rings(molecule_t* mol, const RingFinderOptions& options) {
    if (options.fail_ring_growth) return false;
    const int capacity = mol->rings != nullptr ? std::max(mol->rings_capacity, 0) : 0;
    if (capacity > INT_MAX / 2) return false;
    const int new_capacity = capacity > 0 ? capacity * 2 : 16;
    void* grown = std::realloc(mol->rings, sizeof(ring_t) * static_cast<std::size_t>(new_capacity));
    if (grown == nullptr) return false;
    mol->rings = static_cast<ring_t*>(grown);
    mol->rings_capacity = new_capacity;
    return true;
}

// Appends the cycle path[0..len) as a ring and records it on its atoms and
// bonds. Returns false (storing nothing) when the ring array cannot grow or
// the path does not fit a ring record.
bool store_ring(molecule_t* mol, const int* path, int len, const RingFinderOptions& options) {
    if (len < 3 || len > RING_MAX_SIZE) return false;
    if ((mol->rings == nullptr || mol->num_rings >= mol->rings_capacity) && !grow_rings(mol, options)) return false;

    const int index = mol->num_rings;
    ring_t& ring = mol->rings[index];
    std::memset(&ring, 0, sizeof ring);
    ring.size = len;
    ring.index = index;
    ring.aromatic = true;
    for (int k = 0; k < len; ++k) {
        ring.atoms[k] = path[k];
        mol->atoms[path[k]].ring_count++;
    }
    for (int k = 0; k < len; ++k) {
        const int b = vorel::ring_finder_bond_between(mol, path[k], path[(k + 1) % len]);
        ring.bonds[k] = b;
        if (b < 0) continue;
        bond_t& bond = mol->bonds[b];
        bond.in_ring = true;
        if (!bond.aromatic) ring.aromatic = false;
        if (bond.num_rings < BOND_MAX_RINGS) bond.ring_ids[bond.num_rings++] = index;
    }
    mol->num_rings++;
    return true;
}

// ---------------------------------------------------------------------------
// Seed loop

struct SearchSpace {
    bool* visited;
    int* distance;
    int* ring_path;
    bfs_queue_t queue;
};

inline void queue_push(bfs_queue_t& q, int atom, int parent, int parent_bond) {
    q.data[q.back] = atom;
    q.parent[q.back] = parent;
    q.parent_bond[q.back] = parent_bond;
    q.back++;
}

// Traces the search tree from `end` (the last queue entry) back to the start
// atom into ring_path; returns the path length, or 0 when the tree does not
// lead back to the start within RING_MAX_SIZE atoms.
int trace_ring(SearchSpace& s, int end) {
    const bfs_queue_t& q = s.queue;
    if (s.distance[end] + 1 > RING_MAX_SIZE) return 0;
    int pos = q.back - 1;
    if (pos < 0 || q.data[pos] != end) return 0;
    int len = 0;
    s.ring_path[len++] = end;
    while (q.parent[pos] != -1) {
        if (len == RING_MAX_SIZE) return 0;
        const int parent = q.parent[pos];
        // Each atom is queued once, and a parent is queued before its child.
        int found = -1;
        for (int k = pos - 1; k >= 0; --k) {
            if (q.data[k] == parent) {
                found = k;
                break;
            }
        }
        if (found < 0) return 0;
        s.ring_path[len++] = parent;
        pos = found;
    }
    return len;
}

void seed_loop(molecule_t* mol, SearchSpace& s, int expected_rings, const RingFinderOptions& options) {
    const int n = mol->num_atoms;
    bfs_queue_t& q = s.queue;
    std::fill_n(s.visited, n, false);
    std::fill_n(s.distance, n, -1);
    q.front = q.back = 0;

    for (int i = 0; i < mol->num_bonds && mol->num_rings < expected_rings; ++i) {
        const bond_t& seed = mol->bonds[i];
        if (seed.in_ring) continue;
        const int start = seed.atom1;
        const int end = seed.atom2;
        if (!valid_atom(mol, start) || !valid_atom(mol, end) || start == end) continue;

        // Every atom the previous search touched is in its queue.
        for (int k = 0; k < q.back; ++k) {
            s.visited[q.data[k]] = false;
            s.distance[q.data[k]] = -1;
        }
        q.front = q.back = 0;
        queue_push(q, start, -1, -1);
        s.visited[start] = true;
        s.distance[start] = 0;

        bool done = false;
        while (q.front < q.back && !done) {
            const int curr = q.data[q.front++];
            const atom_t& atom = mol->atoms[curr];
            const int count = neighbor_count(atom);
            for (int j = 0; j < count; ++j) {
                const int nb = atom.neighbors[j];
                const int nb_bond = atom.neighbor_bonds[j];
                if (nb_bond == i || !valid_atom(mol, nb) || s.visited[nb]) continue;
                s.visited[nb] = true;
                s.distance[nb] = s.distance[curr] + 1;
                if (q.back < q.capacity) queue_push(q, nb, curr, nb_bond);
                if (nb == end) {
                    const int len = trace_ring(s, end);
                    if (len > 2) store_ring(mol, s.ring_path, len, options);
                    done = true;
                    break;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Basis completion

struct Candidate {
    int length;
    int root;
    int bond;
    int x;
    int y;
    bool operator<(const Candidate& o) const {
        if (length != o.length) return length < o.length;
        if (root != o.root) return root < o.root;
        if (bond != o.bond) return bond < o.bond;
        if (x != o.x) return x < o.x;
        return y < o.y;
    }
};

// Adds shortest cycles, independent of the stored rings, to every ring system
// (connected set of ring bonds) that has fewer rings than independent cycles.
// Every cycle of at most RING_MAX_SIZE atoms consists of ring bonds once the
// seed loop has run over all bonds, so the search is confined to them.
// Throws std::bad_alloc when memory runs out.
class BasisCompletion {
public:
    BasisCompletion(molecule_t* mol, int expected_rings, const RingFinderOptions& options)
        : mol_(mol), options_(options), n_(mol->num_atoms), m_(mol->num_bonds), expected_rings_(expected_rings) {}

    void run() {
        find_ring_systems();
        depth_.assign(n_, -1);
        parent_.assign(n_, -1);
        parent_bond_.assign(n_, -1);
        top_.assign(n_, -1);
        local_bond_.assign(m_, -1);
        order_.reserve(n_);
        for (int c = 0; c < num_systems_ && mol_->num_rings < expected_rings_; ++c) complete_system(c);
    }

private:
    // True when neighbour slot j of atom a is a ring bond to a valid atom.
    bool ring_edge(int a, int j, int& nb, int& b) const {
        const atom_t& atom = mol_->atoms[a];
        nb = atom.neighbors[j];
        b = atom.neighbor_bonds[j];
        return nb >= 0 && nb < n_ && nb != a && b >= 0 && b < m_ && mol_->bonds[b].in_ring;
    }

    int find(int a) {
        while (uf_[a] != a) {
            uf_[a] = uf_[uf_[a]];
            a = uf_[a];
        }
        return a;
    }

    void find_ring_systems() {
        uf_.resize(n_);
        std::iota(uf_.begin(), uf_.end(), 0);
        system_of_.assign(n_, -1);
        for (int a = 0; a < n_; ++a) {
            const int count = neighbor_count(mol_->atoms[a]);
            for (int j = 0, nb, b; j < count; ++j) {
                if (ring_edge(a, j, nb, b)) uf_[find(a)] = find(nb);
            }
        }
        // Systems are numbered in the order of their lowest atom.
        std::vector<int> system_of_root(n_, -1);
        for (int a = 0; a < n_; ++a) {
            const int count = neighbor_count(mol_->atoms[a]);
            bool on_ring_bond = false;
            for (int j = 0, nb, b; j < count && !on_ring_bond; ++j) on_ring_bond = ring_edge(a, j, nb, b);
            if (!on_ring_bond) continue;
            const int root = find(a);
            if (system_of_root[root] < 0) system_of_root[root] = num_systems_++;
            system_of_[a] = system_of_root[root];
        }

        atom_start_.assign(num_systems_ + 1, 0);
        bond_start_.assign(num_systems_ + 1, 0);
        ring_start_.assign(num_systems_ + 1, 0);
        for (int a = 0; a < n_; ++a) {
            if (system_of_[a] >= 0) atom_start_[system_of_[a] + 1]++;
        }
        for (int b = 0; b < m_; ++b) {
            const int c = bond_system(b);
            if (c >= 0) bond_start_[c + 1]++;
        }
        for (int r = 0; r < mol_->num_rings; ++r) {
            const int c = ring_system(r);
            if (c >= 0) ring_start_[c + 1]++;
        }
        for (int c = 0; c < num_systems_; ++c) {
            atom_start_[c + 1] += atom_start_[c];
            bond_start_[c + 1] += bond_start_[c];
            ring_start_[c + 1] += ring_start_[c];
        }
        system_atoms_.resize(atom_start_[num_systems_]);
        system_bonds_.resize(bond_start_[num_systems_]);
        system_rings_.resize(ring_start_[num_systems_]);
        std::vector<int> fill(atom_start_.begin(), atom_start_.end() - 1);
        for (int a = 0; a < n_; ++a) {
            if (system_of_[a] >= 0) system_atoms_[fill[system_of_[a]]++] = a;
        }
        fill.assign(bond_start_.begin(), bond_start_.end() - 1);
        for (int b = 0; b < m_; ++b) {
            const int c = bond_system(b);
            if (c >= 0) system_bonds_[fill[c]++] = b;
        }
        fill.assign(ring_start_.begin(), ring_start_.end() - 1);
        for (int r = 0; r < mol_->num_rings; ++r) {
            const int c = ring_system(r);
            if (c >= 0) system_rings_[fill[c]++] = r;
        }
    }

    int bond_system(int b) const {
        const bond_t& bond = mol_->bonds[b];
        if (!bond.in_ring || !valid_atom(mol_, bond.atom1) || !valid_atom(mol_, bond.atom2)) return -1;
        const int c = system_of_[bond.atom1];
        return c == system_of_[bond.atom2] ? c : -1;
    }

    int ring_system(int r) const {
        const ring_t& ring = mol_->rings[r];
        if (ring.size < 1 || !valid_atom(mol_, ring.atoms[0])) return -1;
        return system_of_[ring.atoms[0]];
    }

    // Breadth-first search over ring bonds from `root`, expanding atoms
    // closer than max_depth. Records depth, tree parent and parent bond, and
    // for each atom the child of the root its tree path passes through.
    void search(int root, int max_depth) {
        for (int a : order_) depth_[a] = -1;
        order_.clear();
        depth_[root] = 0;
        parent_[root] = -1;
        parent_bond_[root] = -1;
        top_[root] = root;
        order_.push_back(root);
        for (std::size_t head = 0; head < order_.size(); ++head) {
            const int u = order_[head];
            if (depth_[u] >= max_depth) continue;
            const int count = neighbor_count(mol_->atoms[u]);
            for (int j = 0, nb, b; j < count; ++j) {
                if (!ring_edge(u, j, nb, b) || depth_[nb] >= 0) continue;
                depth_[nb] = depth_[u] + 1;
                parent_[nb] = u;
                parent_bond_[nb] = b;
                top_[nb] = u == root ? nb : top_[u];
                order_.push_back(nb);
            }
        }
    }

    // Horton candidates of the current search tree with length in [lo, hi]:
    // a non-tree bond (x, y) whose tree paths to the root meet only there.
    void collect_candidates(int root, int lo, int hi) {
        for (int x : order_) {
            const int count = neighbor_count(mol_->atoms[x]);
            for (int j = 0, y, b; j < count; ++j) {
                if (!ring_edge(x, j, y, b) || y < x || depth_[y] < 0) continue;
                if (b == parent_bond_[x] || b == parent_bond_[y] || top_[x] == top_[y]) continue;
                const int length = depth_[x] + depth_[y] + 1;
                if (length >= lo && length < hi) candidates_.push_back({length, root, b, x, y});
            }
        }
    }

    // The candidate's cycle into path (root first, then down to x, then from
    // y back up) and its bond set into vec_. False when a bond of the cycle
    // lies outside the ring system (only in an inconsistent molecule).
    bool build_cycle(const Candidate& cand, int* path) {
        std::fill(vec_.begin(), vec_.end(), 0);
        bool ok = flip(cand.bond);
        int len = depth_[cand.x] + 1;
        for (int u = cand.x, k = len - 1; k >= 0; u = parent_[u], --k) {
            path[k] = u;
            if (u != cand.root) ok = flip(parent_bond_[u]) && ok;
        }
        for (int u = cand.y; u != cand.root; u = parent_[u]) {
            path[len++] = u;
            ok = flip(parent_bond_[u]) && ok;
        }
        return ok;
    }

    bool flip(int bond) {
        const int bit = local_bond_[bond];
        if (bit < 0) return false;
        vec_[bit >> 6] ^= std::uint64_t{1} << (bit & 63);
        return true;
    }

    // Reduces vec_ by the basis rows; true when something independent remains.
    bool reduce() {
        for (int r = 0; r < num_rows_; ++r) {
            const int p = pivots_[r];
            if ((vec_[p >> 6] >> (p & 63)) & 1) {
                const std::uint64_t* row = &basis_[static_cast<std::size_t>(r) * words_];
                for (std::size_t w = 0; w < words_; ++w) vec_[w] ^= row[w];
            }
        }
        for (std::size_t w = 0; w < words_; ++w) {
            if (vec_[w] != 0) return true;
        }
        return false;
    }

    // Adds the reduced vec_ as a basis row.
    void insert() {
        std::size_t w = 0;
        while (vec_[w] == 0) ++w;
        pivots_[num_rows_] = static_cast<int>(w * 64 + static_cast<std::size_t>(std::countr_zero(vec_[w])));
        std::copy(vec_.begin(), vec_.end(), basis_.begin() + static_cast<std::ptrdiff_t>(num_rows_ * words_));
        num_rows_++;
    }

    void complete_system(int c) {
        const int num_atoms = atom_start_[c + 1] - atom_start_[c];
        const int num_bonds = bond_start_[c + 1] - bond_start_[c];
        const int rank = num_bonds - num_atoms + 1;
        const int stored = ring_start_[c + 1] - ring_start_[c];
        if (rank <= stored) return;

        words_ = (static_cast<std::size_t>(num_bonds) + 63) / 64;
        if (static_cast<std::size_t>(rank) * words_ > kMaxBasisWords) return;
        for (int k = bond_start_[c]; k < bond_start_[c + 1]; ++k) local_bond_[system_bonds_[k]] = k - bond_start_[c];
        basis_.assign(static_cast<std::size_t>(rank) * words_, 0);
        pivots_.assign(rank, -1);
        vec_.assign(words_, 0);
        num_rows_ = 0;

        for (int k = ring_start_[c]; k < ring_start_[c + 1]; ++k) {
            const ring_t& ring = mol_->rings[system_rings_[k]];
            std::fill(vec_.begin(), vec_.end(), 0);
            for (int e = 0; e < ring.size && e < RING_MAX_SIZE; ++e) {
                const int b = ring.bonds[e];
                if (b >= 0 && b < m_) flip(b);
            }
            if (num_rows_ < rank && reduce()) insert();
        }

        int missing = rank - num_rows_;
        int path[RING_MAX_SIZE];
        int lo = 3;
        for (int hi : kLengthBands) {
            if (missing <= 0) break;
            const int max_depth = hi / 2;
            candidates_.clear();
            for (int k = atom_start_[c]; k < atom_start_[c + 1]; ++k) {
                const int root = system_atoms_[k];
                search(root, max_depth);
                collect_candidates(root, lo, hi);
            }
            std::sort(candidates_.begin(), candidates_.end());
            int searched_root = -1;
            for (const Candidate& cand : candidates_) {
                if (cand.root != searched_root) {
                    search(cand.root, max_depth);
                    searched_root = cand.root;
                }
                if (!build_cycle(cand, path) || !reduce()) continue;
                if (!store_ring(mol_, path, cand.length, options_)) continue;
                insert();
                if (--missing == 0 || mol_->num_rings >= expected_rings_) {
                    missing = 0;
                    break;
                }
            }
            lo = hi + 1;
        }

        for (int k = bond_start_[c]; k < bond_start_[c + 1]; ++k) local_bond_[system_bonds_[k]] = -1;
    }

    molecule_t* mol_;
    const RingFinderOptions& options_;
    const int n_;
    const int m_;
    const int expected_rings_;

    std::vector<int> uf_;
    std::vector<int> system_of_;
    int num_systems_ = 0;
    std::vector<int> atom_start_, bond_start_, ring_start_;
    std::vector<int> system_atoms_, system_bonds_, system_rings_;

    std::vector<int> depth_, parent_, parent_bond_, top_, order_;
    std::vector<Candidate> candidates_;

    std::vector<int> local_bond_;
    std::size_t words_ = 0;
    std::vector<std::uint64_t> basis_;
    std::vector<int> pivots_;
    int num_rows_ = 0;
    std::vector<std::uint64_t> vec_;
};

vorel_status_t complete_basis(molecule_t* mol, int expected_rings, const RingFinderOptions& options) {
    if (options.fail_allocations) return VOREL_ERROR_MEMORY;
    try {
        BasisCompletion(mol, expected_rings, options).run();
    } catch (const std::bad_alloc&) {
        return VOREL_ERROR_MEMORY;
    }
    return VOREL_OK;
}

}  // namespace

namespace vorel {

int ring_finder_bond_between(const molecule_t* mol, int atom1, int atom2) {
    if (!valid_atom(mol, atom1)) return -1;
    const atom_t& atom = mol->atoms[atom1];
    const int count = neighbor_count(atom);
    for (int j = 0; j < count; ++j) {
        if (atom.neighbors[j] == atom2) {
            const int b = atom.neighbor_bonds[j];
            return b >= 0 && b < mol->num_bonds ? b : -1;
        }
    }
    return -1;
}

vorel_status_t ring_finder_run(molecule_t* mol, const RingFinderOptions& options) {
    if (mol == nullptr) return VOREL_ERROR_INVALID_INPUT;
    if (mol->num_atoms < 0 || mol->num_bonds < 0 || (mol->num_atoms > 0 && mol->atoms == nullptr) ||
        (mol->num_bonds > 0 && mol->bonds == nullptr)) {
        return VOREL_ERROR_INVALID_INPUT;
    }

    clear_ring_state(mol);
    const vorel_status_t fragments = molecule_find_fragments(mol);
    if (fragments != VOREL_OK) return fragments;

    const int n = mol->num_atoms;
    const int expected_rings = mol->num_bonds + mol->num_fragments - n;
    if (expected_rings <= 0) {
        mol->rings_computed = true;
        return VOREL_OK;
    }

    SearchSpace space{};
    vorel::HeapArray<bool> visited;
    vorel::HeapArray<int> distance, ring_path, queue_data, queue_parent, queue_parent_bond;
    if (n <= RING_FINDER_SCRATCH_ATOMS && !options.force_heap) {
        ring_finder_scratch_t& scratch = tl_scratch;
        space = {scratch.visited, scratch.distance, scratch.ring_path,
                 {scratch.queue_data, scratch.queue_parent, scratch.queue_parent_bond, 0, 0,
                  RING_FINDER_SCRATCH_QUEUE, false}};
    } else {
        if (options.fail_allocations || n > INT_MAX / 2) return VOREL_ERROR_MEMORY;
        const std::size_t queue_capacity = 2 * static_cast<std::size_t>(n);
        visited = vorel::HeapArray<bool>(n);
        distance = vorel::HeapArray<int>(n);
        ring_path = vorel::HeapArray<int>(RING_MAX_SIZE);
        queue_data = vorel::HeapArray<int>(queue_capacity);
        queue_parent = vorel::HeapArray<int>(queue_capacity);
        queue_parent_bond = vorel::HeapArray<int>(queue_capacity);
        if (!visited.ok() || !distance.ok() || !ring_path.ok() || !queue_data.ok() || !queue_parent.ok() ||
            !queue_parent_bond.ok()) {
            return VOREL_ERROR_MEMORY;
        }
        space = {visited.get(), distance.get(), ring_path.get(),
                 {queue_data.get(), queue_parent.get(), queue_parent_bond.get(), 0, 0,
                  static_cast<int>(queue_capacity), true}};
    }

    seed_loop(mol, space, expected_rings, options);

    if (options.complete_basis && mol->num_rings < expected_rings) {
        const vorel_status_t status = complete_basis(mol, expected_rings, options);
        if (status != VOREL_OK) {
            clear_ring_state(mol);
            return status;
        }
    }
    mol->rings_computed = true;
    return VOREL_OK;
}

}  // namespace vorel

extern "C" {

VOREL_API vorel_status_t ring_finder_sssr(molecule_t* mol) { return vorel::ring_finder_run(mol, {}); }

VOREL_API vorel_status_t molecule_find_rings(molecule_t* mol) { return ring_finder_sssr(mol); }

VOREL_API int ring_finder_atom_ring_count(const molecule_t* mol, int atom_idx) {
    if (mol == nullptr || !valid_atom(mol, atom_idx)) return 0;
    return mol->atoms[atom_idx].ring_count;
}

VOREL_API int ring_finder_bond_ring_count(const molecule_t* mol, int bond_idx) {
    if (mol == nullptr || bond_idx < 0 || bond_idx >= mol->num_bonds) return 0;
    return mol->bonds[bond_idx].num_rings;
}

}  // extern "C"
