/*
 * vorel/sanitize.h — structure standardisation: flags and options, fragments
 * and salts, single clean-up operations, and the sanitize pipeline.
 *
 * Every operation works in place on a molecule and returns a vorel_status_t;
 * smiles_sanitize is the text-to-text entry point and returns canonical SMILES
 * that the caller releases with free(). A null options pointer means
 * SANITIZE_OPTIONS_DEFAULT.
 *
 * Operations that delete atoms (molecule_keep_fragment, molecule_unsalt,
 * molecule_remove_explicit_h) renumber the survivors densely in their old
 * order and drop what was computed for the old numbering: fragment ids,
 * canonical order, rings (found again for the new numbering).
 *
 * Threads: the presets are constant and nothing else is shared; different
 * molecules may be sanitised on different threads at once.
 */
#ifndef VOREL_SANITIZE_H
#define VOREL_SANITIZE_H

#include "vorel/molecule.h"

VOREL_BEGIN_DECLS

/* Steps of the sanitize pipeline, combined as a bit set. */
typedef enum sanitize_flags_t {
    SANITIZE_NONE = 0,
    SANITIZE_UNSALT = 1,             /* keep the parent fragment */
    SANITIZE_AROMATIZE = 2,          /* perceive aromaticity */
    SANITIZE_KEKULIZE = 4,           /* alternating single/double bonds (only without AROMATIZE) */
    SANITIZE_NEUTRALIZE = 8,         /* remove charges by moving hydrogens */
    SANITIZE_REMOVE_STEREO = 16,
    SANITIZE_REMOVE_ISOTOPES = 32,
    SANITIZE_REMOVE_H = 64,          /* remove explicit hydrogen atoms */
    SANITIZE_NORMALIZE = 128,        /* one form for nitro groups */
    SANITIZE_VALIDATE = 256,         /* check the graph's indices */
    SANITIZE_CLEANUP = 512,          /* named in flag texts; selects no step */
    SANITIZE_DISCONNECT_METALS = 1024, /* break ionic metal bonds, moving the charge */
    SANITIZE_ALL = 65535
} sanitize_flags_t;

typedef struct sanitize_options_t {
    sanitize_flags_t flags;      /* steps of the pipeline */
    bool keep_all_organic;       /* unsalt: carbon-free fragments may be the parent */
    int min_fragment_atoms;      /* unsalt: heavy atoms a parent needs in the first pass */
    bool remove_water;           /* unsalt: water is never the parent */
    bool neutralize_acids;       /* neutralize: protonate anions */
    bool neutralize_bases;       /* neutralize: deprotonate cations */
    bool preserve_quaternary_n;  /* neutralize: leave N+ with more than 3 neighbours */
    bool normalize_nitro;        /* carried; no step reads it */
    bool normalize_sulfoxide;    /* carried; no step reads it */
    bool normalize_phosphate;    /* carried; no step reads it */
    bool remove_all_h;           /* remove_explicit_h: every hydrogen atom, stereo or isotope */
    bool add_explicit_h;         /* carried; no step reads it */
    bool check_valence;          /* carried; no step reads it */
    bool check_charges;          /* carried; no step reads it */
} sanitize_options_t;

/* flags 1419 (disconnect-metals, unsalt, aromatize, neutralize, normalize,
 * validate). */
VOREL_API extern const sanitize_options_t SANITIZE_OPTIONS_DEFAULT;
/* flags 256 (validate); no neutralisation, water kept. */
VOREL_API extern const sanitize_options_t SANITIZE_OPTIONS_MINIMAL;
/* flags 65535 (all); min_fragment_atoms 1, quaternary N not preserved, all H removed. */
VOREL_API extern const sanitize_options_t SANITIZE_OPTIONS_STRICT;

/* ---- Flags as text ---------------------------------------------------- */

/* Parses "complete" (1419), "standard" (258), "minimal" (256), "all" (65535)
 * or "none" (0) as the whole text, or a comma-separated list of step names
 * ("unsalt", "aromatize", "kekulize", "neutralize", "remove-stereo",
 * "remove-isotopes", "remove-h" (also without the hyphen), "normalize",
 * "validate", "cleanup", "disconnect-metals" (also "disconnect_metals" and
 * "disconnectmetals")); case and surrounding white space are ignored, empty
 * items skipped. *out_flags is set to 0 first and, on an unknown item, holds
 * the bits before it. VOREL_ERROR_INVALID_INPUT for null arguments or an
 * unknown item. Thread-safe. */
VOREL_API vorel_status_t sanitize_parse_flags(const char* text, sanitize_flags_t* out_flags);

/* Writes the names of the set step bits in bit order, comma-separated ("none"
 * for 0, "all" for 65535; bits above 1024 are not named). Truncated to the
 * buffer and NUL-terminated; nothing is written to a null or empty buffer. */
