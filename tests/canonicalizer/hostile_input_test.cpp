// Inputs built to break a SMILES reader: every one must end in a clear error
// or a consistent molecule, never a crash, hang or unbounded memory.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

// Every bond is listed by both of its atoms and every index is in range.
void expect_consistent(const molecule_t* mol) {
    // An ASSERT failing inside a void helper returns from the helper only: the calling test goes
    // on, and the checks below are skipped.
    ASSERT_EQ(molecule_validate(mol), VOREL_OK);
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& b = mol->bonds[j];
        // Looking a bond up from either end must give back its own index j, so two bonds joining
        // the same pair of atoms fail here, since each lookup returns a single index.
        EXPECT_EQ(atom_get_bond_to(&mol->atoms[b.atom1], b.atom2), j);
        EXPECT_EQ(atom_get_bond_to(&mol->atoms[b.atom2], b.atom1), j);
    }
    for (int r = 0; r < mol->num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        // ASSERT rather than EXPECT, so a bad size stops the helper before the loop below reads
        // that many ring atoms.
        ASSERT_GE(ring.size, 3);
        ASSERT_LE(ring.size, RING_MAX_SIZE);
        for (int k = 0; k < ring.size; ++k) {
            ASSERT_GE(ring.atoms[k], 0);
            ASSERT_LT(ring.atoms[k], mol->num_atoms);
        }
    }
}

// One input, the status it must produce, and the exact text it must leave in the error buffer.
struct HostileCase {
    std::string smiles;
    vorel_status_t status;  // VOREL_OK when the text is valid
    std::string message;    // expected message, or empty to accept any non-empty one
};

TEST(HostileInput, ClearErrorsOrConsistentMolecules) {
    // Positions count bytes from 0, and each "Number too large" position is that of the first
    // digit. In "C%100CC%10", %10 opens ring 10 on atom 0 and the following 0 opens ring 0 on the
    // same atom. The later %10 closes ring 10, so only ring 0 is left open.
    const std::vector<HostileCase> cases = {
        {"[C", VOREL_ERROR_INVALID_SMILES, "Expected ']' at position 2, got end of text"},
        {"C]", VOREL_ERROR_INVALID_SMILES, "Unexpected character ']' at position 1"},
        {"((C))", VOREL_ERROR_PARSE, "Branch has no atom before it at position 0"},
        {")", VOREL_ERROR_PARSE, "Unmatched branch close"},
        {"C(C(C)", VOREL_ERROR_PARSE, "Unclosed branch"},
        {"C%99CC%99", VOREL_OK, ""},
        {"C%00CC%00", VOREL_OK, ""},
        {"C%100CC%10", VOREL_ERROR_RING_CLOSURE, "Unclosed ring 0"},
        {"C%", VOREL_ERROR_INVALID_SMILES, "Expected two digits after '%' at position 2"},
        {"C%9", VOREL_ERROR_INVALID_SMILES, "Expected two digits after '%' at position 2"},
        {"C\x80" "C", VOREL_ERROR_INVALID_SMILES, "Unexpected character '\\x80' at position 1"},
        {"\xff", VOREL_ERROR_INVALID_SMILES, "Unexpected character '\\xff' at position 0"},
        {"[C\xc3\xa9]", VOREL_ERROR_INVALID_SMILES, "Expected ']' at position 2, got '\\xc3'"},
        {"[" + std::string(200, '9') + "C]", VOREL_ERROR_INVALID_SMILES, "Number too large at position 1"},
        {"[CH" + std::string(30, '7') + "]", VOREL_ERROR_INVALID_SMILES, "Number too large at position 3"},
        {"[C+" + std::string(12, '1') + "]", VOREL_ERROR_INVALID_SMILES, "Number too large at position 3"},
        {"[C:99999999999]", VOREL_ERROR_INVALID_SMILES, "Number too large at position 3"},
        {"[C@TH99999999999]", VOREL_ERROR_INVALID_SMILES, "Number too large at position 5"},
        {"[2147483647C+2147483647]", VOREL_ERROR_INVALID_SMILES, "Isotope 2147483647 out of range (0 to 999) at position 1"},
        {"[C-2147483647].[C-2147483647]", VOREL_ERROR_INVALID_SMILES, "Charge -2147483647 out of range (-15 to +15) at position 2"},
        {"C1.C1", VOREL_OK, ""},                      // a ring bond across a dot joins the parts
        {std::string("C\0(", 3), VOREL_OK, ""},       // the text ends at the NUL
        {"....", VOREL_ERROR_INVALID_SMILES, "No atoms in SMILES"},
        {"C==C", VOREL_ERROR_PARSE, "Bond '=' is not followed by an atom or ring-closure number at position 1"},
        {"C-=#$:/\\C", VOREL_ERROR_PARSE, "Bond '-' is not followed by an atom or ring-closure number at position 1"},
        {"[*]1***1", VOREL_OK, ""},
        {"[U+15][U+15]", VOREL_OK, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smiles);
        // Zero-filled so that a reader which writes nothing leaves an empty string rather than
        // leftover bytes.
        char buf[256] = {};
        molecule_t* raw = smiles_to_molecule(c.smiles.c_str(), buf, sizeof buf);
        MoleculePtr mol(raw);
        // Valid inputs leave through continue, so smiles_to_molecule_reuse is run here only on
        // failing inputs.
        if (c.status == VOREL_OK) {
            ASSERT_NE(mol, nullptr) << buf;
            expect_consistent(mol.get());
            continue;
        }
        EXPECT_EQ(mol, nullptr);
        if (c.message.empty()) {
            EXPECT_GT(std::string(buf).size(), 0u);
        } else {
            EXPECT_EQ(std::string(buf), c.message);
        }
        // A failing read into a fresh molecule must return the same status as the first read. It
        // must also leave a molecule that passes expect_consistent. This call overwrites buf.
        MoleculePtr reused(molecule_create());
        EXPECT_EQ(smiles_to_molecule_reuse(reused.get(), c.smiles.c_str(), buf, sizeof buf), c.status);
        expect_consistent(reused.get());
    }
}

