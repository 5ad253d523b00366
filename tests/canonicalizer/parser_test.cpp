// SMILES parser and the SMILES-to-molecule entry points.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

// parser_t is large; tests keep it on the heap like the library does.
struct HeapParser {
    // make_unique value-initializes the record before parser_init runs, so each test starts from a
    // zeroed parser; the unique_ptr frees it at scope end, and no other cleanup call is made.
    std::unique_ptr<parser_t> p = std::make_unique<parser_t>();
    HeapParser() { parser_init(p.get()); }
};

// Copies the atom's stereo neighbour array into a vector so a whole ordering can be compared and
// printed in one expectation.
std::vector<int> stereo_neighbors(const atom_t& atom) {
    return {atom.stereo_neighbors, atom.stereo_neighbors + atom.num_stereo_neighbors};
}

// One expected parse: bond_types is indexed by bond creation order and hydrogens by atom index,
// and the loops index both without checks, so they need at least `bonds` and `atoms` entries.
struct GraphCase {
    const char* smiles;
    int atoms;
    int bonds;
    std::vector<bond_type_t> bond_types;
    std::vector<int> hydrogens;
};

TEST(Parser, BuildsGraphsWithBondTypesAndHydrogens) {
    // Cases to note: "C$C" is expected as a triple bond; in "C=1CCCC1" the digit's "=" lands on
    // the closure, which is made last as bond 4; in "C=1CCCC-1" the closure is expected single
    // with two hydrogens on every atom; "C C" reads as one bond; "" gives an empty molecule that
    // still validates.
    const std::vector<GraphCase> cases = {
        {"CCO", 3, 2, {BOND_SINGLE, BOND_SINGLE}, {3, 2, 1}},
        {"C=C", 2, 1, {BOND_DOUBLE}, {2, 2}},
        {"C#N", 2, 1, {BOND_TRIPLE}, {1, 0}},
        {"C$C", 2, 1, {BOND_TRIPLE}, {1, 1}},
        {"=CC", 2, 1, {BOND_DOUBLE}, {2, 2}},  // a leading bond waits for the first bond made
        {"C.C", 2, 0, {}, {4, 4}},
        {"C(=O)O", 3, 2, {BOND_DOUBLE, BOND_SINGLE}, {1, 0, 1}},
        {"C=1CCCC1", 5, 5, {BOND_SINGLE, BOND_SINGLE, BOND_SINGLE, BOND_SINGLE, BOND_DOUBLE}, {1, 2, 2, 2, 1}},
        {"C=1CCCC-1", 5, 5, {BOND_SINGLE, BOND_SINGLE, BOND_SINGLE, BOND_SINGLE, BOND_SINGLE}, {2, 2, 2, 2, 2}},
        {"C(=C)", 2, 1, {BOND_DOUBLE}, {2, 2}},
        {"C(.C)C", 3, 1, {BOND_SINGLE}, {3, 4, 3}},  // the dot ends the chain; the branch close returns to atom 0
        {"[NH4+].[Cl-]", 2, 0, {}, {4, 0}},
        {"C C", 2, 1, {BOND_SINGLE}, {3, 3}},
        {"", 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smiles);
        std::string err;
        // The helper returns null on failure and fills err, so the assertion prints the parser's
        // message.
        MoleculePtr mol = parse(c.smiles, &err);
        ASSERT_NE(mol, nullptr) << err;
        ASSERT_EQ(mol->num_atoms, c.atoms);
        ASSERT_EQ(mol->num_bonds, c.bonds);
        // Bonds are compared by creation order, so a ring closure bond shows up where its closing
        // digit is read, not where the ring opens.
        for (int j = 0; j < c.bonds; ++j) EXPECT_EQ(mol->bonds[j].type, c.bond_types[j]) << "bond " << j;
        for (int i = 0; i < c.atoms; ++i) EXPECT_EQ(mol->atoms[i].implicit_h_count, c.hydrogens[i]) << "atom " << i;
        // input_order is the atom's position in the written text; for these inputs it is the
        // atom's index.
        for (int i = 0; i < c.atoms; ++i) EXPECT_EQ(mol->atoms[i].input_order, i);
        EXPECT_EQ(molecule_validate(mol.get()), VOREL_OK);
        // The input text is kept on the molecule, and it is non-null even for the empty string.
        ASSERT_NE(mol->original_smiles, nullptr);
        EXPECT_STREQ(mol->original_smiles, c.smiles);
    }
}

