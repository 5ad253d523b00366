/* describe_smiles: reads "SMILES<TAB>id" lines and prints, per molecule, what
 * vorel perceived: atoms, bonds, rings, aromatic rings, fragments, formal
 * charge and molecular weight, or the parse error. A summary goes to stderr.
 *
 * Usage: describe_smiles [FILE]   (standard input when no file is given)
 * Exit status: 0 when every line parsed, 1 when some failed, 2 on a usage or
 * file error. */
#include "vorel/vorel.h"

#include <stdio.h>
#include <string.h>

static int count_aromatic_rings(const molecule_t* mol) {
    int count = 0;
    for (int r = 0; r < mol->num_rings; ++r) count += mol->rings[r].aromatic;
    return count;
}

int main(int argc, char** argv) {
    FILE* in = stdin;
    if (argc > 2) {
        fprintf(stderr, "usage: %s [FILE]\n", argv[0]);
        return 2;
    }
    if (argc == 2 && (in = fopen(argv[1], "r")) == NULL) {
        fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 2;
    }

    molecule_t* mol = molecule_create();
    if (mol == NULL) return 2;
    char line[65536];
    char err[256];
    long parsed = 0, failed = 0;
    printf("id\tsmiles\tatoms\theavy_atoms\tbonds\trings\taromatic_rings\tfragments\tcharge\tweight\terror\n");
    while (fgets(line, sizeof line, in) != NULL) {
        line[strcspn(line, "\r\n")] = '\0';
        char* id = strchr(line, '\t');
        if (id != NULL) *id++ = '\0';
        if (line[0] == '\0') continue;
        const char* name = id != NULL ? id : "";
        if (smiles_to_molecule_reuse(mol, line, err, sizeof err) != VOREL_OK) {
            ++failed;
            printf("%s\t%s\t\t\t\t\t\t\t\t\t%s\n", name, line, err);
            continue;
        }
        ++parsed;
        printf("%s\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%.3f\t\n", name, line, mol->num_atoms,
               molecule_num_heavy_atoms(mol), mol->num_bonds, mol->num_rings, count_aromatic_rings(mol),
               mol->num_fragments, molecule_calc_charge(mol), molecule_calc_weight(mol));
    }
    molecule_free(mol);
    if (in != stdin) fclose(in);
    fprintf(stderr, "vorel %s: %ld parsed, %ld failed\n", vorel_version(), parsed, failed);
    return failed == 0 ? 0 : 1;
}
