"""The public Python API: results, errors, memory, objects."""

import doctest
import gc
import importlib
import importlib.metadata
import inspect
import os
import pathlib
import pickle
import re
import weakref

import pytest

import pyvorel
from pyvorel import Molecule, SmilesError, VorelError

CANONICAL = [
    ("OCC", "CCO"),
    ("CCO", "CCO"),
    ("Cc1ccccc1", "Cc1ccccc1"),
    ("c1ccc(C)cc1", "Cc1ccccc1"),
    ("Oc1ccccc1", "c1ccccc1O"),
    ("c1ccccc1O", "c1ccccc1O"),
    ("CC(=O)O", "C(O)(=O)C"),
    ("OC(C)=O", "C(O)(=O)C"),
]

# SMILES, message, position named in the message.
BAD_SMILES = [
    ("C1CC", "Unclosed ring 1", None),
    ("C(C", "Unclosed branch", None),
    ("CC)", "Unmatched branch close", None),
    ("1CC", "Ring closure without atom", None),
    ("C11", "Failed to add ring bond", None),
    ("cl", "Unexpected character 'l' at position 1", 1),
    ("CCCC[Xx]", "Unknown element 'Xx' at position 4", 4),
    ("C%1", "Expected two digits after '%' at position 2", 2),
    ("[te]", "Unknown aromatic element 't' at position 0", 0),
    ("[C@X]", "Expected ']' at position 3, got 'X'", 3),
]

NOT_STR = [None, b"CCO", 42, ["CCO"]]


@pytest.mark.parametrize("smiles,expected", CANONICAL)
def test_canonicalize(smiles, expected):
    assert pyvorel.canonicalize(smiles) == expected
    with Molecule(smiles) as mol:
        assert mol.canonical_smiles() == expected
        assert mol.to_smiles() == expected


def test_canonical_smiles_is_a_fixed_point_and_equivalent(zinc_slice):
    for smiles in zinc_slice[:1000]:
        canonical = pyvorel.canonicalize(smiles)
        assert pyvorel.canonicalize(canonical) == canonical, smiles
        assert pyvorel.are_equivalent(smiles, canonical), smiles


@pytest.mark.parametrize(
    "smiles,option,mark",
    [
        ("N[C@@H](C)C(=O)O", "stereo", r"@"),
        ("F/C=C/F", "stereo", r"[/\\]"),
        ("[13CH3]CO", "isotopes", r"13"),
    ],
)
def test_options_drop_stereo_and_isotopes(smiles, option, mark):
    assert re.search(mark, pyvorel.canonicalize(smiles))
    without = pyvorel.canonicalize(smiles, **{option: False})
    assert not re.search(mark, without)
    assert Molecule(smiles).canonical_smiles(**{option: False}) == without


def test_atom_maps_are_kept_on_request():
    assert pyvorel.canonicalize("[*:1]C(=O)N[*:2]") == pyvorel.canonicalize("[*]C(=O)N[*]")
    kept = pyvorel.canonicalize("[*:1]C(=O)N[*:2]", atom_maps=True)
    assert "[*:1]" in kept and "[*:2]" in kept
    assert pyvorel.canonicalize("[*:2]NC(=O)[*:1]", atom_maps=True) == kept
    assert pyvorel.canonicalize("[*:2]C(=O)N[*:1]", atom_maps=True) != kept
    with Molecule("[*:2]NC(=O)[*:1]") as mol:
        assert mol.canonical_smiles(atom_maps=True) == kept
        assert mol.to_smiles(atom_maps=True) == kept


@pytest.mark.parametrize("smiles,message,position", BAD_SMILES)
def test_errors_carry_message_and_position(smiles, message, position):
    for call in (pyvorel.validate, pyvorel.canonicalize, Molecule):
        with pytest.raises(SmilesError) as info:
            call(smiles)
        error = info.value
        assert isinstance(error, VorelError) and isinstance(error, ValueError)
        assert str(error) == error.message == message
        assert error.position == position
        assert error.smiles == smiles
    assert pyvorel.is_valid(smiles) is False


def test_valid_texts():
    assert pyvorel.validate("c1ccccc1") is None
    assert pyvorel.is_valid("[nH]1cccc1")
    assert pyvorel.validate("") is None  # the empty text is an empty molecule
    with pytest.raises(SmilesError, match="Failed to generate canonical SMILES"):
        pyvorel.canonicalize("")


def test_validate_error_status():
    with pytest.raises(SmilesError) as info:
        pyvorel.validate("C1CC")
    assert info.value.status is pyvorel.Status.VOREL_ERROR_INVALID_SMILES


def test_embedded_nul_is_rejected_with_its_position():
    for call in (pyvorel.validate, pyvorel.canonicalize, Molecule):
        with pytest.raises(SmilesError) as info:
            call("CC\0O")
        assert info.value.position == 2
        assert "NUL" in info.value.message
    assert pyvorel.is_valid("CC\0O") is False


def test_non_ascii_is_reported_by_the_lexer():
    with pytest.raises(SmilesError) as info:
        pyvorel.validate("CCé")
    assert info.value.position == 2
    assert info.value.message.startswith("Unexpected character")


