// Tests of the SMILES lexer: token fields for every atom form, token streams,
// every lexical error with its message and stop position, number overflow,
// bytes above 127, and reading strictly within the text.
#include "vorel/lexer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Byte pattern written over each token record, and over the whole lexer in the state test, before
// a call. A field the call fails to set keeps this pattern and shows up as a mismatch against its
// expected zero or value.
constexpr unsigned char kPoison = 0xA5;

// Outcome of lexing one text: every token the calls returned, plus the lexer's state read once the
// loop has stopped.
struct Lexed {
    std::vector<token_t> tokens;  // the last one is TOKEN_EOF or the error token
    // Status of the last lexer_next_token call; VOREL_OK unless the loop ended on an error.
    vorel_status_t status = VOREL_OK;
    // Copy of lexer_get_error after the last call; empty when the text lexed without error.
    std::string error;
    // Lexer position after the last call. For errors this is where the lexer stopped, which can
    // lie past the start of the failing token, as in "[tc]", which stops at 2.
    size_t pos = 0;
    // Read straight from the lexer struct; the tests expect it to be pos + 1, a column counted
    // from 1.
    size_t column = 0;
    // Read straight from the lexer struct; true after a failing call and false after a clean run
    // to TOKEN_EOF.
    bool has_error = false;
};

// Lexes until TOKEN_EOF or the first error. Each token record is filled with
// garbage before the call, so a field the lexer fails to clear shows up.
Lexed lex_lexer(lexer_t& lx) {
    Lexed out;
    // The guard caps the loop at 256 calls, so a lexer that never returns TOKEN_EOF or an error
    // ends the test instead of hanging. No text here has that many tokens.
    for (int guard = 0; guard < 256; ++guard) {
        token_t token;
        std::memset(&token, kPoison, sizeof token);
        out.status = lexer_next_token(&lx, &token);
        // The failing or end-of-text token is pushed before the break, so tokens.size() is the
        // number of good tokens plus one, and tokens.back() is always that last token.
        out.tokens.push_back(token);
        if (out.status != VOREL_OK || token.type == TOKEN_EOF) break;
    }
    // Error text, position, column and flag are read after the loop, so they describe the state
    // left by the final call.
    out.error = lexer_get_error(&lx);
    out.pos = lexer_get_position(&lx);
    out.column = lx.column;
    out.has_error = lx.has_error;
    return out;
}

// Lexes a whole text with a fresh lexer initialised on the string's NUL-terminated buffer.
Lexed lex(const std::string& text) {
    lexer_t lx;
    // EXPECT rather than ASSERT, since a fatal gtest assertion cannot sit in a function that
    // returns a value; a failed init is reported and the lexing still goes ahead.
    EXPECT_EQ(lexer_init(&lx, text.c_str()), VOREL_OK);
    return lex_lexer(lx);
}

// Fields past the first one of the atom payload; bond and ring tokens share
// only the first one, so the rest must stay cleared.
void expect_rest_of_payload_cleared(const token_t& t) {
    // Bond and ring tokens are read through the atom member of the union, so each field here must
    // show the value an atom with nothing stated would carry.
    const token_atom_data_t& a = t.data.atom;
    EXPECT_EQ(a.isotope, 0);
    EXPECT_EQ(a.charge, 0);
    EXPECT_EQ(a.h_count, 0);
    EXPECT_EQ(a.chirality, CHIRALITY_NONE);
    EXPECT_EQ(a.chirality_class, 0);
    EXPECT_FALSE(a.aromatic);
    EXPECT_EQ(a.atom_class, 0);
    EXPECT_FALSE(a.in_bracket);
    // Compares the whole symbol array, not just up to the first NUL, so stray bytes left after an
    // empty symbol also fail.
    EXPECT_EQ(std::string(a.symbol, sizeof a.symbol), std::string(sizeof a.symbol, '\0'));
}

// ---------------------------------------------------------------------------
// One atom token per text

struct AtomCase {
    // Text lexed on its own; it must make exactly one token followed by TOKEN_EOF.
    const char* smiles;
    // Expected symbol as written, letter case kept; the test pads it with NULs to the array's size
    // before comparing.
    const char* symbol;
    element_t element;
    // The defaults describe a bracket atom with nothing stated, so each case names only the fields
    // that differ from them.
    token_type_t type = TOKEN_ATOM_BRACKET;
    // -1 for organic-subset atoms, where the count is left to valence; 0 for bracket atoms that
    // write no H.
    int h_count = 0;
    int charge = 0;
    int isotope = 0;
    bool aromatic = false;
    chirality_t chirality = CHIRALITY_NONE;
    int chirality_class = 0;
    int atom_class = 0;
};

