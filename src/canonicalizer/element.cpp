// The element table and the element lookups.
#include "vorel/element.h"

#include <cstring>

namespace {

// Number of table rows; any element_t at or above it has no row, and the lookups below fall back
// to their "unknown" answer.
constexpr unsigned kNumElements = VOREL_NUM_ELEMENTS;

// The cast to unsigned sends negative element values far above kNumElements, so one comparison
// rejects both ends.
bool in_range(element_t elem) { return static_cast<unsigned>(elem) < kNumElements; }

}  // namespace

// Average masses and default valences per element; row 0 is the wildcard "*".
// Only the first valence is used by the hydrogen-count rule.
extern "C" VOREL_API constexpr element_data_t ELEMENT_DATA[VOREL_NUM_ELEMENTS] = {
    {ELEM_UNKNOWN, "*", {0, -1, 0, 0, 0}, 0.0, false},
    {ELEM_H, "H", {1, -1, 0, 0, 0}, 1.008, false},
    {ELEM_He, "He", {0, -1, 0, 0, 0}, 4.003, false},
    {ELEM_Li, "Li", {1, -1, 0, 0, 0}, 6.941, false},
    {ELEM_Be, "Be", {2, -1, 0, 0, 0}, 9.012, false},
    {ELEM_B, "B", {3, -1, 0, 0, 0}, 10.81, true},
    {ELEM_C, "C", {4, -1, 0, 0, 0}, 12.01, true},
    {ELEM_N, "N", {3, 5, -1, 0, 0}, 14.01, true},
    {ELEM_O, "O", {2, -1, 0, 0, 0}, 16.0, true},
    {ELEM_F, "F", {1, -1, 0, 0, 0}, 19.0, true},
    {ELEM_Ne, "Ne", {0, -1, 0, 0, 0}, 20.18, false},
    {ELEM_Na, "Na", {1, -1, 0, 0, 0}, 22.99, false},
    {ELEM_Mg, "Mg", {2, -1, 0, 0, 0}, 24.31, false},
    {ELEM_Al, "Al", {3, -1, 0, 0, 0}, 26.98, false},
    {ELEM_Si, "Si", {4, -1, 0, 0, 0}, 28.09, false},
    {ELEM_P, "P", {3, 5, -1, 0, 0}, 30.97, true},
    {ELEM_S, "S", {2, 4, 6, -1, 0}, 32.07, true},
    {ELEM_Cl, "Cl", {1, -1, 0, 0, 0}, 35.45, true},
    {ELEM_Ar, "Ar", {0, -1, 0, 0, 0}, 39.95, false},
    {ELEM_K, "K", {1, -1, 0, 0, 0}, 39.1, false},
    {ELEM_Ca, "Ca", {2, -1, 0, 0, 0}, 40.08, false},
    {ELEM_Sc, "Sc", {3, -1, 0, 0, 0}, 44.96, false},
    {ELEM_Ti, "Ti", {4, -1, 0, 0, 0}, 47.87, false},
    {ELEM_V, "V", {5, -1, 0, 0, 0}, 50.94, false},
    {ELEM_Cr, "Cr", {3, 6, -1, 0, 0}, 52.0, false},
    {ELEM_Mn, "Mn", {2, 4, 7, -1, 0}, 54.94, false},
    {ELEM_Fe, "Fe", {2, 3, -1, 0, 0}, 55.85, false},
    {ELEM_Co, "Co", {2, 3, -1, 0, 0}, 58.93, false},
    {ELEM_Ni, "Ni", {2, -1, 0, 0, 0}, 58.69, false},
    {ELEM_Cu, "Cu", {1, 2, -1, 0, 0}, 63.55, false},
    {ELEM_Zn, "Zn", {2, -1, 0, 0, 0}, 65.38, false},
    {ELEM_Ga, "Ga", {3, -1, 0, 0, 0}, 69.72, false},
    {ELEM_Ge, "Ge", {4, -1, 0, 0, 0}, 72.63, false},
    {ELEM_As, "As", {3, 5, -1, 0, 0}, 74.92, false},
    {ELEM_Se, "Se", {2, 4, 6, -1, 0}, 78.97, false},
    {ELEM_Br, "Br", {1, -1, 0, 0, 0}, 79.9, true},
    {ELEM_Kr, "Kr", {0, -1, 0, 0, 0}, 83.8, false},
    {ELEM_Rb, "Rb", {1, -1, 0, 0, 0}, 85.47, false},
    {ELEM_Sr, "Sr", {2, -1, 0, 0, 0}, 87.62, false},
    {ELEM_Y, "Y", {3, -1, 0, 0, 0}, 88.91, false},
    {ELEM_Zr, "Zr", {4, -1, 0, 0, 0}, 91.22, false},
    {ELEM_Nb, "Nb", {5, -1, 0, 0, 0}, 92.91, false},
    {ELEM_Mo, "Mo", {6, -1, 0, 0, 0}, 95.95, false},
    {ELEM_Tc, "Tc", {7, -1, 0, 0, 0}, 98.0, false},
    {ELEM_Ru, "Ru", {4, -1, 0, 0, 0}, 101.1, false},
    {ELEM_Rh, "Rh", {3, -1, 0, 0, 0}, 102.9, false},
    {ELEM_Pd, "Pd", {2, 4, -1, 0, 0}, 106.4, false},
    {ELEM_Ag, "Ag", {1, -1, 0, 0, 0}, 107.9, false},
    {ELEM_Cd, "Cd", {2, -1, 0, 0, 0}, 112.4, false},
    {ELEM_In, "In", {3, -1, 0, 0, 0}, 114.8, false},
    {ELEM_Sn, "Sn", {2, 4, -1, 0, 0}, 118.7, false},
    {ELEM_Sb, "Sb", {3, 5, -1, 0, 0}, 121.8, false},
    {ELEM_Te, "Te", {2, 4, 6, -1, 0}, 127.6, false},
    {ELEM_I, "I", {1, -1, 0, 0, 0}, 126.9, true},
    {ELEM_Xe, "Xe", {0, 2, -1, 0, 0}, 131.3, false},
    {ELEM_Cs, "Cs", {1, -1, 0, 0, 0}, 132.9, false},
    {ELEM_Ba, "Ba", {2, -1, 0, 0, 0}, 137.3, false},
    {ELEM_La, "La", {3, -1, 0, 0, 0}, 138.9, false},
    {ELEM_Ce, "Ce", {3, 4, -1, 0, 0}, 140.1, false},
    {ELEM_Pr, "Pr", {3, -1, 0, 0, 0}, 140.9, false},
    {ELEM_Nd, "Nd", {3, -1, 0, 0, 0}, 144.2, false},
    {ELEM_Pm, "Pm", {3, -1, 0, 0, 0}, 145.0, false},
    {ELEM_Sm, "Sm", {3, -1, 0, 0, 0}, 150.4, false},
    {ELEM_Eu, "Eu", {3, -1, 0, 0, 0}, 152.0, false},
    {ELEM_Gd, "Gd", {3, -1, 0, 0, 0}, 157.3, false},
    {ELEM_Tb, "Tb", {3, -1, 0, 0, 0}, 158.9, false},
    {ELEM_Dy, "Dy", {3, -1, 0, 0, 0}, 162.5, false},
    {ELEM_Ho, "Ho", {3, -1, 0, 0, 0}, 164.9, false},
    {ELEM_Er, "Er", {3, -1, 0, 0, 0}, 167.3, false},
    {ELEM_Tm, "Tm", {3, -1, 0, 0, 0}, 168.9, false},
    {ELEM_Yb, "Yb", {3, -1, 0, 0, 0}, 173.0, false},
    {ELEM_Lu, "Lu", {3, -1, 0, 0, 0}, 175.0, false},
    {ELEM_Hf, "Hf", {4, -1, 0, 0, 0}, 178.5, false},
    {ELEM_Ta, "Ta", {5, -1, 0, 0, 0}, 180.9, false},
    {ELEM_W, "W", {6, -1, 0, 0, 0}, 183.8, false},
    {ELEM_Re, "Re", {7, -1, 0, 0, 0}, 186.2, false},
    {ELEM_Os, "Os", {4, -1, 0, 0, 0}, 190.2, false},
    {ELEM_Ir, "Ir", {4, -1, 0, 0, 0}, 192.2, false},
    {ELEM_Pt, "Pt", {2, 4, -1, 0, 0}, 195.1, false},
    {ELEM_Au, "Au", {1, 3, -1, 0, 0}, 197.0, false},
    {ELEM_Hg, "Hg", {1, 2, -1, 0, 0}, 200.6, false},
    {ELEM_Tl, "Tl", {1, 3, -1, 0, 0}, 204.4, false},
    {ELEM_Pb, "Pb", {2, 4, -1, 0, 0}, 207.2, false},
    {ELEM_Bi, "Bi", {3, 5, -1, 0, 0}, 209.0, false},
    {ELEM_Po, "Po", {2, 4, -1, 0, 0}, 209.0, false},
    {ELEM_At, "At", {1, -1, 0, 0, 0}, 210.0, false},
    {ELEM_Rn, "Rn", {0, -1, 0, 0, 0}, 222.0, false},
    {ELEM_Fr, "Fr", {1, -1, 0, 0, 0}, 223.0, false},
    {ELEM_Ra, "Ra", {2, -1, 0, 0, 0}, 226.0, false},
    {ELEM_Ac, "Ac", {3, -1, 0, 0, 0}, 227.0, false},
    {ELEM_Th, "Th", {4, -1, 0, 0, 0}, 232.0, false},
    {ELEM_Pa, "Pa", {5, -1, 0, 0, 0}, 231.0, false},
    {ELEM_U, "U", {6, -1, 0, 0, 0}, 238.0, false},
    {ELEM_Np, "Np", {5, -1, 0, 0, 0}, 237.0, false},
    {ELEM_Pu, "Pu", {4, -1, 0, 0, 0}, 244.0, false},
    {ELEM_Am, "Am", {3, -1, 0, 0, 0}, 243.0, false},
    {ELEM_Cm, "Cm", {3, -1, 0, 0, 0}, 247.0, false},
    {ELEM_Bk, "Bk", {3, -1, 0, 0, 0}, 247.0, false},
    {ELEM_Cf, "Cf", {3, -1, 0, 0, 0}, 251.0, false},
    {ELEM_Es, "Es", {3, -1, 0, 0, 0}, 252.0, false},
    {ELEM_Fm, "Fm", {3, -1, 0, 0, 0}, 257.0, false},
    {ELEM_Md, "Md", {3, -1, 0, 0, 0}, 258.0, false},
    {ELEM_No, "No", {3, -1, 0, 0, 0}, 259.0, false},
    {ELEM_Lr, "Lr", {3, -1, 0, 0, 0}, 262.0, false},
    {ELEM_Rf, "Rf", {4, -1, 0, 0, 0}, 267.0, false},
    {ELEM_Db, "Db", {5, -1, 0, 0, 0}, 270.0, false},
    {ELEM_Sg, "Sg", {6, -1, 0, 0, 0}, 271.0, false},
    {ELEM_Bh, "Bh", {7, -1, 0, 0, 0}, 270.0, false},
    {ELEM_Hs, "Hs", {8, -1, 0, 0, 0}, 277.0, false},
    {ELEM_Mt, "Mt", {0, -1, 0, 0, 0}, 276.0, false},
    {ELEM_Ds, "Ds", {0, -1, 0, 0, 0}, 281.0, false},
    {ELEM_Rg, "Rg", {0, -1, 0, 0, 0}, 282.0, false},
    {ELEM_Cn, "Cn", {0, -1, 0, 0, 0}, 285.0, false},
    {ELEM_Nh, "Nh", {0, -1, 0, 0, 0}, 286.0, false},
    {ELEM_Fl, "Fl", {0, -1, 0, 0, 0}, 289.0, false},
    {ELEM_Mc, "Mc", {0, -1, 0, 0, 0}, 290.0, false},
    {ELEM_Lv, "Lv", {0, -1, 0, 0, 0}, 293.0, false},
    {ELEM_Ts, "Ts", {0, -1, 0, 0, 0}, 294.0, false},
    {ELEM_Og, "Og", {0, -1, 0, 0, 0}, 294.0, false},};

