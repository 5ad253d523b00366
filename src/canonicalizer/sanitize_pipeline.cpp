// The sanitize pipeline: the chosen standardisation steps in one fixed order,
// and the text-to-text entry point.
#include "canonicalizer/canon_internal.hpp"
#include "canonicalizer/molecule_internal.hpp"
#include "canonicalizer/nitrogen_inversion.hpp"
#include "utils/c_boundary.hpp"
#include "canonicalizer/sanitize_internal.hpp"
#include "utils/text.hpp"
#include "vorel/canon.h"
#include "vorel/parser.h"

#include <cstdlib>

namespace {

// True when flag's bit is set in opts.flags; the casts make the test a plain bitwise AND.
bool selected(const sanitize_options_t& opts, sanitize_flags_t flag) {
    return (static_cast<unsigned>(opts.flags) & static_cast<unsigned>(flag)) != 0;
}

// Passes message and status to report_failure and returns its result, so each failing step below
// is a single return.
vorel_status_t fail(vorel_status_t status, const char* message, char* error_buf, size_t error_buf_size) {
    return vorel::report_failure(error_buf, error_buf_size, message, status);
}

}  // namespace

extern "C" {

// Runs the selected steps in a fixed order and stops at the first that fails, leaving the molecule
// as that step left it. With null options the defaults apply and validation and salt removal run
// whatever the default flags say; with options given, only the flags decide.
VOREL_API vorel_status_t molecule_sanitize(molecule_t* mol, const sanitize_options_t* options, char* error_buf,
                                           size_t error_buf_size) try {
    if (mol == nullptr) return fail(VOREL_ERROR_INVALID_INPUT, "NULL molecule", error_buf, error_buf_size);
    const sanitize_options_t& opts = options != nullptr ? *options : SANITIZE_OPTIONS_DEFAULT;
    vorel_status_t st = VOREL_OK;

    if ((options == nullptr || selected(opts, SANITIZE_VALIDATE)) && (st = molecule_validate(mol)) != VOREL_OK) {
        return fail(st, "Structure validation failed", error_buf, error_buf_size);
    }
    // Runs before salt removal, so fragments split off by broken metal bonds are already separate
    // when salts are looked for.
    if (selected(opts, SANITIZE_DISCONNECT_METALS) && (st = molecule_disconnect_metals(mol)) != VOREL_OK) {
        return fail(st, "Metal disconnection failed", error_buf, error_buf_size);
    }
    if ((options == nullptr || selected(opts, SANITIZE_UNSALT)) && (st = molecule_unsalt(mol, &opts)) != VOREL_OK) {
        return fail(st, "Salt removal failed", error_buf, error_buf_size);
    }
    // Normalisation and neutralisation read hydrogens as counts, as the
    // canonical text writes them: "C[N+](C)([H])C" is "C[NH+](C)C" to them, and
    // a deuterium whose label goes is an ordinary hydrogen first.
    const bool reads_hydrogens = selected(opts, SANITIZE_NORMALIZE) || selected(opts, SANITIZE_NEUTRALIZE);
    // Isotopes are cleared before hydrogens are folded, so a deuterium losing its label folds into
    // a count like any hydrogen; the later isotope step then only writes zeros again.
    if (reads_hydrogens && selected(opts, SANITIZE_REMOVE_ISOTOPES) && (st = molecule_remove_isotopes(mol)) != VOREL_OK) {
        return fail(st, "Isotope removal failed", error_buf, error_buf_size);
    }
    if (reads_hydrogens && (st = vorel::fold_explicit_hydrogens(mol)) != VOREL_OK) {
        return fail(st, "Hydrogen removal failed", error_buf, error_buf_size);
    }
    if (selected(opts, SANITIZE_NORMALIZE) && (st = molecule_normalize(mol)) != VOREL_OK) {
        return fail(st, "Normalization failed", error_buf, error_buf_size);
    }
    if (selected(opts, SANITIZE_NEUTRALIZE)) {
        if ((st = molecule_neutralize(mol, &opts)) != VOREL_OK) {
            return fail(st, "Neutralization failed", error_buf, error_buf_size);
        }
        // "C[NH3+]" neutralised keeps a written count of 2; the molecule is
        // that of "CN", and now reads like it.
        vorel::drop_derivable_hydrogen_counts(mol);
    }
    // When both flags are set, aromatisation wins; kekulisation runs only without the aromatise
    // flag.
    if (selected(opts, SANITIZE_AROMATIZE)) {
        if ((st = molecule_aromatize(mol)) != VOREL_OK) return fail(st, "Aromatization failed", error_buf, error_buf_size);
    } else if (selected(opts, SANITIZE_KEKULIZE) && (st = molecule_kekulize(mol)) != VOREL_OK) {
        return fail(st, "Kekulization failed", error_buf, error_buf_size);
    }
    if (selected(opts, SANITIZE_REMOVE_H) && (st = molecule_remove_explicit_h(mol, &opts)) != VOREL_OK) {
        return fail(st, "Hydrogen removal failed", error_buf, error_buf_size);
    }
    if (selected(opts, SANITIZE_REMOVE_STEREO) && (st = molecule_remove_stereo(mol)) != VOREL_OK) {
        return fail(st, "Stereo removal failed", error_buf, error_buf_size);
    }
    if (selected(opts, SANITIZE_REMOVE_ISOTOPES) && (st = molecule_remove_isotopes(mol)) != VOREL_OK) {
        return fail(st, "Isotope removal failed", error_buf, error_buf_size);
    }
    // A mark on nitrogen that inverts names no stereoisomer; the canonical
    // text ignores it, and the sanitised molecule does not carry it either.
    if (vorel::clear_invertible_nitrogen_stereo(mol) < 0) {
        // A negative return from the nitrogen step is reported as a memory failure.
        return fail(VOREL_ERROR_MEMORY, "Stereo removal failed", error_buf, error_buf_size);
    }
    // Touches the molecule once at the end, even when only the unconditional nitrogen step ran.
    vorel::molecule_touch(mol);
    return VOREL_OK;
} catch (...) {
    // Any exception from a step is turned into a status here, so none crosses the C boundary.
    return vorel::report_exception(error_buf, error_buf_size);
}

// Parses the text, sanitises it with default options but the given flags, and returns canonical
// text. On null input, a parse failure, a failed step or failed writing, it returns null with a
// message in error_buf.
VOREL_API char* smiles_sanitize(const char* smiles, sanitize_flags_t flags, char* error_buf, size_t error_buf_size) try {
    if (smiles == nullptr) {
        vorel::copy_message(error_buf, error_buf_size, "NULL SMILES");
        return nullptr;
    }
    molecule_t* mol = smiles_to_molecule(smiles, error_buf, error_buf_size);
    if (mol == nullptr) return nullptr;
    // Because options is then never null, validation and salt removal run only if their flags are
    // set in flags.
    sanitize_options_t opts = SANITIZE_OPTIONS_DEFAULT;
    opts.flags = flags;
    if (molecule_sanitize(mol, &opts, error_buf, error_buf_size) != VOREL_OK) {
        molecule_free(mol);
        return nullptr;
    }
    vorel_status_t st = VOREL_OK;
    char* text = vorel::canonical_smiles(mol, nullptr, st);
    // The molecule is freed whether or not text was produced; st carries the reason when it was
    // not.
    molecule_free(mol);
    if (text == nullptr) vorel::report_failure(error_buf, error_buf_size, "SMILES generation failed", st);
    return text;
} catch (...) {
    vorel::report_exception(error_buf, error_buf_size);
    return nullptr;
}

}  // extern "C"