// Largest int, used where a chirality class or atom class may take any int value.
constexpr int kIntMax = 2147483647;

// Each entry is checked field by field against the only token its text makes. Charges written as
// repeated signs count one per sign, so "[O--]" gives -2 and fifteen minus signs give -15.
const AtomCase kAtomCases[] = {
    // Outside brackets: hydrogens left to valence, two-letter Cl and Br only.
    {.smiles = "C", .symbol = "C", .element = ELEM_C, .type = TOKEN_ATOM_ORGANIC, .h_count = -1},
    {.smiles = "c", .symbol = "c", .element = ELEM_C, .type = TOKEN_ATOM_ORGANIC, .h_count = -1, .aromatic = true},
    {.smiles = "Cl", .symbol = "Cl", .element = ELEM_Cl, .type = TOKEN_ATOM_ORGANIC, .h_count = -1},
    {.smiles = "Br", .symbol = "Br", .element = ELEM_Br, .type = TOKEN_ATOM_ORGANIC, .h_count = -1},
    {.smiles = "B", .symbol = "B", .element = ELEM_B, .type = TOKEN_ATOM_ORGANIC, .h_count = -1},
    {.smiles = "b", .symbol = "b", .element = ELEM_B, .type = TOKEN_ATOM_ORGANIC, .h_count = -1, .aromatic = true},
    {.smiles = "n", .symbol = "n", .element = ELEM_N, .type = TOKEN_ATOM_ORGANIC, .h_count = -1, .aromatic = true},
    {.smiles = "o", .symbol = "o", .element = ELEM_O, .type = TOKEN_ATOM_ORGANIC, .h_count = -1, .aromatic = true},
    {.smiles = "p", .symbol = "p", .element = ELEM_P, .type = TOKEN_ATOM_ORGANIC, .h_count = -1, .aromatic = true},
    {.smiles = "s", .symbol = "s", .element = ELEM_S, .type = TOKEN_ATOM_ORGANIC, .h_count = -1, .aromatic = true},
    {.smiles = "N", .symbol = "N", .element = ELEM_N, .type = TOKEN_ATOM_ORGANIC, .h_count = -1},
    {.smiles = "O", .symbol = "O", .element = ELEM_O, .type = TOKEN_ATOM_ORGANIC, .h_count = -1},
    {.smiles = "P", .symbol = "P", .element = ELEM_P, .type = TOKEN_ATOM_ORGANIC, .h_count = -1},
    {.smiles = "S", .symbol = "S", .element = ELEM_S, .type = TOKEN_ATOM_ORGANIC, .h_count = -1},
    {.smiles = "F", .symbol = "F", .element = ELEM_F, .type = TOKEN_ATOM_ORGANIC, .h_count = -1},
    {.smiles = "I", .symbol = "I", .element = ELEM_I, .type = TOKEN_ATOM_ORGANIC, .h_count = -1},
    // The unbracketed wildcard has every payload field 0, h_count included.
    {.smiles = "*", .symbol = "*", .element = ELEM_UNKNOWN, .type = TOKEN_WILDCARD},
    {.smiles = "[*]", .symbol = "*", .element = ELEM_UNKNOWN},
    // Bracket atoms: isotope, hydrogens, charge.
    {.smiles = "[13CH3+]", .symbol = "C", .element = ELEM_C, .h_count = 3, .charge = 1, .isotope = 13},
    {.smiles = "[O--]", .symbol = "O", .element = ELEM_O, .charge = -2},
    {.smiles = "[C---]", .symbol = "C", .element = ELEM_C, .charge = -3},
    {.smiles = "[N++]", .symbol = "N", .element = ELEM_N, .charge = 2},
    {.smiles = "[Fe+3]", .symbol = "Fe", .element = ELEM_Fe, .charge = 3},
    {.smiles = "[Cl-]", .symbol = "Cl", .element = ELEM_Cl, .charge = -1},
    {.smiles = "[C-0]", .symbol = "C", .element = ELEM_C},
    {.smiles = "[NH4+]", .symbol = "N", .element = ELEM_N, .h_count = 4, .charge = 1},
    {.smiles = "[C]", .symbol = "C", .element = ELEM_C},
    {.smiles = "[CH]", .symbol = "C", .element = ELEM_C, .h_count = 1},
    {.smiles = "[H]", .symbol = "H", .element = ELEM_H},
    {.smiles = "[HH]", .symbol = "H", .element = ELEM_H, .h_count = 1},
    {.smiles = "[2H]", .symbol = "H", .element = ELEM_H, .isotope = 2},
    {.smiles = "[Sc]", .symbol = "Sc", .element = ELEM_Sc},
    // Aromatic bracket symbols; only "se" and "as" take a second letter.
    {.smiles = "[nH]", .symbol = "n", .element = ELEM_N, .h_count = 1, .aromatic = true},
    {.smiles = "[se]", .symbol = "se", .element = ELEM_Se, .aromatic = true},
    {.smiles = "[as]", .symbol = "as", .element = ELEM_As, .aromatic = true},
    {.smiles = "[b]", .symbol = "b", .element = ELEM_B, .aromatic = true},
    {.smiles = "[Se]", .symbol = "Se", .element = ELEM_Se},
    // Chirality marks and classes.
    {.smiles = "[C@H]", .symbol = "C", .element = ELEM_C, .h_count = 1, .chirality = CHIRALITY_CW},
    {.smiles = "[C@@H]", .symbol = "C", .element = ELEM_C, .h_count = 1, .chirality = CHIRALITY_CCW},
    {.smiles = "[C@]", .symbol = "C", .element = ELEM_C, .chirality = CHIRALITY_CW},
    {.smiles = "[C@TH1]", .symbol = "C", .element = ELEM_C, .chirality = CHIRALITY_TH1, .chirality_class = 1},
    {.smiles = "[C@TH2]", .symbol = "C", .element = ELEM_C, .chirality = CHIRALITY_TH2, .chirality_class = 2},
    {.smiles = "[C@TH]", .symbol = "C", .element = ELEM_C, .chirality = CHIRALITY_TH2},
    {.smiles = "[C@AL1]", .symbol = "C", .element = ELEM_C, .chirality = CHIRALITY_AL1, .chirality_class = 1},
    {.smiles = "[C@AL2]", .symbol = "C", .element = ELEM_C, .chirality = CHIRALITY_AL2, .chirality_class = 2},
    {.smiles = "[C@SP1]", .symbol = "C", .element = ELEM_C, .chirality = CHIRALITY_SP1, .chirality_class = 1},
    {.smiles = "[C@SP3]", .symbol = "C", .element = ELEM_C, .chirality = CHIRALITY_SP3, .chirality_class = 3},
    {.smiles = "[C@SP0]", .symbol = "C", .element = ELEM_C, .chirality = CHIRALITY_AL2},  // 0 + 6
    {.smiles = "[C@SP5]", .symbol = "C", .element = ELEM_C, .chirality = CHIRALITY_TB1, .chirality_class = 5},
    // n + 6 stops at 15, the largest value chirality_t can hold.
    {.smiles = "[C@SP10]", .symbol = "C", .element = ELEM_C, .chirality = chirality_t(15), .chirality_class = 10},
    {.smiles = "[C@SP2147483647]", .symbol = "C", .element = ELEM_C, .chirality = chirality_t(15),
     .chirality_class = kIntMax},
    {.smiles = "[C@TB5]", .symbol = "C", .element = ELEM_C, .chirality = CHIRALITY_TB1, .chirality_class = 5},
    {.smiles = "[C@OH12]", .symbol = "C", .element = ELEM_C, .chirality = CHIRALITY_OH1, .chirality_class = 12},
    {.smiles = "[C@T]", .symbol = "C", .element = ELEM_C},  // "@T" of no class: dropped, no mark
    {.smiles = "[Cu@@H2-:3]", .symbol = "Cu", .element = ELEM_Cu, .h_count = 2, .charge = -1,
     .chirality = CHIRALITY_CCW, .atom_class = 3},
    // Atom classes.
    {.smiles = "[CH3:7]", .symbol = "C", .element = ELEM_C, .h_count = 3, .atom_class = 7},
    {.smiles = "[C:]", .symbol = "C", .element = ELEM_C},
    // The largest counts a bracket atom may state; an atom class may be any int.
    {.smiles = "[999C]", .symbol = "C", .element = ELEM_C, .isotope = 999},
    {.smiles = "[CH9]", .symbol = "C", .element = ELEM_C, .h_count = 9},
    {.smiles = "[C+15]", .symbol = "C", .element = ELEM_C, .charge = 15},
    {.smiles = "[C---------------]", .symbol = "C", .element = ELEM_C, .charge = -15},
    {.smiles = "[C:2147483647]", .symbol = "C", .element = ELEM_C, .atom_class = kIntMax},
    // Aromatic tellurium, as OpenSMILES writes it.
    {.smiles = "[te]", .symbol = "te", .element = ELEM_Te, .aromatic = true},
};

