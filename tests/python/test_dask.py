"""pyvorel.dask on a real local cluster (two worker processes), row for row against the single process."""

import pathlib
import re
import subprocess
import sys

import pytest

from engine_support import SOME_DESCRIPTORS, TEXT_OPERATIONS, assert_rows_equal, expected, require

dd = require("dask.dataframe")
distributed = require("dask.distributed")
import dask.bag as db  # noqa: E402
import pandas as pd  # noqa: E402

import pyvorel.dask as vdask  # noqa: E402
from pyvorel import descriptors as vdesc  # noqa: E402

REPO_ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None)
    with distributed.Client(cluster) as client:
        yield client
    cluster.close()


@pytest.fixture(scope="module")
def frame(engine_molecules):
    table = pd.DataFrame({"row": range(len(engine_molecules)), "smiles": pd.array(engine_molecules, dtype="string")})
    return dd.from_pandas(table, npartitions=7)


def engine_rows(result, names):
    local = result.compute()
    assert local["row"].tolist() == list(range(len(local)))  # every row, in input order
    values = list(zip(*[local[n].tolist() for n in names]))
    return list(zip(values, [None if e is pd.NA else e for e in local["error"].tolist()]))


@pytest.mark.parametrize("kind, function, column", TEXT_OPERATIONS)
def test_text_operations_on_the_cluster(client, frame, engine_molecules, kind, function, column):
    result = getattr(vdask, function)(frame)
    assert list(result.columns) == ["row", "smiles", column, "error"]
    assert_rows_equal(expected(kind, engine_molecules), engine_rows(result, [column]))


def test_all_descriptors_on_the_cluster_bit_for_bit(client, frame, engine_molecules):
    result = vdask.descriptors(frame)
    names = vdesc.names()
    # The schema is known before anything runs: Int64 for integers, float64 for the others.
    meta = result._meta
    assert list(meta.columns) == ["row", "smiles", *names, "error"]
    assert [str(meta[i.name].dtype) for i in vdesc.info()] == [
        "Int64" if i.value_type is int else "float64" for i in vdesc.info()
    ]
    assert_rows_equal(expected("descriptors", engine_molecules), engine_rows(result, names))


def test_series_and_bag_inputs(client, engine_molecules):
    smiles = [s for s in engine_molecules[:300] if s is not None]
    want = expected("descriptors", smiles, SOME_DESCRIPTORS)
    series = dd.from_pandas(pd.Series(smiles, name="smiles", dtype="string"), npartitions=3)
    bag = db.from_sequence(smiles, npartitions=3)
    for data in (series, bag):
        local = vdask.descriptors(data, names=SOME_DESCRIPTORS).compute()
        got = list(zip(zip(*[local[n].tolist() for n in SOME_DESCRIPTORS]),
                       [None if e is pd.NA else e for e in local["error"].tolist()]))
        assert_rows_equal(want, got)


def test_input_problems_are_reported_before_running(frame):
    with pytest.raises(KeyError, match="no column 'structure'"):
        vdask.canonicalize(frame, column="structure")
    with pytest.raises(ValueError, match="already has column"):
        vdask.canonicalize(vdask.canonicalize(frame))
    with pytest.raises(KeyError):
        vdask.descriptors(frame, names=["NoSuchDescriptor"])
    with pytest.raises(TypeError):
        vdask.canonicalize(["CCO"])


def test_directory_of_smiles_files_to_a_parquet_dataset(tmp_path, engine_molecules):
    pq = require("pyarrow.parquet")
    smiles = [s for s in engine_molecules[:400] if s]  # a .smi line cannot hold an empty SMILES
    source = tmp_path / "smiles"
    source.mkdir()
    (source / "a.smi").write_text("".join(f"{s} a{k}\n" for k, s in enumerate(smiles[:250])))
    (source / "b.smi").write_text("".join(f"{s}\tb{k}\n" for k, s in enumerate(smiles[250:])) + "\n")
    command = [sys.executable, "-m", "pyvorel.dataset", "dask", str(source), str(tmp_path / "out"),
               "--names", ",".join(SOME_DESCRIPTORS)]
    done = subprocess.run(command, capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stderr
    table = pq.read_table(tmp_path / "out").to_pandas()
    table = table.set_index("id").loc[[f"a{k}" for k in range(250)] + [f"b{k}" for k in range(len(smiles) - 250)]]
    assert table["smiles"].tolist() == smiles
    got = list(zip(zip(*[table[n].tolist() for n in SOME_DESCRIPTORS]),
                   [None if e is None or e is pd.NA else e for e in table["error"].tolist()]))
    assert_rows_equal(expected("descriptors", smiles, SOME_DESCRIPTORS), got)


def test_docstring_examples():
    import doctest

    result = doctest.testmod(vdask, optionflags=doctest.ELLIPSIS)
    assert result.attempted > 0 and result.failed == 0


def test_the_readme_example_runs_as_a_script(tmp_path):
    # Saved as a file and run, as users do: the worker processes import it too.
    readme = (REPO_ROOT / "README.md").read_text(encoding="utf-8")
    script = next(block for block in re.findall(r"```python\n(.*?)```", readme, re.S) if "pyvorel.dask" in block)
    (tmp_path / "smiles").mkdir()
    (tmp_path / "smiles" / "part.smi").write_text("CCO a\nc1ccccc1 b\nC1CC bad\n")
    (tmp_path / "example.py").write_text(script)
    done = subprocess.run([sys.executable, "example.py"], cwd=tmp_path, capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stderr[-3000:]
    written = pd.read_parquet(tmp_path / "descriptors")
    assert written["id"].tolist() == ["a", "b", "bad"]
    assert written["error"].isna().tolist() == [True, True, False]