TEST(Parser, AromaticInputAndJoiningBonds) {
    MoleculePtr benzene = parse("c1ccccc1");
    ASSERT_NE(benzene, nullptr);
    ASSERT_EQ(benzene->num_bonds, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(benzene->atoms[i].aromatic);
        EXPECT_EQ(benzene->atoms[i].implicit_h_count, 1);
        EXPECT_EQ(benzene->bonds[i].type, BOND_AROMATIC);
    }
    // The closure bond is made when the closing digit is read, with the closing atom as atom1:
    // bond 5 runs from atom 5 to atom 0.
    EXPECT_TRUE(benzene->bonds[5].in_ring);
    EXPECT_EQ(benzene->bonds[5].atom1, 5);
    EXPECT_EQ(benzene->bonds[5].atom2, 0);

    // Bond 6 in both inputs is the link between atom 5 and atom 6, written with no symbol in the
    // first and with "-" in the second.
    MoleculePtr biphenyl = parse("c1ccccc1c1ccccc1");
    MoleculePtr linked = parse("c1ccccc1-c1ccccc1");
    ASSERT_NE(biphenyl, nullptr);
    ASSERT_NE(linked, nullptr);
    // Typed aromatic as read, the joining bond lies on no ring: perceived,
    // it is the single bond that "-" states.
    EXPECT_EQ(biphenyl->bonds[6].type, BOND_SINGLE);
    EXPECT_EQ(linked->bonds[6].type, BOND_SINGLE);
    // Only the two benzene rings are counted, because the joining bond closes no cycle.
    EXPECT_EQ(biphenyl->num_rings, 2);
}

// position is -1 for errors found only at the end of the text, such as an unclosed ring or branch,
// and otherwise the index of the character where parsing stopped.
struct ErrorCase {
    const char* smiles;
    vorel_status_t status;
    const char* message;
    int position;
};

TEST(Parser, ReportsErrorsWithStatusMessageAndPosition) {
    // Worked positions: "C" plus ten "(C)" is 31 characters, so the final C that would be the
    // eleventh neighbour sits at index 31; in the ring form, the "1" at 31, the "." at 32 and the
    // "C" at 33 come first, and the refusal happens at the closing digit, index 34. In "C%1" the
    // '%' is at 1, and the missing second digit is reported at 2.
    const std::vector<ErrorCase> cases = {
        {"C1CC", VOREL_ERROR_RING_CLOSURE, "Unclosed ring 1", -1},
        {"C1CC2C", VOREL_ERROR_RING_CLOSURE, "Unclosed ring 1", -1},
        {"C(C", VOREL_ERROR_PARSE, "Unclosed branch", -1},
        {"CC)", VOREL_ERROR_PARSE, "Unmatched branch close", 2},
        {"1CC", VOREL_ERROR_RING_CLOSURE, "Ring closure without atom", 0},
        {"C.1C", VOREL_ERROR_RING_CLOSURE, "Ring closure without atom", 2},
        {"C11", VOREL_ERROR_MEMORY, "Failed to add ring bond", 2},
        {"C%1", VOREL_ERROR_INVALID_SMILES, "Expected two digits after '%' at position 2", 2},
        {"CX", VOREL_ERROR_INVALID_SMILES, "Unexpected character 'X' at position 1", 1},
        {"C1CC1%1", VOREL_ERROR_INVALID_SMILES, "Expected two digits after '%' at position 6", 6},
        // An atom holds at most ten neighbours: the eleventh bond is refused where it is written.
        {"C(C)(C)(C)(C)(C)(C)(C)(C)(C)(C)C", VOREL_ERROR_INVALID_INPUT,
         "Atom 0 would have more than 10 neighbours at position 31", 31},
        {"C(C)(C)(C)(C)(C)(C)(C)(C)(C)(C)1.C1", VOREL_ERROR_INVALID_INPUT,
         "Atom 0 would have more than 10 neighbours at position 34", 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smiles);
        HeapParser hp;
        // A non-null sentinel proves that parser_parse writes nullptr on failure rather than
        // leaving the output untouched.
        molecule_t* mol = reinterpret_cast<molecule_t*>(0x1);
        EXPECT_EQ(parser_parse(hp.p.get(), c.smiles, &mol), c.status);
        EXPECT_EQ(mol, nullptr);
        EXPECT_STREQ(parser_get_error(hp.p.get()), c.message);
        EXPECT_EQ(parser_get_error_position(hp.p.get()), c.position);
        EXPECT_TRUE(hp.p->has_error);

        // The wrappers copy the parser's message into the caller's buffer. smiles_validate reports
        // VOREL_ERROR_INVALID_SMILES for every case here, whatever status the parser itself
        // returned.
        char buf[256];
        EXPECT_EQ(smiles_to_molecule(c.smiles, buf, sizeof buf), nullptr);
        EXPECT_STREQ(buf, c.message);
        EXPECT_EQ(smiles_validate(c.smiles, buf, sizeof buf), VOREL_ERROR_INVALID_SMILES);
        EXPECT_STREQ(buf, c.message);
    }
}