// Every case must lex to exactly two tokens: the atom, which starts at 0 and spans the whole text,
// then TOKEN_EOF at the text's length. Each payload field of the atom must equal the case, so a
// field the lexer forgets to set still carries the poison pattern and fails.
TEST(LexerAtom, EveryFieldOfTheOnlyToken) {
    for (const AtomCase& c : kAtomCases) {
        SCOPED_TRACE(c.smiles);
        const Lexed r = lex(c.smiles);
        ASSERT_EQ(r.status, VOREL_OK) << r.error;
        // Two tokens: the atom and TOKEN_EOF. More would mean the text was split into several
        // tokens.
        ASSERT_EQ(r.tokens.size(), 2u);
        const token_t& t = r.tokens[0];
        const token_atom_data_t& a = t.data.atom;
        EXPECT_EQ(t.type, c.type);
        EXPECT_EQ(t.position, 0);
        // Length covers every byte of the text, brackets included: "[13CH3+]" gives 8.
        EXPECT_EQ(t.length, static_cast<int>(std::strlen(c.smiles)));
        EXPECT_EQ(a.element, c.element);
        EXPECT_EQ(a.isotope, c.isotope);
        EXPECT_EQ(a.charge, c.charge);
        EXPECT_EQ(a.h_count, c.h_count);
        EXPECT_EQ(a.chirality, c.chirality);
        EXPECT_EQ(a.chirality_class, c.chirality_class);
        EXPECT_EQ(a.aromatic, c.aromatic);
        EXPECT_EQ(a.atom_class, c.atom_class);
        // in_bracket is true exactly for bracket atoms, "[*]" included, and false for
        // organic-subset atoms and the bare wildcard.
        EXPECT_EQ(a.in_bracket, c.type == TOKEN_ATOM_BRACKET);
        // The whole array: the symbol, then NUL padding.
        std::string symbol(sizeof a.symbol, '\0');
        // Writes the expected symbol over the front of an all-NUL string of the array's size; for
        // example "Cl" gives 'C', 'l' and then NULs only.
        symbol.replace(0, std::strlen(c.symbol), c.symbol);
        EXPECT_EQ(std::string(a.symbol, sizeof a.symbol), symbol);
        EXPECT_EQ(r.tokens[1].type, TOKEN_EOF);
        // The end-of-text token sits right after the atom, at the text's length, so nothing was
        // left unread.
        EXPECT_EQ(r.tokens[1].position, t.length);
    }
}