VOREL_API void sanitize_flags_to_string(sanitize_flags_t flags, char* buffer, size_t buffer_size);

/* ---- Fragments and salts ---------------------------------------------- */

/* True for a simple ion ("[Na+]", "[Cl-]") or a charged carbon-free fragment
 * of at most 5 atoms ("[NH4+]", sulfate). False for a null molecule, one
 * without fragment ids, or an index out of range. */
VOREL_API bool molecule_fragment_is_salt(const molecule_t* mol, int fragment_idx);

/* True when the fragment contains a carbon atom. The molecule must be non-null
 * with fragment ids computed. */
VOREL_API bool molecule_fragment_is_organic(const molecule_t* mol, int fragment_idx);

/* Fragment count, the fragment with the most heavy atoms (lowest number on
 * ties) and its heavy-atom count; each out pointer may be null. Finds the
 * fragments first when they are not known. VOREL_ERROR_INVALID_INPUT for
 * null. */
VOREL_API vorel_status_t molecule_get_fragment_info(molecule_t* mol, int* num_fragments, int* largest_fragment,
                                                    int* largest_heavy_atoms);

/* Deletes every atom outside the fragment; the survivors are renumbered from
 * 0 in their old order. VOREL_ERROR_INVALID_INPUT for a null molecule, one
 * without fragment ids or an index out of range; VOREL_ERROR_MEMORY leaves the
 * molecule unchanged. */
VOREL_API vorel_status_t molecule_keep_fragment(molecule_t* mol, int fragment_idx);

/* Keeps the parent fragment. Fragments found in the table below, in any
 * spelling (charged or neutral, with or without stereo marks, explicit
 * hydrogens or isotopes), are set aside first; among the rest the parent is
 * the largest candidate that is not a salt, not water (remove_water) and
 * contains carbon (unless keep_all_organic), with at least min_fragment_atoms
 * heavy atoms, then the largest such candidate of any size. When every
 * fragment is in the table, the same rules run over all fragments (largest
 * candidate with min_fragment_atoms heavy atoms), and last the largest
 * fragment of all, one outside the table first ("Cl[201Tl]" disconnected
 * keeps the thallium). So "CCCCN.OC(=O)C(F)(F)F" keeps butylamine,
 * "NC(N)=N.OC(O)=O" guanidine and "CCO.O" ethanol. Ties between different
 * fragments go to the one whose canonical SMILES sorts last byte-wise
 * ("[Na+].[Cl-]" keeps "[Na+]"), so the choice does not depend on the input
 * order.
 *
 * An organometallic compound written with ionic bonds (ferrocene as
 * "[Fe+2].c1cc[cH-]c1.c1cc[cH-]c1") is one unit: cations of metals other than
 * the alkali and alkaline-earth metals, together with every fragment that
 * holds a negatively charged carbon, compete as one fragment and are kept
 * together. Metal cations next to oxygen or nitrogen anions (zinc acetate)
 * stay counter-ions.
 *
 * The table:
 * - halides and hydrohalides: F, Cl, Br, I;
 * - inorganic acids and anions: sulfuric, phosphoric, nitric, perchloric,
 *   carbonic, sulfurous, tetrafluoroboric, hexafluorophosphoric, triflic;
 * - sulfonic acids: methane-, ethane-, isethionic, edisylic (ethane-1,2-di-),
 *   benzene-, p-toluene-, camphor-, naphthalene-1,5-di- (napadisylic) and
 *   naphthalene-2-sulfonic;
 * - carboxylic acids: formic, acetic, propionic, trifluoro- and
 *   trichloroacetic, oxalic, malonic, maleic and fumaric, succinic, adipic,
 *   tartaric, malic, citric, lactic, glycolic, benzoic, salicylic, gluconic,
 *   palmitic, stearic, mandelic, 2-oxoglutaric;
 * - metal and ammonium ions: Li, Na, K, Rb, Cs, Mg, Ca, Sr, Ba, Zn, Al, Ag,
 *   ammonium;
 * - salt-forming amines: meglumine, tromethamine, diethylamine,
 *   triethylamine, ethanolamine, diethanolamine, triethanolamine, choline,
 *   tert-butylamine (erbumine), deanol, ethylenediamine, dicyclohexylamine,
 *   benzathine;
 * - water and solvents: methanol, ethanol, 1- and 2-propanol, 1-butanol,
 *   acetone, acetonitrile, DMSO, DMF, N,N-dimethylacetamide, THF, 1,4-dioxane,
 *   diethyl ether, ethyl acetate, dichloromethane, chloroform, carbon
 *   tetrachloride, toluene, benzene, hexane, heptane, pyridine,
 *   N-methylpyrrolidone, tert-butyl methyl ether, ethylene glycol.
 *
 * VOREL_ERROR_INVALID_INPUT for null or when no fragment has a heavy atom. */
VOREL_API vorel_status_t molecule_unsalt(molecule_t* mol, const sanitize_options_t* options);

