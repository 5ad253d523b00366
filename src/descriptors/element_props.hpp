// Atomic properties used by the fractional-composition and aromatic-ring
// families, one row per element from hydrogen to iodine.
#pragma once

#include "vorel/element.h"

#include <array>
#include <cstddef>

namespace vorel::desc {

// Per-element data for hydrogen to iodine: Pauling electronegativity,
// covalent radius (A, single bond), static polarizability (A^3), electron
// affinity (eV, negative affinities as 0), van der Waals radius (A, Bondi
// where he gives one), first ionisation energy (eV) and highest common
// oxidation state. Elements past iodine and the wildcard atom take carbon's
// values.
struct AtomicProps {
    double en, rcov, polz, ea, rvdw, ie;
    int max_ox;
};

inline constexpr int kAtomicPropsLast = 53;
inline constexpr AtomicProps kCarbonAtomicProps = {2.55, 0.77, 1.76, 1.262, 1.70, 11.260, 4};

inline constexpr std::array<AtomicProps, kAtomicPropsLast + 1> kAtomicPropsTable = {{
    kCarbonAtomicProps,                                   // 0 wildcard
    {2.20, 0.37, 0.667, 0.754, 1.20, 13.598, 1},   // H
    {0.00, 0.32, 0.205, 0.000, 1.40, 24.587, 0},   // He
    {0.98, 1.34, 24.30, 0.618, 1.82, 5.392, 1},    // Li
    {1.57, 0.90, 5.60, 0.000, 1.53, 9.323, 2},     // Be
    {2.04, 0.82, 3.03, 0.277, 1.92, 8.298, 3},     // B
    kCarbonAtomicProps,                                   // C
    {3.04, 0.75, 1.10, 0.000, 1.55, 14.534, 5},    // N
    {3.44, 0.73, 0.802, 1.461, 1.52, 13.618, 2},   // O
    {3.98, 0.71, 0.557, 3.401, 1.47, 17.423, 0},   // F
    {0.00, 0.69, 0.396, 0.000, 1.54, 21.565, 0},   // Ne
    {0.93, 1.54, 24.10, 0.548, 2.27, 5.139, 1},    // Na
    {1.31, 1.30, 10.60, 0.000, 1.73, 7.646, 2},    // Mg
    {1.61, 1.18, 6.80, 0.441, 1.84, 5.986, 3},     // Al
    {1.90, 1.11, 5.38, 1.389, 2.10, 8.152, 4},     // Si
    {2.19, 1.06, 3.63, 0.746, 1.80, 10.487, 5},    // P
    {2.58, 1.02, 2.90, 2.077, 1.80, 10.360, 6},    // S
    {3.16, 0.99, 2.18, 3.613, 1.75, 12.968, 7},    // Cl
    {0.00, 0.97, 1.64, 0.000, 1.88, 15.760, 0},    // Ar
    {0.82, 1.96, 43.40, 0.501, 2.75, 4.341, 1},    // K
    {1.00, 1.74, 22.80, 0.025, 2.31, 6.113, 2},    // Ca
    {1.36, 1.44, 17.80, 0.188, 2.11, 6.561, 3},    // Sc
    {1.54, 1.36, 14.60, 0.079, 1.87, 6.828, 4},    // Ti
    {1.63, 1.25, 12.40, 0.525, 1.79, 6.746, 5},    // V
    {1.66, 1.27, 11.60, 0.666, 1.89, 6.767, 6},    // Cr
    {1.55, 1.39, 9.40, 0.000, 1.97, 7.434, 7},     // Mn
    {1.83, 1.25, 8.40, 0.151, 1.94, 7.902, 6},     // Fe
    {1.88, 1.26, 7.50, 0.662, 1.92, 7.881, 5},     // Co
    {1.91, 1.21, 6.80, 1.156, 1.63, 7.640, 4},     // Ni
    {1.90, 1.38, 6.20, 1.235, 1.40, 7.726, 4},     // Cu
    {1.65, 1.31, 5.75, 0.000, 1.39, 9.394, 2},     // Zn
    {1.81, 1.26, 8.12, 0.430, 1.87, 5.999, 3},     // Ga
    {2.01, 1.22, 6.07, 1.233, 2.11, 7.900, 4},     // Ge
    {2.18, 1.19, 4.31, 0.804, 1.85, 9.789, 5},     // As
    {2.55, 1.16, 3.77, 2.021, 1.90, 9.752, 6},     // Se
    {2.96, 1.14, 3.05, 3.364, 1.85, 11.814, 7},    // Br
    {3.00, 1.10, 2.48, 0.000, 2.02, 14.000, 2},    // Kr
    {0.82, 2.11, 47.30, 0.486, 3.03, 4.177, 1},    // Rb
    {0.95, 1.92, 27.60, 0.048, 2.49, 5.695, 2},    // Sr
    {1.22, 1.62, 22.70, 0.307, 2.19, 6.217, 3},    // Y
    {1.33, 1.48, 17.90, 0.426, 1.86, 6.634, 4},    // Zr
    {1.60, 1.37, 15.70, 0.893, 2.07, 6.759, 5},    // Nb
    {2.16, 1.45, 12.80, 0.748, 2.09, 7.092, 6},    // Mo
    {1.90, 1.56, 11.40, 0.550, 2.09, 7.280, 7},    // Tc
    {2.20, 1.26, 9.60, 1.050, 2.07, 7.361, 8},     // Ru
    {2.28, 1.35, 8.60, 1.137, 1.95, 7.459, 6},     // Rh
    {2.20, 1.31, 4.80, 0.562, 1.63, 8.337, 4},     // Pd
    {1.93, 1.53, 7.20, 1.302, 1.72, 7.576, 3},     // Ag
    {1.69, 1.48, 7.36, 0.000, 1.58, 8.994, 2},     // Cd
    {1.78, 1.44, 10.20, 0.300, 1.93, 5.786, 3},    // In
    {1.96, 1.41, 7.70, 1.112, 2.17, 7.344, 4},     // Sn
    {2.05, 1.38, 6.60, 1.046, 2.06, 8.608, 5},     // Sb
    {2.10, 1.35, 5.50, 1.971, 2.06, 9.010, 6},     // Te
    {2.66, 1.33, 5.35, 3.059, 1.98, 10.451, 7},    // I
}};

inline const AtomicProps& atomic_props(int z) {
    return z >= 0 && z <= kAtomicPropsLast ? kAtomicPropsTable[static_cast<std::size_t>(z)] : kCarbonAtomicProps;
}

inline constexpr double kFourThirdsPi = 4.18879020478639098;
inline double vdw_volume(const AtomicProps& p) { return kFourThirdsPi * p.rvdw * p.rvdw * p.rvdw; }

inline bool is_metalloid_element(int z) {
    return z == ELEM_B || z == ELEM_Si || z == ELEM_Ge || z == ELEM_As || z == ELEM_Sb || z == ELEM_Te;
}

// 4/3 pi r^3 with the van der Waals radius, and 4 pi r^2.
inline double vdw_surface(const AtomicProps& p) { return 3.0 * vdw_volume(p) / p.rvdw; }

}  // namespace vorel::desc