// ---------------------------------------------------------------------------
// Token streams

// value: ring_number for ring closures, bond_type for bonds, element for atoms.
struct Tok {
    token_type_t type;
    int position;
    int length;
    // Compared with the first union field of every token; 0 for branch, dot, wildcard and
    // end-of-text tokens, which carry no value.
    int value = 0;
};

struct StreamCase {
    const char* smiles;
    std::vector<Tok> tokens;  // TOKEN_EOF included
};

// Each text lists its whole token stream, and the last entry's position is also where the lexer
// must stop. In "C%05%00%990" the lexer reads %05, %00 and %99 as two-digit ring numbers and then
// the trailing 0 as a one-digit ring number, giving lengths 3, 3, 3 and 1. In "BrCCl[Cl]ClC" each
// Br and Cl outside brackets is one token of length 2.
const StreamCase kStreamCases[] = {
    {"", {{TOKEN_EOF, 0, 0}}},
    {"   ", {{TOKEN_EOF, 3, 0}}},
    // White space before the first token is skipped; after it, white space
    // ends the text and the rest is not read.
    {"  C  ", {{TOKEN_ATOM_ORGANIC, 2, 1, ELEM_C}, {TOKEN_EOF, 3, 0}}},
    {"C C\t\n\v\f\rC", {{TOKEN_ATOM_ORGANIC, 0, 1, ELEM_C}, {TOKEN_EOF, 1, 0}}},
    {"C\tC", {{TOKEN_ATOM_ORGANIC, 0, 1, ELEM_C}, {TOKEN_EOF, 1, 0}}},
    {"CO\nX?", {{TOKEN_ATOM_ORGANIC, 0, 1, ELEM_C}, {TOKEN_ATOM_ORGANIC, 1, 1, ELEM_O}, {TOKEN_EOF, 2, 0}}},
    {"c1ccccc1",
     {{TOKEN_ATOM_ORGANIC, 0, 1, ELEM_C}, {TOKEN_RING_CLOSURE, 1, 1, 1}, {TOKEN_ATOM_ORGANIC, 2, 1, ELEM_C},
      {TOKEN_ATOM_ORGANIC, 3, 1, ELEM_C}, {TOKEN_ATOM_ORGANIC, 4, 1, ELEM_C}, {TOKEN_ATOM_ORGANIC, 5, 1, ELEM_C},
      {TOKEN_ATOM_ORGANIC, 6, 1, ELEM_C}, {TOKEN_RING_CLOSURE, 7, 1, 1}, {TOKEN_EOF, 8, 0}}},
    {"%10", {{TOKEN_RING_CLOSURE, 0, 3, 10}, {TOKEN_EOF, 3, 0}}},
    {"C%05%00%990",
     {{TOKEN_ATOM_ORGANIC, 0, 1, ELEM_C}, {TOKEN_RING_CLOSURE, 1, 3, 5}, {TOKEN_RING_CLOSURE, 4, 3, 0},
      {TOKEN_RING_CLOSURE, 7, 3, 99}, {TOKEN_RING_CLOSURE, 10, 1, 0}, {TOKEN_EOF, 11, 0}}},
    {"-=#$:/\\",
     {{TOKEN_BOND_SINGLE, 0, 1, BOND_SINGLE}, {TOKEN_BOND_DOUBLE, 1, 1, BOND_DOUBLE},
      {TOKEN_BOND_TRIPLE, 2, 1, BOND_TRIPLE}, {TOKEN_BOND_QUAD, 3, 1, BOND_TRIPLE},
      {TOKEN_BOND_AROMATIC, 4, 1, BOND_AROMATIC}, {TOKEN_BOND_UP, 5, 1, BOND_UP}, {TOKEN_BOND_DOWN, 6, 1, BOND_DOWN},
      {TOKEN_EOF, 7, 0}}},
    {"C(=O)[O-].[Na+]",
     {{TOKEN_ATOM_ORGANIC, 0, 1, ELEM_C}, {TOKEN_BRANCH_OPEN, 1, 1}, {TOKEN_BOND_DOUBLE, 2, 1, BOND_DOUBLE},
      {TOKEN_ATOM_ORGANIC, 3, 1, ELEM_O}, {TOKEN_BRANCH_CLOSE, 4, 1}, {TOKEN_ATOM_BRACKET, 5, 4, ELEM_O},
      {TOKEN_DOT, 9, 1}, {TOKEN_ATOM_BRACKET, 10, 5, ELEM_Na}, {TOKEN_EOF, 15, 0}}},
    {"BrCCl[Cl]ClC",
     {{TOKEN_ATOM_ORGANIC, 0, 2, ELEM_Br}, {TOKEN_ATOM_ORGANIC, 2, 1, ELEM_C}, {TOKEN_ATOM_ORGANIC, 3, 2, ELEM_Cl},
      {TOKEN_ATOM_BRACKET, 5, 4, ELEM_Cl}, {TOKEN_ATOM_ORGANIC, 9, 2, ELEM_Cl}, {TOKEN_ATOM_ORGANIC, 11, 1, ELEM_C},
      {TOKEN_EOF, 12, 0}}},
    // "Cn" outside brackets is carbon then aromatic nitrogen, not copernicium.
    {"Cn*", {{TOKEN_ATOM_ORGANIC, 0, 1, ELEM_C}, {TOKEN_ATOM_ORGANIC, 1, 1, ELEM_N}, {TOKEN_WILDCARD, 2, 1},
             {TOKEN_EOF, 3, 0}}},
};

