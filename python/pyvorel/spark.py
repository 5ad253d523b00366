"""Canonical SMILES, standardisation and descriptors over Spark DataFrames.

Every function takes a Spark DataFrame with a SMILES column and returns one
with the input's columns, then the result columns, then ``error`` (the
message of each row that failed, null where the row succeeded). Rows travel
as Arrow record batches (``mapInArrow``) and each batch is computed in one
call through the library; the result schema is declared up front, so Spark
plans the job without running anything. Values are those of the
single-process functions, bit for bit: text as strings, ``valid`` as
booleans, integer descriptors as longs and the others as doubles.

For a column expression instead of a whole frame, :func:`udf` gives an
Arrow UDF returning a struct of the result columns and ``error``.
Needs Spark 4.1 or later.

>>> frame = spark.createDataFrame([("OCC",), ("C1CC",)], ["smiles"])   # doctest: +SKIP
>>> canonicalize(frame).select("canonical_smiles", "error").collect()  # doctest: +SKIP
[Row(canonical_smiles='CCO', error=None), Row(canonical_smiles=None, error='Unclosed ring 1')]

The executors import pyvorel like any other module: install the package on
every node (or ship it with ``--archives`` in a packed environment); there
is nothing else to set up. Needs ``pip install 'pyvorel[spark]'``.
"""

from pyspark.sql import types as T

from .columnar import Operation, _pyarrow, engine_functions

__all__ = [
    "Operation",
    "apply",
    "canonicalize",
    "validate",
    "sanitize",
    "canonical_tautomer",
    "descriptors",
    "read_smiles",
    "udf",
    "spark_schema",
    "session_config",
]


def session_config(operation):
    """Spark settings that suit ``operation``, for ``SparkSession.builder.config(map=...)``.

    For descriptors: input splits of 512 kB (about 10,000 molecules a task,
    so every core gets work and a slow split does not hold the stage), and
    code generation for rows of 1609 columns (Spark falls back to slower
    interpreted rows past 100 fields otherwise).
    """
    if operation.kind != "descriptors":
        return {}
    return {"spark.sql.files.maxPartitionBytes": "512k", "spark.sql.codegen.maxFields": "4000"}


def spark_schema(operation):
    """The Spark StructType of an operation's result columns and ``error``."""
    return T.StructType([T.StructField(f.name, _spark_type(f.type), True) for f in operation.fields])


def apply(frame, operation, column="smiles", *, threads=1):
    """Runs ``operation`` (a :class:`pyvorel.columnar.Operation`) over ``frame[column]``.

    Args:
        frame: a Spark DataFrame with a string column ``column``.
        threads: threads per Arrow batch inside the library (default 1:
            Spark already runs one task per core).

    Raises:
        KeyError: ``column`` is not a column of ``frame``.
        ValueError: a result column already exists in ``frame``.
    """
    names = frame.columns
    if column not in names:
        raise KeyError(f"no column {column!r}; the columns are: {', '.join(names)}")
    results = spark_schema(operation)
    clash = [f.name for f in results.fields if f.name in names]
    if clash:
        raise ValueError(f"the input already has column(s) {', '.join(clash)}: rename them first")
    schema = T.StructType(frame.schema.fields + results.fields)
    return frame.mapInArrow(_BatchFunction(operation, column, threads), schema)


canonicalize, validate, sanitize, canonical_tautomer, descriptors = engine_functions(
    apply, __name__, "a Spark DataFrame with a SMILES column"
)


def read_smiles(spark, paths):
    """A DataFrame with columns ``id`` and ``smiles`` from SMILES files (a file, directory, glob or list).

    Each line holds a SMILES, then optionally whitespace and an id; blank
    lines are skipped. Any path Spark reads works (``hdfs://``, ``s3a://``, ...).
    """
    from pyspark.sql import functions as F

    lines = spark.read.text(paths)
    fields = F.split(F.trim(F.col("value")), r"\s+", 2)
    return (
        lines.where(F.trim(F.col("value")) != "")
        .select(
            F.coalesce(F.trim(fields.getItem(1)), F.lit("")).alias("id"),
            fields.getItem(0).alias("smiles"),
        )
    )


def udf(operation, *, threads=1):
    """A column function giving a struct of the operation's result columns and ``error``.

    >>> canon = udf(Operation("canon"))                                           # doctest: +SKIP
    >>> frame.select("smiles", canon("smiles").alias("r")).select("smiles", "r.*")   # doctest: +SKIP
    """
    from pyspark.sql import functions as F

    import pyarrow as pa

    schema = spark_schema(operation)
    compute = _ColumnFunction(operation, threads)

    def run(smiles: pa.Array) -> pa.Array:
        return pa.StructArray.from_arrays(compute(smiles), fields=operation.fields)

    return F.arrow_udf(run, schema)


class _BatchFunction:
    """The mapInArrow function: input batches in, the same rows with the result columns added out."""

    def __init__(self, operation, column, threads):
        self.operation = operation
        self.column = column
        self.threads = threads

    def __call__(self, batches):
        from ._arrow_io import text_column

        pa = _pyarrow()
        names = [f.name for f in self.operation.fields]
        rows = self.operation.batch_rows()
        for whole in batches:
            # Spark's batches hold up to 10,000 rows; the 1609 descriptor columns of
            # that many would be 128 MB, so results go out in smaller slices.
            for start in range(0, whole.num_rows, rows):
                batch = whole.slice(start, rows)
                smiles = text_column(batch.column(self.column))
                results = self.operation.compute(smiles, self.threads)
                yield pa.RecordBatch.from_arrays(list(batch.columns) + results, names=batch.schema.names + names)


class _ColumnFunction:
    """One SMILES array in, the result arrays out."""

    def __init__(self, operation, threads):
        self.operation = operation
        self.threads = threads

    def __call__(self, smiles):
        from ._arrow_io import text_column

        return self.operation.compute(text_column(smiles), self.threads)


def _spark_type(arrow_type):
    pa = _pyarrow()
    if pa.types.is_int64(arrow_type):
        return T.LongType()
    if pa.types.is_floating(arrow_type):
        return T.DoubleType()
    if pa.types.is_boolean(arrow_type):
        return T.BooleanType()
    return T.StringType()
