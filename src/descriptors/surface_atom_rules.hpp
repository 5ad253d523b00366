// Per-atom rules shared by the surface-area families (VSA and CPSA): a fixed
// logP contribution and a fixed partial-charge estimate for each heavy atom,
// and the bins both families sort them into. The radius tables that turn an
// atom into an area differ between the families and stay with each of them.
//
// Bin edges are the literal thresholds; the values sit exactly on some of them
// (a charge of 0.15 opens the [0.15, 0.20) bin), which literal comparisons keep.
#pragma once

#include "vorel/molecule.h"

#include <array>
#include <cstddef>

namespace vorel::desc {

// The logP contribution of a heavy atom. The two flags are tested by type,
// never by comparing contribution values.
struct LogPContribution {
    double value = 0.0;
    bool polar_hydrogen_or_aromatic_n = false;  // aromatic N, N with H, O with H: lowest bin
    bool carbon_without_type = false;           // aliphatic C of heavy degree 0 or 4+ (-0.03)
};

// heavy_degree: heavy neighbours; total_h: implicit plus hydrogen-atom neighbours.
constexpr LogPContribution logp_contribution(element_t element, bool aromatic, int heavy_degree, int total_h) {
    switch (element) {
        case ELEM_C:
            if (aromatic) return {0.13};
            switch (heavy_degree) {
                case 1: return {0.29};
                case 2: return {0.19};
                case 3: return {0.09};
                default: return {-0.03, false, true};
            }
        case ELEM_N:
            if (aromatic) return {-0.55, true};
            if (total_h >= 2) return {-1.03, true};
            if (total_h == 1) return {-0.54, true};
            return {-0.28};
        case ELEM_O:
            if (total_h == 0) return {-0.27};
            return {-0.47, true};
        case ELEM_F: return {0.38};
        case ELEM_P: return {0.16};
        case ELEM_S: return {total_h > 0 ? 0.42 : 0.29};
        case ELEM_Cl: return {0.71};
        case ELEM_Br: return {0.87};
        case ELEM_I: return {1.15};
        default: return {0.0};
    }
}

// 1-based bin of a value between ascending edges: 1 below the first edge,
// i + 1 from edge i (inclusive) up to edge i + 1 (exclusive).
template <std::size_t N>
constexpr int bin_of(double value, const std::array<double, N>& edges) {
    int bin = 1;
    for (const double edge : edges) {
        if (value >= edge) ++bin;
    }
    return bin;
}

// SlogP bins 1..12. Bins 4..12 start at 0, 0.1, 0.15, 0.2, 0.25, 0.3, 0.4,
// 0.5, 0.6; the polar atoms take bin 1, other negative values bin 3 from -0.2
// up and bin 2 below.
constexpr int logp_bin(const LogPContribution& c) {
    constexpr std::array<double, 9> kEdges = {0.0, 0.1, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6};
    if (c.polar_hydrogen_or_aromatic_n) return 1;
    if (c.value < 0.0) return c.value >= -0.2 ? 3 : 2;
    return 2 + bin_of(c.value, kEdges);
}

// The fixed partial-charge estimate of an atom.
inline double fixed_charge(const molecule_t* mol, const atom_t& atom) {
    switch (atom.element) {
        case ELEM_C:
            for (int k = 0; k < atom.num_neighbors && k < ATOM_MAX_NEIGHBORS; ++k) {
                const int nb = atom.neighbors[k];
                if (nb < 0 || nb >= mol->num_atoms) continue;
                const element_t e = mol->atoms[nb].element;
                if (e == ELEM_N || e == ELEM_O || e == ELEM_F) return 0.15;
            }
            return 0.02;
        case ELEM_N: return atom.aromatic ? -0.1 : -0.15;
        case ELEM_O: return -0.25;
        case ELEM_F: return -0.2;
        case ELEM_S:
        case ELEM_I: return -0.05;
        case ELEM_Cl: return -0.1;
        case ELEM_Br: return -0.08;
        default: return 0.0;
    }
}

// Charge bins 2..14: bin 2 below -0.25, then half-open bins of width 0.05 from
// [-0.25, -0.20) (bin 3) up to [0.25, 0.30) (bin 13), bin 14 from 0.30.
constexpr int charge_bin(double q) {
    constexpr std::array<double, 12> kEdges = {-0.25, -0.2, -0.15, -0.1, -0.05, 0.0,
                                               0.05,  0.1,  0.15,  0.2,  0.25,  0.3};
    return 1 + bin_of(q, kEdges);
}

}  // namespace vorel::desc