namespace {

// Two-letter symbols indexed by first letter ('A'..'Z') and second letter
// ('a'..'z'); 0 where no element has that symbol. Built at compile time from
// the table so the two cannot disagree.
struct SymbolIndex {
    // Element number of each one-letter symbol, indexed by its upper-case letter; a byte is enough
    // because there are fewer than 256 rows.
    unsigned char one[26] = {};
    // Element number of each two-letter symbol, indexed by the upper-case first letter and the
    // lower-case second letter.
    unsigned char two[26][26] = {};
};

// Walks the table rows, using the row index as the element number, and files each symbol under its
// letters; the wildcard row 0 is skipped, so its "*" would never be used as an index.
constexpr SymbolIndex make_symbol_index() {
    SymbolIndex index;
    for (unsigned z = 1; z < kNumElements; ++z) {
        const char* s = ELEMENT_DATA[z].symbol;
        // One-letter symbol: only the first letter picks the slot.
        if (s[1] == '\0') {
            index.one[s[0] - 'A'] = static_cast<unsigned char>(z);
        } else if (s[2] == '\0') {
            // Two-letter symbol; longer symbols go into neither array.
            index.two[s[0] - 'A'][s[1] - 'a'] = static_cast<unsigned char>(z);
        }
    }
    return index;
}

}  // namespace

