"""pyvorel.spark on a local Spark session (local[2]), row for row against the single process."""

import os
import shutil
import subprocess
import sys

import pytest

from engine_support import SOME_DESCRIPTORS, TEXT_OPERATIONS, assert_rows_equal, expected, require

if not shutil.which("java") and not os.environ.get("JAVA_HOME") and not os.environ.get("VOREL_REQUIRE_ENGINES"):
    pytest.skip("Spark needs Java", allow_module_level=True)
require("pyspark")
from pyspark.sql import SparkSession  # noqa: E402
from pyspark.sql import types as T  # noqa: E402

import pyvorel.spark as vspark  # noqa: E402
from pyvorel import descriptors as vdesc  # noqa: E402
from pyvorel.columnar import Operation  # noqa: E402

pytestmark = pytest.mark.filterwarnings("ignore::FutureWarning")


@pytest.fixture(scope="module")
def spark():
    os.environ.setdefault("PYSPARK_PYTHON", sys.executable)  # the executors use this interpreter
    session = (
        SparkSession.builder.master("local[2]")
        .appName("pyvorel tests")
        .config("spark.ui.enabled", "false")
        .config("spark.sql.shuffle.partitions", "2")
        .getOrCreate()
    )
    session.sparkContext.setLogLevel("ERROR")
    yield session
    session.stop()


@pytest.fixture(scope="module")
def frame(spark, engine_molecules):
    schema = T.StructType([T.StructField("row", T.LongType()), T.StructField("smiles", T.StringType())])
    return spark.createDataFrame(list(enumerate(engine_molecules)), schema).repartition(5, "row")


def engine_rows(result, names):
    collected = sorted(result.collect(), key=lambda r: r["row"])
    assert [r["row"] for r in collected] == list(range(len(collected)))  # every row, once
    return [(tuple(r[n] for n in names), r["error"]) for r in collected]


@pytest.mark.parametrize("kind, function, column", TEXT_OPERATIONS)
def test_text_operations_on_spark(frame, engine_molecules, kind, function, column):
    result = getattr(vspark, function)(frame)
    assert result.columns == ["row", "smiles", column, "error"]
    assert_rows_equal(expected(kind, engine_molecules), engine_rows(result, [column]))


def test_all_descriptors_on_spark_bit_for_bit(frame, engine_molecules):
    result = vspark.descriptors(frame)
    infos = vdesc.info()
    types = {f.name: f.dataType for f in result.schema.fields}
    assert result.columns == ["row", "smiles", *[i.name for i in infos], "error"]
    assert [types[i.name] for i in infos] == [T.LongType() if i.value_type is int else T.DoubleType() for i in infos]
    assert_rows_equal(expected("descriptors", engine_molecules), engine_rows(result, [i.name for i in infos]))


def test_column_udf(frame, engine_molecules):
    descriptors = vspark.udf(Operation("descriptors", names=SOME_DESCRIPTORS))
    result = frame.select("row", descriptors("smiles").alias("d")).select("row", "d.*")
    assert_rows_equal(expected("descriptors", engine_molecules, SOME_DESCRIPTORS), engine_rows(result, SOME_DESCRIPTORS))


def test_input_problems_are_reported_before_running(frame):
    with pytest.raises(KeyError, match="no column 'structure'"):
        vspark.canonicalize(frame, column="structure")
    with pytest.raises(ValueError, match="already has column"):
        vspark.canonicalize(vspark.canonicalize(frame))


def test_smiles_files_to_a_parquet_dataset(spark, tmp_path, engine_molecules):
    smiles = [s for s in engine_molecules[:400] if s]
    source = tmp_path / "smiles"
    source.mkdir()
    (source / "a.smi").write_text("".join(f"{s} m{k}\n" for k, s in enumerate(smiles[:250])))
    (source / "b.smi").write_text("\n" + "".join(f"{s}\tm{k + 250}\n" for k, s in enumerate(smiles[250:])))
    result = vspark.descriptors(vspark.read_smiles(spark, str(source)), names=SOME_DESCRIPTORS)
    result.write.parquet(str(tmp_path / "out"))
    rows = spark.read.parquet(str(tmp_path / "out")).collect()
    by_id = {r["id"]: r for r in rows}
    assert len(rows) == len(smiles)
    ordered = [by_id[f"m{k}"] for k in range(len(smiles))]
    assert [r["smiles"] for r in ordered] == smiles
    got = [(tuple(r[n] for n in SOME_DESCRIPTORS), r["error"]) for r in ordered]
    assert_rows_equal(expected("descriptors", smiles, SOME_DESCRIPTORS), got)


def test_dataset_command_on_local_spark(tmp_path, spark):
    source = tmp_path / "smiles"
    source.mkdir()
    (source / "a.smi").write_text("OCC ethanol\nC1CC broken\n")
    command = [sys.executable, "-m", "pyvorel.dataset", "spark", str(source), str(tmp_path / "out"),
               "--operation", "canon", "--workers", "1"]
    done = subprocess.run(command, capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stderr
    rows = sorted(spark.read.parquet(str(tmp_path / "out")).collect(), key=lambda r: r["id"])
    assert [tuple(r) for r in rows] == [("broken", "C1CC", None, "Unclosed ring 1"), ("ethanol", "OCC", "CCO", None)]
