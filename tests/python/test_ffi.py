"""The generated module pyvorel._vorel_ffi: names, types, constants, calls."""

import pathlib

import pytest

from pyvorel._vorel_ffi import ffi, lib

# Function name -> number of arguments.
FUNCTIONS = {
    "smiles_validate": 3,
    "smiles_to_molecule": 3,
    "smiles_canonicalize": 4,
    "smiles_are_equivalent": 2,
    "molecule_to_canonical_smiles": 2,
    "molecule_canonicalize": 2,
    "molecule_free": 1,
    "free": 1,
    "vorel_version": 0,
    "vorel_init": 0,
    "vorel_cleanup": 0,
    "smiles_sanitize": 4,
    "sanitize_parse_flags": 2,
    "sanitize_flags_to_string": 3,
    "tautomer_enumerate": 3,
    "tautomer_result_free": 1,
    "tautomer_canonical": 4,
    "tautomer_family_canonical": 4,
}

SANITIZE_VALUES = {
    "SANITIZE_NONE": 0,
    "SANITIZE_UNSALT": 1,
    "SANITIZE_AROMATIZE": 2,
    "SANITIZE_KEKULIZE": 4,
    "SANITIZE_NEUTRALIZE": 8,
    "SANITIZE_REMOVE_STEREO": 16,
    "SANITIZE_REMOVE_ISOTOPES": 32,
    "SANITIZE_REMOVE_H": 64,
    "SANITIZE_NORMALIZE": 128,
    "SANITIZE_VALIDATE": 256,
    "SANITIZE_CLEANUP": 512,
    "SANITIZE_DISCONNECT_METALS": 1024,
    "SANITIZE_ALL": 65535,
}

# The descriptor registry: function name -> number of arguments, and constants.
DESCRIPTOR_FUNCTIONS = {
    "descriptors_init": 0,
    "descriptors_cleanup": 0,
    "descriptor_get": 1,
    "descriptor_get_all": 2,
    "descriptor_count": 0,
    "descriptor_compute": 3,
    "descriptors_compute_all": 4,
}
DESCRIPTOR_VALUES = {
    "DESC_VALUE_INT": 0, "DESC_VALUE_DOUBLE": 1,
    "DESC_CATEGORY_COUNTS": 0, "DESC_CATEGORY_RATIOS": 1, "DESC_CATEGORY_PROPERTIES": 2,
    "DESC_CATEGORY_ELECTRONIC": 3, "DESC_CATEGORY_STERIC": 4, "DESC_CATEGORY_ENERGETIC": 5,
    "DESC_CATEGORY_BITSTRING": 6, "DESC_CATEGORY_FINGERPRINT": 7, "DESC_CATEGORY_CUSTOM": 8,
    "DESC_CATEGORY_CONSTITUTIONAL": 9, "DESC_CATEGORY_COUNT": 10,
}
FUNCTIONS.update(DESCRIPTOR_FUNCTIONS)

STATUS_VALUES = {
    "VOREL_OK": 0,
    "VOREL_ERROR_INVALID_INPUT": -1,
    "VOREL_ERROR_MEMORY": -2,
    "VOREL_ERROR_PARSE": -3,
    "VOREL_ERROR_INVALID_SMILES": -4,
    "VOREL_ERROR_RING_CLOSURE": -5,
    "VOREL_ERROR_STEREO": -6,
    "VOREL_ERROR_FILE_IO": -7,
    "VOREL_ERROR_THREAD": -8,
    "VOREL_ERROR_NOT_IMPLEMENTED": -9,
}

CANON_FIELDS = [
    "preserve_stereo", "kekulize", "remove_explicit_h", "remove_atom_maps",
    "canonical_stereo", "use_isomeric", "use_isotopes", "use_charges",
]
CANON_DEFAULT = [True, False, False, True, True, True, True, True]


def test_module_exposes_exactly_the_binding_names():
    assert set(dir(lib)) == (set(FUNCTIONS) | set(STATUS_VALUES) | set(DESCRIPTOR_VALUES) | set(SANITIZE_VALUES)
                             | {"CANON_OPTIONS_DEFAULT", "TAUTOMER_OPTIONS_DEFAULT"})


@pytest.mark.parametrize("name,value", SANITIZE_VALUES.items())
def test_sanitize_flag_constants(name, value):
    assert getattr(lib, name) == value


@pytest.mark.parametrize("name,value", STATUS_VALUES.items())
def test_status_constants(name, value):
    assert getattr(lib, name) == value
    assert ffi.typeof("vorel_status_t").elements[value] == name


