// Burden matrices and their extreme eigenvalues, shared by the BCUT and
// extended BCUT families.
//
// The Burden matrix of a property over the n heavy atoms (atom order) has the
// property on the diagonal, 0.1 * sqrt(1.5) for an aromatic bond, 0.1 * sqrt(2)
// for a double, 0.1 * sqrt(3) for a triple and 0.1 for any other bond between
// two heavy atoms, and 0.001 everywhere else.
//
// Eigenvalues: up to kDenseMaxAtoms heavy atoms, Householder reduction of the
// dense matrix to tridiagonal form and root-free QL iterations. (The cyclic
// Jacobi method, jacobi_eigenvalues, gives the same eigenvalues to about
// 1e-13 but needs 8 to 13 sweeps of n^3 work: about 1 ms for the 16 matrices
// of a drug-like molecule, against some 0.1 ms here.) Above the limit, where
// any dense method costs n^3 per property, each wanted eigenvalue is found by
// bisection on inertia counts: the matrix is the sparse bond matrix plus 0.001
// times the all-ones matrix, so the number of eigenvalues below a shift
// follows from the signs of the pivots of a sparse LDL^T factorisation
// (minimum-degree order, fill found once per molecule) of the shifted bond
// matrix bordered by the rank-one term. This costs O(n + fill) per count and
// gives the eigenvalues to about 1e-12; a molecule of 2,000 heavy atoms takes
// some 50 ms for the 8 properties of a family.
#pragma once

#include "descriptors/family.hpp"

#include <array>
#include <span>
#include <vector>

namespace vorel::desc {

inline constexpr int kDenseMaxAtoms = 96;

struct BurdenEdge {
    int i, j;  // heavy-atom numbers, i < j
    double weight;
};

// The heavy atoms and the bond weights of the Burden matrices of a molecule,
// plus (for molecules above kDenseMaxAtoms) the elimination structure of the
// inertia counts. Shared by both families through shared_data<BurdenGraph>.
struct BurdenGraph {
    int n = 0;
    std::vector<int> atom_of_heavy;
    std::vector<BurdenEdge> edges;

    // Elimination structure, positions 0..n-1 in elimination order.
    std::vector<int> order;            // position -> heavy atom
    std::vector<int> entry_offsets;    // entries of position k: [entry_offsets[k], entry_offsets[k+1])
    std::vector<int> entry_column;     // the later position of each entry
    std::vector<double> entry_initial; // the bond-matrix value of each entry (0 for fill)
    std::vector<int> update_offsets;   // updates of position k: [update_offsets[k], update_offsets[k+1])
    std::vector<std::array<int, 3>> updates;  // entries a, b of k and the entry they update

    bool compute(const molecule_t* mol);
};

// Fills the row-major n x n Burden matrix of the property.
void build_burden_matrix(const BurdenGraph& graph, std::span<const double> property, std::span<double> matrix);

// Overwrites the row-major n x n symmetric matrix a and writes its n
// eigenvalues in descending order.
void jacobi_eigenvalues(std::span<double> a, int n, std::span<double> eigenvalues);

// The three highest and three lowest eigenvalues of the property's Burden
// matrix: hi1, hi2, hi3, lo1, lo2, lo3. All 0 below two heavy atoms; with two,
// hi3 and lo3 are 0.
std::array<double, 6> burden_extremes(const BurdenGraph& graph, std::span<const double> property);

// The same by a given method (for tests): cyclic Jacobi (at most 50 sweeps;
// without convergence the current diagonal is used), Householder and QL, or
// bisection on inertia counts (which needs the elimination structure, built
// on demand here).
std::array<double, 6> burden_extremes_jacobi(const BurdenGraph& graph, std::span<const double> property);
std::array<double, 6> burden_extremes_dense(const BurdenGraph& graph, std::span<const double> property);
std::array<double, 6> burden_extremes_bisection(BurdenGraph& graph, std::span<const double> property);

}  // namespace vorel::desc
