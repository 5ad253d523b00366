// The element table and the element lookups.
#include "vorel/element.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Z casts any int to element_t, including the out-of-range values in kOutOfRange.
element_t Z(int z) { return static_cast<element_t>(z); }

// Values every element function must treat as out of range (negative ones
// compare as huge unsigned values).
const int kOutOfRange[] = {VOREL_NUM_ELEMENTS, 127, 1000, -1, INT_MIN};

// ---------------------------------------------------------------------------
// Symbol lookup

struct SymbolCase {
    // A null text is a case in its own right and must give ELEM_UNKNOWN.
    const char* text;  // may be null
    element_t expected;
};

// GoogleTest finds this PrintTo by argument-dependent lookup when it prints a parameter. Without
// it, a null text could not be shown safely.
void PrintTo(const SymbolCase& c, std::ostream* os) {
    if (c.text == nullptr) {
        *os << "(null)";
    } else {
        *os << '"' << c.text << '"';
    }
}

class ElementFromSymbol : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(ElementFromSymbol, FindsExactlyTheTableSymbol) {
    const SymbolCase& c = GetParam();
    EXPECT_EQ(element_from_symbol(c.text), c.expected) << "text: " << (c.text ? c.text : "(null)");
}

// Each value below becomes its own test instance under the prefix Cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementFromSymbol,
    ::testing::Values(
        // real symbols, one and two letters, first and last rows
        SymbolCase{"C", ELEM_C}, SymbolCase{"Cl", ELEM_Cl}, SymbolCase{"Br", ELEM_Br}, SymbolCase{"Og", ELEM_Og},
        SymbolCase{"H", ELEM_H}, SymbolCase{"He", ELEM_He}, SymbolCase{"U", ELEM_U}, SymbolCase{"Y", ELEM_Y},
        // a second letter must not be ignored, nor a first letter taken alone
        SymbolCase{"Ca", ELEM_Ca}, SymbolCase{"Na", ELEM_Na}, SymbolCase{"Sc", ELEM_Sc}, SymbolCase{"Sn", ELEM_Sn},
        // case is never folded: aromatic spellings and shouting are unknown
        SymbolCase{"c", ELEM_UNKNOWN}, SymbolCase{"cl", ELEM_UNKNOWN}, SymbolCase{"CL", ELEM_UNKNOWN},
        SymbolCase{"se", ELEM_UNKNOWN}, SymbolCase{"cL", ELEM_UNKNOWN}, SymbolCase{"n", ELEM_UNKNOWN},
        // letters that are no element
        SymbolCase{"Xx", ELEM_UNKNOWN}, SymbolCase{"Cx", ELEM_UNKNOWN}, SymbolCase{"CC", ELEM_UNKNOWN},
        SymbolCase{"A", ELEM_UNKNOWN}, SymbolCase{"J", ELEM_UNKNOWN}, SymbolCase{"Q", ELEM_UNKNOWN},
        // longer texts, even ones starting with a real symbol
        SymbolCase{"Cla", ELEM_UNKNOWN}, SymbolCase{"Uue", ELEM_UNKNOWN}, SymbolCase{"Clx", ELEM_UNKNOWN},
        SymbolCase{"C ", ELEM_UNKNOWN}, SymbolCase{" C", ELEM_UNKNOWN}, SymbolCase{"C1", ELEM_UNKNOWN},
        // wildcard, empty, null, non-letters
        SymbolCase{"*", ELEM_UNKNOWN}, SymbolCase{"", ELEM_UNKNOWN}, SymbolCase{nullptr, ELEM_UNKNOWN},
        SymbolCase{"1", ELEM_UNKNOWN}, SymbolCase{"\xC3\x84", ELEM_UNKNOWN}));

TEST(ElementToSymbol, WildcardAndOutOfRangeGiveStar) {
    EXPECT_STREQ(element_to_symbol(ELEM_UNKNOWN), "*");
    EXPECT_STREQ(element_to_symbol(ELEM_Cl), "Cl");
    EXPECT_STREQ(element_to_symbol(ELEM_H), "H");
    EXPECT_STREQ(element_to_symbol(ELEM_Og), "Og");
    // Every out-of-range value, negative ones included, must give the wildcard "*" rather than
    // index past the table.
    for (int z : kOutOfRange) EXPECT_STREQ(element_to_symbol(Z(z)), "*") << "z=" << z;
}

