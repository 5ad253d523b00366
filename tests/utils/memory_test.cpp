// The arena and the structure-of-arrays summary.
#include "vorel/vorel.h"

#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using vorel_test::parse;

// Lets unique_ptr release arenas through arena_free.
struct ArenaDeleter {
    void operator()(arena_t* a) const { arena_free(a); }
};
using ArenaPtr = std::unique_ptr<arena_t, ArenaDeleter>;

TEST(Arena, CreatesWithTheRequestedSize) {
    ArenaPtr arena(arena_create_default());
    ASSERT_NE(arena, nullptr);
    // The default arena holds 1048576 bytes (1 MiB), and nothing is used or recorded at peak yet.
    EXPECT_EQ(arena->size, 1048576u);
    EXPECT_EQ(arena->offset, 0u);
    EXPECT_EQ(arena->peak, 0u);
    // This only checks that a null arena is accepted without a crash.
    arena_free(nullptr);
}

TEST(MolSoa, ThreeAtomsTakeSixtyFourBytes) {
    // 4096 bytes is far more than needed, so offset shows exactly what the summary took.
    ArenaPtr arena(arena_create(4096));
    auto mol = parse("CC[O-]");
    mol_soa_t soa{};
    ASSERT_TRUE(mol_soa_init(&soa, mol.get(), arena.get()));
    EXPECT_EQ(arena->offset, 64u);  // 12 bytes of elements -> 16, six 3-byte arrays -> 8 each
    EXPECT_EQ(soa.num_atoms, 3);
    EXPECT_EQ(soa.num_heavy_atoms, 3);
    EXPECT_EQ(soa.count_C, 2);
    EXPECT_EQ(soa.count_O, 1);
    EXPECT_EQ(soa.charges[2], -1);
    EXPECT_EQ(soa.total_charge, -1);
    // CH3 contributes 3 and CH2 contributes 2; the charged O carries none.
    EXPECT_EQ(soa.total_implicit_h, 5);
    EXPECT_EQ(soa.count_single_bonds, 2);
    EXPECT_EQ(soa.count_rotatable_bonds, 0);
}

TEST(MolSoa, EmptyMoleculeTakesNoSpace) {
    ArenaPtr arena(arena_create(64));
    vorel_test::MoleculePtr mol(molecule_create());
    mol_soa_t soa{};
    // The count is preset so the test shows that init resets it to zero.
    soa.count_C = 9;
    ASSERT_TRUE(mol_soa_init(&soa, mol.get(), arena.get()));
    // With zero atoms, no array is carved, so offset stays 0 and the array pointers are null.
    EXPECT_EQ(arena->offset, 0u);
    EXPECT_EQ(soa.elements, nullptr);
    EXPECT_EQ(soa.is_heavy, nullptr);
    EXPECT_EQ(soa.count_C, 0);
    EXPECT_FALSE(mol_soa_init(nullptr, mol.get(), arena.get()));
    EXPECT_FALSE(mol_soa_init(&soa, nullptr, arena.get()));
    EXPECT_FALSE(mol_soa_init(&soa, mol.get(), nullptr));
}

TEST(MolSoa, ExhaustedArenaKeepsWhatWasTaken) {
    // 16 bytes fits only the elements array (3 atoms, 12 bytes rounded up to 16), so the next
    // array fails.
    ArenaPtr arena(arena_create(16));
    auto mol = parse("CCO");
    mol_soa_t soa{};
    EXPECT_FALSE(mol_soa_init(&soa, mol.get(), arena.get()));
    // The failed init keeps the bytes already taken and leaves the first array set.
    EXPECT_EQ(arena->offset, 16u);
    EXPECT_NE(soa.elements, nullptr);
    EXPECT_EQ(soa.charges, nullptr);
}

TEST(MolSoa, ExplicitHydrogenEthaneHasARotatableBondHere) {
    ArenaPtr arena(arena_create(4096));
    auto mol = parse("[H]C([H])([H])C([H])([H])[H]");
    mol_soa_t soa{};
    ASSERT_TRUE(mol_soa_init(&soa, mol.get(), arena.get()));
    EXPECT_EQ(soa.count_rotatable_bonds, 1);
    EXPECT_EQ(soa.count_H, 6);
    EXPECT_EQ(soa.num_heavy_atoms, 2);
}

TEST(MolSoa, LargeValuesSaturateInsteadOfWrapping) {
    ArenaPtr arena(arena_create(4096));
    auto mol = parse("[C+4].[CH4]");
    ASSERT_NE(mol, nullptr);
    // These values lie outside the ranges of the summary's narrow arrays.
    mol->atoms[0].charge = 200;  // beyond what reading accepts
    mol->atoms[1].implicit_h_count = 300;
    mol->atoms[0].implicit_h_count = -1;
    mol_soa_t soa{};
    ASSERT_TRUE(mol_soa_init(&soa, mol.get(), arena.get()));
    // Charge 200 is clamped to 127, implicit H -1 to 0 and 300 to 255, while the totals keep the
    // full values.
    EXPECT_EQ(soa.charges[0], 127);
    EXPECT_EQ(soa.implicit_h[0], 0);
    EXPECT_EQ(soa.implicit_h[1], 255);
    EXPECT_EQ(soa.total_charge, 200);
    EXPECT_EQ(soa.total_implicit_h, 300);
}

TEST(MolSoa, ThreadArenaServesEverySummary) {
    auto mol = parse("CC(=O)Nc1ccc(O)cc1");
    mol_soa_t soa{};
    // Far more than one arena's worth of summaries: each call starts afresh.
    for (int i = 0; i < 20000; ++i) ASSERT_TRUE(mol_soa_init_tl(&soa, mol.get())) << i;
    EXPECT_EQ(soa.count_aromatic, 6);
    arena_t* mine = arena_get_thread_local();
    arena_t* theirs = nullptr;
    std::thread([&theirs] { theirs = arena_get_thread_local(); }).join();
    // Another thread gets a different arena, so threads never share one.
    EXPECT_NE(mine, theirs);
}

}  // namespace
