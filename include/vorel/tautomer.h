/*
 * vorel/tautomer.h — tautomer enumeration and the canonical tautomer.
 *
 * A tautomer differs from its molecule by the position of one hydrogen and of
 * the double bonds next to it. tautomer_enumerate moves one hydrogen from a
 * donor atom to an acceptor atom two bonds away (a 1,3 shift; double bonds and
 * aromatic systems are re-assigned so that every atom keeps a possible
 * valence), deduplicates the structures by canonical SMILES and scores them.
 * Candidates that would leave an atom with an impossible valence are dropped.
 * Every generated text states the real hydrogen count of each atom: it reads
 * back as the same structure.
 *
 * Two canonical forms are offered:
 *  - tautomer_canonical keeps the input whenever the options include it (the
 *    default), so it returns the input's own canonical SMILES;
 *  - tautomer_family_canonical gives one text per tautomer family: the
 *    preferred form, whatever tautomer and atom order the input has, and a
 *    fixed point (its own canonical tautomer). For example "Oc1ccccn1" and
 *    "O=c1cccc[nH]1" give one text.
 *
 * Ownership: tautomer_result_t arrays belong to the result and are released
 * with tautomer_result_free; returned texts are released with free().
 * Threads: nothing is shared; different molecules may be processed on
 * different threads at once.
 */
#ifndef VOREL_TAUTOMER_H
#define VOREL_TAUTOMER_H

#include "vorel/molecule.h"

VOREL_BEGIN_DECLS

#define TAUTOMER_MAX_SITES 64

typedef struct tautomer_options_t {
    int max_tautomers;     /* capacity of the result, the input included; below 1 is refused */
    bool include_input;
    bool canonical_only;   /* carried; set by tautomer_canonical */
    bool consider_rings;   /* carried */
    bool keto_enol;        /* carried */
    bool amide_imidic;     /* carried */
    bool lactam_lactim;    /* carried */
    bool nitroso_oxime;    /* carried */
    bool phosphate;        /* carried */
} tautomer_options_t;

/* max_tautomers 100, include_input, every rule but phosphate. */
VOREL_API extern const tautomer_options_t TAUTOMER_OPTIONS_DEFAULT;

/* One candidate atom; h_count is the atom's hydrogen count (implicit
 * hydrogens plus hydrogen atoms bonded to it). */
typedef struct tautomer_site_t {
    int atom_idx;
    bool is_donor;
    bool is_acceptor;
    int h_count;
} tautomer_site_t;

typedef struct tautomer_result_t {
    char** smiles;        /* num_tautomers owned texts; an entry may be null */
    double* scores;       /* parallel to smiles; lower is preferred */
    int num_tautomers;
    int canonical_idx;
} tautomer_result_t;

/* Fills the result (its previous contents are overwritten, not released).
 * Null options: TAUTOMER_OPTIONS_DEFAULT. With include_input, entry 0 is the
 * input's canonical SMILES with score 0.0; generated tautomers score 1.0. The
 * canonical entry has the lowest score, then the smallest text. The molecule
 * is not changed. VOREL_ERROR_INVALID_INPUT for a null molecule or result or
 * max_tautomers below 1; VOREL_ERROR_MEMORY when the result cannot be
 * allocated (nothing is then held by the result). */
VOREL_API vorel_status_t tautomer_enumerate(const molecule_t* mol, const tautomer_options_t* options,
                                            tautomer_result_t* result);

/* Releases the texts and arrays and zeroes the record; null accepted, and a
 * second call finds nothing to release. */
VOREL_API void tautomer_result_free(tautomer_result_t* result);

/* The canonical tautomer of the text as chosen by tautomer_enumerate (with
 * the default options: the input's canonical SMILES). Null with a message on
 * failure: "NULL SMILES", the parser's message, or "Tautomer enumeration
 * failed". free() the result. */
VOREL_API char* tautomer_canonical(const char* smiles, const tautomer_options_t* options, char* error_buf,
                                   size_t error_buf_size);

/* One text per tautomer family. The molecule is cut into regions: connected
 * atoms that carry or may carry a double bond, with the atoms next to them
 * that give or take hydrogens. In each region every placement of the mobile
 * hydrogens that a valence-respecting Kekule structure allows and that is
 * reached by moving one hydrogen at a time is a member: 1,3, 1,5 and longer
 * shifts through conjugated and aromatic systems, with at least one end of
 * each shift a heteroatom (N, O, S, Se; P with `phosphate`). The options
 * select the shifts:
 *   consider_rings  ring atoms take part (azole N-H, pyridones, nucleobases);
 *   keto_enol       carbon takes part: keto/enol, imine/enamine,
 *                   phenol/dienone and their vinylogous forms;
 *   amide_imidic    shifts between an amide's N and O (chain);
 *   lactam_lactim   the same in rings;
 *   nitroso_oxime   an oxygen bonded to nitrogen takes part (and, without
 *                   keto_enol, the carbon next to that nitrogen);
 *   phosphate       phosphorus and P-H (H-phosphonates); off by default.
 * At most max_tautomers members are examined per region (best first), and
 * the search of one region stops after a fixed amount of work (about a
 * second; drug-like regions need a hundredth of it), keeping the best member
 * found: a conjugated region of thousands of atoms is searched near its
 * input placement only.
 * Atoms with stereo marks, of double bonds with cis/trans marks, charged
 * atoms and hypervalent centres other than sulfonyl sulfur keep their
 * hydrogens and bonds; cis/trans marks on double bonds to N, O or S go.
 * The member with the lowest score wins: each aromatic ring -7, a ring
 * aromatic only with an exocyclic C=O/C=N/C=S -6, C=O (or C=S) -1 and -1
 * more beside an N-H, C=N -1 (+2 when it leaves a ring), N=O +2, each H on
 * O, S or Se +1. So amides, lactams, pyridones, 4-quinolone and the
 * amino-oxo nucleobases, keto over enol, oxime over nitroso, phenols over
 * dienones, amino over imino heterocycles. Ties go to the placement named
 * by classes of the molecule's hydrogen-free skeleton, so the choice does
 * not depend on atom order. The text is solved again until no hydrogen
 * moves. Null with a message on failure, as tautomer_canonical. */
VOREL_API char* tautomer_family_canonical(const char* smiles, const tautomer_options_t* options, char* error_buf,
                                          size_t error_buf_size);

VOREL_END_DECLS

#endif /* VOREL_TAUTOMER_H */