// ---------------------------------------------------------------------------
// The table as a whole

TEST(ElementTable, EveryRowAgreesWithItselfAndTheLookups) {
    // Every symbol goes into a set. A duplicate would leave the set smaller than the table.
    std::set<std::string> symbols;
    for (int z = 0; z < VOREL_NUM_ELEMENTS; ++z) {
        SCOPED_TRACE("z=" + std::to_string(z));
        // The table is indexed by atomic number, so row z must describe element z.
        const element_data_t& row = ELEMENT_DATA[z];
        EXPECT_EQ(row.elem, Z(z));
        ASSERT_NE(row.symbol, nullptr);
        symbols.insert(row.symbol);

        const char* symbol = element_to_symbol(Z(z));
        EXPECT_STREQ(symbol, row.symbol);
        // Row 0's symbol "*" is the wildcard, so it must look up as ELEM_UNKNOWN. Every other
        // symbol must look up as its own row.
        EXPECT_EQ(element_from_symbol(symbol), z == 0 ? ELEM_UNKNOWN : Z(z));

        // Valences: non-negative and increasing, ended by -1, zeros after it.
        int end = -1;
        // The scan looks for the -1 terminator in the five valence slots. If there is none, end
        // stays -1.
        for (int k = 0; k < 5; ++k) {
            if (row.default_valences[k] == -1) {
                end = k;
                break;
            }
        }
        // end ≥ 1 rules out both an empty list and a missing terminator. For N, {3, 5, -1, 0, 0}
        // gives end 2.
        ASSERT_GE(end, 1) << "valence list must hold one value and be ended by -1";
        for (int k = 0; k < end; ++k) {
            EXPECT_GE(row.default_valences[k], 0);
            if (k > 0) {
                EXPECT_GT(row.default_valences[k], row.default_valences[k - 1]);
            }
        }
        // Slots after the terminator must be zero.
        for (int k = end + 1; k < 5; ++k) EXPECT_EQ(row.default_valences[k], 0);

        // With charge 0, the default valence is the first listed valence.
        EXPECT_EQ(element_default_valence(Z(z), 0), row.default_valences[0]);
        EXPECT_DOUBLE_EQ(element_atomic_mass(Z(z)), row.mass);
        // The organic-subset query must agree with the row's own flag for every element.
        EXPECT_EQ(element_is_organic_subset(Z(z)), row.organic_subset);
        if (z == 0) {
            EXPECT_STREQ(row.symbol, "*");
            EXPECT_EQ(row.mass, 0.0);
        } else {
            EXPECT_GT(row.mass, 0.0);
        }
    }
    // One symbol per row, all distinct, means the set holds exactly VOREL_NUM_ELEMENTS entries.
    EXPECT_EQ(symbols.size(), static_cast<size_t>(VOREL_NUM_ELEMENTS)) << "symbols must be unique";
}

// Rows checked against the published element data, chosen to cover the
// multi-valence elements, zero valences and both ends of the table.
TEST(ElementTable, SelectedRowsMatchPublishedData) {
    const struct {
        const char* symbol;
        int z;
        double mass;
        std::vector<int> valences;
    } rows[] = {
        {"*", 0, 0.0, {0}},          {"H", 1, 1.008, {1}},         {"He", 2, 4.003, {0}},
        {"B", 5, 10.81, {3}},        {"C", 6, 12.01, {4}},         {"N", 7, 14.01, {3, 5}},
        {"O", 8, 16.0, {2}},         {"F", 9, 19.0, {1}},          {"Na", 11, 22.99, {1}},
        {"P", 15, 30.97, {3, 5}},    {"S", 16, 32.07, {2, 4, 6}},  {"Cl", 17, 35.45, {1}},
        {"K", 19, 39.1, {1}},        {"Cr", 24, 52.0, {3, 6}},     {"Mn", 25, 54.94, {2, 4, 7}},
        {"Fe", 26, 55.85, {2, 3}},   {"Cu", 29, 63.55, {1, 2}},    {"Se", 34, 78.97, {2, 4, 6}},
        {"Br", 35, 79.9, {1}},       {"I", 53, 126.9, {1}},        {"Xe", 54, 131.3, {0, 2}},
        {"Au", 79, 197.0, {1, 3}},   {"Hg", 80, 200.6, {1, 2}},    {"U", 92, 238.0, {6}},
        {"Hs", 108, 277.0, {8}},     {"Mt", 109, 276.0, {0}},      {"Og", 118, 294.0, {0}},
    };
    // Each row's symbol and mass must match the listed values. Its valences must match in order,
    // with the -1 terminator right after the last one.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.symbol);
        const element_data_t& row = ELEMENT_DATA[r.z];
        EXPECT_STREQ(row.symbol, r.symbol);
        EXPECT_DOUBLE_EQ(row.mass, r.mass);
        for (size_t k = 0; k < r.valences.size(); ++k) EXPECT_EQ(row.default_valences[k], r.valences[k]) << k;
        EXPECT_EQ(row.default_valences[r.valences.size()], -1);
    }
}