// Checks every token of each stream for type, position, length and first payload field, then
// checks that the lexer ends without an error at the end-of-text token.
TEST(LexerStream, TypesPositionsLengthsAndValues) {
    for (const StreamCase& c : kStreamCases) {
        SCOPED_TRACE(c.smiles);
        const Lexed r = lex(c.smiles);
        ASSERT_EQ(r.status, VOREL_OK) << r.error;
        // Equal counts first, so the indexed comparisons below never run past either vector.
        ASSERT_EQ(r.tokens.size(), c.tokens.size());
        for (size_t i = 0; i < c.tokens.size(); ++i) {
            SCOPED_TRACE(i);
            const token_t& t = r.tokens[i];
            const Tok& want = c.tokens[i];
            EXPECT_EQ(t.type, want.type);
            EXPECT_EQ(t.position, want.position);
            EXPECT_EQ(t.length, want.length);
            // The first payload field is element, ring_number or bond_type.
            EXPECT_EQ(t.data.ring_number, want.value);
            // Non-atom tokens use only the first payload field, so every later atom field must
            // still read as cleared despite the poison fill in lex_lexer.
            if (t.type != TOKEN_ATOM_ORGANIC && t.type != TOKEN_ATOM_BRACKET && t.type != TOKEN_WILDCARD) {
                expect_rest_of_payload_cleared(t);
            }
        }
        // A successful stream leaves no error flag and an empty message.
        EXPECT_FALSE(r.has_error);
        EXPECT_STREQ(r.error.c_str(), "");
        // The end-of-text token's position is where the lexer stopped: for "  C  " that is 3, the
        // first space after C, not 5.
        const auto end = static_cast<size_t>(c.tokens.back().position);
        EXPECT_EQ(r.pos, end);
        // Column counts from 1, so it is one past the stop position.
        EXPECT_EQ(r.column, end + 1);
    }
}

