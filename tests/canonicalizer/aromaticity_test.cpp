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
        // The saturated carbon takes no part.
        {"cyclopentadiene", "C1C=CC=C1", ".....", "00000"},
        {"cyclobutadiene (4 pi)", "C1=CC=C1", "....", "0000"},
        {"cyclooctatetraene (8 pi)", "C1=CC=CC=CC=C1", "........", "00000000"},
        // An exocyclic C=O keeps its electron: 2-pyridone has 6, the quinone 4.
        {"2-pyridone", "O=C1C=CC=CN1", ".aaaaaa", "0011112"},
        {"benzoquinone", "O=C1C=CC(=O)C=C1", "........", "00000000"},
        {"pyrylium", "C1=CC=[O+]C=C1", "aaaaaa", "111111"},
        {"tropylium (the cation gives 0)", "C1=CC=C[CH+]C=C1", "aaaaaaa", "1111011"},
        {"cyclopentadienide (the anion gives 2)", "[CH-]1C=CC=C1", "aaaaa", "21111"},
        {"cyclohexane", "C1CCCCC1", "......", "000000"},
        // Boron is not among the elements that can be aromatic.
        {"borinine", "B1C=CC=CC=1", "......", "000000"},
        // Neither ring alone has 4n+2 electrons; the two together have 10.
        {"azulene", "C1=CC2=CC=CC=CC2=C1", "aaaaaaaaaa", "1111111111"},
        // The five-membered ring with its C=O has 4, and 8 with either benzene.
        {"fluorenone", "O=C1C2=CC=CC=C2C2=CC=CC=C12", ".." + std::string(12, 'a'), "00" + std::string(12, '1')},
    };
    for (const PerceptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        MoleculePtr mol = graph(c.smiles);
        ASSERT_NE(mol, nullptr);
        ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
        EXPECT_TRUE(mol->rings_computed);
        EXPECT_EQ(aromatic_atoms(mol.get()), c.atoms);
        EXPECT_EQ(pi_electrons(mol.get()), c.pi);
        // Bonds of aromatic rings get the aromatic type and flag; stored
        // rings are aromatic exactly when all their bonds are.
        for (int j = 0; j < mol->num_bonds; ++j) {
            EXPECT_EQ(mol->bonds[j].type == BOND_AROMATIC, mol->bonds[j].aromatic) << "bond " << j;
        }
        for (int r = 0; r < mol->num_rings; ++r) {
            bool all = true;
            for (int k = 0; k < mol->rings[r].size; ++k) all = all && mol->bonds[mol->rings[r].bonds[k]].aromatic;
            EXPECT_EQ(mol->rings[r].aromatic, all) << "ring " << r;
        }
    }
}

TEST(Aromaticity, BenzeneInKekuleFormBecomesAromatic) {
    MoleculePtr mol = graph("C1=CC=CC=C1");
    ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
    ASSERT_EQ(mol->num_rings, 1);
    EXPECT_TRUE(mol->rings[0].aromatic);
    for (int j = 0; j < mol->num_bonds; ++j) {
        EXPECT_EQ(mol->bonds[j].type, BOND_AROMATIC);
        EXPECT_TRUE(mol->bonds[j].aromatic);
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

// The aromatic spelling of a molecule is given a Kekulé structure first, so
// it is perceived exactly as the Kekulé spelling, whatever its letter case
// said.
TEST(Aromaticity, AromaticAndKekuleSpellingsArePerceivedAlike) {
    struct Case {
        const char* name;
        const char* aromatic;
        const char* kekule;
        std::string atoms;
    };
    const std::vector<Case> cases = {
        {"pyrrole", "[nH]1cccc1", "N1C=CC=C1", "aaaaa"},
        {"2-pyridone", "O=c1cccc[nH]1", "O=C1C=CC=CN1", ".aaaaaa"},
        {"coumarin", "O=c1ccc2ccccc2o1", "O=C1C=CC2=CC=CC=C2O1", ".aaaaaaaaaa"},
        {"azulene with a single fusion bond", "c1ccc2cccc-2cc1", "C1=CC=C2C=CC=C2C=C1", "aaaaaaaaaa"},
        {"benzoquinone written aromatic", "O=c1ccc(=O)cc1", "O=C1C=CC(=O)C=C1", "........"},
        {"borinine written aromatic", "b1ccccc1", "B1=CC=CC=C1", "......"},
        {"biphenyl", "c1ccccc1-c1ccccc1", "C1=CC=CC=C1C1=CC=CC=C1", std::string(12, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoleculePtr a = graph(c.aromatic);
        MoleculePtr k = graph(c.kekule);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(k, nullptr);
        ASSERT_EQ(molecule_perceive_aromaticity(a.get()), VOREL_OK);
        ASSERT_EQ(molecule_perceive_aromaticity(k.get()), VOREL_OK);
        EXPECT_EQ(aromatic_atoms(a.get()), c.atoms);
        EXPECT_EQ(aromatic_atoms(k.get()), c.atoms);
        EXPECT_EQ(pi_electrons(a.get()), pi_electrons(k.get()));
        ASSERT_EQ(a->num_bonds, k->num_bonds);
        for (int j = 0; j < a->num_bonds; ++j) {
            EXPECT_EQ(a->bonds[j].type == BOND_AROMATIC, k->bonds[j].type == BOND_AROMATIC) << "bond " << j;
        }
        for (int i = 0; i < a->num_atoms; ++i) {
            EXPECT_EQ(a->atoms[i].implicit_h_count, k->atoms[i].implicit_h_count) << "atom " << i;
        }
    }
}

// Flags and counts left by anyone are replaced by what the molecule gives.
TEST(Aromaticity, PerceptionReplacesStaleFlags) {
    MoleculePtr mol = graph("C1=CC=CC=C1C1CCCCC1");
    mol->atoms[0].pi_electrons = 2;
    mol->atoms[8].aromatic = true;
    mol->bonds[8].aromatic = true;
    ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
    EXPECT_EQ(aromatic_atoms(mol.get()), "aaaaaa......");
    EXPECT_EQ(pi_electrons(mol.get()), "111111000000");
    EXPECT_FALSE(mol->bonds[8].aromatic);
    EXPECT_EQ(aromatic_rings(mol.get()), "a.");
}

// The rings judged do not come from the stored list, which only receives
// the flags: an emptied list changes nothing but the stored flags.
TEST(Aromaticity, RingsAreJudgedWhateverTheStoredList) {
    MoleculePtr mol = graph("C1=CC=CC=C1");
    ASSERT_EQ(molecule_find_rings(mol.get()), VOREL_OK);
    mol->num_rings = 0;
    ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
    EXPECT_EQ(aromatic_atoms(mol.get()), "aaaaaa");

    mol->rings_computed = false;
    ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
    EXPECT_EQ(mol->num_rings, 1);
    EXPECT_EQ(aromatic_rings(mol.get()), "a");
}

// A ring too large for a ring record is still judged: 102 electrons.
TEST(Aromaticity, RingsOfAnySizeAreJudged) {
    MoleculePtr mol = graph("C1=C" + [] {
        std::string s;
        for (int k = 0; k < 50; ++k) s += "C=C";
        return s;
    }() + "1");
    ASSERT_NE(mol, nullptr);
    ASSERT_EQ(mol->num_atoms, 102);
    ASSERT_EQ(molecule_perceive_aromaticity(mol.get()), VOREL_OK);
    EXPECT_EQ(aromatic_atoms(mol.get()), std::string(102, 'a'));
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