// ---------------------------------------------------------------------------
// Organic subset, valence, mass

TEST(ElementOrganicSubset, ExactlyTheTenBracketFreeElements) {
    // Only these ten elements may be written without brackets; every other row, and every
    // out-of-range value, must answer false.
    const std::set<int> organic = {ELEM_B, ELEM_C, ELEM_N, ELEM_O, ELEM_F, ELEM_P, ELEM_S, ELEM_Cl, ELEM_Br, ELEM_I};
    for (int z = 0; z < VOREL_NUM_ELEMENTS; ++z) {
        EXPECT_EQ(element_is_organic_subset(Z(z)), organic.count(z) == 1) << element_to_symbol(Z(z));
    }
    for (int z : kOutOfRange) EXPECT_FALSE(element_is_organic_subset(Z(z))) << "z=" << z;
}

TEST(ElementDefaultValence, FirstValencePlusChargeNeverBelowZero) {
    // The result is the first valence plus the charge, clamped to 0 and INT_MAX. N +1 gives 3+1 =
    // 4. C -5 gives 4-5, clamped to 0. C with INT_MAX saturates at INT_MAX, and so does Hs (8)
    // with INT_MAX - 3. Out-of-range elements give 0 whatever the charge.
    const struct {
        int z;
        int charge;
        int expected;
    } cases[] = {
        {ELEM_N, +1, 4},  {ELEM_O, -1, 1},  {ELEM_S, 0, 2},   // first valence only, not 4 or 6
        {ELEM_Ne, -2, 0}, {ELEM_C, -1, 3},  {ELEM_C, +1, 5},  // the charge is added whatever the group
        {ELEM_He, -1, 0}, {ELEM_P, 0, 3},   {ELEM_H, 0, 1},   {ELEM_C, -4, 0}, {ELEM_C, -5, 0},
        {ELEM_UNKNOWN, 2, 2},                                  // wildcard row has valence 0
        {ELEM_C, INT_MAX, INT_MAX},                            // saturates instead of overflowing
        {ELEM_Hs, INT_MAX - 3, INT_MAX},
        {ELEM_C, INT_MIN, 0},
        {VOREL_NUM_ELEMENTS, 0, 0}, {VOREL_NUM_ELEMENTS, 3, 0}, {1000, 2, 0}, {-1, 4, 0}, {INT_MIN, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(element_default_valence(Z(c.z), c.charge), c.expected) << "z=" << c.z << " charge=" << c.charge;
    }
}

TEST(ElementAtomicMass, TableMassOrZero) {
    // The wildcard is compared with EXPECT_EQ, not DOUBLE_EQ, because its mass must be exactly
    // 0.0.
    EXPECT_EQ(element_atomic_mass(ELEM_UNKNOWN), 0.0);
    EXPECT_DOUBLE_EQ(element_atomic_mass(ELEM_H), 1.008);
    EXPECT_DOUBLE_EQ(element_atomic_mass(ELEM_C), 12.01);
    EXPECT_DOUBLE_EQ(element_atomic_mass(ELEM_Og), 294.0);
    for (int z : kOutOfRange) EXPECT_EQ(element_atomic_mass(Z(z)), 0.0) << "z=" << z;
}

}  // namespace
