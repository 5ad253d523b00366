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
// independent cycle still has no ring (coronene gets 6 of its 7 rings, and
// cubane 4 of 5 in many atom orders). Only then a second step appends the
// shortest cycles that are independent over GF(2) of the rings already
// stored, drawn from Horton's candidate set, until the count is reached.
//
// A cycle of more than RING_MAX_SIZE atoms is never stored, whole or cut.
#include "canonicalizer/ring_finder_internal.hpp"
#include "utils/c_boundary.hpp"
#include "canonicalizer/molecule_internal.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <numeric>
#include <vector>

#include "utils/heap_array.hpp"

namespace {

using vorel::RingFinderOptions;

// Search storage for molecules of up to RING_FINDER_SCRATCH_ATOMS atoms; the
// search needs no allocation on the parsing path.
thread_local ring_finder_scratch_t tl_scratch;

// Limit of each bit matrix of the basis completion, in 64-bit words (32 MB);
// a larger ring system keeps the rings of the seed loop only.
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
    vorel::molecule_clear_bond_rings(mol);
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
        ++bond.num_rings;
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

// Marks as visited every atom of an acyclic side chain: atoms left with at
// most one neighbour when such atoms are peeled off repeatedly. No cycle runs
// through them, so bonds to them seed nothing and a search gains nothing from
// entering them. A search starts at a kept atom and reaches each side chain
// through its single kept attachment atom, which is queued before any chain
// atom; skipping the chains changes neither the order nor the parents of the
// kept atoms, so the rings are the same as with a search of every atom.
// Uses distance[] as the remaining-neighbour count and the queue as worklist.
void mark_side_chains(const molecule_t* mol, SearchSpace& s) {
    const int n = mol->num_atoms;
    bfs_queue_t& q = s.queue;
    q.back = 0;
    for (int a = 0; a < n; ++a) {
        const atom_t& atom = mol->atoms[a];
        const int count = neighbor_count(atom);
        int degree = 0;
        for (int j = 0; j < count; ++j) degree += valid_atom(mol, atom.neighbors[j]) ? 1 : 0;
        s.distance[a] = degree;
        s.visited[a] = degree <= 1;
        if (s.visited[a]) q.data[q.back++] = a;
    }
    for (int head = 0; head < q.back; ++head) {
        const atom_t& atom = mol->atoms[q.data[head]];
        const int count = neighbor_count(atom);
        for (int j = 0; j < count; ++j) {
            const int nb = atom.neighbors[j];
            if (!valid_atom(mol, nb) || s.visited[nb] || --s.distance[nb] > 1) continue;
            s.visited[nb] = true;
            q.data[q.back++] = nb;
        }
    }
    std::fill_n(s.distance, n, -1);
    q.front = q.back = 0;
}

void seed_loop(molecule_t* mol, SearchSpace& s, int expected_rings, const RingFinderOptions& options) {
    bfs_queue_t& q = s.queue;
    mark_side_chains(mol, s);

    for (int i = 0; i < mol->num_bonds && mol->num_rings < expected_rings; ++i) {
        const bond_t& seed = mol->bonds[i];
        if (seed.in_ring) continue;
        const int start = seed.atom1;
        const int end = seed.atom2;
        if (!valid_atom(mol, start) || !valid_atom(mol, end) || start == end) continue;
        if (s.visited[start] || s.visited[end]) continue;  // a side-chain bond

        q.front = q.back = 0;
        queue_push(q, start, -1, -1);
        s.visited[start] = true;
        s.distance[start] = 0;

        // A ring of more than RING_MAX_SIZE atoms is not stored, so the search
        // stops at that depth: on a large macrocycle every bond seeds one, and
        // unbounded searches would cost n^2.
        bool done = false;
        while (q.front < q.back && !done) {
            const int curr = q.data[q.front++];
            if (s.distance[curr] + 1 >= RING_MAX_SIZE) break;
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

        // Every atom this search touched is in its queue; side-chain marks stay.
        for (int k = 0; k < q.back; ++k) {
            s.visited[q.data[k]] = false;
            s.distance[q.data[k]] = -1;
        }
    }
}

// ---------------------------------------------------------------------------
// Basis completion

// Allocates through the non-throwing operator new, like the library's other
// buffers, and reports failure as std::bad_alloc, which complete_basis turns
// into VOREL_ERROR_MEMORY.
template <typename T>
struct BufferAllocator {
    using value_type = T;
    BufferAllocator() = default;
    template <typename U>
    BufferAllocator(const BufferAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        void* p = ::operator new(n * sizeof(T), std::nothrow);
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }
    template <typename U>
    bool operator==(const BufferAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T>
using Vec = std::vector<T, BufferAllocator<T>>;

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
//
// Candidates are Horton's: for each root atom, a breadth-first tree, and for
// each non-tree bond (x, y) whose tree paths to the root meet only there, the
// cycle root..x, y..root. They are tried shortest first (ties by root, then
// bond) and kept when independent of the rings held so far.
//
// Independence is decided with witnesses (de Pina): vectors over the bonds
// left out of a spanning tree of the system, one per missing ring, each
// orthogonal to every ring held. A cycle is independent exactly when it has
// odd overlap with some witness. Each witness is a bit of a per-bond mask, so
// the overlap of a tree path is carried down the search tree and a candidate
// is checked in constant time; after a ring is added the witnesses are
// updated to stay orthogonal to it.
//
// The work is capped for very large ring systems; past the cap the system
// keeps the rings found so far. Throws std::bad_alloc when memory runs out.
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
        column_.assign(m_, -1);
        order_.reserve(n_);
        for (int c = 0; c < num_systems_ && mol_->num_rings < expected_rings_ && !over_budget(); ++c) {
            complete_system(c);
        }
    }

private:
    using Word = std::uint64_t;

    // Elementary steps (neighbour checks, word operations) allowed per call,
    // a few hundred milliseconds; fullerenes and nanotubes of thousands of
    // atoms need far less.
    static constexpr std::uint64_t kWorkBudget = std::uint64_t{1} << 26;
    // Candidates gathered at once (20 bytes each).
    static constexpr std::size_t kMaxCandidates = std::size_t{1} << 22;

    bool over_budget() const { return work_ > kWorkBudget; }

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
        Vec<int> system_of_root(n_, -1);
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
        Vec<int> fill(atom_start_.begin(), atom_start_.end() - 1);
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

    // The witness mask of a bond (all zero for spanning-tree bonds).
    const Word* witness_mask(int bond) const {
        const int col = column_[bond];
        return col >= 0 ? witness_.data() + static_cast<std::size_t>(col) * mask_words_ : zero_mask_.data();
    }

    Word* parity(int atom) { return parity_.data() + static_cast<std::size_t>(atom) * mask_words_; }

    // Breadth-first search over ring bonds from `root`, expanding atoms
    // closer than max_depth. Records depth, tree parent and parent bond, for
    // each atom the child of the root its tree path passes through, and the
    // witness parity of that path.
    void search(int root, int max_depth) {
        for (int a : order_) depth_[a] = -1;
        order_.clear();
        depth_[root] = 0;
        parent_[root] = -1;
        parent_bond_[root] = -1;
        top_[root] = root;
        std::fill_n(parity(root), mask_words_, 0);
        order_.push_back(root);
        for (std::size_t head = 0; head < order_.size(); ++head) {
            const int u = order_[head];
            if (depth_[u] >= max_depth) continue;
            const int count = neighbor_count(mol_->atoms[u]);
            work_ += static_cast<std::uint64_t>(count);
            for (int j = 0, nb, b; j < count; ++j) {
                if (!ring_edge(u, j, nb, b) || depth_[nb] >= 0) continue;
                depth_[nb] = depth_[u] + 1;
                parent_[nb] = u;
                parent_bond_[nb] = b;
                top_[nb] = u == root ? nb : top_[u];
                const Word* up = parity(u);
                const Word* w = witness_mask(b);
                Word* p = parity(nb);
                for (std::size_t k = 0; k < mask_words_; ++k) p[k] = up[k] ^ w[k];
                order_.push_back(nb);
            }
        }
        work_ += order_.size() * mask_words_;
    }

    // Horton candidates of the current search tree with length in [lo, hi]
    // that are independent of the rings held: a non-tree bond (x, y) whose
    // tree paths to the root meet only there, with odd witness overlap.
    void collect_candidates(int root, int lo, int hi) {
        for (int x : order_) {
            const int count = neighbor_count(mol_->atoms[x]);
            work_ += static_cast<std::uint64_t>(count);
            for (int j = 0, y, b; j < count; ++j) {
                if (!ring_edge(x, j, y, b) || y < x || depth_[y] < 0) continue;
                if (b == parent_bond_[x] || b == parent_bond_[y] || top_[x] == top_[y]) continue;
                const int length = depth_[x] + depth_[y] + 1;
                if (length < lo || length > hi) continue;
                const Word* px = parity(x);
                const Word* py = parity(y);
                const Word* w = witness_mask(b);
                bool independent = false;
                for (std::size_t k = 0; k < mask_words_ && !independent; ++k) independent = (px[k] ^ py[k] ^ w[k]) != 0;
                if (!independent) continue;
                if (candidates_.size() == kMaxCandidates) {
                    work_ = kWorkBudget + 1;
                    return;
                }
                candidates_.push_back({length, root, b, x, y});
            }
        }
    }

    // The candidate's cycle into path (root first, then down to x, then from
    // y back up) and its witness overlap into mask_; true when independent.
    bool build_cycle(const Candidate& cand, int* path) {
        std::fill(mask_.begin(), mask_.end(), 0);
        add_overlap(cand.bond);
        int len = depth_[cand.x] + 1;
        for (int u = cand.x, k = len - 1; k >= 0; u = parent_[u], --k) {
            path[k] = u;
            if (u != cand.root) add_overlap(parent_bond_[u]);
        }
        for (int u = cand.y; u != cand.root; u = parent_[u]) {
            path[len++] = u;
            add_overlap(parent_bond_[u]);
        }
        return std::any_of(mask_.begin(), mask_.end(), [](Word w) { return w != 0; });
    }

    void add_overlap(int bond) {
        const Word* w = witness_mask(bond);
        for (std::size_t k = 0; k < mask_words_; ++k) mask_[k] ^= w[k];
    }

    // Keeps the witnesses orthogonal to a ring just added, whose overlaps are
    // in mask_: one witness it overlaps is dropped and added to the others.
    void update_witnesses() {
        std::size_t jw = 0;
        while (mask_[jw] == 0) ++jw;
        const Word jbit = mask_[jw] & (~mask_[jw] + 1);
        mask_[jw] &= ~jbit;
        for (int col = 0; col < num_columns_; ++col) {
            Word* w = witness_.data() + static_cast<std::size_t>(col) * mask_words_;
            if ((w[jw] & jbit) == 0) continue;
            for (std::size_t k = 0; k < mask_words_; ++k) w[k] ^= mask_[k];
            w[jw] &= ~jbit;
        }
        work_ += static_cast<std::uint64_t>(num_columns_) * (mask_words_ + 1);
    }

    // Numbers the system's bonds outside a spanning tree as columns and
    // builds one witness per independent cycle the held rings miss. Returns
    // the number of witnesses (0 when there is nothing to add or no room).
    int build_witnesses(int c) {
        mask_words_ = 0;
        search(system_atoms_[atom_start_[c]], INT_MAX);
        for (std::size_t k = 1; k < order_.size(); ++k) column_[parent_bond_[order_[k]]] = -2;
        num_columns_ = 0;
        for (int k = bond_start_[c]; k < bond_start_[c + 1]; ++k) {
            int& col = column_[system_bonds_[k]];
            col = col == -2 ? -1 : num_columns_++;
        }

        // The held rings as rows over the columns, in reduced echelon form.
        const std::size_t row_words = (static_cast<std::size_t>(num_columns_) + 63) / 64;
        const int held = ring_start_[c + 1] - ring_start_[c];
        if (static_cast<std::size_t>(std::max(held, 1)) * row_words > kMaxBasisWords) return 0;
        Vec<Word> rows(static_cast<std::size_t>(held) * row_words, 0);
        Vec<int> pivots;
        Vec<Word> vec(row_words);
        auto row = [&](int r) { return rows.data() + static_cast<std::size_t>(r) * row_words; };
        auto has = [](const Word* v, int bit) { return ((v[bit >> 6] >> (bit & 63)) & 1) != 0; };
        for (int k = ring_start_[c]; k < ring_start_[c + 1] && !over_budget(); ++k) {
            const ring_t& ring = mol_->rings[system_rings_[k]];
            std::fill(vec.begin(), vec.end(), 0);
            for (int e = 0; e < std::min(ring.size, RING_MAX_SIZE); ++e) {
                const int b = ring.bonds[e];
                const int col = b >= 0 && b < m_ ? column_[b] : -1;
                if (col >= 0) vec[col >> 6] ^= Word{1} << (col & 63);
            }
            for (std::size_t r = 0; r < pivots.size(); ++r) {
                if (!has(vec.data(), pivots[r])) continue;
                const Word* src = row(static_cast<int>(r));
                for (std::size_t w = 0; w < row_words; ++w) vec[w] ^= src[w];
                work_ += row_words;
            }
            work_ += pivots.size();
            const auto nonzero = std::find_if(vec.begin(), vec.end(), [](Word w) { return w != 0; });
            if (nonzero == vec.end()) continue;
            const int pivot = static_cast<int>((nonzero - vec.begin()) * 64 + std::countr_zero(*nonzero));
            std::copy(vec.begin(), vec.end(), row(static_cast<int>(pivots.size())));
            pivots.push_back(pivot);
        }
        for (int r = static_cast<int>(pivots.size()) - 1; r >= 0 && !over_budget(); --r) {
            for (std::size_t later = r + 1; later < pivots.size(); ++later) {
                if (!has(row(r), pivots[later])) continue;
                const Word* src = row(static_cast<int>(later));
                for (std::size_t w = 0; w < row_words; ++w) row(r)[w] ^= src[w];
                work_ += row_words;
            }
        }
        if (over_budget()) return 0;

        // One witness per free column f: f itself plus the pivot of every
        // row that has f.
        Vec<char> is_pivot(num_columns_, 0);
        for (int p : pivots) is_pivot[p] = 1;
        Vec<int> free_columns;
        for (int col = 0; col < num_columns_; ++col) {
            if (!is_pivot[col]) free_columns.push_back(col);
        }
        const int count = static_cast<int>(free_columns.size());
        if (count == 0) return 0;
        mask_words_ = (static_cast<std::size_t>(count) + 63) / 64;
        if (static_cast<std::size_t>(std::max(num_columns_, n_)) * mask_words_ > kMaxBasisWords) {
            mask_words_ = 0;
            return 0;
        }
        witness_.assign(static_cast<std::size_t>(num_columns_) * mask_words_, 0);
        auto set = [&](int col, int t) { witness_[static_cast<std::size_t>(col) * mask_words_ + (t >> 6)] |= Word{1} << (t & 63); };
        for (int t = 0; t < count; ++t) set(free_columns[t], t);
        for (std::size_t r = 0; r < pivots.size(); ++r) {
            for (int t = 0; t < count; ++t) {
                if (has(row(static_cast<int>(r)), free_columns[t])) set(pivots[r], t);
            }
        }
        work_ += pivots.size() * static_cast<std::uint64_t>(count);
        zero_mask_.assign(mask_words_, 0);
        mask_.assign(mask_words_, 0);
        parity_.assign(static_cast<std::size_t>(n_) * mask_words_, 0);
        return count;
    }

    void complete_system(int c) {
        const int num_atoms = atom_start_[c + 1] - atom_start_[c];
        const int num_bonds = bond_start_[c + 1] - bond_start_[c];
        const int rank = num_bonds - num_atoms + 1;
        const int held = ring_start_[c + 1] - ring_start_[c];
        if (rank <= held) return;

        int missing = std::min(rank - held, build_witnesses(c));
        int path[RING_MAX_SIZE];
        int lo = 3;
        for (int hi : kLengthBands) {
            if (missing <= 0 || over_budget()) break;
            const int max_depth = hi / 2;
            candidates_.clear();
            for (int k = atom_start_[c]; k < atom_start_[c + 1] && !over_budget(); ++k) {
                const int root = system_atoms_[k];
                search(root, max_depth);
                collect_candidates(root, lo, hi);
            }
            std::sort(candidates_.begin(), candidates_.end());
            int searched_root = -1;
            for (const Candidate& cand : candidates_) {
                if (over_budget()) break;
                if (cand.root != searched_root) {
                    search(cand.root, max_depth);
                    searched_root = cand.root;
                }
                if (!build_cycle(cand, path)) continue;
                if (!store_ring(mol_, path, cand.length, options_)) continue;
                update_witnesses();
                if (--missing == 0 || mol_->num_rings >= expected_rings_) {
                    missing = 0;
                    break;
                }
            }
            lo = hi + 1;
        }

        for (int k = bond_start_[c]; k < bond_start_[c + 1]; ++k) column_[system_bonds_[k]] = -1;
        mask_words_ = 0;
    }

    molecule_t* mol_;
    const RingFinderOptions& options_;
    const int n_;
    const int m_;
    const int expected_rings_;
    std::uint64_t work_ = 0;

    Vec<int> uf_;
    Vec<int> system_of_;
    int num_systems_ = 0;
    Vec<int> atom_start_, bond_start_, ring_start_;
    Vec<int> system_atoms_, system_bonds_, system_rings_;

    Vec<int> depth_, parent_, parent_bond_, top_, order_;
    Vec<Candidate> candidates_;

    Vec<int> column_;        // per bond: witness column, -1 for none
    int num_columns_ = 0;
    std::size_t mask_words_ = 0;     // words of one witness mask
    Vec<Word> witness_;      // per column: the witnesses containing it
    Vec<Word> parity_;       // per atom: witness overlap of its tree path
    Vec<Word> mask_;
    Vec<Word> zero_mask_;
};

vorel_status_t complete_basis(molecule_t* mol, int expected_rings, const RingFinderOptions& options) {
    try {
        BasisCompletion(mol, expected_rings, options).run();
    } catch (const std::exception&) {  // only allocation failures are thrown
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
    molecule_touch(mol);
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
        if (n > INT_MAX / 2) return VOREL_ERROR_MEMORY;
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
    const vorel_status_t indexed = molecule_index_bond_rings(mol);
    if (indexed != VOREL_OK) {
        clear_ring_state(mol);
        return indexed;
    }
    mol->rings_computed = true;
    return VOREL_OK;
}

}  // namespace vorel

extern "C" {

VOREL_API vorel_status_t ring_finder_sssr(molecule_t* mol) try { return vorel::ring_finder_run(mol, {}); } catch (...) {
    return vorel::exception_status();
}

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