TEST(Parser, TenNeighboursAreAccepted) {
    // Nine branches plus the trailing C make ten neighbours, the limit; each one is also listed as
    // a stereo neighbour.
    MoleculePtr mol = parse("C(C)(C)(C)(C)(C)(C)(C)(C)(C)C");
    ASSERT_NE(mol, nullptr);
    EXPECT_EQ(mol->atoms[0].num_neighbors, 10);
    EXPECT_EQ(mol->atoms[0].num_stereo_neighbors, 10);
}

TEST(Parser, BranchDepthLimit) {
    // 10000 nested opening parentheses are accepted. In the failing text, the 10001st '(' sits at
    // index 10001 (after the leading C), and that is the reported position.
    const std::string ok = "C" + std::string(10000, '(') + "C" + std::string(10000, ')');
    EXPECT_NE(parse(ok), nullptr);
    const std::string deep = "C" + std::string(10001, '(');
    HeapParser hp;
    molecule_t* mol = nullptr;
    EXPECT_EQ(parser_parse(hp.p.get(), deep.c_str(), &mol), VOREL_ERROR_PARSE);
    EXPECT_STREQ(parser_get_error(hp.p.get()), "Branch depth too deep");
    EXPECT_EQ(parser_get_error_position(hp.p.get()), 10001);
}

TEST(Parser, RingClosedOnExistingBondKeepsOneBond) {
    // The parser counts the closure; ring perception then finds no cycle and
    // resets the counts.
    HeapParser hp;
    molecule_t* raw = nullptr;
    // parser_parse alone does no ring perception: the closure on the existing 0–1 bond adds no
    // second bond, yet flags it in_ring and counts a ring on both atoms.
    ASSERT_EQ(parser_parse(hp.p.get(), "C1C1", &raw), VOREL_OK);
    // The molecule is handed to MoleculePtr only after a successful parse, so it is freed at scope
    // end.
    MoleculePtr parsed(raw);
    ASSERT_EQ(parsed->num_bonds, 1);
    EXPECT_TRUE(parsed->bonds[0].in_ring);
    EXPECT_EQ(parsed->atoms[0].ring_count, 1);
    EXPECT_EQ(parsed->atoms[1].ring_count, 1);

    // The parse helper runs ring perception, which finds no cycle and clears what the parser set.
    MoleculePtr perceived = parse("C1C1");
    ASSERT_NE(perceived, nullptr);
    EXPECT_EQ(perceived->num_bonds, 1);
    EXPECT_EQ(perceived->num_rings, 0);
    EXPECT_FALSE(perceived->bonds[0].in_ring);
    EXPECT_EQ(perceived->atoms[0].ring_count, 0);
}

