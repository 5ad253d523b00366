"""Batch helpers and concurrent use from Python threads."""

import itertools
import threading

import pytest

import pyvorel
from pyvorel import Molecule, Result, SmilesError

MIXED = ["OCC", "C1CC", "c1ccc(C)cc1", 42, "CC)", "CC(=O)O"]


@pytest.mark.parametrize("threads", [1, 2, 5])
def test_canonicalize_many_keeps_order_and_reports_each_error(threads):
    results = pyvorel.canonicalize_many(MIXED, threads=threads)
    assert [r.value for r in results] == ["CCO", None, "Cc1ccccc1", None, None, "C(O)(=O)C"]
    assert [r.ok for r in results] == [True, False, True, False, False, True]
    assert isinstance(results[1].error, SmilesError) and results[1].error.message == "Unclosed ring 1"
    assert isinstance(results[3].error, TypeError)
    assert results[4].error.message == "Unmatched branch close"
    assert all(r.error is None or r.error.__traceback__ is None for r in results)
    value, error = results[0]
    assert (value, error) == ("CCO", None)


def test_validate_many():
    results = pyvorel.validate_many(["CCO", "CC[Xx]", ""], threads=2)
    assert results[0] == Result(True, None)
    assert results[1].value is None and results[1].error.position == 2
    assert results[2].value is None and results[2].error.message == "No atoms in SMILES"


def test_options_reach_the_batch():
    texts = ["N[C@@H](C)C(=O)O", "[13CH3]CO"]
    results = pyvorel.canonicalize_many(texts, threads=2, stereo=False, isotopes=False)
    assert [r.value for r in results] == [pyvorel.canonicalize(s, stereo=False, isotopes=False) for s in texts]
    assert "@" not in results[0].value and "13" not in results[1].value


def test_imap_reads_input_lazily():
    endless = itertools.cycle(["OCC", "C1CC"])
    first = list(itertools.islice(pyvorel.imap_smiles(pyvorel.canonicalize, endless, threads=2, chunk_size=3), 7))
    assert [r.value for r in first] == ["CCO", None] * 3 + ["CCO"]


def test_map_smiles_with_any_function_and_generator_input(zinc_slice):
    expected = [pyvorel.is_valid(s) for s in zinc_slice[:500]]
    got = pyvorel.map_smiles(pyvorel.is_valid, (s for s in zinc_slice[:500]), threads=3)
    assert [r.value for r in got] == expected


@pytest.mark.parametrize("threads,error", [(0, ValueError), (-1, ValueError), ("2", TypeError), (2.0, TypeError)])
def test_bad_thread_counts(threads, error):
    with pytest.raises(error):
        pyvorel.canonicalize_many(["CCO"], threads=threads)


@pytest.mark.parametrize(
    "many",
    [
        pyvorel.canonicalize_many,
        pyvorel.validate_many,
        pyvorel.sanitize_many,
        pyvorel.canonical_tautomer_many,
        pyvorel.descriptors.compute_many,
        lambda smiles: pyvorel.map_smiles(pyvorel.is_valid, smiles),
        lambda smiles: list(pyvorel.imap_smiles(pyvorel.is_valid, smiles)),
    ],
)
@pytest.mark.parametrize("one_text", ["CCO", b"CCO"])
def test_one_text_where_many_are_expected_is_a_type_error(many, one_text):
    # Iterating it would give one "molecule" per character.
    with pytest.raises(TypeError, match="iterable of SMILES"):
        many(one_text)


def _run_in_threads(count, work):
    barrier = threading.Barrier(count)
    results = [None] * count
    failures = []

    def worker(i):
        try:
            barrier.wait()
            results[i] = work()
        except BaseException as e:  # reported below
            failures.append(e)

    threads = [threading.Thread(target=worker, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not failures, failures
    return results


def test_eight_threads_canonicalise_like_one(zinc_slice):
    expected = [pyvorel.canonicalize(s) for s in zinc_slice]
    results = _run_in_threads(8, lambda: [pyvorel.canonicalize(s) for s in zinc_slice])
    for got in results:
        assert got == expected
    assert [r.value for r in pyvorel.canonicalize_many(zinc_slice, threads=8)] == expected


def test_threads_share_read_only_molecules(zinc_slice):
    molecules = [Molecule(s) for s in zinc_slice[:1000]]
    expected = [m.canonical_smiles() for m in molecules]
    results = _run_in_threads(8, lambda: [m.canonical_smiles() for m in molecules])
    assert all(got == expected for got in results)


def test_threads_mix_valid_and_invalid_input(zinc_slice):
    texts = [s if i % 7 else s + ")" for i, s in enumerate(zinc_slice[:2000])]
    expected = [pyvorel.is_valid(s) for s in texts]
    assert expected.count(False) > 0
    results = _run_in_threads(8, lambda: [pyvorel.is_valid(s) for s in texts])
    assert all(got == expected for got in results)
