/*
 * vorel/lexer.h — the SMILES lexer.
 *
 * Splits SMILES text into tokens: atoms (organic-subset, bracket, wildcard),
 * bonds, branch marks, the dot and ring-closure numbers. It reads the caller's
 * text in place (the text must outlive the lexer) and allocates nothing.
 * Every lexical error is reported as VOREL_ERROR_INVALID_SMILES with a message
 * carrying a 0-based character position.
 *
 * A lexer is used by one thread; lexers share only constant tables.
 */
#ifndef VOREL_LEXER_H
#define VOREL_LEXER_H

#include "vorel/atom.h"
#include "vorel/bond.h"

VOREL_BEGIN_DECLS

#define LEXER_ERROR_SIZE 256

typedef enum token_type_t {
    TOKEN_EOF = 0,
    TOKEN_ERROR = 1,
    TOKEN_ATOM_ORGANIC = 2,
    TOKEN_ATOM_BRACKET = 3,
    TOKEN_BOND_SINGLE = 4,
    TOKEN_BOND_DOUBLE = 5,
    TOKEN_BOND_TRIPLE = 6,
    TOKEN_BOND_QUAD = 7,
    TOKEN_BOND_AROMATIC = 8,
    TOKEN_BOND_UP = 9,
    TOKEN_BOND_DOWN = 10,
    TOKEN_BRANCH_OPEN = 11,
    TOKEN_BRANCH_CLOSE = 12,
    TOKEN_DOT = 13,
    TOKEN_RING_CLOSURE = 14,
    TOKEN_WILDCARD = 15
} token_type_t;

/* Payload of atom tokens (TOKEN_ATOM_ORGANIC, TOKEN_ATOM_BRACKET,
 * TOKEN_WILDCARD). Organic atoms have h_count -1 (derive from valence);
 * bracket atoms state it (0 when no "H" is written); the wildcard "*" outside
 * brackets has every field 0 but symbol "*".
 * Chirality marks: "@" CW, "@@" CCW, "@TH<n>" TH1 for n = 1 else TH2,
 * "@AL<n>" likewise AL1/AL2, "@TB<n>" TB1, "@OH<n>" OH1, "@SP<n>" the value
 * n + 6 (SP1..SP3 for n = 1..3) capped at 15, the largest value chirality_t
 * holds; an absent n is 0. "@T" followed by anything else sets no mark. */
typedef struct token_atom_data_t {
    element_t element;
    int isotope;          /* 0 = none */
    int charge;
    int h_count;          /* -1 = not stated */
    chirality_t chirality;
    int chirality_class;  /* n of "@TH<n>", "@TB<n>", "@AL<n>", "@SP<n>", "@OH<n>" */
    bool aromatic;        /* written in lower case */
    int atom_class;       /* ":<n>" in brackets; 0 = none */
    bool in_bracket;
    char symbol[4];       /* element symbol as written ("c", "Cl", "se", "*"), NUL-terminated */
} token_atom_data_t;

/* One token. Every lexer_next_token call clears the whole record first, so
 * payload fields a token does not use are 0. */
typedef struct token_t {
    token_type_t type;
    int position;         /* 0-based index of the token's first character */
    int length;           /* characters spanned; 0 for TOKEN_EOF */
    union {
        token_atom_data_t atom;   /* atom tokens */
        int ring_number;          /* TOKEN_RING_CLOSURE: 0..99, or up to 99999 written "%(n)" */
        bond_type_t bond_type;    /* bond tokens: bond_from_smiles_char of the character ("$" gives BOND_TRIPLE) */
    } data;
} token_t;

/* Lexer state. Initialise with lexer_init; the fields are readable but are
 * the lexer's to change. */
typedef struct lexer_t {
    const char* input;    /* the caller's text, not copied */
    size_t input_len;     /* its length, computed once by lexer_init */
    size_t pos;           /* next unread character */
    size_t line;          /* starts at 1, never advanced */
    size_t column;        /* starts at 1, one per character consumed */
    token_t current;      /* cleared by lexer_init, otherwise unused */
    char error_msg[LEXER_ERROR_SIZE]; /* last message, "" when none */
    bool has_error;       /* a lexical error was reported since init/reset */
} lexer_t;

/* VOREL_ERROR_INVALID_INPUT if either is null; otherwise starts at the
 * beginning of the text (pos 0, line 1, column 1, no error, current token
 * cleared). The text must stay alive and unchanged while the lexer is used. */
VOREL_API vorel_status_t lexer_init(lexer_t* lexer, const char* input);

/* Back to the beginning of the same text (pos 0, column 1), error cleared;
 * line is kept. Null does nothing. */
VOREL_API void lexer_reset(lexer_t* lexer);

/* Reads the next token, skipping white space between tokens (never inside
 * brackets). Returns:
 *   VOREL_OK for every token, TOKEN_EOF included (and again on every later
 *   call, positioned at the end of the text);
 *   VOREL_ERROR_INVALID_SMILES for a lexical error: has_error is set, the
 *   message (with a 0-based character position) is in error_msg, the token's
 *   type is TOKEN_ERROR and its other fields must not be used, and pos stays
 *   where reading stopped (on the offending character; for an unknown element
 *   symbol, just after the symbol). The messages are:
 *     "Unexpected character '%c' at position %zu"
 *     "Expected two digits after '%' at position %zu"
 *     "Expected element symbol at position %zu"
 *     "Unknown element '%s' at position %zu"          (position of the "[")
 *     "Unknown aromatic element '%s' at position %zu" (position of the "[")
 *     "Expected ']' at position %zu, got '%c'"        (%c is NUL at the end of
 *                                                      the text, which ends
 *                                                      the message there)
 *     "Number too large at position %zu"  (a number in a bracket atom, or a
 *                                          charge written as repeated signs,
 *                                          above INT_MAX; position of its
 *                                          first character, where pos stays)
 *   VOREL_ERROR_INVALID_INPUT for null arguments. */
VOREL_API vorel_status_t lexer_next_token(lexer_t* lexer, token_t* token);

/* True when every character has been read (also for a null lexer). */
VOREL_API bool lexer_at_end(const lexer_t* lexer);

/* Index of the next unread character; after an error, where reading stopped.
 * 0 for a null lexer. */
VOREL_API size_t lexer_get_position(const lexer_t* lexer);

/* The last message, or "NULL lexer" for a null lexer. */
VOREL_API const char* lexer_get_error(const lexer_t* lexer);

VOREL_END_DECLS

#endif /* VOREL_LEXER_H */
