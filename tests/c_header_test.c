/* Compiled as C: proves the public headers are valid C and that the shared
 * library can be used from C alone. */
#include "vorel/vorel.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Checks run to the end instead of stopping at the first failure, and this count decides the exit
   status. */
static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    char err[128];
    molecule_t* mol;
    molecule_t* reused;
    parser_t* parser;
    lexer_t lexer;
    token_t token;

    /* The expected string must match the VOREL_VERSION_STRING the build passes in. */
    check(strcmp(vorel_version(), "1.1.0") == 0, "version");
    check(vorel_init() == VOREL_OK, "init");
    check(element_from_symbol("Cl") == ELEM_Cl, "element lookup");
    check(ELEMENT_DATA[ELEM_C].mass == 12.01, "element table");

    /* Phenol has six ring atoms plus the oxygen, giving seven atoms and seven bonds once the ring
       closes. The oxygen is atom 6, with one implicit hydrogen, and bond 6 is expected to lie in
       no ring. */
    mol = smiles_to_molecule("c1ccccc1O", err, sizeof err);
    check(mol != NULL, "parse phenol");
    if (mol != NULL) {
        check(mol->num_atoms == 7 && mol->num_bonds == 7 && mol->num_rings == 1, "phenol graph");
        check(mol->rings[0].aromatic && mol->atoms[6].implicit_h_count == 1, "phenol perception");
        check(molecule_get_bond_ring_id(mol, 0, 0) == 0 && molecule_get_bond_ring_id(mol, 6, 0) == -1,
              "bond ring membership");
        molecule_free(mol);
    }

    check(smiles_to_molecule("C1CC", err, sizeof err) == NULL, "unclosed ring fails");
    /* err was filled by the failed call just above, so this check must follow it. */
    check(strcmp(err, "Unclosed ring 1") == 0, "unclosed ring message");
    check(smiles_validate("CC)", err, sizeof err) == VOREL_ERROR_INVALID_SMILES, "validate");

    reused = molecule_create();
    check(smiles_to_molecule_reuse(reused, "CCO", err, sizeof err) == VOREL_OK && reused->num_atoms == 3, "reuse");
    molecule_free(reused);

    /* The caller allocates the parser with malloc and releases it with plain free. */
    parser = (parser_t*)malloc(sizeof *parser);
    check(parser != NULL && parser_init(parser) == VOREL_OK, "parser init");
    if (parser != NULL) {
        /* On a parse error the output molecule must come back NULL. */
        check(parser_parse(parser, "C(C", &mol) == VOREL_ERROR_PARSE && mol == NULL, "parser_parse");
        check(strcmp(parser_get_error(parser), "Unclosed branch") == 0, "parser message");
        free(parser);
    }

    /* lexer_t and token_t live on the stack. The bracket atom's isotope and charge are read from
       token.data.atom. */
    check(lexer_init(&lexer, "[13CH3+]") == VOREL_OK, "lexer init");
    check(lexer_next_token(&lexer, &token) == VOREL_OK && token.type == TOKEN_ATOM_BRACKET, "lexer token");
    check(token.data.atom.isotope == 13 && token.data.atom.charge == 1, "lexer payload");

    vorel_cleanup();
    if (failures == 0) printf("c_header_test: all checks passed\n");
    /* The exit status is 0 only when no check failed. */
    return failures == 0 ? 0 : 1;
}