// After the text is used up, each further call must return the same end-of-text token without
// moving on.
TEST(LexerStream, EndOfTextRepeatsAndIsReported) {
    lexer_t lx;
    ASSERT_EQ(lexer_init(&lx, "C "), VOREL_OK);
    token_t t;
    ASSERT_EQ(lexer_next_token(&lx, &t), VOREL_OK);
    EXPECT_EQ(t.type, TOKEN_ATOM_ORGANIC);
    EXPECT_FALSE(lexer_at_end(&lx));  // the trailing space is not read yet
    // Three calls after the atom: each gives TOKEN_EOF at 1, so the space ends the text and
    // repeated calls never step past it.
    for (int i = 0; i < 3; ++i) {
        // Poisoned again before each call, so a repeat that leaves a field unset is caught.
        std::memset(&t, kPoison, sizeof t);
        ASSERT_EQ(lexer_next_token(&lx, &t), VOREL_OK);
        EXPECT_EQ(t.type, TOKEN_EOF);
        EXPECT_EQ(t.position, 1);  // the space ends the text
        EXPECT_EQ(t.length, 0);
        EXPECT_TRUE(lexer_at_end(&lx));
        EXPECT_EQ(lexer_get_position(&lx), 1u);
    }
}

// ---------------------------------------------------------------------------
// Errors

struct ErrorCase {
    std::string smiles;
    size_t good_tokens;   // tokens read before the failing call
    // Exact text lexer_get_error must return after the failing call.
    const char* message;
    size_t pos;           // where the lexer stops
    int token_position;   // start of the token that failed
};

// An isotope of 200 nines, far past INT_MAX, so number reading has to stop with an error instead
// of overflowing.
const std::string kLongIsotope = "[" + std::string(200, '9') + "C]";

