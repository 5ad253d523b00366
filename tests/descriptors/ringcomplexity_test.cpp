// Ring counts and ring complexity, including the slots whose names are
// answered by earlier families.
#include "../canonicalizer/test_support.hpp"
#include "descriptors/ringcomplexity.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

// Indices into the array the ring-complexity family fills, in the order the test reads it.
enum Slot {
    kRing3, kRing4, kRing5, kRing6, kRing7, kAromatic, kAliphatic, kHetero, kFusedAtoms, kFusedBonds,
    kSpiro, kBridgehead, kCyclomatic, kComplexity, kSystemComplexity, kRingAtomRatio, kAromaticAtomRatio,
    kTotalRings
};

using Values = std::array<descriptor_value_t, vorel::desc::kRingComplexityCount>;

Values compute(const molecule_t* mol) {
    Values values;
    // Every slot is preset to 12345 so a slot the family forgot to write would stand out.
    for (auto& v : values) v.i = 12345;
    EXPECT_EQ(vorel::desc::descriptors_compute_ringcomplexity_all(mol, values.data()),
              vorel::desc::kRingComplexityCount);
    return values;
}

Values compute(const std::string& smiles) {
    MoleculePtr mol = parse(smiles);
    // If parsing fails, the null molecule goes on to compute, where the family returns -1, so the
    // case fails twice.
    EXPECT_TRUE(mol) << smiles;
    return compute(mol.get());
}

struct Case {
    const char* smiles;
    Slot slot;
    double expected;
};

// Complexity, system complexity and the two ratios are doubles. Every other slot, including
// kTotalRings, is an integer.
bool is_double_slot(Slot s) { return s >= kComplexity && s <= kAromaticAtomRatio; }

// The expected complexities fit this rule: each ring scores its size divided by 6, times 1.5 if
// aromatic and 1.2 if it holds a heteroatom, and the rings are summed. Benzene gives 6/6*1.5 =
// 1.5, pyridine 1.5*1.2 = 1.8 and naphthalene 2*1.5 = 3.0. An eight-membered ring counts toward
// the total but not toward Ring7. Two separate benzenes give a cyclomatic number of 2, and "C.C"
// gives 0.
constexpr Case kCases[] = {
    {"c1ccccc1", kRing6, 1}, {"c1ccccc1", kAromatic, 1}, {"c1ccccc1", kAliphatic, 0}, {"c1ccccc1", kHetero, 0},
    {"c1ccccc1", kCyclomatic, 1}, {"c1ccccc1", kComplexity, 1.5}, {"c1ccccc1", kRingAtomRatio, 1},
    {"c1ccccc1", kAromaticAtomRatio, 1}, {"c1ccccc1", kSystemComplexity, 1.5},
    {"c1ccncc1", kHetero, 1}, {"c1ccncc1", kComplexity, 1.8},
    {"c1ccc2ccccc2c1", kFusedAtoms, 2}, {"c1ccc2ccccc2c1", kFusedBonds, 1},
    {"c1ccc2ccccc2c1", kComplexity, 3.0}, {"c1ccc2ccccc2c1", kSystemComplexity, 4.0},
    {"C1CCC2(C1)CCCC2", kSpiro, 1}, {"C1CCC2(C1)CCCC2", kBridgehead, 0}, {"C1CCC2(C1)CCCC2", kRing5, 2},
    {"C1CCC2(C1)CCCC2", kFusedAtoms, 1}, {"C1CCC2(C1)CCCC2", kSystemComplexity, 10.0 / 6 + 0.5 + 0.3},
    {"C1CC1", kRing3, 1}, {"C1CCC1", kRing4, 1}, {"C1CCCCCC1", kRing7, 1}, {"C1CCCCCCC1", kRing7, 0},
    {"C1CCCCCCC1", kTotalRings, 1}, {"C1CCOC1", kHetero, 1}, {"C1CCSC1", kComplexity, 5.0 / 6 * 1.2},
    {"c1ccoc1", kComplexity, 5.0 / 6 * 1.5 * 1.2}, {"C1CC=CC1", kAliphatic, 1},
    {"Cc1ccccc1", kRingAtomRatio, 6.0 / 7}, {"Cc1ccccc1", kAromaticAtomRatio, 6.0 / 7},
    {"CC", kTotalRings, 0}, {"CC", kComplexity, 0}, {"CC", kSystemComplexity, 0}, {"CC", kCyclomatic, 0},
    {"C.C", kCyclomatic, 0}, {"c1ccccc1.c1ccccc1", kCyclomatic, 2}, {"[H]C([H])([H])[H]", kCyclomatic, 0}, {"[H][H]", kRingAtomRatio, 0},
};

