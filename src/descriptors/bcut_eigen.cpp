/*
 * Computes the extreme eigenvalues of Burden matrices. These have a property on the diagonal, bond
 * weights at bonded heavy-atom pairs and 0.001 at every other off-diagonal entry.
 * BurdenGraph::compute maps atoms to heavy indices and collects one weighted edge per bonded pair.
 * For graphs above kDenseMaxAtoms, it also precomputes a sparse minimum-degree elimination
 * structure. burden_extremes uses that structure for bisection with inertia counts in count_below,
 * and otherwise falls back to dense Householder tridiagonalisation plus QL; Jacobi is a third
 * dense route. Each route returns the three largest and three smallest eigenvalues, and returns
 * zeros below two heavy atoms.
 */
#include "descriptors/bcut_eigen.hpp"

#include "descriptors/atom_terms.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <set>

namespace vorel::desc {

namespace {

// The value of every non-bonded off-diagonal entry. The sparse path treats it as a rank-one term,
// so bonded entries of C become weight - 0.001 and non-bonded ones become 0.
constexpr double kOffDiagonal = 0.001;
constexpr int kMaxSweeps = 50;

// The aromatic flag is checked before the type, so an aromatic bond typed double gets 0.1 ×
// sqrt(1.5) ≈ 0.122, not 0.141.
double bond_weight(const bond_t& bond) {
    if (bond.aromatic) return 0.1 * std::sqrt(1.5);
    if (bond.type == BOND_DOUBLE) return 0.1 * std::sqrt(2.0);
    if (bond.type == BOND_TRIPLE) return 0.1 * std::sqrt(3.0);
    return 0.1;
}

// Expects e sorted in descending order. Slots 0 to 2 hold the largest three and slots 3 to 5 the
// smallest three, smallest first. With n = 2, slots 2 and 5 stay 0.
std::array<double, 6> extremes_of_sorted(std::span<const double> e) {
    const std::size_t n = e.size();
    std::array<double, 6> out{};
    if (n < 2) return out;
    out[0] = e[0];
    out[1] = e[1];
    out[2] = n >= 3 ? e[2] : 0.0;
    out[3] = e[n - 1];
    out[4] = e[n - 2];
    out[5] = n >= 3 ? e[n - 3] : 0.0;
    return out;
}

// Minimum-degree elimination order of the bond graph and the fill it causes;
// then, per position, the later positions it is joined to (the entries of its
// row of L) and the entry updates its elimination makes.
void build_elimination_structure(BurdenGraph& g) {
    const int n = g.n;
    std::vector<std::vector<int>> adj(static_cast<std::size_t>(n));
    for (const BurdenEdge& e : g.edges) {
        adj[e.i].push_back(e.j);
        adj[e.j].push_back(e.i);
    }
    std::vector<std::vector<int>> later(static_cast<std::size_t>(n));
    std::vector<int> position(static_cast<std::size_t>(n), -1);
    g.order.assign(static_cast<std::size_t>(n), -1);
    // Remaining vertices by (current degree, index): the first is the one of
    // least degree, the lowest-numbered among equals.
    std::set<std::pair<std::size_t, int>> by_degree;
    // Keying by the pair (degree, index) makes begin() the least-degree, lowest-index vertex. A
    // vertex must be erased with its old degree before that degree changes, then reinserted.
    for (int v = 0; v < n; ++v) by_degree.insert({adj[v].size(), v});
    for (int step = 0; step < n; ++step) {
        const int best = by_degree.begin()->second;
        by_degree.erase(by_degree.begin());
        g.order[step] = best;
        position[best] = step;
        const std::vector<int> nbrs = adj[best];
        for (const int a : nbrs) by_degree.erase({adj[a].size(), a});
        for (const int a : nbrs) {
            auto& list = adj[a];
            // Removing the eliminated vertex from its neighbours' lists keeps it out of later
            // degrees and fill.
            list.erase(std::find(list.begin(), list.end(), best));
        }
        // Fill makes the remaining neighbours a clique. For example, eliminating a vertex joined
        // to a, b and c adds any missing a-b, a-c and b-c edges.
        for (std::size_t x = 0; x < nbrs.size(); ++x) {
            for (std::size_t y = x + 1; y < nbrs.size(); ++y) {
                const int a = nbrs[x];
                const int b = nbrs[y];
                if (std::find(adj[a].begin(), adj[a].end(), b) == adj[a].end()) {
                    adj[a].push_back(b);
                    adj[b].push_back(a);
                }
            }
        }
        for (const int a : nbrs) by_degree.insert({adj[a].size(), a});
        // These neighbours are all eliminated later, so they form the entries of best's row of L.
        later[best] = nbrs;
    }

    // Bond weights by atom pair, for the initial values of the entries.
    std::vector<std::vector<std::pair<int, double>>> weights(static_cast<std::size_t>(n));
    for (const BurdenEdge& e : g.edges) {
        weights[e.i].push_back({e.j, e.weight});
        weights[e.j].push_back({e.i, e.weight});
    }

    g.entry_offsets.assign(static_cast<std::size_t>(n) + 1, 0);
    g.entry_column.clear();
    g.entry_initial.clear();
    for (int k = 0; k < n; ++k) {
        const int v = g.order[k];
        std::vector<int> columns;
        columns.reserve(later[v].size());
        for (const int u : later[v]) columns.push_back(position[u]);
        std::sort(columns.begin(), columns.end());
        for (const int c : columns) {
            const int u = g.order[c];
            // Fill entries start at 0, which is exactly C's value for a non-bonded pair.
            double initial = 0.0;  // fill
            for (const auto& [other, w] : weights[v]) {
                if (other == u) initial = w - kOffDiagonal;
            }
            g.entry_column.push_back(c);
            g.entry_initial.push_back(initial);
        }
        g.entry_offsets[k + 1] = static_cast<int>(g.entry_column.size());
    }

    g.update_offsets.assign(static_cast<std::size_t>(n) + 1, 0);
    g.updates.clear();
    for (int k = 0; k < n; ++k) {
        for (int x = g.entry_offsets[k]; x < g.entry_offsets[k + 1]; ++x) {
            // For each pair of entries in row k (columns sorted, so row < column), eliminating k
            // subtracts value[x] × value[y] / pivot from entry (row, column). Because fill made
            // k's later neighbours a clique, column is always among row's later positions, so
            // target is always found.
            for (int y = x + 1; y < g.entry_offsets[k + 1]; ++y) {
                const int row = g.entry_column[x];
                const int column = g.entry_column[y];
                int target = -1;
                for (int t = g.entry_offsets[row]; t < g.entry_offsets[row + 1]; ++t) {
                    if (g.entry_column[t] == column) target = t;
                }
                g.updates.push_back({x, y, target});
            }
        }
        g.update_offsets[k + 1] = static_cast<int>(g.updates.size());
    }
}

// diag and border are kept per elimination position, and value per stored entry; all three are
// reset on every count.
struct CountScratch {
    std::vector<double> diag;
    std::vector<double> value;
    std::vector<double> border;
};

// Number of eigenvalues of the Burden matrix below sigma, from the pivot
// signs of the bordered matrix [[C - sigma I, u], [u^T, -1]] with
// u = sqrt(0.001) * ones, C = Burden matrix - 0.001 * ones * ones^T; the
// border's own -1 accounts for one negative pivot.
int count_below(const BurdenGraph& g, std::span<const double> property, double sigma, double pivmin,
                CountScratch& s) {
    const int n = g.n;
    // Position k holds heavy atom order[k], and C's diagonal is property - 0.001.
    for (int k = 0; k < n; ++k) s.diag[k] = property[g.order[k]] - kOffDiagonal - sigma;
    std::copy(g.entry_initial.begin(), g.entry_initial.end(), s.value.begin());
    std::fill(s.border.begin(), s.border.end(), std::sqrt(kOffDiagonal));
    double border_pivot = -1.0;
    int negative = 0;
    for (int k = 0; k < n; ++k) {
        double pivot = s.diag[k];
        // A pivot too close to zero is replaced by -pivmin, which avoids dividing by nearly zero
        // and counts that pivot as negative.
        if (std::fabs(pivot) < pivmin) pivot = -pivmin;
        if (pivot < 0.0) ++negative;
        const double inverse = 1.0 / pivot;
        const double bk = s.border[k];
        // Eliminating position k updates the diagonals of its later neighbours and their border
        // entries.
        for (int e = g.entry_offsets[k]; e < g.entry_offsets[k + 1]; ++e) {
            const int column = g.entry_column[e];
            const double x = s.value[e];
            s.diag[column] -= x * x * inverse;
            s.border[column] -= x * bk * inverse;
        }
        for (int u = g.update_offsets[k]; u < g.update_offsets[k + 1]; ++u) {
            const auto& [a, b, target] = g.updates[u];
            s.value[target] -= s.value[a] * s.value[b] * inverse;
        }
        // The border pivot collects the Schur complement of the border row and is only tested
        // after all n eliminations.
        border_pivot -= bk * bk * inverse;
    }
    if (std::fabs(border_pivot) < pivmin) border_pivot = -pivmin;
    if (border_pivot < 0.0) ++negative;
    // Subtracting 1 removes the border's own negative pivot, leaving the count of eigenvalues of
    // the Burden matrix below sigma.
    return negative - 1;
}

}  // namespace

bool BurdenGraph::compute(const molecule_t* mol) {
    try {
        n = 0;
        atom_of_heavy.clear();
        edges.clear();
        order.clear();
        // A negative num_atoms is treated as zero atoms. Hydrogens get no heavy index, so any bond
        // touching one is dropped below.
        const int atoms = std::max(mol->num_atoms, 0);
        std::vector<int> heavy_of_atom(static_cast<std::size_t>(atoms), -1);
        for (int i = 0; i < atoms; ++i) {
            if (mol->atoms[i].element == ELEM_H) continue;
            heavy_of_atom[i] = n++;
            atom_of_heavy.push_back(i);
        }
        for (int b = 0; b < mol->num_bonds; ++b) {
            const bond_t& bond = mol->bonds[b];
            if (!terms::bond_ends_valid(mol, bond)) continue;
            const int i = heavy_of_atom[bond.atom1];
            const int j = heavy_of_atom[bond.atom2];
            // Self-bonds are dropped, which keeps the diagonal purely the property.
            if (i < 0 || j < 0 || i == j) continue;
            edges.push_back({std::min(i, j), std::max(i, j), bond_weight(bond)});
        }
        // One weight per atom pair; a later bond between the same atoms wins.
        std::stable_sort(edges.begin(), edges.end(),
                         [](const BurdenEdge& a, const BurdenEdge& b) { return a.i != b.i ? a.i < b.i : a.j < b.j; });
        std::vector<BurdenEdge> unique;
        unique.reserve(edges.size());
        for (const BurdenEdge& e : edges) {
            if (!unique.empty() && unique.back().i == e.i && unique.back().j == e.j) {
                unique.back() = e;
            } else {
                unique.push_back(e);
            }
        }
        edges.swap(unique);
        // Small graphs leave order empty, which makes burden_extremes take the dense route.
        if (n > kDenseMaxAtoms) build_elimination_structure(*this);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// matrix must hold at least n × n doubles, row-major; property is indexed by heavy index.
void build_burden_matrix(const BurdenGraph& graph, std::span<const double> property, std::span<double> matrix) {
    const auto n = static_cast<std::size_t>(graph.n);
    std::fill(matrix.begin(), matrix.begin() + static_cast<std::ptrdiff_t>(n * n), kOffDiagonal);
    for (std::size_t k = 0; k < n; ++k) matrix[k * n + k] = property[k];
    for (const BurdenEdge& e : graph.edges) {
        matrix[static_cast<std::size_t>(e.i) * n + e.j] = e.weight;
        matrix[static_cast<std::size_t>(e.j) * n + e.i] = e.weight;
    }
}

// Cyclic Jacobi rotation on the upper triangle, which destroys a. It stops when the sum of the
// off-diagonal magnitudes falls below 1e-10 or after 50 sweeps, and leaves the eigenvalues in
// descending order.
void jacobi_eigenvalues(std::span<double> a, int n, std::span<double> eigenvalues) {
    if (n <= 0) return;
    const auto un = static_cast<std::size_t>(n);
    auto at = [&a, un](int r, int c) -> double& { return a[static_cast<std::size_t>(r) * un + c]; };
    if (n == 1) {
        eigenvalues[0] = a[0];
        return;
    }
    thread_local std::vector<double> b, z;
    b.resize(un);
    z.assign(un, 0.0);
    std::span<double> d = eigenvalues;
    // b holds the diagonal as of the last sweep's end and z the changes made during the current
    // sweep, folded in once per sweep.
    for (int p = 0; p < n; ++p) b[p] = d[p] = at(p, p);

    for (int sweep = 1; sweep <= kMaxSweeps; ++sweep) {
        double sm = 0.0;
        for (int p = 0; p < n - 1; ++p) {
            for (int q = p + 1; q < n; ++q) sm += std::fabs(at(p, q));
        }
        if (sm < 1e-10) break;
        // Only the first four sweeps skip small entries. For example, n = 10 and sm = 2 give a
        // threshold of 0.2 × 2 / 100 = 0.004.
        const double threshold = sweep <= 4 ? 0.2 * sm / (static_cast<double>(n) * n) : 0.0;
        for (int p = 0; p < n - 1; ++p) {
            for (int q = p + 1; q < n; ++q) {
                const double apq = at(p, q);
                const double g = 100.0 * std::fabs(apq);
                // From sweep 6 on, an entry too small to change either diagonal value in floating
                // point is simply zeroed.
                if (sweep >= 6 && std::fabs(d[p]) + g == std::fabs(d[p]) && std::fabs(d[q]) + g == std::fabs(d[q])) {
                    at(p, q) = 0.0;
                    continue;
                }
                if (std::fabs(apq) <= threshold) continue;
                double h = d[q] - d[p];
                double t;
                // When apq is negligible next to h, t ≈ apq / h avoids squaring a huge theta.
                if (std::fabs(h) + g == std::fabs(h)) {
                    t = apq / h;
                } else {
                    const double theta = 0.5 * h / apq;
                    t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
                    if (theta < 0.0) t = -t;
                }
                const double c = 1.0 / std::sqrt(1.0 + t * t);
                const double s = t * c;
                const double tau = s / (1.0 + c);
                h = t * apq;
                z[p] -= h;
                z[q] += h;
                d[p] -= h;
                d[q] += h;
                at(p, q) = 0.0;
                auto rotate = [&](double& x, double& y) {
                    const double gx = x;
                    const double hy = y;
                    x = gx - s * (hy + gx * tau);
                    y = hy + s * (gx - hy * tau);
                };
                // These three index ranges keep every rotated element in the upper triangle, the
                // only part read.
                for (int j = 0; j < p; ++j) rotate(at(j, p), at(j, q));
                for (int j = p + 1; j < q; ++j) rotate(at(p, j), at(j, q));
                for (int j = q + 1; j < n; ++j) rotate(at(p, j), at(q, j));
            }
        }
        for (int p = 0; p < n; ++p) {
            b[p] += z[p];
            d[p] = b[p];
            z[p] = 0.0;
        }
    }
    // Selection sort, descending.
    for (int i = 0; i < n - 1; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j) {
            if (d[j] > d[best]) best = j;
        }
        std::swap(d[i], d[best]);
    }
}

namespace {

// Householder reduction of the symmetric row-major matrix a to tridiagonal
// form, eigenvalues only: diagonal d, subdiagonal e (e[0] = 0). Both triangles
// are kept up to date so that every inner loop runs along a row.
void tridiagonalize(std::span<double> a, int n, std::span<double> d, std::span<double> e) {
    const auto un = static_cast<std::size_t>(n);
    auto row = [&a, un](int r) { return a.data() + static_cast<std::size_t>(r) * un; };
    for (int i = n - 1; i > 0; --i) {
        const int l = i - 1;
        double* ai = row(i);
        // For the second row there is nothing left to reduce: its only off-diagonal entry is the
        // subdiagonal.
        if (l == 0) {
            e[i] = ai[0];
            continue;
        }
        double scale = 0.0;
        for (int k = 0; k <= l; ++k) scale += std::fabs(ai[k]);
        // An already-zero row is left as it is.
        if (scale == 0.0) {
            e[i] = ai[l];
            continue;
        }
        double h = 0.0;
        for (int k = 0; k <= l; ++k) {
            ai[k] /= scale;
            h += ai[k] * ai[k];
        }
        double f = ai[l];
        // The sign of g is opposite that of f, so f - g never cancels.
        double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
        e[i] = scale * g;
        h -= f * g;
        ai[l] = f - g;
        f = 0.0;
        for (int j = 0; j <= l; ++j) {
            const double* aj = row(j);
            g = 0.0;
            for (int k = 0; k <= l; ++k) g += aj[k] * ai[k];
            e[j] = g / h;
            f += e[j] * ai[j];
        }
        // Here q = p - K u with K = u^T p / 2H, and the loop below applies A -= u q^T + q u^T over
        // the whole leading block.
        const double hh = f / (h + h);
        for (int j = 0; j <= l; ++j) e[j] -= hh * ai[j];
        for (int j = 0; j <= l; ++j) {
            const double uj = ai[j];
            const double ej = e[j];
            double* aj = row(j);
            for (int k = 0; k <= l; ++k) aj[k] -= uj * e[k] + ej * ai[k];
        }
    }
    e[0] = 0.0;
    for (int i = 0; i < n; ++i) d[i] = row(i)[i];
}

// Eigenvalues of the symmetric tridiagonal matrix (d, subdiagonal e[1..n-1])
// by the root-free QL method of Pal, Walker and Kahan (as in LAPACK's dsterf):
// it works on the squared subdiagonal and needs no square root per rotation.
// The eigenvalues replace d, unsorted.
void tridiagonal_ql(std::span<double> d, std::span<double> e, int n) {
    constexpr double kEps = std::numeric_limits<double>::epsilon();
    constexpr int kMaxIterations = 60;  // per eigenvalue; then the current values stand
    // After this shift, e[k] holds the squared subdiagonal between positions k and k + 1.
    for (int i = 1; i < n; ++i) e[i - 1] = e[i] * e[i];
    e[n - 1] = 0.0;
    int l = 0;
    int iterations = 0;
    while (l < n) {
        int m = l;
        for (; m < n - 1; ++m) {
            const double dd = std::fabs(d[m]) + std::fabs(d[m + 1]);
            // The split test is done in squared form: e is negligible when |e| <= eps × (|d_m| +
            // |d_m+1|).
            if (e[m] <= kEps * kEps * dd * dd) break;
        }
        if (m < n - 1) e[m] = 0.0;
        // d[l] stands as converged when it is split off or when 60 iterations have passed without
        // splitting.
        if (m == l || iterations == kMaxIterations) {
            ++l;
            iterations = 0;
            continue;
        }
        if (m == l + 1) {  // a 2 x 2 block: solve it directly
            const double mean = 0.5 * (d[l] + d[l + 1]);
            const double half = 0.5 * (d[l] - d[l + 1]);
            // For example, d = (3, 1) with a squared subdiagonal of 1 gives 2 ± sqrt(2), that is
            // 3.414 and 0.586.
            const double root = std::sqrt(half * half + e[l]);
            d[l] = mean + root;
            d[l + 1] = mean - root;
            e[l] = 0.0;
            l += 2;
            iterations = 0;
            continue;
        }
        ++iterations;
        // Wilkinson-type shift from the leading 2 x 2 block.
        const double rte = std::sqrt(e[l]);
        double sigma = (d[l + 1] - d[l]) / (2.0 * rte);
        const double r0 = std::sqrt(sigma * sigma + 1.0);
        sigma = d[l] - rte / (sigma + (sigma >= 0.0 ? r0 : -r0));
        double c = 1.0, s = 0.0;
        double gamma = d[m] - sigma;
        double p = gamma * gamma;
        // The rotations chase upward from m - 1 to l, updating d and the squared subdiagonals.
        for (int i = m - 1; i >= l; --i) {
            const double bb = e[i];
            const double r = p + bb;
            if (i != m - 1) e[i + 1] = s * r;
            const double old_c = c;
            c = p / r;
            s = bb / r;
            const double old_gamma = gamma;
            const double alpha = d[i];
            gamma = c * (alpha - sigma) - s * old_gamma;
            d[i + 1] = old_gamma + (alpha - gamma);
            p = c != 0.0 ? (gamma * gamma) / c : old_c * bb;
        }
        e[l] = s * p;
        d[l] = sigma + gamma;
    }
}

}  // namespace

// Rebuilds the full matrix on every call, so its cost is cubic in the heavy-atom count.
std::array<double, 6> burden_extremes_jacobi(const BurdenGraph& graph, std::span<const double> property) {
    if (graph.n < 2) return {};
    thread_local std::vector<double> matrix, eigenvalues;
    const auto n = static_cast<std::size_t>(graph.n);
    matrix.resize(n * n);
    eigenvalues.resize(n);
    build_burden_matrix(graph, property, matrix);
    jacobi_eigenvalues(matrix, graph.n, eigenvalues);
    return extremes_of_sorted(eigenvalues);
}

std::array<double, 6> burden_extremes_dense(const BurdenGraph& graph, std::span<const double> property) {
    if (graph.n < 2) return {};
    thread_local std::vector<double> matrix, diagonal, subdiagonal;
    const auto n = static_cast<std::size_t>(graph.n);
    matrix.resize(n * n);
    diagonal.resize(n);
    subdiagonal.resize(n);
    build_burden_matrix(graph, property, matrix);
    tridiagonalize(matrix, graph.n, diagonal, subdiagonal);
    tridiagonal_ql(diagonal, subdiagonal, graph.n);
    // Sorting descending matches what extremes_of_sorted expects.
    std::sort(diagonal.begin(), diagonal.end(), std::greater<>());
    return extremes_of_sorted(diagonal);
}

std::array<double, 6> burden_extremes_bisection(BurdenGraph& graph, std::span<const double> property) {
    if (graph.n < 2) return {};
    // Builds the elimination structure when compute skipped it for a small graph. From then on,
    // burden_extremes will also use bisection for this graph.
    if (static_cast<int>(graph.order.size()) != graph.n) build_elimination_structure(graph);
    return burden_extremes(graph, property);
}

std::array<double, 6> burden_extremes(const BurdenGraph& graph, std::span<const double> property) {
    const int n = graph.n;
    if (n < 2) return {};
    // An empty order means no elimination structure exists, so the dense route is taken.
    if (static_cast<int>(graph.order.size()) != n) return burden_extremes_dense(graph, property);
    // Gershgorin bounds of the spectrum.
    thread_local std::vector<double> radius;
    radius.assign(static_cast<std::size_t>(n), 0.0);
    thread_local std::vector<int> degree;
    degree.assign(static_cast<std::size_t>(n), 0);
    for (const BurdenEdge& e : graph.edges) {
        radius[e.i] += std::fabs(e.weight);
        radius[e.j] += std::fabs(e.weight);
        ++degree[e.i];
        ++degree[e.j];
    }
    double lo = property[0], hi = property[0], scale = 1.0;
    for (int k = 0; k < n; ++k) {
        // Each row's Gershgorin radius adds 0.001 for every non-bonded column. For example, an
        // atom with two bonds of weight 0.1 when n = 10 has r = 0.2 + 0.001 × 7 = 0.207.
        const double r = radius[k] + kOffDiagonal * (n - 1 - degree[k]);
        lo = std::min(lo, property[k] - r);
        hi = std::max(hi, property[k] + r);
        scale = std::max(scale, std::fabs(property[k]) + r);
    }
    lo -= 1e-9 * scale;
    hi += 1e-9 * scale;
    // pivmin and tolerance scale with the largest row bound, so the same relative precision holds
    // for any property's magnitude.
    const double pivmin = 1e-14 * scale;
    const double tolerance = 4e-15 * scale;

    thread_local CountScratch scratch;
    scratch.diag.resize(static_cast<std::size_t>(n));
    scratch.value.resize(graph.entry_initial.size());
    scratch.border.resize(static_cast<std::size_t>(n));

    // The eigenvalue with `index` eigenvalues below it.
    auto eigenvalue = [&](int index) {
        double a = lo, b = hi;
        for (int iteration = 0; iteration < 200 && b - a > tolerance; ++iteration) {
            const double mid = 0.5 * (a + b);
            if (mid <= a || mid >= b) break;
            if (count_below(graph, property, mid, pivmin, scratch) > index) {
                b = mid;
            } else {
                a = mid;
            }
        }
        return 0.5 * (a + b);
    };
    // Same slot order as extremes_of_sorted: largest three first, then the smallest three,
    // smallest first.
    std::array<double, 6> out{};
    out[0] = eigenvalue(n - 1);
    out[1] = eigenvalue(n - 2);
    out[2] = n >= 3 ? eigenvalue(n - 3) : 0.0;
    out[3] = eigenvalue(0);
    out[4] = eigenvalue(1);
    out[5] = n >= 3 ? eigenvalue(2) : 0.0;
    return out;
}

}  // namespace vorel::desc
