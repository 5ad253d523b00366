// Aromaticity perception: the Hueckel routine the library uses and the
// simpler public rule set.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using vorel_test::MoleculePtr;
using vorel_test::graph;

namespace {


// Per atom: 'a' when aromatic, '.' when not.
std::string aromatic_atoms(const molecule_t* mol) {
    std::string out;
    for (int i = 0; i < mol->num_atoms; ++i) out += mol->atoms[i].aromatic ? 'a' : '.';
    return out;
}

// Per atom: the recorded pi-electron count as a digit.
std::string pi_electrons(const molecule_t* mol) {
    std::string out;
    for (int i = 0; i < mol->num_atoms; ++i) out += static_cast<char>('0' + mol->atoms[i].pi_electrons);
    return out;
}

std::string aromatic_rings(const molecule_t* mol) {
    std::string out;
    for (int r = 0; r < mol->num_rings; ++r) out += mol->rings[r].aromatic ? 'a' : '.';
    return out;
}

struct PerceptionCase {
    const char* name;
    const char* smiles;
    std::string atoms;  // aromatic_atoms after perception
    std::string pi;     // pi_electrons after perception
};

TEST(Aromaticity, NullMoleculesAreRejected) {
    EXPECT_EQ(molecule_perceive_aromaticity(nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(ring_finder_perceive_aromaticity(nullptr), VOREL_ERROR_INVALID_INPUT);
    MoleculePtr mol = graph("c1ccccc1");
    ASSERT_EQ(molecule_find_rings(mol.get()), VOREL_OK);
    ring_t empty{};
    EXPECT_EQ(ring_finder_count_pi_electrons(nullptr, &mol->rings[0]), 0);
    EXPECT_EQ(ring_finder_count_pi_electrons(mol.get(), nullptr), 0);
    EXPECT_EQ(ring_finder_count_pi_electrons(mol.get(), &empty), 0);
    EXPECT_FALSE(ring_finder_is_aromatic_ring(nullptr, &mol->rings[0]));
    EXPECT_FALSE(ring_finder_is_aromatic_ring(mol.get(), nullptr));
}

TEST(Aromaticity, KekuleRingsAreJudgedByHueckelRule) {
    const std::vector<PerceptionCase> cases = {
        {"benzene", "C1=CC=CC=C1", "aaaaaa", "111111"},
        {"pyrrole", "N1C=CC=C1", "aaaaa", "21111"},
        {"furan", "O1C=CC=C1", "aaaaa", "21111"},
        {"thiophene", "S1C=CC=C1", "aaaaa", "21111"},
        {"pyridine", "N1=CC=CC=C1", "aaaaaa", "111111"},
        {"imidazole", "N1C=NC=C1", "aaaaa", "21111"},
        {"toluene", "CC1=CC=CC=C1", ".aaaaaa", "0111111"},
        {"naphthalene", "C1=CC=C2C=CC=CC2=C1", "aaaaaaaaaa", "1111111111"},
        {"indole", "N1C=CC2=CC=CC=C21", "aaaaaaaaa", "211111111"},
        {"anthracene", "C1=CC=C2C=C3C=CC=CC3=CC2=C1", std::string(14, 'a'), std::string(14, '1')},
        // The saturated carbon has no ring double bond.
        {"cyclopentadiene", "C1C=CC=C1", ".....", "00000"},
        {"cyclobutadiene (4 pi)", "C1=CC=C1", "....", "0000"},
        {"cyclooctatetraene (8 pi)", "C1=CC=CC=CC=C1", "........", "00000000"},
        // Exocyclic double bonds give ring carbons no ring double bond.
        {"benzoquinone", "O=C1C=CC(=O)C=C1", "........", "00000000"},
        {"cyclohexane", "C1CCCCC1", "......", "000000"},
        // Boron is not among C, N, O, P, S.
        {"borinine", "B1C=CC=CC=1", "......", "000000"},
        // Each fusion atom's double bond lies in the other ring.
        {"azulene", "C1=CC2=CC=CC=CC2=C1", "..........", "0000000000"},
    };
    for (const PerceptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        MoleculePtr mol = graph(c.smiles);
        ASSERT_NE(mol, nullptr);
        ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
        EXPECT_TRUE(mol->rings_computed);
        EXPECT_EQ(aromatic_atoms(mol.get()), c.atoms);
        EXPECT_EQ(pi_electrons(mol.get()), c.pi);
        // Exactly the bonds of aromatic rings get the aromatic type; their
        // flag keeps recording how they were written.
        std::vector<bool> in_aromatic_ring(mol->num_bonds, false);
        for (int r = 0; r < mol->num_rings; ++r) {
            for (int k = 0; k < mol->rings[r].size; ++k) {
                if (mol->rings[r].aromatic) in_aromatic_ring[mol->rings[r].bonds[k]] = true;
            }
        }
        for (int j = 0; j < mol->num_bonds; ++j) {
            EXPECT_EQ(mol->bonds[j].type == BOND_AROMATIC, in_aromatic_ring[j]) << "bond " << j;
            EXPECT_FALSE(mol->bonds[j].aromatic) << "bond " << j;
        }
    }
}

TEST(Aromaticity, BenzeneInKekuleFormBecomesAromaticWithBondFlagsUnchanged) {
    MoleculePtr mol = graph("C1=CC=CC=C1");
    ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
    ASSERT_EQ(mol->num_rings, 1);
    EXPECT_TRUE(mol->rings[0].aromatic);
    for (int j = 0; j < mol->num_bonds; ++j) {
        EXPECT_EQ(mol->bonds[j].type, BOND_AROMATIC);
        EXPECT_FALSE(mol->bonds[j].aromatic);
    }
    EXPECT_EQ(aromatic_atoms(mol.get()), "aaaaaa");
}

// Fused Kekule systems become aromatic ring by ring: whatever order the
// rings are listed in, later passes pick up the rings an earlier pass unlocked.
TEST(Aromaticity, FusedKekuleSystemsBecomeAromaticInAnyRingOrder) {
    for (const char* smiles : {"C1=CC=C2C=CC=CC2=C1", "C1=CC=C2C=C3C=CC=CC3=CC2=C1", "C1=CC2=CC=C3C=CC=C4C=CC(=C1)C2=C43",
                               "C1=CC=C2C(=C1)C=CC1=CC=CC=C12",
                               "C1=CC=C2C=C3C=C4C=CC=CC4=CC3=CC2=C1"}) {
        MoleculePtr first = graph(smiles);
        ASSERT_EQ(molecule_find_rings(first.get()), VOREL_OK);
        const int n = first->num_rings;
        ASSERT_GE(n, 2);
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i) order[i] = i;
        do {
            SCOPED_TRACE(std::string(smiles) + " ring order " + testing::PrintToString(order));
            MoleculePtr mol = graph(smiles);
            ASSERT_EQ(molecule_find_rings(mol.get()), VOREL_OK);
            std::vector<ring_t> rings(mol->rings, mol->rings + n);
            for (int i = 0; i < n; ++i) {
                mol->rings[i] = rings[order[i]];
                mol->rings[i].index = i;
            }
            ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
            EXPECT_EQ(aromatic_rings(mol.get()), std::string(n, 'a'));
            EXPECT_EQ(aromatic_atoms(mol.get()), std::string(mol->num_atoms, 'a'));
            EXPECT_EQ(pi_electrons(mol.get()), std::string(mol->num_atoms, '1'));
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST(Aromaticity, RingsWrittenAromaticKeepTheirFlagsAndGetPiElectrons) {
    const std::vector<PerceptionCase> cases = {
        {"benzene", "c1ccccc1", "aaaaaa", "111111"},
        {"pyridine", "n1ccccc1", "aaaaaa", "111111"},
        // Written aromatic, the nitrogen counts as having pi character.
        {"pyrrole", "[nH]1cccc1", "aaaaa", "11111"},
        {"furan", "o1cccc1", "aaaaa", "21111"},
        // Not C, N, O, P or S: never made aromatic, but kept when written so.
        {"borinine", "b1ccccc1", "aaaaaa", "011111"},
        {"phenylcyclohexane", "c1ccccc1C1CCCCC1", "aaaaaa......", "111111000000"},
    };
    for (const PerceptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        MoleculePtr mol = graph(c.smiles);
        ASSERT_EQ(molecule_find_rings(mol.get()), VOREL_OK);
        ASSERT_TRUE(mol->rings[0].aromatic);
        std::vector<bond_type_t> types;
        for (int j = 0; j < mol->num_bonds; ++j) types.push_back(mol->bonds[j].type);
        ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
        EXPECT_EQ(aromatic_atoms(mol.get()), c.atoms);
        EXPECT_EQ(pi_electrons(mol.get()), c.pi);
        for (int j = 0; j < mol->num_bonds; ++j) EXPECT_EQ(mol->bonds[j].type, types[j]) << "bond " << j;
    }
}

// The rules read atom flags and bond types as they stand, whoever set them.
TEST(Aromaticity, RulesReadAtomFlagsAndBondTypes) {
    struct Case {
        const char* name;
        const char* smiles;
        void (*prepare)(molecule_t*);
        bool aromatic;
        std::string pi;
    };
    const std::vector<Case> cases = {
        {"aromatic bond types without flags give pi character", "c1ccccc1",
         [](molecule_t* m) {
             for (int i = 0; i < m->num_atoms; ++i) m->atoms[i].aromatic = false;
             for (int j = 0; j < m->num_bonds; ++j) m->bonds[j].aromatic = false;
         },
         true, "111111"},
        {"ring-aromatic bond types do not", "c1ccccc1",
         [](molecule_t* m) {
             for (int i = 0; i < m->num_atoms; ++i) m->atoms[i].aromatic = false;
             for (int j = 0; j < m->num_bonds; ++j) {
                 m->bonds[j].aromatic = false;
                 m->bonds[j].type = BOND_RING_AROMATIC;
             }
         },
         false, "000000"},
        {"flagged carbons need no ring double bond", "C1=CC=CCC1",
         [](molecule_t* m) { m->atoms[4].aromatic = m->atoms[5].aromatic = true; }, true, "111111"},
        {"a flagged nitrogen gives 1 (pyrrole then has 5)", "N1C=CC=C1",
         [](molecule_t* m) { m->atoms[0].aromatic = true; }, false, "00000"},
        {"a flagged boron is still not C, N, O, P or S", "B1C=CC=CC=C1",
         [](molecule_t* m) { m->atoms[0].aromatic = true; }, false, "0000000"},
        {"phosphorus needs a ring double bond", "P1C=CC=CC=C1", [](molecule_t*) {}, false, "0000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoleculePtr mol = graph(c.smiles);
        c.prepare(mol.get());
        ASSERT_EQ(molecule_find_rings(mol.get()), VOREL_OK);
        ASSERT_EQ(aromatic_rings(mol.get()), ".");
        ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
        EXPECT_EQ(aromatic_rings(mol.get()), c.aromatic ? "a" : ".");
        EXPECT_EQ(pi_electrons(mol.get()), c.pi);
    }
}

TEST(Aromaticity, PerceptionOnlyAddsAromaticity) {
    MoleculePtr mol = graph("C1=CC=CC=C1C1CCCCC1");
    mol->atoms[0].pi_electrons = 2;  // an existing count is kept
    mol->atoms[8].aromatic = true;   // flags outside aromatic rings stay
    mol->bonds[8].aromatic = true;
    ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
    EXPECT_EQ(aromatic_atoms(mol.get()), "aaaaaa..a...");
    EXPECT_EQ(pi_electrons(mol.get()), "211111000000");
    EXPECT_TRUE(mol->bonds[8].aromatic);
    EXPECT_EQ(aromatic_rings(mol.get()), "a.");
}

TEST(Aromaticity, StaleRingsAreFoundFirst) {
    MoleculePtr mol = graph("C1=CC=CC=C1");
    ASSERT_EQ(molecule_find_rings(mol.get()), VOREL_OK);
    mol->num_rings = 0;  // with current rings, perception trusts the list
    ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
    EXPECT_EQ(aromatic_atoms(mol.get()), "......");

    mol->rings_computed = false;
    ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
    EXPECT_EQ(mol->num_rings, 1);
    EXPECT_EQ(aromatic_atoms(mol.get()), "aaaaaa");
}

TEST(SimpleAromaticityRules, CountPiElectronsPerElement) {
    struct Case {
        const char* name;
        const char* smiles;
        int pi;
        bool aromatic;
    };
    const std::vector<Case> cases = {
        {"benzene", "c1ccccc1", 6, true},
        {"Kekule benzene (carbons count only when flagged)", "C1=CC=CC=C1", 0, false},
        {"furan", "o1cccc1", 6, true},
        {"thiophene", "s1cccc1", 6, true},
        {"pyrrole (N with two neighbours gives 2)", "[nH]1cccc1", 6, true},
        {"pyridine (N with two neighbours gives 2)", "n1ccccc1", 7, false},
        {"pyridinium (N+ gives 1)", "c1cc[nH+]cc1", 6, true},
        {"N-methylpyrrole (N with three neighbours gives 1)", "Cn1cccc1", 5, false},
        {"phosphole (P gives 0)", "[pH]1cccc1", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoleculePtr mol = graph(c.smiles);
        ASSERT_EQ(molecule_find_rings(mol.get()), VOREL_OK);
        ASSERT_EQ(mol->num_rings, 1);
        EXPECT_EQ(ring_finder_count_pi_electrons(mol.get(), &mol->rings[0]), c.pi);
        EXPECT_EQ(ring_finder_is_aromatic_ring(mol.get(), &mol->rings[0]), c.aromatic);
    }
}

TEST(SimpleAromaticityRules, PerceptionSetsFlagsInOnePass) {
    // Kekule benzene is not aromatic by these rules; nothing changes.
    MoleculePtr kekule = graph("C1=CC=CC=C1");
    ASSERT_EQ(ring_finder_perceive_aromaticity(kekule.get()), VOREL_OK);
    EXPECT_TRUE(kekule->rings_computed);
    EXPECT_EQ(aromatic_rings(kekule.get()), ".");
    EXPECT_EQ(aromatic_atoms(kekule.get()), "......");

    // Aromatic benzene: the ring's bonds get the flag and the type; pi
    // electrons are not recorded.
    MoleculePtr benzene = graph("c1ccccc1");
    for (int j = 0; j < benzene->num_bonds; ++j) benzene->bonds[j].aromatic = false;
    ASSERT_EQ(ring_finder_perceive_aromaticity(benzene.get()), VOREL_OK);
    EXPECT_EQ(aromatic_rings(benzene.get()), "a");
    for (int j = 0; j < benzene->num_bonds; ++j) {
        EXPECT_TRUE(benzene->bonds[j].aromatic);
        EXPECT_EQ(benzene->bonds[j].type, BOND_AROMATIC);
    }
    EXPECT_EQ(pi_electrons(benzene.get()), "000000");

    // Pyridine written aromatic fails these rules: the ring flag the finder
    // set is replaced, but no atom or bond flag is cleared.
    MoleculePtr pyridine = graph("n1ccccc1");
    ASSERT_EQ(molecule_find_rings(pyridine.get()), VOREL_OK);
    ASSERT_EQ(aromatic_rings(pyridine.get()), "a");
    ASSERT_EQ(ring_finder_perceive_aromaticity(pyridine.get()), VOREL_OK);
    EXPECT_EQ(aromatic_rings(pyridine.get()), ".");
    EXPECT_EQ(aromatic_atoms(pyridine.get()), "aaaaaa");
    for (int j = 0; j < pyridine->num_bonds; ++j) EXPECT_TRUE(pyridine->bonds[j].aromatic);
}

}  // namespace