@pytest.mark.parametrize("value", NOT_STR)
def test_non_str_input_raises_type_error(value):
    for call in (pyvorel.validate, pyvorel.canonicalize, pyvorel.is_valid, Molecule):
        with pytest.raises(TypeError, match="must be a str"):
            call(value)
    with pytest.raises(TypeError):
        pyvorel.are_equivalent("CCO", value)


@pytest.mark.parametrize(
    "a,b,expected",
    [
        ("OCC", "CCO", True),
        ("c1ccccc1C", "Cc1ccccc1", True),
        ("CCO", "COC", False),
        ("CCO", "C1CC", False),
        ("C1CC", "C1CC", False),
    ],
)
def test_are_equivalent(a, b, expected):
    assert pyvorel.are_equivalent(a, b) is expected


def test_errors_pickle_with_their_fields():
    with pytest.raises(SmilesError) as info:
        pyvorel.validate("CC[Xx]")
    copy = pickle.loads(pickle.dumps(info.value))
    assert type(copy) is SmilesError
    assert (copy.message, copy.position, copy.smiles, copy.status) == ("Unknown element 'Xx' at position 2", 2,
                                                                       "CC[Xx]", info.value.status)


def test_molecule_lifecycle():
    mol = Molecule("CCO")
    assert not mol.closed and mol.smiles == "CCO"
    assert repr(mol) == "<Molecule 'CCO'>"
    mol.close()
    mol.close()
    assert mol.closed and repr(mol) == "<Molecule 'CCO' (closed)>"
    with pytest.raises(ValueError, match="closed"):
        mol.canonical_smiles()
    with Molecule("OCC") as mol:
        pass
    assert mol.closed
    copy = pickle.loads(pickle.dumps(Molecule("OCC")))
    assert copy.canonical_smiles() == "CCO"


def test_molecule_is_collected():
    mol = Molecule("CCO")
    ref = weakref.ref(mol)
    del mol
    gc.collect()
    assert ref() is None


def _rss():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


# 53 characters: a leaked copy of its canonical text costs at least 64 bytes,
# a leaked molecule kilobytes.
MEDIUM = "N#Cc1ccc(-c2ccc(O[C@@H](C(=O)N3CCCC3)c3ccccc3)cc2)cc1"
SHARED = Molecule(MEDIUM)


def _canonicalize():
    pyvorel.canonicalize(MEDIUM)


def _fail():
    pyvorel.is_valid(MEDIUM + "1")


def _molecule_closed():
    with Molecule(MEDIUM):
        pass


def _molecule_dropped():
    Molecule(MEDIUM)


def _molecule_text():
    SHARED.canonical_smiles()


def _batch():
    pyvorel.canonicalize_many([MEDIUM, "C1CC"] * 5, threads=2)


@pytest.mark.skipif(not os.path.exists("/proc/self/statm"), reason="needs /proc")
@pytest.mark.parametrize("operation,calls", [
    (_canonicalize, 100_000),
    (_fail, 100_000),
    (_molecule_closed, 100_000),
    (_molecule_dropped, 100_000),
    (_molecule_text, 100_000),
    (_batch, 2_000),
])
def test_memory_stays_flat(operation, calls):
    # A leak per call would grow the resident set by 6 MB or (much) more. The
    # growth is checked as the loop goes, so a leak fails early instead of
    # exhausting the machine's memory.
    limit = 4 * 1024 * 1024
    for _ in range(calls // 10):
        operation()
    gc.collect()
    before = _rss()
    for i in range(1, calls + 1):
        operation()
        if i % 1000 == 0:
            assert _rss() - before < limit, f"resident set grew by over 4 MB after {i} calls"
    gc.collect()
    assert _rss() - before < limit


def test_version():
    root = pathlib.Path(__file__).resolve().parents[2]
    version = (root / "VERSION").read_text().strip()
    assert pyvorel.__version__ == version
    assert importlib.metadata.version("pyvorel") == version


def test_public_names_are_documented():
    for name in pyvorel.__all__:
        obj = getattr(pyvorel, name)
        if name != "__version__":
            assert obj.__doc__, name
        if inspect.isfunction(obj) or obj is Molecule:
            assert ">>>" in obj.__doc__, name


# The classes are presented as members of pyvorel itself, so their examples
# are found through the package; the functions through their own modules.
@pytest.mark.parametrize("module", ["pyvorel", "pyvorel._api", "pyvorel._batch"])
def test_docstring_examples(module):
    result = doctest.testmod(importlib.import_module(module), extraglobs=vars(pyvorel), optionflags=doctest.ELLIPSIS)
    assert result.attempted > 0
    assert result.failed == 0


def test_readme_examples():
    readme = (pathlib.Path(__file__).resolve().parents[2] / "README.md").read_text(encoding="utf-8")
    blocks = re.findall(r"```python\n(.*?)```", readme, re.S)
    assert blocks
    for block in blocks:
        test = doctest.DocTestParser().get_doctest(block, {}, "README.md", "README.md", 0)
        runner = doctest.DocTestRunner()
        runner.run(test)
        assert runner.summarize(verbose=False).failed == 0