def test_canon_options_is_eight_one_byte_booleans_in_order():
    ctype = ffi.typeof("canon_options_t")
    assert [name for name, _ in ctype.fields] == CANON_FIELDS
    assert [field.offset for _, field in ctype.fields] == list(range(8))
    assert all(field.type is ffi.typeof("bool") for _, field in ctype.fields)
    assert ffi.sizeof(ctype) == 8


def test_canon_options_default_global():
    default = lib.CANON_OPTIONS_DEFAULT
    assert [getattr(default, name) for name in CANON_FIELDS] == CANON_DEFAULT
    copy = ffi.new("canon_options_t *", default)
    copy.preserve_stereo = False
    assert lib.CANON_OPTIONS_DEFAULT.preserve_stereo is True


def test_molecule_is_opaque():
    with pytest.raises(ffi.error):
        ffi.sizeof("molecule_t")


@pytest.mark.parametrize("name,count", FUNCTIONS.items())
def test_wrong_argument_count_raises_type_error(name, count):
    function = getattr(lib, name)
    with pytest.raises(TypeError, match=name):
        function(*([ffi.NULL] * (count + 1)))
    if count:
        with pytest.raises(TypeError, match=name):
            function(*([ffi.NULL] * (count - 1)))


def test_version_matches_version_file():
    root = pathlib.Path(__file__).resolve().parents[2]
    assert ffi.string(lib.vorel_version()).decode() == (root / "VERSION").read_text().strip()
    assert lib.vorel_init() == lib.VOREL_OK
    assert lib.vorel_cleanup() is None


def test_validate_reports_status_and_message():
    buf = ffi.new("char[256]")
    assert lib.smiles_validate(b"c1ccccc1", buf, 256) == lib.VOREL_OK
    assert lib.smiles_validate(b"C1CC", buf, 256) == lib.VOREL_ERROR_INVALID_SMILES
    assert ffi.string(buf) == b"Unclosed ring 1"
    assert lib.smiles_validate(ffi.NULL, ffi.NULL, 0) == lib.VOREL_ERROR_INVALID_SMILES


def test_parse_canonicalise_and_release():
    buf = ffi.new("char[256]")
    mol = lib.smiles_to_molecule(b"OCC", buf, 256)
    assert mol != ffi.NULL
    assert lib.molecule_canonicalize(mol, ffi.NULL) == lib.VOREL_OK
    text = lib.molecule_to_canonical_smiles(mol, ffi.addressof(lib.CANON_OPTIONS_DEFAULT))
    assert ffi.string(text) == b"CCO"
    lib.free(text)
    lib.molecule_free(mol)
    assert lib.smiles_to_molecule(b"CC)", buf, 256) == ffi.NULL
    assert ffi.string(buf) == b"Unmatched branch close"


def test_canonicalize_and_equivalence_through_the_module():
    buf = ffi.new("char[256]")
    text = lib.smiles_canonicalize(b"c1ccc(C)cc1", ffi.NULL, buf, 256)
    assert ffi.string(text) == b"Cc1ccccc1"
    lib.free(text)
    assert lib.smiles_canonicalize(ffi.NULL, ffi.NULL, buf, 256) == ffi.NULL
    assert ffi.string(buf) == b"NULL SMILES input"
    assert lib.smiles_are_equivalent(b"OCC", b"CCO") is True
    assert lib.smiles_are_equivalent(b"OCC", ffi.NULL) is False


@pytest.mark.parametrize("name,value", DESCRIPTOR_VALUES.items())
def test_descriptor_constants(name, value):
    assert getattr(lib, name) == value


def test_descriptor_records_and_values():
    lib.descriptors_init()
    count = lib.descriptor_count()
    assert count >= 190
    record = lib.descriptor_get(b"carboncount")
    assert ffi.string(record.name) == b"CarbonCount"
    assert record.value_type == lib.DESC_VALUE_INT and record.category == lib.DESC_CATEGORY_COUNTS
    assert lib.descriptor_get(b"NoSuchName") == ffi.NULL
    mol = lib.smiles_to_molecule(b"CCO", ffi.NULL, 0)
    try:
        value = ffi.new("descriptor_value_t *")
        assert lib.descriptor_compute(mol, b"CarbonCount", value) == lib.VOREL_OK and value.i == 2
        names = ffi.new("const char *[]", count)
        values = ffi.new("descriptor_value_t[]", count)
        assert lib.descriptors_compute_all(mol, names, values, count) == count
        assert ffi.string(names[0]) == b"CarbonCount" and values[1].i == 6
    finally:
        lib.molecule_free(mol)
