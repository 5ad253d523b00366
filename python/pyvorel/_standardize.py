"""Structure standardisation (sanitize) and canonical tautomers.

Two kinds of canonical tautomer exist in the library:

- the C function ``tautomer_canonical`` keeps the input whenever the input
  is among the candidates (its default), so it returns the input's own
  canonical SMILES;
- :func:`canonical_tautomer` here (and ``vorel tautomer``) wants one text per
  tautomer family: the preferred form of every tautomer region (hydrogen
  shifts between heteroatoms and, by default, to and from carbon: keto/enol,
  imine/enamine, phenol/dienone, nitroso/oxime), whatever the input form and
  atom order (see ``tautomer_family_canonical`` in the C header). So
  "Oc1ccccn1" and "O=c1cccc[nH]1" give one text. Cis/trans marks on C=N,
  N=N and similar bonds are dropped because a shift moves those bonds.
"""

import enum
import functools
from typing import Iterable, List, Optional, Union

from . import _batch
from ._interrupt import interruptible
from ._lowlevel import ERROR_BUF_SIZE, _scratch, encode, smiles_error, take_text
from ._vorel_ffi import ffi, lib

__all__ = [
    "SanitizeFlags",
    "sanitize",
    "sanitize_many",
    "parse_sanitize_flags",
    "canonical_tautomer",
    "canonical_tautomer_many",
]

SanitizeFlags = enum.IntFlag(
    "SanitizeFlags",
    [
        (name[len("SANITIZE_"):], value)
        for value, name in sorted(ffi.typeof("sanitize_flags_t").elements.items())
        if name.startswith("SANITIZE_")
    ],
    module="pyvorel",
)
SanitizeFlags.__doc__ = """Steps of :func:`sanitize` as a bit set (UNSALT, AROMATIZE, KEKULIZE,
NEUTRALIZE, REMOVE_STEREO, REMOVE_ISOTOPES, REMOVE_H, NORMALIZE, VALIDATE,
CLEANUP, DISCONNECT_METALS; NONE and ALL). Combine with ``|``."""

_MAX_FLAGS = int(lib.SANITIZE_ALL)


@functools.lru_cache(maxsize=64)
def _parse_text(text):
    data = encode(text)
    out = ffi.new("sanitize_flags_t *")
    status = lib.sanitize_parse_flags(data, out)
    if status != lib.VOREL_OK:
        raise ValueError(
            f"unknown sanitize flags {text!r}: use a preset (complete, standard, minimal, all, none) "
            "or a comma-separated list of unsalt, aromatize, kekulize, neutralize, remove-stereo, "
            "remove-isotopes, remove-h, normalize, validate, cleanup, disconnect-metals"
        )
    return SanitizeFlags(int(out[0]))


def parse_sanitize_flags(flags: Union[str, int]) -> "SanitizeFlags":
    """The :class:`SanitizeFlags` of a preset word, a comma-separated list of step names, an int or flags.

    Names are matched without regard to case; presets ("complete", "standard",
    "minimal", "all", "none") only stand alone.

    >>> parse_sanitize_flags("unsalt, Neutralize") == SanitizeFlags.UNSALT | SanitizeFlags.NEUTRALIZE
    True
    >>> int(parse_sanitize_flags("complete"))
    1419
    >>> parse_sanitize_flags("standard,unsalt")
    Traceback (most recent call last):
        ...
    ValueError: unknown sanitize flags 'standard,unsalt': ...
    """
    if isinstance(flags, str):
        return _parse_text(flags)
    if isinstance(flags, bool) or not isinstance(flags, int):
        raise TypeError(f"flags must be a str or an int, not {type(flags).__name__}")
    if not 0 <= flags <= _MAX_FLAGS:
        raise ValueError(f"flags must lie between 0 and {_MAX_FLAGS}, got {flags}")
    return SanitizeFlags(flags)


