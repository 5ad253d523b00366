// Information content: entropies of hand-counted class distributions, empty
// distributions giving 0, and the 512-atom limit.
#include "descriptor_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

class InfoContentTest : public vorel_test::DescriptorTest {};

using vorel_test::value_of;

// Entropy (bits) of two classes of sizes a and b.
double h2(double a, double b) {
    const double n = a + b;
    return -(a / n) * std::log2(a / n) - (b / n) * std::log2(b / n);
}

struct Case {
    const char* smiles;
    const char* name;
    double expected;
};

const double kLog2Of3 = std::log2(3.0);

const Case kCases[] = {
    // Methane with its hydrogens as atoms: 1 C and 4 H.
    {"[H]C([H])([H])[H]", "IC0", h2(1, 4)}, {"[H]C([H])([H])[H]", "IC_N", 1},
    {"[H]C([H])([H])[H]", "NeighborComplexity", 0}, {"[H]C([H])([H])[H]", "IC_Log2N", std::log2(5.0)},
    {"[H]C([H])([H])[H]", "TIC0", 5 * h2(1, 4)}, {"[H]C([H])([H])[H]", "IC1", h2(1, 4)},
    // Ethanol: elements C, C, O; order-1 classes 6006, 6014, 8006 all differ;
    // heavy degrees 1, 2, 1; two single bonds.
    {"CCO", "IC0", h2(2, 1)}, {"CCO", "IC1", kLog2Of3}, {"CCO", "IC5", kLog2Of3}, {"CCO", "BIC", 0},
    {"CCO", "NeighborComplexity", h2(2, 1)}, {"CCO", "HeteroIC", 0}, {"CCO", "RingIC", 0},
    {"CCO", "SIC1", 1}, {"CCO", "CIC0", kLog2Of3 - h2(2, 1)}, {"CCO", "BertzCT", 2 * 3 * kLog2Of3},
    {"CCO", "IC1_Scaled", 3 * kLog2Of3}, {"CCO", "NC_Scaled", 3 * h2(2, 1)},
    // Benzene: one class at every order, one bond kind, one ring size.
    {"c1ccccc1", "IC0", 0}, {"c1ccccc1", "IC5", 0}, {"c1ccccc1", "BIC", 0}, {"c1ccccc1", "RingIC", 0},
    {"c1ccccc1", "CIC1", std::log2(6.0)},
    // Bond kinds: one double and one single bond; rings of sizes 5 and 6.
    {"C=CC", "BIC", 1}, {"C=CC", "BertzCT", 2 * 1 + 2 * 3 * h2(2, 1)},
    {"C1CCC2CCCCC2C1", "RingIC", 0}, {"C1CCC2CCCC2C1", "RingIC", 1},
    // Heteroatom kinds: N and Cl; N and N.
    {"Clc1ccncc1", "HeteroIC", 1}, {"NCCN", "HeteroIC", 0},
    // The wildcard is kept out of the element classes but counted in N.
    {"*C", "IC0", -0.5 * std::log2(0.5)}, {"*C", "IC_N", 2}, {"*C", "HeteroIC", 0},
    // One atom, no bonds: every entropy is 0 and log2 N is taken as 1.
    {"C", "IC0", 0}, {"C", "BIC", 0}, {"C", "IC_Log2N", 1}, {"C", "CIC0", 1}, {"C", "SIC0", 0},
    {"C", "BertzCT", 0},
};

TEST_F(InfoContentTest, HandCountedDistributions) {
    for (const Case& c : kCases) {
        MoleculePtr mol = parse(c.smiles);
        ASSERT_TRUE(mol) << c.smiles;
        EXPECT_NEAR(value_of(mol.get(), c.name), c.expected, 1e-12) << c.smiles << " " << c.name;
    }
}

// Order-5 classes overflow 32 bits (6 x 1000^5); symmetric atoms must still
// share a class, so a long symmetric chain keeps the entropy of its few
// distinct positions.
TEST_F(InfoContentTest, WrappingClassesStayConsistent) {
    MoleculePtr mol = parse("CCCCCCCCCCCC");
    ASSERT_TRUE(mol);
    // Twelve atoms: positions 1..6 from either end are 6 classes of 2 atoms.
    EXPECT_NEAR(value_of(mol.get(), "IC5"), std::log2(6.0), 1e-12);
    EXPECT_NEAR(value_of(mol.get(), "IC1"), h2(2, 10), 1e-12);
}

// Only the first 128 distinct classes are counted. A chain of the elements
// 3..118, each carrying a pendant atom of its own element, has 232 atoms in
// 232 distinct order-1 classes (element e with neighbour sums 3e and e).
TEST_F(InfoContentTest, AtMost128ClassesCounted) {
    std::string smiles;
    for (int e = 3; e <= 118; ++e) {
        const std::string atom = std::string("[") + element_to_symbol(static_cast<element_t>(e)) + "]";
        smiles += atom + "(" + atom + ")";
    }
    MoleculePtr mol = vorel_test::parse_lenient(smiles);  // [F]([F]) and the like are beyond their valence
    ASSERT_TRUE(mol) << smiles;
    ASSERT_EQ(mol->num_atoms, 232);
    const double n = 232;
    EXPECT_NEAR(value_of(mol.get(), "IC1"), 128 * (1 / n) * std::log2(n), 1e-12);
    // Elements are counted apart from the class limit: 116 classes of 2 atoms.
    EXPECT_NEAR(value_of(mol.get(), "IC0"), std::log2(116.0), 1e-12);
}

TEST_F(InfoContentTest, AtomLimit) {
    for (const int atoms : {512, 513}) {
        MoleculePtr mol = parse(std::string(static_cast<size_t>(atoms), 'C'));
        ASSERT_TRUE(mol);
        EXPECT_EQ(value_of(mol.get(), "IC_N"), atoms <= 512 ? atoms : 0) << atoms;
        EXPECT_EQ(value_of(mol.get(), "IC_Log2N"), atoms <= 512 ? std::log2(double(atoms)) : 0) << atoms;
    }
}

}  // namespace