// The nesting string is balanced, so the rejection comes from depth alone. 10001 open branches are
// refused, while a plain chain of 100000 atoms is read in full.
TEST(HostileInput, DeepNestingAndLongChains) {
    std::string nested = "C";
    for (int i = 0; i < 10001; ++i) nested += "(C";
    nested += std::string(10001, ')');
    std::string err;
    EXPECT_EQ(parse(nested, &err), nullptr);
    EXPECT_EQ(err, "Branch depth too deep");

    // A chain of n atoms has n - 1 bonds. Each end carbon carries three hydrogens and each inner
    // one carries two.
    MoleculePtr chain = parse(std::string(100000, 'C'), &err);
    ASSERT_NE(chain, nullptr) << err;
    EXPECT_EQ(chain->num_atoms, 100000);
    EXPECT_EQ(chain->num_bonds, 99999);
    EXPECT_EQ(chain->num_rings, 0);
    EXPECT_EQ(chain->num_fragments, 1);
    EXPECT_EQ(chain->atoms[0].implicit_h_count, 3);
    EXPECT_EQ(chain->atoms[50000].implicit_h_count, 2);
}

// A ladder of fused four-membered rings with 2 * rungs atoms, written with
// two alternating ring-closure numbers.
std::string ladder_smiles(int rungs) {
    // Trace for rungs = 3: atoms 0 and 2 open 1 and 2, and atoms 3 and 5 close them, giving
    // C1CC2C1CC2. Atoms 0-1-2-3 and 2-3-4-5 then form two four-membered rings. From rungs = 4 on,
    // atom 4 reopens 1 after atom 3 closed it, so two numbers cover any length.
    std::string s;
    for (int pos = 0; pos < 2 * rungs; ++pos) {
        s += 'C';
        if (pos % 2 == 0 && pos / 2 < rungs - 1) s += (pos / 2) % 2 == 0 ? '1' : '2';
        if (pos % 2 == 1 && pos >= 3) s += ((pos - 3) / 2) % 2 == 0 ? '1' : '2';
    }
    return s;
}

TEST(HostileInput, RingSystemLargerThanTheScratchBuffers) {
    for (int rungs : {10, 600}) {
        SCOPED_TRACE(rungs);
        std::string err;
        MoleculePtr mol = parse(ladder_smiles(rungs), &err);
        ASSERT_NE(mol, nullptr) << err;
        EXPECT_EQ(mol->num_atoms, 2 * rungs);
        ASSERT_EQ(mol->num_rings, rungs - 1);
        for (int r = 0; r < mol->num_rings; ++r) EXPECT_EQ(mol->rings[r].size, 4);
        expect_consistent(mol.get());
    }
}

// Each random string goes through a fresh read and a reused-molecule read. The two must agree on
// success, describe the same molecule when they succeed, and leave a message when they fail.
TEST(HostileInput, RandomTextNeverBreaksTheReader) {
    // Tokens and fragments of real SMILES shuffled into mostly-invalid text.
    const std::vector<std::string> pieces = {"C", "c", "N", "n", "O", "o", "S", "Cl", "Br", "[nH]", "[C@@H]", "[O-]",
                                             "[13C]", "(", ")", "=", "#", "/", "\\", ".", "1", "2", "%10", "%1", "[",
                                             "]", "@", "+", "H", "*", ":", "9", "\x80", " "};
    // A fixed seed gives every run the same strings, so a failing input printed below can be
    // reproduced.
    std::mt19937 rng(12345);
    // One molecule serves every iteration, so anything an earlier input leaves in it would show up
    // as a difference from the freshly read molecule.
    MoleculePtr reused(molecule_create());
    // Shared by both calls. On failure the reuse call runs second, so the message checked below is
    // the one it wrote.
    char buf[64];
    for (int iter = 0; iter < 20000; ++iter) {
        std::string s;
        const int len = static_cast<int>(rng() % 24);
        for (int k = 0; k < len; ++k) s += pieces[rng() % pieces.size()];
        MoleculePtr mol(smiles_to_molecule(s.c_str(), buf, sizeof buf));
        const vorel_status_t st = smiles_to_molecule_reuse(reused.get(), s.c_str(), buf, sizeof buf);
        ASSERT_EQ(st == VOREL_OK, mol != nullptr) << s;
        if (mol != nullptr) {
            expect_consistent(mol.get());
            ASSERT_EQ(vorel_test::describe(mol.get()), vorel_test::describe(reused.get())) << s;
        } else {
            ASSERT_GT(std::string(buf).size(), 0u) << s;
        }
    }
}

}  // namespace
