"""sanitize and canonical_tautomer: the Python functions, the binding and the command line."""

import csv
import doctest
import importlib
import io

import pytest

import pyvorel
from pyvorel import SanitizeFlags, SmilesError
from pyvorel._vorel_ffi import ffi, lib


def test_binding_exposes_the_sanitize_and_tautomer_entry_points():
    assert (lib.SANITIZE_UNSALT, lib.SANITIZE_VALIDATE, lib.SANITIZE_CLEANUP, lib.SANITIZE_ALL) == (1, 256, 512, 65535)
    out = ffi.new("sanitize_flags_t *")
    assert lib.sanitize_parse_flags(b"Complete", out) == lib.VOREL_OK and out[0] == 1419
    err = ffi.new("char[]", 256)
    text = lib.smiles_sanitize(b"CC(=O)[O-].[Na+]", 395, err, 256)
    assert ffi.string(text).decode() == pyvorel.canonicalize("CC(=O)O")
    lib.free(text)
    # The C function keeps the input by default; the Python one goes to the family.
    text = lib.tautomer_canonical(b"O=c1cccc[nH]1", ffi.NULL, err, 256)
    assert ffi.string(text).decode() == pyvorel.canonicalize("O=c1cccc[nH]1")
    lib.free(text)


@pytest.mark.parametrize(
    "flags, expected",
    [
        ("Complete", 1419),
        ("standard", 258),
        (" unsalt , Neutralize ", 9),
        ("unsalt,,kekulize", 5),
        ("remove-h", 64),
        ("REMOVEH", 64),
        ("none", 0),
        ("", 0),
        (5, 5),
        (SanitizeFlags.UNSALT | SanitizeFlags.NORMALIZE, 129),
    ],
)
def test_parse_sanitize_flags(flags, expected):
    assert pyvorel.parse_sanitize_flags(flags) == expected


@pytest.mark.parametrize(
    "flags, error",
    [("unsalt,bogus", ValueError), ("standard,unsalt", ValueError), (-1, ValueError),
     (70000, ValueError), (1.5, TypeError), (True, TypeError)],
)
def test_bad_sanitize_flags_are_refused(flags, error):
    with pytest.raises(error):
        pyvorel.sanitize("CCO", flags=flags)


def test_sanitize_accepts_flags_as_text_number_or_enum():
    salt = "CC(=O)[O-].[Na+]"
    acid = pyvorel.canonicalize("CC(=O)O")
    assert pyvorel.sanitize(salt) == acid
    assert pyvorel.sanitize(salt, flags="unsalt,neutralize") == acid
    assert pyvorel.sanitize(salt, flags=9) == acid
    assert pyvorel.sanitize(salt, flags=SanitizeFlags.UNSALT | SanitizeFlags.NEUTRALIZE) == acid
    assert pyvorel.sanitize(salt, flags="unsalt") == pyvorel.canonicalize("CC(=O)[O-]")


@pytest.mark.parametrize(
    "smiles, message",
    [("C1CC", "Unclosed ring 1"), ("", "SMILES generation failed")],
)
def test_sanitize_failures_raise_with_the_message(smiles, message):
    with pytest.raises(SmilesError) as info:
        pyvorel.sanitize(smiles)
    assert str(info.value) == message
    assert info.value.smiles == smiles


@pytest.mark.parametrize(
    "members",
    [
        ["Oc1ccccn1", "O=c1cccc[nH]1", "O=C1NC=CC=C1", "n1ccccc1O"],
        ["CC(=O)N", "CC(O)=N"],
        ["Cc1c[nH]cn1", "Cc1cnc[nH]1"],
        ["Oc1nc(O)cc(N)n1", "O=c1cc(N)[nH]c(=O)[nH]1"],
    ],
)
def test_canonical_tautomer_gives_one_text_per_family(members):
    texts = {pyvorel.canonical_tautomer(m) for m in members}
    assert len(texts) == 1
    # a real structure: it reads back and is its own canonical form
    (text,) = texts
    assert pyvorel.canonicalize(text) == text


def test_canonical_tautomer_errors():
    with pytest.raises(SmilesError, match="Tautomer enumeration failed"):
        pyvorel.canonical_tautomer("")
    with pytest.raises(SmilesError, match="Unclosed ring 1"):
        pyvorel.canonical_tautomer("C1CC")
    with pytest.raises(ValueError):
        pyvorel.canonical_tautomer("CCO", max_tautomers=0)


def test_batch_forms_match_the_single_calls(zinc_slice):
    items = zinc_slice[:200] + ["C1CC"]
    for many, one in [(pyvorel.sanitize_many, pyvorel.sanitize), (pyvorel.canonical_tautomer_many,
                                                                    pyvorel.canonical_tautomer)]:
        results = many(items, threads=2)
        assert [r.value for r in results[:-1]] == [one(s) for s in items[:-1]]
        assert isinstance(results[-1].error, SmilesError)


def test_docstring_examples():
    module = importlib.import_module("pyvorel._standardize")
    result = doctest.testmod(module, extraglobs=vars(pyvorel), optionflags=doctest.ELLIPSIS)
    assert result.attempted > 0
    assert result.failed == 0


def rows(text):
    return list(csv.reader(io.StringIO(text)))


def test_cli_sanitize_with_flags_by_name(run_vorel, tmp_path):
    (tmp_path / "in.smi").write_text("CC(=O)[O-].[Na+] salt\nC1CC broken\n")
    result = run_vorel("sanitize", "--flags", "unsalt,neutralize", "in.smi")
    assert result.returncode == 0, result.stderr
    assert rows(result.stdout) == [
        ["id", "smiles", "sanitized_smiles", "error"],
        ["salt", "CC(=O)[O-].[Na+]", pyvorel.canonicalize("CC(=O)O"), ""],
        ["broken", "C1CC", "", "Unclosed ring 1"],
    ]
    bad = run_vorel("sanitize", "--flags", "unsalt,bogus", "in.smi")
    assert bad.returncode == 2
    assert "unknown sanitize flags" in bad.stderr


def test_cli_tautomer(run_vorel, tmp_path):
    (tmp_path / "in.smi").write_text("Oc1ccccn1 a\nO=c1cccc[nH]1 b\n")
    result = run_vorel("tautomer", "in.smi", "--threads", "2")
    assert result.returncode == 0, result.stderr
    table = rows(result.stdout)
    assert table[0] == ["id", "smiles", "canonical_tautomer", "error"]
    assert table[1][2] == table[2][2] == pyvorel.canonical_tautomer("Oc1ccccn1")