extern "C" {

// Symbol of an element; out-of-range values get "*", the same text as the wildcard row.
VOREL_API const char* element_to_symbol(element_t elem) {
    return in_range(elem) ? ELEMENT_DATA[elem].symbol : "*";
}

// Maps a symbol to its element: the compile-time index for the shapes "X" and "Xy", a scan of the
// table for anything else.
VOREL_API element_t element_from_symbol(const char* symbol) {
    static constexpr SymbolIndex kIndex = make_symbol_index();
    // Null and empty input both mean the wildcard.
    if (symbol == nullptr || symbol[0] == '\0') return ELEM_UNKNOWN;
    const char c0 = symbol[0];
    if (c0 >= 'A' && c0 <= 'Z') {
        // A lone upper-case letter is answered by the index alone: "C" reads one[2], and a letter
        // with no element, such as "A", returns the 0 stored there without reaching the scan.
        if (symbol[1] == '\0') return static_cast<element_t>(kIndex.one[c0 - 'A']);
        const char c1 = symbol[1];
        // Upper case then lower case, exactly two characters: "Cl" reads two[2][11]; an unfilled
        // pair such as "Cx" also returns 0 directly.
        if (c1 >= 'a' && c1 <= 'z' && symbol[2] == '\0') {
            return static_cast<element_t>(kIndex.two[c0 - 'A'][c1 - 'a']);
        }
    }
    // Anything the index does not resolve: exact comparison with every row.
    for (unsigned z = 1; z < kNumElements; ++z) {
        // Case-sensitive exact match against each row from 1 on, so "*" and any spelling that
        // matches no row end as ELEM_UNKNOWN.
        if (std::strcmp(ELEMENT_DATA[z].symbol, symbol) == 0) return static_cast<element_t>(z);
    }
    return ELEM_UNKNOWN;
}

// Whether the element may be written without brackets, as the table's last column marks;
// out-of-range values answer false.
VOREL_API bool element_is_organic_subset(element_t elem) {
    return in_range(elem) && ELEMENT_DATA[elem].organic_subset;
}

// Expected bond count: the element's first listed valence plus the charge, clamped to 0..INT_MAX.
// For example, N with charge +1 gives 3 + 1 = 4, O with charge -1 gives 2 - 1 = 1, and C with
// charge -5 gives 4 - 5 = -1, which becomes 0.
VOREL_API int element_default_valence(element_t elem, int charge) {
    if (!in_range(elem)) return 0;
    // Wide arithmetic: a written charge may be any int.
    const long long valence = static_cast<long long>(ELEMENT_DATA[elem].default_valences[0]) + charge;
    // Negative sums, and out-of-range elements above, give 0.
    if (valence < 0) return 0;
    // A huge positive charge saturates: C with charge INT_MAX would be INT_MAX + 4, which is
    // returned as INT_MAX.
    return valence > 0x7fffffffLL ? 0x7fffffff : static_cast<int>(valence);
}

// Average atomic mass from the table; the wildcard row and out-of-range values both give 0.0.
VOREL_API double element_atomic_mass(element_t elem) {
    return in_range(elem) ? ELEMENT_DATA[elem].mass : 0.0;
}

}  // extern "C"
