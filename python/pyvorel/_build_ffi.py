"""CFFI build script for pyvorel._vorel_ffi.

The extension is generated in CFFI's out-of-line API mode from the
declarations below and compiled together with every C++ source of the library
(src/**/*.cpp, the same units CMake builds) into one shared object. API mode
releases the interpreter lock around every native call.

setup.py hands this file to CFFI through ``cffi_modules``; ``pip install .``
runs it. Paths are resolved from this file, so the script works from any
working directory.

The declaration list is a sequence of blocks, one per area of the interface.
Adding an area (standardisation, descriptors) means adding one block here and
one wrapper module on the Python side. Enumerations end in ``...`` so that
the C compiler supplies their values; canon_options_t is declared in full so
Python can build option records field by field.
"""

import glob
import os

from cffi import FFI

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

CDEF_BLOCKS = [
    # Status codes and library entry points.
    """
    typedef enum {
        VOREL_OK,
        VOREL_ERROR_INVALID_INPUT,
        VOREL_ERROR_MEMORY,
        VOREL_ERROR_PARSE,
        VOREL_ERROR_INVALID_SMILES,
        VOREL_ERROR_RING_CLOSURE,
        VOREL_ERROR_STEREO,
        VOREL_ERROR_FILE_IO,
        VOREL_ERROR_THREAD,
        VOREL_ERROR_NOT_IMPLEMENTED,
        ...
    } vorel_status_t;

    const char* vorel_version(void);
    vorel_status_t vorel_init(void);
    void vorel_cleanup(void);

    /* Releases text returned by the library. */
    void free(void* ptr);
    """,
    # Parsing and validation. molecule_t stays opaque.
    """
    typedef struct molecule_t molecule_t;

    vorel_status_t smiles_validate(const char* smiles, char* error_buf, size_t error_buf_size);
    molecule_t* smiles_to_molecule(const char* smiles, char* error_buf, size_t error_buf_size);

    /* Reading without the valence check, for repair work. */
    typedef struct smiles_read_options_t {
        bool lenient_valence;
    } smiles_read_options_t;
    molecule_t* smiles_to_molecule_with_options(const char* smiles, const smiles_read_options_t* options,
                                                char* error_buf, size_t error_buf_size);
    void molecule_free(molecule_t* mol);
    """,
    # Canonical SMILES.
    """
    typedef struct canon_options_t {
        bool preserve_stereo;
        bool kekulize;
        bool remove_explicit_h;
        bool remove_atom_maps;
        bool canonical_stereo;
        bool use_isomeric;
        bool use_isotopes;
        bool use_charges;
    } canon_options_t;

    extern const canon_options_t CANON_OPTIONS_DEFAULT;

    char* smiles_canonicalize(const char* smiles, const canon_options_t* options,
                              char* error_buf, size_t error_buf_size);
    bool smiles_are_equivalent(const char* smiles1, const char* smiles2);
    char* molecule_to_canonical_smiles(const molecule_t* mol, const canon_options_t* options);
    vorel_status_t molecule_canonicalize(molecule_t* mol, const canon_options_t* options);
    """,
    # The descriptor registry: names and types are read from the records,
    # values computed per molecule.
    """
    typedef enum {
        DESC_VALUE_INT,
        DESC_VALUE_DOUBLE,
        ...
    } descriptor_value_type_t;

    typedef enum {
        DESC_CATEGORY_COUNTS,
        DESC_CATEGORY_RATIOS,
        DESC_CATEGORY_PROPERTIES,
        DESC_CATEGORY_ELECTRONIC,
        DESC_CATEGORY_STERIC,
        DESC_CATEGORY_ENERGETIC,
        DESC_CATEGORY_BITSTRING,
        DESC_CATEGORY_FINGERPRINT,
        DESC_CATEGORY_CUSTOM,
        DESC_CATEGORY_CONSTITUTIONAL,
        DESC_CATEGORY_COUNT,
        ...
    } descriptor_category_t;

    typedef struct descriptor_def_t {
        char name[64];
        char description[128];
        descriptor_category_t category;
        descriptor_value_type_t value_type;
        ...;
    } descriptor_def_t;

    typedef union descriptor_value_t {
        int64_t i;
        double d;
    } descriptor_value_t;

    void descriptors_init(void);
    void descriptors_cleanup(void);
    const descriptor_def_t* descriptor_get(const char* name);
    int descriptor_get_all(const descriptor_def_t** out, int max_descriptors);
    int descriptor_count(void);
    vorel_status_t descriptor_compute(const molecule_t* mol, const char* name, descriptor_value_t* value);
    int descriptors_compute_all(const molecule_t* mol, const char** out_names, descriptor_value_t* out_values,
                                int max_descriptors);
    """,
]

