// Bond records and the bond-type tables.
#include "vorel/bond.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// T casts any int to bond_type_t, so the tests can pass values that have no enumerator (9, 15, -1,
// INT_MIN) to the bond functions.
bond_type_t T(int value) { return static_cast<bond_type_t>(value); }

// One row of expectations per type: the order as a double, the order as an int, the SMILES
// character ('\0' when none is written), and the stereo and aromatic flags. For example,
// BOND_AROMATIC has order 1.5 but integer order 1.
struct TypeCase {
    int type;
    double order;
    int int_order;
    char smiles;
    bool stereo;
    bool aromatic;
};

// Every type and values past the last one (still representable in a
// bond_type_t record).
const TypeCase kTypes[] = {
    {BOND_NONE, 0.0, 0, '\0', false, false},
    {BOND_SINGLE, 1.0, 1, '-', false, false},
    {BOND_DOUBLE, 2.0, 2, '=', false, false},
    {BOND_TRIPLE, 3.0, 3, '#', false, false},
    {BOND_AROMATIC, 1.5, 1, ':', false, true},
    {BOND_UP, 1.0, 1, '/', true, false},
    {BOND_DOWN, 1.0, 1, '\\', true, false},
    {BOND_RING_SINGLE, 1.0, 1, '-', false, false},
    {BOND_RING_AROMATIC, 1.5, 1, ':', false, true},
    {9, 1.0, 1, '\0', false, false},
    {15, 1.0, 1, '\0', false, false},
};

// Each row creates a bond between atoms 2 and 5. The test then checks the stored type, the
// aromatic flag set at creation, both order queries on the record, and the by-value character and
// stereo queries. Types 9 and 15 still have order 1.0 and integer order 1, but no character and no
// stereo.
TEST(BondType, OrderCharacterStereoAndAromaticFlagPerType) {
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        bond_t* bond = bond_create(2, 5, T(c.type));
        ASSERT_NE(bond, nullptr);
        EXPECT_EQ(static_cast<int>(bond->type), c.type);
        EXPECT_EQ(bond->aromatic, c.aromatic);
        EXPECT_EQ(bond_get_order(bond), c.order);
        EXPECT_EQ(bond_get_int_order(bond), c.int_order);
        EXPECT_EQ(bond_to_smiles_char(T(c.type)), c.smiles);
        EXPECT_EQ(bond_is_stereo(T(c.type)), c.stereo);
        bond_free(bond);
    }
    // Arbitrary integers from C callers reach the by-value helpers too.
    for (int v : {-1, 1000, INT_MIN}) {
        // Negative and very large values get the same answer as unknown types: no character and no
        // stereo.
        EXPECT_EQ(bond_to_smiles_char(T(v)), '\0') << v;
        EXPECT_FALSE(bond_is_stereo(T(v))) << v;
    }
    // A null record gives order 0.0 and integer order 0, and bond_free(nullptr) must return
    // without crashing.
    EXPECT_EQ(bond_get_order(nullptr), 0.0);
    EXPECT_EQ(bond_get_int_order(nullptr), 0);
    bond_free(nullptr);
}

TEST(BondType, FromSmilesCharacter) {
    const struct {
        char c;
        bond_type_t expected;
    } cases[] = {
        {'-', BOND_SINGLE}, {'=', BOND_DOUBLE}, {'#', BOND_TRIPLE}, {'$', BOND_TRIPLE},  // no quadruple type
        {':', BOND_AROMATIC}, {'/', BOND_UP}, {'\\', BOND_DOWN},
        {'.', BOND_NONE}, {'(', BOND_NONE}, {')', BOND_NONE}, {'\0', BOND_NONE}, {'~', BOND_NONE},
        {'@', BOND_NONE}, {'%', BOND_NONE}, {'1', BOND_NONE}, {'C', BOND_NONE}, {'\xff', BOND_NONE},
    };
    // Printing int(c.c) keeps failure messages readable for '\0' and '\xff'.
    for (const auto& c : cases) EXPECT_EQ(bond_from_smiles_char(c.c), c.expected) << "char " << int(c.c);

    // The written types read back as themselves.
    for (bond_type_t t : {BOND_SINGLE, BOND_DOUBLE, BOND_TRIPLE, BOND_AROMATIC, BOND_UP, BOND_DOWN}) {
        // The round trip leaves out the ring types. They write the same characters as single and
        // aromatic, so they read back as BOND_SINGLE and BOND_AROMATIC.
        EXPECT_EQ(bond_from_smiles_char(bond_to_smiles_char(t)), t);
    }
}

