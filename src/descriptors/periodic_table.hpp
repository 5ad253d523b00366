// Places in the periodic table: period (principal quantum number of the
// valence shell) and valence electrons of every element.
#pragma once

#include "vorel/element.h"

namespace vorel::desc {

inline constexpr int kPeriodEnd[] = {2, 10, 18, 36, 54, 86, 118};

// 1..7 for elements 1..118, 0 for anything else.
constexpr int element_period(int z) {
    if (z < 1) return 0;
    int period = 1;
    for (const int end : kPeriodEnd) {
        if (z <= end) return period;
        ++period;
    }
    return 0;
}

// Valence electrons: s and p electrons of the main groups, s and d electrons
// of the transition metals, 3 for the lanthanides and actinides; 0 for
// anything that is not an element.
constexpr int element_valence_electrons(int z) {
    if (z < 1) return 0;
    int start = 0;
    for (const int end : kPeriodEnd) {
        if (z <= end) {
            const int pos = z - start;  // 1-based place in the period
            const int length = end - start;
            if (length <= 8) return pos;
            if (length == 18) return pos <= 12 ? pos : pos - 10;
            if (pos <= 2) return pos;
            if (pos <= 16) return 3;
            return pos <= 26 ? pos - 14 : pos - 24;
        }
        start = end;
    }
    return 0;
}

static_assert(element_valence_electrons(ELEM_C) == 4 && element_valence_electrons(ELEM_S) == 6);
static_assert(element_valence_electrons(ELEM_Br) == 7 && element_valence_electrons(ELEM_I) == 7);
static_assert(element_valence_electrons(ELEM_Pt) == 10 && element_valence_electrons(ELEM_Pb) == 4);
static_assert(element_period(ELEM_H) == 1 && element_period(ELEM_Cl) == 3 && element_period(ELEM_I) == 5);

}  // namespace vorel::desc