TEST(RingComplexityTest, ExampleValues) {
    for (const Case& c : kCases) {
        const Values values = compute(c.smiles);
        // Integer slots are converted to double so one tolerance check covers both kinds.
        const double got = is_double_slot(c.slot) ? values[c.slot].d : static_cast<double>(values[c.slot].i);
        EXPECT_NEAR(got, c.expected, 1e-12) << c.smiles << " slot " << c.slot;
    }
}

// Cycles are counted per fragment (bonds - atoms + fragments): none here.
TEST(RingComplexityTest, EmptyMoleculeGivesZeros) {
    MoleculePtr empty(molecule_create());
    // An empty molecule gives 0 in every slot, both integer and double.
    const Values values = compute(empty.get());
    for (int s = 0; s < vorel::desc::kRingComplexityCount; ++s) {
        const double got = is_double_slot(Slot(s)) ? values[s].d : static_cast<double>(values[s].i);
        EXPECT_EQ(got, 0.0) << "slot " << s;
    }
    // A null molecule with a null output returns -1.
    EXPECT_EQ(vorel::desc::descriptors_compute_ringcomplexity_all(nullptr, nullptr), -1);
}

// Above 512 atoms the fused-atom count is 0 by definition.
TEST(RingComplexityTest, FusedAtomsAreNotCountedAbove512Atoms) {
    // Naphthalene has 10 atoms, so adding 510 carbons makes 520, over the limit, and the
    // fused-atom count drops to 0 while the fused-bond count stays 1. With 400 carbons there are
    // 410 atoms and the count is 2.
    std::string big = "c1ccc2ccccc2c1";
    big += std::string(510, 'C');
    EXPECT_EQ(compute(big)[kFusedAtoms].i, 0);
    EXPECT_EQ(compute(big)[kFusedBonds].i, 1);
    EXPECT_EQ(compute("c1ccc2ccccc2c1" + std::string(400, 'C'))[kFusedAtoms].i, 2);
}

TEST(RingComplexityTest, MalformedRingListsAreSkipped) {
    MoleculePtr mol = parse("c1ccc2ccccc2c1");
    ASSERT_TRUE(mol);
    ASSERT_EQ(mol->num_rings, 2);
    // Corrupts both rings: one member is -1, another is 9999, the stated size exceeds
    // RING_MAX_SIZE, and the tail entries are -1.
    mol->rings[0].atoms[0] = -1;
    mol->rings[1].atoms[1] = 9999;
    mol->rings[1].size = RING_MAX_SIZE + 50;
    for (int k = 6; k < RING_MAX_SIZE; ++k) mol->rings[1].atoms[k] = -1;
    const Values values = compute(mol.get());
    // Both rings are still counted in the total.
    EXPECT_EQ(values[kTotalRings].i, 2);
    EXPECT_EQ(values[kAromatic].i, 0);  // a ring with a member outside the molecule is not all-aromatic
}

// The registered names of this family, and the duplicates answered by the
// counts and graph families.
TEST(RingComplexityTest, RegisteredDescriptorsServeTheCache) {
    // Registers the built-ins. The molecule joins naphthalene to a seven-membered ring, so the
    // fused, heterocyclic and Ring7 slots are all exercised.
    descriptors_init();
    MoleculePtr mol = parse("c1ccc2ccccc2c1C1CCCCCC1");
    ASSERT_TRUE(mol);
    const Values values = compute(mol.get());
    struct Named {
        const char* name;
        Slot slot;
    };
    for (const Named& n : {Named{"Ring7Count", kRing7}, Named{"HeterocyclicRingCount", kHetero},
                           Named{"FusedRingAtoms", kFusedAtoms}, Named{"FusedRingBonds", kFusedBonds},
                           Named{"TotalRingCount", kTotalRings}}) {
        descriptor_value_t value{};
        ASSERT_EQ(descriptor_compute(mol.get(), n.name, &value), VOREL_OK) << n.name;
        // Registry results must equal the family's direct results exactly, integers through i and
        // doubles through d.
        EXPECT_EQ(value.i, values[n.slot].i) << n.name;
    }
    for (const Named& n : {Named{"RingComplexityIndex", kComplexity}, Named{"RingSystemComplexity", kSystemComplexity},
                           Named{"RingAtomRatio", kRingAtomRatio}, Named{"AromaticAtomRatio", kAromaticAtomRatio}}) {
        descriptor_value_t value{};
        ASSERT_EQ(descriptor_compute(mol.get(), n.name, &value), VOREL_OK) << n.name;
        EXPECT_EQ(value.d, values[n.slot].d) << n.name;
    }
    // CyclomaticNumber is registered under the custom category.
    EXPECT_EQ(descriptor_get("CyclomaticNumber")->category, DESC_CATEGORY_CUSTOM);
}

}  // namespace
