// SMILES lexer: one pass over the caller's text, one token per call, no
// allocation. Character classes are ASCII-only and table-driven; bytes with
// the high bit set belong to no class, so they always end up as unexpected
// characters (or as the offending character of a bracket atom).
#include "vorel/lexer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "utils/text.hpp"

namespace {

// ---------------------------------------------------------------------------
// Character classes

constexpr std::size_t kAsciiSize = 128;

// Bond characters, mapped to their token type; TOKEN_EOF marks every other
// character.
constexpr std::array<token_type_t, kAsciiSize> make_bond_char_table() {
    std::array<token_type_t, kAsciiSize> table{};
    table['-'] = TOKEN_BOND_SINGLE;
    table['='] = TOKEN_BOND_DOUBLE;
    table['#'] = TOKEN_BOND_TRIPLE;
    table['$'] = TOKEN_BOND_QUAD;
    table[':'] = TOKEN_BOND_AROMATIC;
    table['/'] = TOKEN_BOND_UP;
    table['\\'] = TOKEN_BOND_DOWN;
    return table;
}
constexpr auto bond_char_table = make_bond_char_table();

// Letters that may start an atom outside brackets, mapped to the element of
// the one-letter reading; ELEM_UNKNOWN marks every other character. Aromatic
// f and i do not exist, so only the upper-case F and I are listed.
constexpr std::array<element_t, kAsciiSize> make_organic_subset_table() {
    std::array<element_t, kAsciiSize> table{};
    table['B'] = table['b'] = ELEM_B;
    table['C'] = table['c'] = ELEM_C;
    table['N'] = table['n'] = ELEM_N;
    table['O'] = table['o'] = ELEM_O;
    table['P'] = table['p'] = ELEM_P;
    table['S'] = table['s'] = ELEM_S;
    table['F'] = ELEM_F;
    table['I'] = ELEM_I;
    return table;
}
constexpr auto organic_subset_table = make_organic_subset_table();

// The two two-letter symbols allowed outside brackets. Only an upper-case
// first letter forms them: "br" is aromatic boron followed by a stray "r".
struct TwoLetterOrganic {
    char first;
    char second;
    element_t element;
};
constexpr std::array<TwoLetterOrganic, 2> kTwoLetterOrganic = {{
    {'B', 'r', ELEM_Br},
    {'C', 'l', ELEM_Cl},
}};

// Lower-case (aromatic) symbols accepted inside brackets.
struct AromaticSymbol {
    const char* symbol;
    element_t element;
};
constexpr std::array<AromaticSymbol, 8> kAromaticSymbols = {{
    {"b", ELEM_B},
    {"c", ELEM_C},
    {"n", ELEM_N},
    {"o", ELEM_O},
    {"p", ELEM_P},
    {"s", ELEM_S},
    {"se", ELEM_Se},
    {"as", ELEM_As},
}};

// "@SP<n>" is stored as the chirality value n + 6 (SP1..SP3 for 1..3). The
// value is capped where chirality_t ends: its enumerators need four bits, so
// 15 is the largest value the type can hold. chirality_class keeps n whole.
constexpr int kSquarePlanarOffset = CHIRALITY_SP1 - 1;
constexpr int kLargestChiralityValue = 15;

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }

// Space, tab, newline, vertical tab, form feed and carriage return: the set
// the C library calls white space in the "C" locale.
constexpr bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Index into the 128-entry tables, or kAsciiSize for bytes above 127.
constexpr std::size_t ascii_index(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < kAsciiSize ? u : kAsciiSize;
}

constexpr bool is_bond_char(char c) {
    const std::size_t i = ascii_index(c);
    return i < kAsciiSize && bond_char_table[i] != TOKEN_EOF;
}

constexpr bool is_organic_subset_start(char c) {
    const std::size_t i = ascii_index(c);
    return i < kAsciiSize && organic_subset_table[i] != ELEM_UNKNOWN;
}

// ---------------------------------------------------------------------------
// Reading position

// Character at pos, NUL at the end.
inline char lexer_current(const lexer_t* lx) { return lx->pos < lx->input_len ? lx->input[lx->pos] : '\0'; }

// Character `offset` places after pos, NUL beyond the end.
inline char lexer_peek_at(const lexer_t* lx, std::size_t offset) {
    return offset < lx->input_len - lx->pos ? lx->input[lx->pos + offset] : '\0';
}

// Moves forward by `count` characters, never past the end.
inline void lexer_advance_by(lexer_t* lx, std::size_t count) {
    const std::size_t left = lx->input_len - lx->pos;
    if (count > left) count = left;
    lx->pos += count;
    lx->column += count;
}

inline void lexer_advance(lexer_t* lx) { lexer_advance_by(lx, 1); }

// ---------------------------------------------------------------------------
// Errors

