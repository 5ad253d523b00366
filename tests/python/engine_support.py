"""What the engine tests share: a molecule set with bad rows, the single-process
results to compare with, and a bit-exact row comparison."""

import itertools
import os
import struct

import pytest

import pyvorel
from pyvorel import descriptors as vdesc

def at_least(smiles, count):
    """``count`` texts: the first ``count`` of ``smiles``, repeated from the start when it holds fewer
    (the bundled samples are smaller than the shared sets)."""
    return list(itertools.islice(itertools.cycle(smiles), count))


# Rows the engines must carry through with their error (None: an empty cell).
BAD_SMILES = ["C1CC", "CC[Xx]", "c1cccc1", "", "C(C", None]

# Each text operation: its kind, the engine modules' function for it, its result column.
TEXT_OPERATIONS = [
    ("canon", "canonicalize", "canonical_smiles"),
    ("validate", "validate", "valid"),
    ("sanitize", "sanitize", "sanitized_smiles"),
    ("tautomer", "canonical_tautomer", "canonical_tautomer"),
]

# Descriptor names for the quick checks: integers and doubles of several families.
SOME_DESCRIPTORS = ["CarbonCount", "HBondDonorCount", "WCLogP", "voLogP", "ClassicalTPSA", "BalabanJ", "BCUTm_hi1"]


def require(module):
    """Imports an optional engine; a missing one skips the test, unless VOREL_REQUIRE_ENGINES is set (CI)."""
    if os.environ.get("VOREL_REQUIRE_ENGINES"):
        import importlib

        return importlib.import_module(module)
    return pytest.importorskip(module)


def engine_smiles(zinc, diverse, count=2000):
    """About ``count`` molecules, drug-like and unusual, with the bad rows spread among them."""
    good = zinc[: count * 3 // 4] + diverse[: count // 4]
    out = list(good)
    step = max(1, len(out) // (len(BAD_SMILES) + 1))
    for k, bad in enumerate(BAD_SMILES):
        out.insert((k + 1) * step, bad)
    return out


def expected(kind, smiles, names=None):
    """(values, error text) per row from the single-process functions; values is a tuple."""
    if kind == "descriptors":
        present = [s for s in smiles if s is not None]
        table = vdesc.compute_many(present, names, threads=2)
        rows = iter(zip(table.rows, table.errors))
        out = []
        for s in smiles:
            if s is None:
                out.append((None, "No SMILES in this row"))
                continue
            row, error = next(rows)
            out.append((None if row is None else tuple(row), None if error is None else str(error)))
        return out
    single = {
        "canon": pyvorel.canonicalize_many,
        "validate": pyvorel.validate_many,
        "sanitize": pyvorel.sanitize_many,
        "tautomer": pyvorel.canonical_tautomer_many,
    }[kind]
    present = [s for s in smiles if s is not None]
    results = iter(single(present, threads=2))
    out = []
    for s in smiles:
        if s is None:
            out.append(((False,) if kind == "validate" else (None,), "No SMILES in this row"))
            continue
        value, error = next(results)
        if kind == "validate":  # columns hold false, with the reason, for a text that fails
            value = error is None
        out.append(((value,), None if error is None else str(error)))
    return out


def _bits(value):
    """A float as its 8 bytes (so -0.0, 0.0 and NaN are told apart); None for a missing cell."""
    if isinstance(value, float):
        return struct.pack("<d", value)
    if value is None or type(value).__name__ == "NAType":
        return None
    return value


def assert_rows_equal(want, got):
    """``got``: (values, error) per row from an engine. Floats must match bit for bit."""
    assert len(got) == len(want)
    for k, ((want_values, want_error), (values, error)) in enumerate(zip(want, got)):
        assert error == want_error, f"row {k}"
        if want_values is None:  # failed row: every result is missing
            assert all(_bits(v) is None or (isinstance(v, float) and v != v) for v in values), f"row {k}"
            continue
        assert [_bits(v) for v in values] == [_bits(v) for v in want_values], f"row {k}"