# Standardisation: the sanitize pipeline with its flags, and tautomers.
CDEF_BLOCKS.append(
    """
    typedef enum {
        SANITIZE_NONE,
        SANITIZE_UNSALT,
        SANITIZE_AROMATIZE,
        SANITIZE_KEKULIZE,
        SANITIZE_NEUTRALIZE,
        SANITIZE_REMOVE_STEREO,
        SANITIZE_REMOVE_ISOTOPES,
        SANITIZE_REMOVE_H,
        SANITIZE_NORMALIZE,
        SANITIZE_VALIDATE,
        SANITIZE_CLEANUP,
        SANITIZE_DISCONNECT_METALS,
        SANITIZE_ALL,
        ...
    } sanitize_flags_t;

    char* smiles_sanitize(const char* smiles, sanitize_flags_t flags, char* error_buf, size_t error_buf_size);
    vorel_status_t sanitize_parse_flags(const char* text, sanitize_flags_t* out_flags);
    void sanitize_flags_to_string(sanitize_flags_t flags, char* buffer, size_t buffer_size);

    typedef struct tautomer_options_t {
        int max_tautomers;
        bool include_input;
        bool canonical_only;
        bool consider_rings;
        bool keto_enol;
        bool amide_imidic;
        bool lactam_lactim;
        bool nitroso_oxime;
        bool phosphate;
    } tautomer_options_t;

    typedef struct tautomer_result_t {
        char** smiles;
        double* scores;
        int num_tautomers;
        int canonical_idx;
    } tautomer_result_t;

    extern const tautomer_options_t TAUTOMER_OPTIONS_DEFAULT;

    vorel_status_t tautomer_enumerate(const molecule_t* mol, const tautomer_options_t* options,
                                      tautomer_result_t* result);
    void tautomer_result_free(tautomer_result_t* result);
    char* tautomer_canonical(const char* smiles, const tautomer_options_t* options,
                             char* error_buf, size_t error_buf_size);
    char* tautomer_family_canonical(const char* smiles, const tautomer_options_t* options,
                                    char* error_buf, size_t error_buf_size);
    """
)

PREAMBLE = """
#include <stdlib.h>
#include "vorel/vorel.h"
"""


def _rel(path):
    """Path relative to the working directory when it lies below it.

    setuptools wants relative source paths (object files land under
    build_temp by their relative name); pip runs setup.py from the root.
    """
    rel = os.path.relpath(path)
    return path if rel.startswith(os.pardir) else rel


def library_sources():
    """Every C++ unit of the library, in a stable order."""
    pattern = os.path.join(ROOT, "src", "**", "*.cpp")
    return [_rel(p) for p in sorted(glob.glob(pattern, recursive=True))]


def library_headers():
    """Headers the units include: a change to any of them rebuilds the module."""
    found = glob.glob(os.path.join(ROOT, "include", "**", "*.h"), recursive=True)
    found += glob.glob(os.path.join(ROOT, "src", "**", "*.hpp"), recursive=True)
    found += glob.glob(os.path.join(ROOT, "src", "**", "*.h"), recursive=True)
    return [_rel(p) for p in sorted(found)]


def library_version():
    with open(os.path.join(ROOT, "VERSION"), encoding="ascii") as f:
        return f.readline().strip()


ffibuilder = FFI()
ffibuilder.cdef("\n".join(CDEF_BLOCKS))
ffibuilder.set_source(
    "pyvorel._vorel_ffi",
    PREAMBLE,
    # The generated module is C++ too, so one compiler and one set of flags
    # serve every unit and the C++ runtime is linked in.
    source_extension=".cpp",
    sources=library_sources(),
    depends=library_headers() + [_rel(os.path.join(ROOT, "VERSION"))],
    include_dirs=[_rel(os.path.join(ROOT, "include")), _rel(os.path.join(ROOT, "src"))],
    define_macros=[("VOREL_VERSION_STRING", '"%s"' % library_version())],
    extra_compile_args=["-std=c++20", "-O2", "-g0", "-fvisibility=hidden", "-fvisibility-inlines-hidden"],
    # Stripped: the wheel carries no symbol tables or debug sections.
    extra_link_args=["-s"],
    libraries=["stdc++", "m"],
    language="c++",
)