// Marks the call as failed once its message is in error_msg: the flag is set
// and the token becomes TOKEN_ERROR (its position stays at the start of the
// token being read).
vorel_status_t lexer_fail(lexer_t* lx, token_t* token) {
    lx->has_error = true;
    token->type = TOKEN_ERROR;
    return VOREL_ERROR_INVALID_SMILES;
}

// A number that does not fit in an int; `start` is where its text begins.
vorel_status_t lexer_fail_number_too_large(lexer_t* lx, token_t* token, std::size_t start) {
    vorel::format_message(lx->error_msg, sizeof lx->error_msg, "Number too large at position %zu", start);
    return lexer_fail(lx, token);
}

// Reads the run of digits at pos into *value (0 when there is none). A value
// above INT_MAX is an error reported at the run's first digit, where pos is
// left.
vorel_status_t lexer_read_number(lexer_t* lx, token_t* token, int* value) {
    const std::size_t start = lx->pos;
    std::size_t end = start;
    int n = 0;
    while (end < lx->input_len && is_ascii_digit(lx->input[end])) {
        const int digit = lx->input[end] - '0';
        if (n > (INT_MAX - digit) / 10) return lexer_fail_number_too_large(lx, token, start);
        n = n * 10 + digit;
        ++end;
    }
    lexer_advance_by(lx, end - start);
    *value = n;
    return VOREL_OK;
}

// ---------------------------------------------------------------------------
// Tokens

// An atom outside brackets; pos is on a character of organic_subset_table.
void lexer_parse_organic_atom(lexer_t* lx, token_t* token) {
    token_atom_data_t& atom = token->data.atom;
    const char c = lexer_current(lx);
    const char next = lexer_peek_at(lx, 1);
    token->type = TOKEN_ATOM_ORGANIC;
    atom.h_count = -1;
    atom.element = organic_subset_table[ascii_index(c)];
    atom.aromatic = is_ascii_lower(c);
    atom.symbol[0] = c;
    token->length = 1;
    for (const TwoLetterOrganic& two : kTwoLetterOrganic) {
        if (c == two.first && next == two.second) {
            atom.element = two.element;
            atom.symbol[1] = next;
            token->length = 2;
            break;
        }
    }
    lexer_advance_by(lx, static_cast<std::size_t>(token->length));
}

// Digits of the longest "%(n)" ring-closure number read.
constexpr std::size_t kMaxRingNumberDigits = 5;

// A digit, "%" and two digits, or "%(" digits ")"; pos is on the first character.
vorel_status_t lexer_parse_ring_closure(lexer_t* lx, token_t* token) {
    const char c = lexer_current(lx);
    token->type = TOKEN_RING_CLOSURE;
    if (c != '%') {
        token->data.ring_number = c - '0';
        token->length = 1;
        lexer_advance(lx);
        return VOREL_OK;
    }
    lexer_advance(lx);
    if (lexer_current(lx) == '(') {
        // "%(n)": any ring-closure number, as written past 99 open rings.
        const std::size_t start = lx->pos - 1;
        std::size_t k = 1;
        long long value = 0;
        while (is_ascii_digit(lexer_peek_at(lx, k)) && k <= kMaxRingNumberDigits) {
            value = value * 10 + (lexer_peek_at(lx, k) - '0');
            ++k;
        }
        if (k == 1 || lexer_peek_at(lx, k) != ')') {
            vorel::format_message(lx->error_msg, sizeof lx->error_msg,
                                  "Expected a ring-closure number of at most %zu digits and ')' after '%%(' at position %zu",
                                  kMaxRingNumberDigits, start);
            return lexer_fail(lx, token);
        }
        token->data.ring_number = static_cast<int>(value);
        token->length = static_cast<int>(k + 2);
        lexer_advance_by(lx, k + 1);
        return VOREL_OK;
    }
    const char d1 = lexer_current(lx);
    const char d2 = lexer_peek_at(lx, 1);
    if (!is_ascii_digit(d1) || !is_ascii_digit(d2)) {
        vorel::format_message(lx->error_msg, sizeof lx->error_msg, "Expected two digits after '%%' at position %zu",
                              lx->pos);
        return lexer_fail(lx, token);
    }
    token->data.ring_number = (d1 - '0') * 10 + (d2 - '0');
    token->length = 3;
    lexer_advance_by(lx, 2);
    return VOREL_OK;
}

