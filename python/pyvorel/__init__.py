"""pyvorel: fast SMILES validation and canonical SMILES, backed by the vorel C++ library.

>>> import pyvorel
>>> pyvorel.canonicalize("OCC")
'CCO'
>>> pyvorel.are_equivalent("c1ccccc1O", "Oc1ccccc1")
True
>>> pyvorel.is_valid("C1CC")
False
>>> with pyvorel.Molecule("CC(=O)O") as mol:
...     mol.canonical_smiles()
'C(O)(=O)C'
>>> [r.value for r in pyvorel.canonicalize_many(["OCC", "Cc1ccccc1"], threads=2)]
['CCO', 'Cc1ccccc1']

``sanitize`` standardises structures (salts, charges, nitro groups, aromaticity;
flags by name or preset) and ``canonical_tautomer`` gives one text per tautomer
family:

>>> pyvorel.sanitize("OCC.Cl", flags="unsalt")
'CCO'
>>> pyvorel.canonical_tautomer("Oc1ccccn1") == pyvorel.canonical_tautomer("O=c1cccc[nH]1")
True

``pyvorel.descriptors`` computes all of the library's named molecular descriptors (1609)
(names, metadata, one molecule to a dict, many molecules to a table).

Failures raise :class:`SmilesError` (a :class:`VorelError` and a ValueError)
with the library's message and, where the message names one, the character
``position``. Every native call releases the interpreter lock, so functions
may be called from many threads at once; the ``*_many`` helpers do that for
you. The command-line tool ``vorel`` is built on the same functions.
"""

from . import _lowlevel
from . import descriptors
from ._api import Molecule, are_equivalent, canonicalize, is_valid, validate
from ._batch import Result, canonicalize_many, imap_smiles, map_smiles, validate_many
from ._errors import SmilesError, VorelError
from ._standardize import (
    SanitizeFlags,
    canonical_tautomer,
    canonical_tautomer_many,
    parse_sanitize_flags,
    sanitize,
    sanitize_many,
)
from ._lowlevel import Status

__all__ = [
    "canonicalize",
    "validate",
    "is_valid",
    "are_equivalent",
    "Molecule",
    "canonicalize_many",
    "validate_many",
    "map_smiles",
    "imap_smiles",
    "Result",
    "VorelError",
    "SmilesError",
    "Status",
    "sanitize",
    "sanitize_many",
    "parse_sanitize_flags",
    "SanitizeFlags",
    "canonical_tautomer",
    "canonical_tautomer_many",
    "descriptors",
    "__version__",
]

__version__ = _lowlevel.vorel_version()

_lowlevel.vorel_init()
_lowlevel.descriptors_init()

# Present the public classes under the package name (tracebacks, pickling).
for _cls in (Molecule, Result, VorelError, SmilesError):
    _cls.__module__ = __name__
del _cls