// Message positions follow the error kind: character, digit and bracket errors name the stop
// position, while unknown elements name the token's start, so "[tc]" says 0 but stops at 2. Range
// errors name the first digit, and "[C-2147483648]" fails at 3 because the digits after the sign
// already exceed INT_MAX on their own. In " [C+99999999999]" the leading space moves the token to
// 1 and the number to 4.
const ErrorCase kErrorCases[] = {
    {"cl", 1, "Unexpected character 'l' at position 1", 1, 1},
    {"BR", 1, "Unexpected character 'R' at position 1", 1, 1},
    {"br", 1, "Unexpected character 'r' at position 1", 1, 1},
    {"f", 0, "Unexpected character 'f' at position 0", 0, 0},
    {"i", 0, "Unexpected character 'i' at position 0", 0, 0},
    {"C?", 1, "Unexpected character '?' at position 1", 1, 1},
    {"]", 0, "Unexpected character ']' at position 0", 0, 0},
    {"%1", 0, "Expected two digits after '%' at position 1", 1, 0},
    {"C%", 1, "Expected two digits after '%' at position 2", 2, 1},
    {"%a1", 0, "Expected two digits after '%' at position 1", 1, 0},
    {"[tc]", 0, "Unknown aromatic element 't' at position 0", 2, 0},
    {"[Uuo]", 0, "Unknown element 'Uuo' at position 0", 3, 0},
    {"[a]", 0, "Unknown aromatic element 'a' at position 0", 2, 0},
    {"C[Xx]", 1, "Unknown element 'Xx' at position 1", 4, 1},
    {"[12]", 0, "Expected element symbol at position 3", 3, 0},
    {"[]", 0, "Expected element symbol at position 1", 1, 0},
    {"[", 0, "Expected element symbol at position 1", 1, 0},
    {"[si]", 0, "Expected ']' at position 2, got 'i'", 2, 0},
    {"[C@X]", 0, "Expected ']' at position 3, got 'X'", 3, 0},
    {"[C@A]", 0, "Expected ']' at position 3, got 'A'", 3, 0},
    {"[C@TX]", 0, "Expected ']' at position 4, got 'X'", 4, 0},
    {"[C@@@H]", 0, "Expected ']' at position 4, got '@'", 4, 0},
    {"[C+H]", 0, "Expected ']' at position 3, got 'H'", 3, 0},
    {"[C+-]", 0, "Expected ']' at position 3, got '-'", 3, 0},
    {"[C+2+]", 0, "Expected ']' at position 4, got '+'", 4, 0},
    {"[C H]", 0, "Expected ']' at position 2, got ' '", 2, 0},
    {"[C", 0, "Expected ']' at position 2, got end of text", 2, 0},
    {"[CH", 0, "Expected ']' at position 3, got end of text", 3, 0},
    {"[C@", 0, "Expected ']' at position 3, got end of text", 3, 0},
    // Counts beyond what a bracket atom may state, reported at their first
    // character.
    {"[1000C]", 0, "Isotope 1000 out of range (0 to 999) at position 1", 1, 0},
    {"[CH10]", 0, "Hydrogen count 10 out of range (0 to 9) at position 3", 3, 0},
    {"[CH2147483647]", 0, "Hydrogen count 2147483647 out of range (0 to 9) at position 3", 3, 0},
    {"[C+16]", 0, "Charge 16 out of range (-15 to +15) at position 2", 2, 0},
    {"[C----------------]", 0, "Charge -16 out of range (-15 to +15) at position 2", 2, 0},
    // Numbers beyond INT_MAX.
    {kLongIsotope, 0, "Number too large at position 1", 1, 0},
    {"[2147483648C]", 0, "Number too large at position 1", 1, 0},
    {" [C+99999999999]", 0, "Number too large at position 4", 4, 1},
    {"[CH2147483648]", 0, "Number too large at position 3", 3, 0},
    {"[C-2147483648]", 0, "Number too large at position 3", 3, 0},
    {"[C:2147483648]", 0, "Number too large at position 3", 3, 0},
    {"[C@TH2147483648]", 0, "Number too large at position 5", 5, 0},
    // Bytes above 127 are never letters, digits, white space or bonds.
    // They are named by escape, never as a broken character; positions count
    // bytes.
    {"C\xC3\xA9", 1, "Unexpected character '\\xc3' at position 1", 1, 1},
    {"\xA0" "C", 0, "Unexpected character '\\xa0' at position 0", 0, 0},
    {"[\xE9]", 0, "Expected element symbol at position 1", 1, 0},
    {"[C\x85]", 0, "Expected ']' at position 2, got '\\x85'", 2, 0},
    {"[C\x01]", 0, "Expected ']' at position 2, got '\\x01'", 2, 0},
};

// Every error case must fail with the same status, yield its good tokens and then a TOKEN_ERROR,
// and leave the exact message, stop position and column.
TEST(LexerError, MessageAndStopPosition) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.smiles);
        const Lexed r = lex(c.smiles);
        EXPECT_EQ(r.status, VOREL_ERROR_INVALID_SMILES);
        // good_tokens + 1 because lex_lexer keeps the failing token as the last entry.
        ASSERT_EQ(r.tokens.size(), c.good_tokens + 1);
        EXPECT_EQ(r.tokens.back().type, TOKEN_ERROR);
        EXPECT_EQ(r.tokens.back().position, c.token_position);
        EXPECT_EQ(r.error, c.message);
        EXPECT_TRUE(r.has_error);
        EXPECT_EQ(r.pos, c.pos);
        // The column stays one past the stop position on errors too.
        EXPECT_EQ(r.column, c.pos + 1);
    }
}

// An unexpected character is left where it is, so the same call fails again at the same place.
TEST(LexerError, UnexpectedCharacterIsNotConsumed) {
    lexer_t lx;
    ASSERT_EQ(lexer_init(&lx, "C?"), VOREL_OK);
    token_t t;
    // The first call yields the C atom.
    ASSERT_EQ(lexer_next_token(&lx, &t), VOREL_OK);
    // Two failing calls in a row: the '?' stays unread, so each repeat reports position 1 and the
    // lexer never reaches the end.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lexer_next_token(&lx, &t), VOREL_ERROR_INVALID_SMILES);
        EXPECT_EQ(lexer_get_position(&lx), 1u);
    }
    EXPECT_FALSE(lexer_at_end(&lx));
}

// ---------------------------------------------------------------------------
// Bounds: the lexer must never look past input_len. Each prefix is handed over
// in a buffer of exactly its length, without a terminating NUL, and must lex
// exactly as the same prefix terminated by NUL. Under AddressSanitizer any
// read past the buffer also aborts.