TEST(Parser, DirectionMarksOnChainAndRingBonds) {
    HeapParser hp;
    molecule_t* raw = nullptr;
    ASSERT_EQ(parser_parse(hp.p.get(), "F/C=C/F", &raw), VOREL_OK);
    MoleculePtr mol(raw);
    ASSERT_EQ(mol->num_bonds, 3);
    // A chain direction mark becomes both the bond type and the stereo type, owned by the atom
    // written before the mark (atom 0 for the first "/").
    EXPECT_EQ(mol->bonds[0].type, BOND_UP);
    EXPECT_EQ(mol->bonds[0].stereo_type, BOND_UP);
    EXPECT_EQ(mol->bonds[0].stereo_atom, 0);
    EXPECT_EQ(mol->bonds[1].stereo_type, BOND_NONE);
    EXPECT_EQ(mol->bonds[1].stereo_atom, -1);
    EXPECT_EQ(mol->bonds[2].stereo_type, BOND_UP);
    EXPECT_EQ(mol->bonds[2].stereo_atom, 2);
    // The parser also keeps its own list of marked bonds. The second entry is the "/" read between
    // atom 2 and atom 3: from_atom 2, atom_idx 3.
    ASSERT_EQ(hp.p->num_stereo_bonds, 2);
    EXPECT_EQ(hp.p->stereo_bonds[1].atom_idx, 3);
    EXPECT_EQ(hp.p->stereo_bonds[1].from_atom, 2);
    EXPECT_EQ(hp.p->stereo_bonds[1].bond_type, BOND_UP);

    // A mark at the opening digit wins and belongs to the opening atom; a mark
    // only at the closing digit belongs to the closing atom.
    MoleculePtr opening = parse("C/1=C/CCCCC1");
    ASSERT_NE(opening, nullptr);
    // The closure joins atom 0 and atom 6, the last C, whatever bonds the ring body makes in
    // between.
    const bond_t* closure = molecule_get_bond_between_const(opening.get(), 0, 6);
    ASSERT_NE(closure, nullptr);
    EXPECT_EQ(closure->stereo_type, BOND_UP);
    EXPECT_EQ(closure->stereo_atom, 0);
    MoleculePtr closing = parse("C1=C/CCCCC\\1");
    ASSERT_NE(closing, nullptr);
    closure = molecule_get_bond_between_const(closing.get(), 0, 6);
    ASSERT_NE(closure, nullptr);
    EXPECT_EQ(closure->stereo_type, BOND_DOWN);
    EXPECT_EQ(closure->stereo_atom, 6);
}

TEST(Parser, StereoNeighboursFollowWritingOrder) {
    struct Case {
        const char* smiles;
        int atom;
        std::vector<int> order;
    };
    // Trace for "F[C@]12CC1CC2": atom 1 lists F (0), then a slot for digit 1 and a slot for digit
    // 2, then chain atom 2. Digit 1 is closed by atom 3 and digit 2 by atom 5, giving {0, 3, 5,
    // 2}. In the reverse text, digit 1 is closed by 5 and digit 2 by 3, giving {0, 5, 3, 2}.
    const std::vector<Case> cases = {
        {"N[C@](Br)(O)C", 1, {0, 2, 3, 4}},
        {"[C@]1(F)CCC1", 0, {4, 1, 2}},             // ring partner at the place of its digit
        {"F[C@]12CC1CC2", 1, {0, 3, 5, 2}},        // two digits, closed in order
        {"F[C@]12CC2CC1", 1, {0, 5, 3, 2}},        // two digits, closed in reverse order
        {"C1CC[C@@H]1F", 3, {2, 0, 4}},             // closing atom appends its partner
        {"C1CCC1", 0, {1, 3}},                      // not chiral: partner appended
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smiles);
        MoleculePtr mol = parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        EXPECT_EQ(stereo_neighbors(mol->atoms[c.atom]), c.order);
        // Each open ring slot on the atom is cleared when its digit closes, so no pending ring
        // opens stay after a complete parse.
        EXPECT_EQ(mol->atoms[c.atom].num_ring_opens, 0);
    }
}

TEST(Parser, BracketAtomFieldsReachTheMolecule) {
    MoleculePtr mol = parse("[13CH3:7][C@@H](N)[O-]");
    ASSERT_NE(mol, nullptr);
    // [13CH3:7] sets the isotope, an explicit hydrogen count and the atom class.
    EXPECT_EQ(mol->atoms[0].isotope, 13);
    EXPECT_EQ(mol->atoms[0].h_count, 3);
    EXPECT_EQ(mol->atoms[0].atom_class, 7);
    EXPECT_EQ(mol->atoms[1].chirality, CHIRALITY_CCW);
    EXPECT_EQ(mol->atoms[1].implicit_h_count, 1);
    EXPECT_EQ(mol->atoms[3].charge, -1);
    EXPECT_EQ(mol->atoms[3].implicit_h_count, 0);
    // An atom written without brackets has h_count -1 and gets its hydrogens only as
    // implicit_h_count; for a bracket atom, implicit_h_count repeats its written H count.
    EXPECT_EQ(mol->atoms[2].h_count, -1);
    EXPECT_EQ(mol->atoms[2].implicit_h_count, 2);
}

TEST(Parser, EmptyTextIsAnEmptyMolecule) {
    // After the successful calls the buffer is not checked; the failing validate at the end then
    // overwrites it with the ring message.
    char buf[64] = "untouched";
    MoleculePtr mol(smiles_to_molecule("", buf, sizeof buf));
    ASSERT_NE(mol, nullptr);
    EXPECT_EQ(mol->num_atoms, 0);
    EXPECT_EQ(smiles_validate("", buf, sizeof buf), VOREL_OK);
    EXPECT_EQ(smiles_validate("C1CC", buf, sizeof buf), VOREL_ERROR_INVALID_SMILES);
    EXPECT_STREQ(buf, "Unclosed ring 1");
}