// The element symbol of a bracket atom, at pos; bracket_pos is the index of
// the "[" that the unknown-symbol messages report. The symbol as written goes
// into atom.symbol, which the caller has cleared.
vorel_status_t parse_element(lexer_t* lx, token_t* token, std::size_t bracket_pos) {
    token_atom_data_t& atom = token->data.atom;
    const char c = lexer_current(lx);
    const char next = lexer_peek_at(lx, 1);
    if (c == '*') {
        atom.element = ELEM_UNKNOWN;
        atom.symbol[0] = '*';
        lexer_advance(lx);
        return VOREL_OK;
    }
    if (is_ascii_upper(c)) {
        atom.symbol[0] = c;
        if (is_ascii_lower(next)) atom.symbol[1] = next;
        lexer_advance_by(lx, atom.symbol[1] != '\0' ? 2 : 1);
        atom.element = element_from_symbol(atom.symbol);
        if (atom.element == ELEM_UNKNOWN) {
            vorel::format_message(lx->error_msg, sizeof lx->error_msg, "Unknown element '%s' at position %zu",
                                  atom.symbol, bracket_pos);
            return lexer_fail(lx, token);
        }
        return VOREL_OK;
    }
    if (is_ascii_lower(c)) {
        // Only "se" and "as" take a second lower-case letter.
        atom.aromatic = true;
        atom.symbol[0] = c;
        if ((c == 's' && next == 'e') || (c == 'a' && next == 's')) atom.symbol[1] = next;
        lexer_advance_by(lx, atom.symbol[1] != '\0' ? 2 : 1);
        for (const AromaticSymbol& entry : kAromaticSymbols) {
            if (std::strcmp(entry.symbol, atom.symbol) == 0) {
                atom.element = entry.element;
                return VOREL_OK;
            }
        }
        vorel::format_message(lx->error_msg, sizeof lx->error_msg, "Unknown aromatic element '%s' at position %zu",
                              atom.symbol, bracket_pos);
        return lexer_fail(lx, token);
    }
    vorel::format_message(lx->error_msg, sizeof lx->error_msg, "Expected element symbol at position %zu", lx->pos);
    return lexer_fail(lx, token);
}

// The chirality value of a class mark ("TH", "TB", "AL", "SP", "OH", named by
// its two letters) followed by class number n.
chirality_t chirality_of_class(char first, char second, int n) {
    switch (first) {
        case 'T': return second == 'B' ? CHIRALITY_TB1 : (n == 1 ? CHIRALITY_TH1 : CHIRALITY_TH2);
        case 'A': return n == 1 ? CHIRALITY_AL1 : CHIRALITY_AL2;
        case 'S':
            return static_cast<chirality_t>(std::min(n, kLargestChiralityValue - kSquarePlanarOffset) +
                                            kSquarePlanarOffset);
        default: return CHIRALITY_OH1;
    }
}

// The optional chirality mark of a bracket atom; pos is on "@".
vorel_status_t lexer_parse_chirality(lexer_t* lx, token_t* token) {
    token_atom_data_t& atom = token->data.atom;
    const char c1 = lexer_peek_at(lx, 1);
    const char c2 = lexer_peek_at(lx, 2);
    if (c1 == '@') {
        atom.chirality = CHIRALITY_CCW;
        lexer_advance_by(lx, 2);
        return VOREL_OK;
    }
    const bool class_mark = (c1 == 'T' && (c2 == 'H' || c2 == 'B')) || (c1 == 'A' && c2 == 'L') ||
                            (c1 == 'S' && c2 == 'P') || (c1 == 'O' && c2 == 'H');
    if (class_mark) {
        lexer_advance_by(lx, 3);
        const vorel_status_t status = lexer_read_number(lx, token, &atom.chirality_class);
        if (status != VOREL_OK) return status;
        atom.chirality = chirality_of_class(c1, c2, atom.chirality_class);
    } else if (c1 == 'T') {
        // "@T" of no known class: both characters are dropped and no mark is set.
        lexer_advance_by(lx, 2);
    } else {
        atom.chirality = CHIRALITY_CW;
        lexer_advance(lx);
    }
    return VOREL_OK;
}

// The optional charge of a bracket atom; pos is on "+" or "-". The magnitude
// is a run of digits after the sign, or else the number of signs in a row.
vorel_status_t lexer_parse_charge(lexer_t* lx, token_t* token) {
    token_atom_data_t& atom = token->data.atom;
    const char sign = lexer_current(lx);
    const std::size_t start = lx->pos;
    int magnitude = 0;
    if (is_ascii_digit(lexer_peek_at(lx, 1))) {
        lexer_advance(lx);
        const vorel_status_t status = lexer_read_number(lx, token, &magnitude);
        if (status != VOREL_OK) return status;
    } else {
        std::size_t end = start;
        while (end < lx->input_len && lx->input[end] == sign) ++end;
        if (end - start > static_cast<std::size_t>(INT_MAX)) return lexer_fail_number_too_large(lx, token, start);
        magnitude = static_cast<int>(end - start);
        lexer_advance_by(lx, end - start);
    }
    atom.charge = sign == '-' ? -magnitude : magnitude;
    return VOREL_OK;
}

