"""One Python function per native entry point, with Python values and errors.

This is the layer between the generated module ``pyvorel._vorel_ffi`` and the
public API. Each function here:

- takes ``str`` SMILES, refusing other types (TypeError) and embedded NUL
  characters (SmilesError), and passes UTF-8 bytes to the library;
- turns a failure (a status, a null result) into a typed exception carrying
  the library's message;
- copies every text the library returns into a ``str`` and releases the
  native copy with ``free`` before returning;
- hands out molecules as pointers that release themselves with
  ``molecule_free`` when the last reference goes.

The interpreter lock is released inside every native call, so these
functions may run on several threads at once.
"""

import enum
import threading

from ._errors import SmilesError, VorelError, position_in_message
from ._vorel_ffi import ffi, lib

# Room for the longest message the library writes (parser messages are at
# most 511 characters).
ERROR_BUF_SIZE = 512

Status = enum.IntEnum(
    "Status",
    [(name, value) for value, name in sorted(ffi.typeof("vorel_status_t").elements.items(), reverse=True)],
    module="pyvorel",
)
Status.__doc__ = "Status codes of the library (VOREL_OK is 0, failures are negative)."

# Reading without the valence check; built once and only read afterwards.
_LENIENT_READING = ffi.new("smiles_read_options_t *", {"lenient_valence": True})

CANON_OPTION_FIELDS = tuple(name for name, _ in ffi.typeof("canon_options_t").fields)


class _Scratch(threading.local):
    """Per-thread error buffer, reused by every call on that thread."""

    def __init__(self):
        self._error = ffi.new("char[]", ERROR_BUF_SIZE)

    @property
    def error(self):
        """The buffer, emptied so that no earlier message can be mistaken for a new one."""
        buf = self._error
        buf[0] = b"\0"
        return buf


_scratch = _Scratch()


def encode(smiles):
    """The UTF-8 bytes handed to the library for a SMILES ``str``."""
    if not isinstance(smiles, str):
        raise TypeError(f"SMILES must be a str, not {type(smiles).__name__}")
    try:
        data = smiles.encode()
    except UnicodeEncodeError:  # lone surrogates: pass them on, the lexer rejects them
        data = smiles.encode("utf-8", "surrogatepass")
    if b"\0" in data:
        position = smiles.index("\0")
        raise SmilesError(f"Embedded NUL character at position {position}", smiles=smiles, position=position)
    return data


def decode(ptr):
    """A ``str`` copy of a zero-terminated native text."""
    return ffi.string(ptr).decode("utf-8", "replace")


def take_text(ptr):
    """Copies a text the library allocated into a ``str`` and frees it at once."""
    try:
        return decode(ptr)
    finally:
        lib.free(ptr)


def smiles_error(smiles, buf, status=None):
    message = decode(buf) or "Invalid SMILES"
    return SmilesError(message, smiles=smiles, position=position_in_message(message), status=status)


def canon_options(**values):
    """A new ``canon_options_t *`` holding CANON_OPTIONS_DEFAULT with the given fields changed."""
    unknown = set(values) - set(CANON_OPTION_FIELDS)
    if unknown:
        raise TypeError(f"unknown canonicalisation option(s): {', '.join(sorted(unknown))}")
    options = ffi.new("canon_options_t *")
    default = lib.CANON_OPTIONS_DEFAULT
    for name in CANON_OPTION_FIELDS:
        setattr(options, name, bool(values.get(name, getattr(default, name))))
    return options


def check(status, message):
    """Raises VorelError for a failing status."""
    if status != lib.VOREL_OK:
        raise VorelError(message, status=Status(status))


# --- library ---------------------------------------------------------------


def vorel_version():
    return decode(lib.vorel_version())


def vorel_init():
    check(lib.vorel_init(), "Library initialisation failed")


def vorel_cleanup():
    lib.vorel_cleanup()


# --- parsing ---------------------------------------------------------------


def smiles_validate(smiles):
    """Returns None when the text parses; raises SmilesError otherwise."""
    data = encode(smiles)
    buf = _scratch.error
    status = lib.smiles_validate(data, buf, ERROR_BUF_SIZE)
    if status != lib.VOREL_OK:
        raise smiles_error(smiles, buf, Status(status))


def smiles_to_molecule(smiles, strict=True):
    """A parsed molecule pointer that calls molecule_free when collected.

    ``strict=False`` skips the valence check (syntax is always checked)."""
    data = encode(smiles)
    buf = _scratch.error
    if strict:
        mol = lib.smiles_to_molecule(data, buf, ERROR_BUF_SIZE)
    else:
        mol = lib.smiles_to_molecule_with_options(data, _LENIENT_READING, buf, ERROR_BUF_SIZE)
    if mol == ffi.NULL:
        raise smiles_error(smiles, buf)
    return ffi.gc(mol, lib.molecule_free)


# --- canonical SMILES ------------------------------------------------------


def smiles_canonicalize(smiles, options=ffi.NULL):
    data = encode(smiles)
    buf = _scratch.error
    text = lib.smiles_canonicalize(data, options, buf, ERROR_BUF_SIZE)
    if text == ffi.NULL:
        raise smiles_error(smiles, buf)
    return take_text(text)


def smiles_are_equivalent(smiles1, smiles2):
    return bool(lib.smiles_are_equivalent(encode(smiles1), encode(smiles2)))


def molecule_to_canonical_smiles(mol, options=ffi.NULL, smiles=None):
    """``smiles``, the text the molecule was read from, only labels the error."""
    text = lib.molecule_to_canonical_smiles(mol, options)
    if text == ffi.NULL:
        raise SmilesError("Failed to generate canonical SMILES", smiles=smiles)
    return take_text(text)


def molecule_canonicalize(mol, options=ffi.NULL):
    check(lib.molecule_canonicalize(mol, options), "Canonicalisation failed")


# --- descriptors -----------------------------------------------------------


def descriptors_init():
    lib.descriptors_init()


def descriptor_records():
    """(name, description, category, value_type) of every registered descriptor, in registry order."""
    count = lib.descriptor_count()
    if count <= 0:
        return []
    defs = ffi.new("const descriptor_def_t *[]", count)
    n = lib.descriptor_get_all(defs, count)
    return [
        (decode(d.name), decode(d.description), int(d.category), int(d.value_type))
        for d in (defs[k] for k in range(n))
    ]


def descriptor_compute(mol, name_bytes, is_int):
    """One descriptor of a parsed molecule; None when the descriptor cannot be computed for it."""
    value = ffi.new("descriptor_value_t *")
    status = lib.descriptor_compute(mol, name_bytes, value)
    if status != lib.VOREL_OK:
        return None
    return int(value.i) if is_int else float(value.d)


def descriptors_compute_all(mol, capacity):
    """(name, raw value) pairs of every descriptor that could be computed, in registry order."""
    names = ffi.new("const char *[]", capacity)
    values = ffi.new("descriptor_value_t[]", capacity)
    n = lib.descriptors_compute_all(mol, names, values, capacity)
    if n < 0:
        raise VorelError("Descriptor computation failed", status=Status.VOREL_ERROR_INVALID_INPUT)
    return names, values, n