/* ---- Clean-up operations ---------------------------------------------- */

/* Breaks the bonds registration treats as ionic: every bond from an alkali or
 * alkaline-earth metal to a non-metal, and every single bond from any other
 * metal to a neutral or cationic N, O or halogen outside aromatic rings (oxo
 * ligands "M=O" and bonds to anions such as "[O-][Tc](=O)(=O)=O" stay, their
 * charges being placed already). The bond's electron pair stays with the
 * non-metal: the metal's charge rises and the partner's falls by the bond
 * order, so "[Na]N=[N+]=[N-]" becomes "[Na+].[N-]=[N+]=[N-]" and
 * "O[Hg]c1ccccc1" becomes "[OH-].[Hg+]c1ccccc1". A dative bond (the partner
 * has its usual valence without it, like the imine nitrogen of a salen
 * complex) is broken without moving charge. Net charge and hydrogen counts
 * never change. Bonds between metals, bonds from other metals to carbon
 * (ferrocene drawn with bonds, aryl mercury) and metals in porphyrin-like
 * aromatic rings stay. VOREL_OK, or VOREL_ERROR_MEMORY (molecule unchanged). */
VOREL_API vorel_status_t molecule_disconnect_metals(molecule_t* mol);

/* Turns every aromatic bond into a single or double bond so that each
 * aromatic atom that needs one double bond gets exactly one (carbon, "n"
 * with two neighbours, [nH+], [n+], [o+]; not [nH], three-connected N,
 * aromatic O or S, nor an atom with an exocyclic double bond). The choice
 * follows canonical ranks, so one molecule always gets one Kekule form.
 * VOREL_OK also without aromatic bonds; VOREL_ERROR_INVALID_INPUT, molecule
 * unchanged, when no assignment exists; VOREL_ERROR_MEMORY. */
VOREL_API vorel_status_t molecule_kekulize(molecule_t* mol);

/* Perceives aromaticity; returns its status. */
VOREL_API vorel_status_t molecule_aromatize(molecule_t* mol);

/* Removes formal charges by removing hydrogens from N+ and O+ and adding them
 * to O-, S- and N-. An anion bonded to a cation that cannot lose a hydrogen
 * (nitro groups, N-oxides, azides, betaines) keeps its charge. Always
 * VOREL_OK except for a null molecule. */
VOREL_API vorel_status_t molecule_neutralize(molecule_t* mol, const sanitize_options_t* options);

/* Brings nitro groups to the charge-separated form [N+](=O)[O-]. Always
 * VOREL_OK except for a null molecule. */
VOREL_API vorel_status_t molecule_normalize(molecule_t* mol);

/* Removes explicit hydrogen atoms that carry no stereo or isotope information
 * (every hydrogen atom with remove_all_h), counting each on its neighbour.
 * Never empties a molecule. VOREL_OK or VOREL_ERROR_MEMORY. */
VOREL_API vorel_status_t molecule_remove_explicit_h(molecule_t* mol, const sanitize_options_t* options);

/* Replaces every atom's hydrogen count by hydrogen atoms bonded to it.
 * VOREL_OK or VOREL_ERROR_MEMORY (the hydrogens added so far stay). */
VOREL_API vorel_status_t molecule_add_explicit_h(molecule_t* mol);

/* Clears chirality marks, stereo-neighbour lists, bond stereo and direction
 * marks ("/" and "\" become single bonds). */
VOREL_API vorel_status_t molecule_remove_stereo(molecule_t* mol);

/* Sets every isotope to 0. */
VOREL_API vorel_status_t molecule_remove_isotopes(molecule_t* mol);

/* ---- Pipeline ---------------------------------------------------------- */

/* Runs the steps selected by options->flags in a fixed order: validate,
 * disconnect-metals, unsalt, normalize, neutralize, aromatize (or else kekulize), remove-h,
 * remove-stereo, remove-isotopes. Null options: SANITIZE_OPTIONS_DEFAULT.
 * When normalize or neutralize is selected, ordinary hydrogen atoms are first
 * folded into hydrogen counts (after isotopes are removed, when that step is
 * selected too), so those steps see a molecule however its hydrogens are
 * written and a sanitised text sanitises to itself.
 * Stops at the first failing step with its message in error_buf (when
 * non-null and error_buf_size > 0) and returns its status. */
VOREL_API vorel_status_t molecule_sanitize(molecule_t* mol, const sanitize_options_t* options, char* error_buf,
                                           size_t error_buf_size);

/* Parses, sanitises with the flags (and otherwise the default options) and
 * writes canonical SMILES; free() the result. Null with a message on
 * failure. */
VOREL_API char* smiles_sanitize(const char* smiles, sanitize_flags_t flags, char* error_buf, size_t error_buf_size);

VOREL_END_DECLS

#endif /* VOREL_SANITIZE_H */
