"""pyvorel.descriptors and `vorel descriptors`: names, metadata, values, tables."""

import csv
import io
import math
import sys
import threading

import pytest

import pyvorel
from pyvorel import descriptors


def test_names_and_metadata_follow_the_registry():
    names = descriptors.names()
    assert names[0] == "CarbonCount"
    assert len(names) == len(set(n.lower() for n in names)) == pyvorel._lowlevel.lib.descriptor_count()
    info = descriptors.info("CARBONCOUNT")
    assert info == descriptors.DescriptorInfo("CarbonCount", "Number of carbon atoms", "Counts", int, 0, "counts", "")
    assert descriptors.info()[0] == info
    with pytest.raises(KeyError):
        descriptors.info("NoSuchDescriptor")


@pytest.mark.parametrize(
    "smiles, expected",
    [
        ("OCC", {"CarbonCount": 2, "HydrogenCount": 6, "HydroxylCount": 1}),
        ("c1ccccc1", {"AromaticRingCount": 1, "UnsaturationCount": 4}),
        ("C[N+](=O)[O-]", {"NitroCount": 1, "NetCharge": 0}),
        ("CC#N", {"TPSA": 23.79, "NOCount": 1, "NHOHCount": 0, "FractionCSP3": 0.5}),
    ],
)
def test_compute_one_molecule(smiles, expected):
    assert descriptors.compute(smiles, list(expected)) == expected


def test_the_standards_close_the_registry():
    infos = descriptors.info()
    assert [i.name for i in infos[1600:]] == [
        "MolecularWeight", "ExactMass", "HeavyAtomMolWt", "TPSA", "FractionCSP3", "NHOHCount", "NOCount",
        "NumValenceElectrons", "LabuteASA"]
    assert descriptors.info("MolecularWeight").value_type is float
    assert descriptors.info("NumValenceElectrons").value_type is int
    weight = descriptors.compute("N.N.Cl[Pt]Cl", ["MolecularWeight"])["MolecularWeight"]  # cisplatin
    assert weight == pytest.approx(2 * (14.007 + 3 * 1.008) + 2 * 35.453 + 195.078, abs=1e-6)


def test_selection_forms_and_errors():
    by_list = descriptors.compute("CCO", ["carboncount", "OxygenCount"])
    assert by_list == {"CarbonCount": 2, "OxygenCount": 1}
    assert descriptors.compute("CCO", " CarbonCount , OxygenCount ") == by_list
    everything = descriptors.compute("CCO")
    assert list(everything) == descriptors.names()
    assert descriptors.compute("CCO", "all") == everything
    with pytest.raises(KeyError):
        descriptors.compute("CCO", ["CarbonCount", "Bogus"])
    with pytest.raises(pyvorel.SmilesError):
        descriptors.compute("C1CC", ["CarbonCount"])
    with pytest.raises(TypeError):
        descriptors.compute(42, ["CarbonCount"])


def test_values_do_not_depend_on_atom_order():
    a = descriptors.compute("OC(=O)c1ccccc1N")
    b = descriptors.compute("Nc1ccccc1C(O)=O")
    assert a == b


def test_molecule_objects_are_used_as_parsed():
    with pyvorel.Molecule("CCO") as mol:
        assert descriptors.compute(mol, ["CarbonCount"]) == {"CarbonCount": 2}
    with pytest.raises(ValueError):
        descriptors.compute(mol, ["CarbonCount"])


def test_many_molecules_keep_order_and_errors(zinc_slice):
    smiles = zinc_slice[:200] + ["C1CC"]
    table = descriptors.compute_many(smiles, threads=4)
    assert len(table) == len(smiles)
    assert table.errors[-1] is not None and table.rows[-1] is None
    assert all(e is None for e in table.errors[:-1])
    serial = descriptors.compute_many(smiles[:50], threads=1)
    assert serial.rows == table.rows[:50]
    for row in table.rows[:-1]:
        for value, kind in zip(row, table.types):
            assert value is None or isinstance(value, kind)
            if kind is float and value is not None:
                assert math.isfinite(value)


def test_numpy_and_pandas_outputs():
    table = descriptors.compute_many(["CCO", "C1CC", "c1ccccc1"], ["CarbonCount", "HydrogenCount"], threads=1)
    np = pytest.importorskip("numpy")
    array = table.to_numpy()
    assert array.shape == (3, 2)
    assert array[0].tolist() == [2.0, 6.0]
    assert np.isnan(array[1]).all()
    pd = pytest.importorskip("pandas")
    frame = table.to_pandas()
    assert list(frame.columns) == ["smiles", "CarbonCount", "HydrogenCount", "error"]
    assert str(frame["CarbonCount"].dtype) == "Int64"
    assert frame["CarbonCount"].tolist()[::2] == [2, 6]
    assert frame["error"][1] == "Unclosed ring 1"


def test_tables_are_indexed_by_row_and_by_name():
    table = descriptors.compute_many(["CCO", "C1CC", "c1ccccc1"], ["CarbonCount", "WCLogP"], threads=1)
    assert table[0] == table.rows[0] and table[-1] == table.rows[2] and table[1] is None
    assert table["carboncount"] == [2, None, 6]
    assert table["WCLogP"] == [None if row is None else row[1] for row in table.rows]
    with pytest.raises(KeyError, match='"HydrogenCount"'):
        table["HydrogenCount"]  # a descriptor, but not one of the table's columns
    with pytest.raises(descriptors.UnknownDescriptorError, match='did you mean "CarbonCount"'):
        table["CarbonCuont"]
    with pytest.raises(IndexError):
        table[3]
    with pytest.raises(TypeError):
        table[1.0]


@pytest.mark.parametrize("method, module", [("to_pandas", "pandas"), ("to_numpy", "numpy")])
def test_frames_without_their_package_name_the_extra(monkeypatch, method, module):
    table = descriptors.compute_many(["CCO"], ["CarbonCount"], threads=1)
    monkeypatch.setitem(sys.modules, module, None)  # import now fails as if not installed
    with pytest.raises(ImportError, match=r"pip install 'pyvorel\[frames\]'"):
        getattr(table, method)()


def test_threads_get_their_own_values(zinc_slice):
    expected = {s: descriptors.compute(s) for s in zinc_slice[:40]}
    failures = []

    def work(offset):
        for k in range(len(zinc_slice[:40])):
            s = zinc_slice[(k + offset) % 40]
            if descriptors.compute(s) != expected[s]:
                failures.append(s)

    threads = [threading.Thread(target=work, args=(t,)) for t in range(6)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert failures == []


def test_cli_descriptors(run_vorel, tmp_path):
    (tmp_path / "in.smi").write_text("OCC ethanol\nC1CC broken\nc1ccccc1 benzene\n")
    done = run_vorel("descriptors", "in.smi", "--names", "CarbonCount,hydrogencount", "-q")
    assert done.returncode == 0, done.stderr
    rows = list(csv.reader(io.StringIO(done.stdout)))
    assert rows == [
        ["id", "smiles", "CarbonCount", "HydrogenCount", "error"],
        ["ethanol", "OCC", "2", "6", ""],
        ["broken", "C1CC", "", "", "Unclosed ring 1"],
        ["benzene", "c1ccccc1", "6", "6", ""],
    ]
    everything = run_vorel("descriptors", "in.smi", "-q")
    header = next(csv.reader(io.StringIO(everything.stdout)))
    assert header == ["id", "smiles", *descriptors.names(), "error"]
    bad = run_vorel("descriptors", "in.smi", "--names", "CarbonCount,Nope")
    assert bad.returncode == 2
    assert "Nope" in bad.stderr