// A record whose every byte is set, so that initialisation has to touch
// every field to pass.
bond_t* garbage_bond() {
    // The record comes from malloc rather than bond_create, so only bond_init can give its fields
    // their values.
    auto* bond = static_cast<bond_t*>(std::malloc(sizeof(bond_t)));
    std::memset(bond, 0x5A, sizeof(bond_t));
    // The three bools are set explicitly because a 0x5A byte is not a valid bool value to read.
    // Setting them to true also makes "false" after init a real change.
    bond->aromatic = true;
    bond->in_ring = true;
    bond->visited = true;
    return bond;
}

// These are the values a freshly initialised record must hold. Index, canonical index and stereo
// atom are -1 for unset, there are no rings or ring count, nothing is visited, and there is no
// stereo.
void expect_fresh(const bond_t& b, int atom1, int atom2, bond_type_t type, bool aromatic) {
    EXPECT_EQ(b.atom1, atom1);
    EXPECT_EQ(b.atom2, atom2);
    EXPECT_EQ(b.type, type);
    EXPECT_EQ(b.aromatic, aromatic);
    EXPECT_FALSE(b.in_ring);
    EXPECT_EQ(b.stereo, STEREO_NONE);
    EXPECT_EQ(b.stereo_type, BOND_NONE);
    EXPECT_EQ(b.stereo_atom, -1);
    EXPECT_EQ(b.index, -1);
    EXPECT_EQ(b.canon_idx, -1);
    EXPECT_FALSE(b.visited);
    EXPECT_EQ(b.num_rings, 0);
}

// The aromatic flag comes only from the type: both aromatic types give true, and BOND_UP and
// BOND_SINGLE give false.
TEST(BondLifecycle, InitCreateAndResetGiveAFreshRecord) {
    const struct {
        bond_type_t type;
        bool aromatic;
    } cases[] = {{BOND_RING_AROMATIC, true}, {BOND_AROMATIC, true}, {BOND_UP, false}, {BOND_SINGLE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        bond_t* b = garbage_bond();
        bond_init(b, 3, 4, c.type);
        expect_fresh(*b, 3, 4, c.type, c.aromatic);

        // Reset keeps the ends and the type and derives the flag again.
        std::memset(b, 0x5A, sizeof(bond_t));
        // Only the fields that reset keeps are set. The flags are set opposite to their fresh
        // values, so reset has to clear them and recompute aromatic from the type.
        b->atom1 = 7;
        b->atom2 = 1;
        b->type = c.type;
        b->aromatic = !c.aromatic;
        b->in_ring = true;
        b->visited = true;
        bond_reset(b);
        expect_fresh(*b, 7, 1, c.type, c.aromatic);
        // b came from malloc, so it goes back through std::free, not bond_free.
        std::free(b);

        bond_t* created = bond_create(0, 9, c.type);
        ASSERT_NE(created, nullptr);
        expect_fresh(*created, 0, 9, c.type, c.aromatic);
        bond_free(created);
    }
    // Null records must be ignored by init and reset.
    bond_init(nullptr, 0, 1, BOND_SINGLE);
    bond_reset(nullptr);
}

TEST(BondLifecycle, CopyTakesTheWholeRecord) {
    bond_t* src = garbage_bond();
    // A distinctive ring count. memcmp then requires dest to be byte-identical to src, including
    // this field.
    src->num_rings = 12345;
    bond_t* dest = bond_create(0, 1, BOND_SINGLE);
    ASSERT_NE(dest, nullptr);
    bond_copy(dest, src);
    EXPECT_EQ(std::memcmp(dest, src, sizeof(bond_t)), 0);

    // dest is made fresh again. A null on either side of bond_copy must then leave it untouched,
    // which expect_fresh confirms.
    bond_init(dest, 0, 1, BOND_SINGLE);
    bond_copy(dest, nullptr);
    bond_copy(nullptr, src);
    expect_fresh(*dest, 0, 1, BOND_SINGLE, false);
    std::free(src);
    bond_free(dest);
}

TEST(BondEnds, OtherAtomAndContainment) {
    bond_t b;
    // The record lives on the stack, so it is set up with bond_init and never freed. Its ends are
    // 3 and 7, so 5, 0 and -1 are all non-ends, and each gives -1 as the other atom.
    bond_init(&b, 3, 7, BOND_DOUBLE);
    const struct {
        int atom;
        int other;
        bool contains;
    } cases[] = {{3, 7, true}, {7, 3, true}, {5, -1, false}, {-1, -1, false}, {0, -1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(bond_get_other_atom(&b, c.atom), c.other) << c.atom;
        EXPECT_EQ(bond_contains_atom(&b, c.atom), c.contains) << c.atom;
    }
    EXPECT_EQ(bond_get_other_atom(nullptr, 3), -1);
    EXPECT_FALSE(bond_contains_atom(nullptr, 3));
}

}  // namespace