TEST(LexerBounds, PrefixWithoutTerminatorLexesLikeTheTerminatedPrefix) {
    // Texts whose prefixes stop inside a bracket atom, a ring number or a chirality class, the
    // places where the lexer looks at the next character.
    const char* const texts[] = {"[13C@@H2+:1]", "[C@TH12]", "[O---]", "[se]", "Cl%12Br", "c1%0", "[C@T"};
    for (const char* text : texts) {
        // k runs from 0 up to the full length, so the empty prefix and the whole text are both
        // covered.
        for (size_t k = 0; k <= std::strlen(text); ++k) {
            const std::string prefix(text, k);
            SCOPED_TRACE(prefix);
            // The reference result, lexed from the NUL-terminated copy of the same bytes.
            const Lexed want = lex(prefix);

            // Heap buffer of exactly k bytes, so no NUL follows the text and a read one past it is
            // outside the allocation.
            auto exact = std::make_unique<char[]>(k);
            std::memcpy(exact.get(), prefix.data(), k);
            lexer_t lx;
            // Init with the terminated prefix sets input_len to k; input is then swapped for the
            // exact buffer, so only input_len can bound the reads.
            ASSERT_EQ(lexer_init(&lx, prefix.c_str()), VOREL_OK);
            lx.input = exact.get();
            const Lexed got = lex_lexer(lx);

            EXPECT_EQ(got.status, want.status);
            EXPECT_EQ(got.error, want.error);
            EXPECT_EQ(got.pos, want.pos);
            ASSERT_EQ(got.tokens.size(), want.tokens.size());
            for (size_t i = 0; i < got.tokens.size(); ++i) {
                // Types and lengths are compared per token; position, status and message are
                // compared above for the run as a whole.
                EXPECT_EQ(got.tokens[i].type, want.tokens[i].type);
                EXPECT_EQ(got.tokens[i].length, want.tokens[i].length);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Lifecycle and null arguments

TEST(LexerState, InitAndResetStartOver) {
    lexer_t lx;
    // Poison the whole lexer first, so init has to set each field checked below.
    std::memset(&lx, kPoison, sizeof lx);
    // "C[Xx]" lexes one atom and then fails, so the rest of the test shows that reset starts over
    // after an error.
    ASSERT_EQ(lexer_init(&lx, "C[Xx]"), VOREL_OK);
    EXPECT_EQ(lx.input_len, 5u);
    EXPECT_EQ(lx.pos, 0u);
    EXPECT_EQ(lx.line, 1u);
    EXPECT_EQ(lx.column, 1u);
    EXPECT_FALSE(lx.has_error);
    EXPECT_STREQ(lexer_get_error(&lx), "");
    // A fresh lexer's current token reads as TOKEN_EOF of length 0.
    EXPECT_EQ(lx.current.type, TOKEN_EOF);
    EXPECT_EQ(lx.current.length, 0);

    const Lexed first = lex_lexer(lx);
    ASSERT_EQ(first.status, VOREL_ERROR_INVALID_SMILES);
    EXPECT_EQ(lx.line, 1u);  // never advanced

    // Reset goes back to the start of the same input and clears the error flag and message.
    lexer_reset(&lx);
    EXPECT_EQ(lx.pos, 0u);
    EXPECT_EQ(lx.column, 1u);
    EXPECT_FALSE(lx.has_error);
    EXPECT_STREQ(lexer_get_error(&lx), "");
    // Lexing again after reset must repeat the first run: same status, same message, same token
    // count.
    const Lexed again = lex_lexer(lx);
    EXPECT_EQ(again.status, first.status);
    EXPECT_EQ(again.error, first.error);
    EXPECT_EQ(again.tokens.size(), first.tokens.size());
}

TEST(LexerState, NullArguments) {
    lexer_t lx;
    token_t t;
    // Both init arguments are checked for null before anything is written.
    EXPECT_EQ(lexer_init(nullptr, "C"), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(lexer_init(&lx, nullptr), VOREL_ERROR_INVALID_INPUT);
    ASSERT_EQ(lexer_init(&lx, "C"), VOREL_OK);
    EXPECT_EQ(lexer_next_token(nullptr, &t), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(lexer_next_token(&lx, nullptr), VOREL_ERROR_INVALID_INPUT);
    // The lexer was initialised on "C" but the null-argument calls made no progress, so it still
    // stands at 0.
    EXPECT_EQ(lexer_get_position(&lx), 0u);  // the failed calls read nothing
    // Reset of a null lexer just returns.
    lexer_reset(nullptr);
    // A null lexer reports end of text, position 0 and its own fixed message.
    EXPECT_TRUE(lexer_at_end(nullptr));
    EXPECT_EQ(lexer_get_position(nullptr), 0u);
    EXPECT_STREQ(lexer_get_error(nullptr), "NULL lexer");
}

}  // namespace