@interruptible
def sanitize(smiles: str, flags: Union[str, int] = "complete") -> str:
    """Standardised canonical SMILES of ``smiles``.

    Args:
        smiles: SMILES text (``str``).
        flags: the steps, as a preset word ("complete", the default:
            disconnect-metals, unsalt, aromatize, neutralize, normalize,
            validate; "standard", "minimal",
            "all", "none"), a comma-separated list of step names
            ("unsalt,neutralize"), an int or :class:`SanitizeFlags`.

    Raises:
        SmilesError: the text does not parse, or a step failed (the message
            names it, e.g. "Kekulization failed").
        ValueError, TypeError: bad ``flags``.

    >>> sanitize("CC(=O)[O-].[Na+]")
    'C(O)(=O)C'
    >>> sanitize("OCC.Cl", flags="unsalt")
    'CCO'
    """
    value = int(parse_sanitize_flags(flags))
    data = encode(smiles)
    buf = _scratch.error
    text = lib.smiles_sanitize(data, value, buf, ERROR_BUF_SIZE)
    if text == ffi.NULL:
        raise smiles_error(smiles, buf)
    return take_text(text)


def _tautomer_options(max_tautomers):
    if isinstance(max_tautomers, bool) or not isinstance(max_tautomers, int):
        raise TypeError(f"max_tautomers must be an int, not {type(max_tautomers).__name__}")
    if max_tautomers < 1:
        raise ValueError(f"max_tautomers must be at least 1, got {max_tautomers}")
    options = ffi.new("tautomer_options_t *")
    options[0] = lib.TAUTOMER_OPTIONS_DEFAULT
    options.max_tautomers = max_tautomers
    return options


@functools.lru_cache(maxsize=8)
def _shared_tautomer_options(max_tautomers):
    # Read only after creation: safe to share between threads.
    return _tautomer_options(max_tautomers)


@interruptible
def canonical_tautomer(smiles: str, *, max_tautomers: int = 100) -> str:
    """One canonical SMILES for the whole tautomer family of ``smiles``.

    Every tautomer of the family gives the same text (see the module notes
    for how this differs from the C function ``tautomer_canonical``).
    ``max_tautomers`` bounds the members examined per tautomer region.

    Raises:
        SmilesError: the text does not parse or has no atoms.

    >>> canonical_tautomer("Oc1ccccn1") == canonical_tautomer("O=c1cccc[nH]1")
    True
    >>> canonical_tautomer("CC(O)=N") == canonical_tautomer("CC(N)=O")
    True
    """
    options = _shared_tautomer_options(max_tautomers)
    data = encode(smiles)
    buf = _scratch.error
    text = lib.tautomer_family_canonical(data, options, buf, ERROR_BUF_SIZE)
    if text == ffi.NULL:
        raise smiles_error(smiles, buf)
    return take_text(text)


def sanitize_many(
    smiles: Iterable[str], flags: Union[str, int] = "complete", *, threads: Optional[int] = None,
) -> List[_batch.Result]:
    """:func:`sanitize` of every item, as a list of :class:`Result` in input order.

    >>> [r.value for r in sanitize_many(["OCC.Cl", "C[NH3+]"], threads=2)]
    ['CCO', 'NC']
    """
    value = parse_sanitize_flags(flags)
    return _batch.map_smiles(functools.partial(sanitize, flags=value), smiles, threads=threads)


def canonical_tautomer_many(
    smiles: Iterable[str], *, threads: Optional[int] = None, max_tautomers: int = 100,
) -> List[_batch.Result]:
    """:func:`canonical_tautomer` of every item, as a list of :class:`Result` in input order.

    >>> a, b = canonical_tautomer_many(["Oc1ccccn1", "O=c1cccc[nH]1"], threads=2)
    >>> a.value == b.value
    True
    """
    _shared_tautomer_options(max_tautomers)  # bad values fail here, not per item
    one = functools.partial(canonical_tautomer, max_tautomers=max_tautomers)
    return _batch.map_smiles(one, smiles, threads=threads)