// "[" isotope? symbol chirality? hydrogens? charge? class? "]", in that fixed
// order; pos is on "[".
vorel_status_t lexer_parse_bracket_atom(lexer_t* lx, token_t* token) {
    token_atom_data_t& atom = token->data.atom;
    const std::size_t start = lx->pos;
    token->type = TOKEN_ATOM_BRACKET;
    atom.in_bracket = true;
    atom.h_count = -1;
    lexer_advance(lx);

    vorel_status_t status = lexer_read_number(lx, token, &atom.isotope);
    if (status != VOREL_OK) return status;
    status = parse_element(lx, token, start);
    if (status != VOREL_OK) return status;
    if (lexer_current(lx) == '@') {
        status = lexer_parse_chirality(lx, token);
        if (status != VOREL_OK) return status;
    }
    atom.h_count = 0;
    if (lexer_current(lx) == 'H') {
        lexer_advance(lx);
        atom.h_count = 1;
        if (is_ascii_digit(lexer_current(lx))) {
            status = lexer_read_number(lx, token, &atom.h_count);
            if (status != VOREL_OK) return status;
        }
    }
    if (lexer_current(lx) == '+' || lexer_current(lx) == '-') {
        status = lexer_parse_charge(lx, token);
        if (status != VOREL_OK) return status;
    }
    if (lexer_current(lx) == ':') {
        lexer_advance(lx);
        status = lexer_read_number(lx, token, &atom.atom_class);
        if (status != VOREL_OK) return status;
    }

    const char close = lexer_current(lx);
    if (close != ']') {
        vorel::format_message(lx->error_msg, sizeof lx->error_msg, "Expected ']' at position %zu, got '%c'", lx->pos,
                              close);
        return lexer_fail(lx, token);
    }
    lexer_advance(lx);
    token->length = static_cast<int>(lx->pos - start);
    return VOREL_OK;
}

}  // namespace

extern "C" {

VOREL_API vorel_status_t lexer_init(lexer_t* lexer, const char* input) {
    if (lexer == nullptr || input == nullptr) return VOREL_ERROR_INVALID_INPUT;
    lexer->input = input;
    lexer->input_len = std::strlen(input);
    lexer->pos = 0;
    lexer->line = 1;
    lexer->column = 1;
    lexer->current = token_t{};
    lexer->error_msg[0] = '\0';
    lexer->has_error = false;
    return VOREL_OK;
}

VOREL_API void lexer_reset(lexer_t* lexer) {
    if (lexer == nullptr) return;
    lexer->pos = 0;
    lexer->column = 1;
    lexer->has_error = false;
    lexer->error_msg[0] = '\0';
}

VOREL_API vorel_status_t lexer_next_token(lexer_t* lexer, token_t* token) {
    if (lexer == nullptr || token == nullptr) return VOREL_ERROR_INVALID_INPUT;
    *token = token_t{};

    while (lexer->pos < lexer->input_len && is_ascii_space(lexer->input[lexer->pos])) lexer_advance(lexer);
    token->position = static_cast<int>(lexer->pos);
    if (lexer->pos >= lexer->input_len) return VOREL_OK;  // TOKEN_EOF, length 0

    const char c = lexer->input[lexer->pos];
    switch (c) {
        case '(': token->type = TOKEN_BRANCH_OPEN; break;
        case ')': token->type = TOKEN_BRANCH_CLOSE; break;
        case '.': token->type = TOKEN_DOT; break;
        case '%':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            return lexer_parse_ring_closure(lexer, token);
        case '[': return lexer_parse_bracket_atom(lexer, token);
        case '*':
            token->type = TOKEN_WILDCARD;
            token->data.atom.element = ELEM_UNKNOWN;
            token->data.atom.symbol[0] = '*';
            break;
        default:
            if (is_bond_char(c)) {
                token->type = bond_char_table[ascii_index(c)];
                token->data.bond_type = bond_from_smiles_char(c);
                break;
            }
            if (is_organic_subset_start(c)) {
                lexer_parse_organic_atom(lexer, token);
                return VOREL_OK;
            }
            vorel::format_message(lexer->error_msg, sizeof lexer->error_msg,
                                  "Unexpected character '%c' at position %zu", c, lexer->pos);
            return lexer_fail(lexer, token);
    }
    // The one-character tokens.
    token->length = 1;
    lexer_advance(lexer);
    return VOREL_OK;
}

VOREL_API bool lexer_at_end(const lexer_t* lexer) { return lexer == nullptr || lexer->pos >= lexer->input_len; }

VOREL_API size_t lexer_get_position(const lexer_t* lexer) { return lexer == nullptr ? 0 : lexer->pos; }

VOREL_API const char* lexer_get_error(const lexer_t* lexer) {
    return lexer == nullptr ? "NULL lexer" : lexer->error_msg;
}

}  // extern "C"