TEST(Parser, NullArgumentsAndSmallBuffers) {
    char buf[64];
    EXPECT_EQ(smiles_to_molecule(nullptr, buf, sizeof buf), nullptr);
    // A null text is refused with its own message, not parsed as the empty molecule.
    EXPECT_STREQ(buf, "NULL SMILES input");
    EXPECT_EQ(smiles_validate(nullptr, buf, sizeof buf), VOREL_ERROR_INVALID_SMILES);
    EXPECT_EQ(smiles_to_molecule_reuse(nullptr, "C", buf, sizeof buf), VOREL_ERROR_INVALID_INPUT);
    EXPECT_STREQ(buf, "NULL molecule");
    MoleculePtr mol(molecule_create());
    EXPECT_EQ(smiles_to_molecule_reuse(mol.get(), nullptr, buf, sizeof buf), VOREL_ERROR_INVALID_INPUT);
    EXPECT_STREQ(buf, "NULL SMILES input");

    // Messages are truncated to the buffer and always terminated.
    char tiny[6];
    EXPECT_EQ(smiles_to_molecule("C1CC", tiny, sizeof tiny), nullptr);
    EXPECT_STREQ(tiny, "Uncl" "o");
    EXPECT_EQ(smiles_to_molecule("C1CC", nullptr, 0), nullptr);
    EXPECT_EQ(smiles_to_molecule("C1CC", tiny, 0), nullptr);

    EXPECT_EQ(parser_init(nullptr), VOREL_ERROR_INVALID_INPUT);
    // With no parser, a fixed message and position -1 are returned.
    EXPECT_STREQ(parser_get_error(nullptr), "NULL parser");
    EXPECT_EQ(parser_get_error_position(nullptr), -1);
    HeapParser hp;
    EXPECT_EQ(parser_parse_into(hp.p.get(), "C", nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(parser_parse(hp.p.get(), "C", nullptr), VOREL_ERROR_INVALID_INPUT);
}

TEST(Parser, ReuseGivesTheSameMoleculeAsAFreshParse) {
    const std::vector<std::string> inputs = {"c1ccccc1O", "CC(=O)[O-].[Na+]", "C1CC", "F/C=C\\Cl",
                                             "N[C@@H](C)C(=O)O", "", "C1=CC=CC=C1"};
    // One molecule is refilled for every input, including after a failed input, and must match a
    // fresh parse each time.
    MoleculePtr reused(molecule_create());
    char buf[256];
    for (const auto& smi : inputs) {
        SCOPED_TRACE(smi);
        MoleculePtr fresh = parse(smi);
        const vorel_status_t st = smiles_to_molecule_reuse(reused.get(), smi.c_str(), buf, sizeof buf);
        if (fresh == nullptr) {
            // The only failing input here is "C1CC". Reuse returns the parser's own ring-closure
            // status, unlike smiles_validate, which reports VOREL_ERROR_INVALID_SMILES.
            EXPECT_EQ(st, VOREL_ERROR_RING_CLOSURE);
            EXPECT_STREQ(buf, "Unclosed ring 1");
            continue;
        }
        ASSERT_EQ(st, VOREL_OK) << buf;
        EXPECT_EQ(vorel_test::describe(reused.get()), vorel_test::describe(fresh.get()));
    }
    // None of these inputs grows the reused atom array beyond 64 entries.
    EXPECT_EQ(reused->atoms_capacity, 64);
}

TEST(Parser, ParserRecordCanBeReused) {
    HeapParser hp;
    molecule_t* raw = nullptr;
    // This text has both an unclosed ring and an unclosed branch; the ring error is the one
    // expected.
    EXPECT_EQ(parser_parse(hp.p.get(), "C1CC(", &raw), VOREL_ERROR_RING_CLOSURE);
    ASSERT_EQ(parser_parse(hp.p.get(), "C1CC1", &raw), VOREL_OK);
    MoleculePtr mol(raw);
    // A successful parse clears the flag, the message and the position that the failed one left
    // behind.
    EXPECT_FALSE(hp.p->has_error);
    EXPECT_EQ(parser_get_error_position(hp.p.get()), -1);
    EXPECT_STREQ(parser_get_error(hp.p.get()), "");
    EXPECT_EQ(mol->num_bonds, 3);
}

}  // namespace
