"""Canonical SMILES, standardisation and descriptors over Dask DataFrames and bags.

Every function takes a Dask DataFrame with a SMILES column (or a Dask
Series, or a bag of SMILES texts) and returns a Dask DataFrame: the input's
columns, then the result columns, then ``error`` (the message of each row
that failed, missing where the row succeeded). Nothing runs until the result
is computed or written; each partition is then computed on a worker in one
batch through the library, which releases the interpreter lock, so a
worker's threads run partitions side by side. The output schema (``meta``)
is declared up front, so Dask knows the columns and types without
computing anything.

Result types: text columns as pandas strings, ``valid`` as nullable
booleans, integer descriptors as nullable ``Int64`` and the others as
``float64`` (NaN where a row failed), as in
:meth:`pyvorel.descriptors.DescriptorTable.to_pandas`. Values are those of
the single-process functions, bit for bit.

>>> import dask.dataframe as dd, pandas as pd
>>> frame = dd.from_pandas(pd.DataFrame({"smiles": ["OCC", "C1CC"]}), npartitions=1)
>>> canonicalize(frame).compute()["canonical_smiles"].tolist()
['CCO', <NA>]

A directory of SMILES files to a Parquet dataset of descriptors::

    from dask.distributed import Client
    client = Client("tcp://scheduler:8786")        # or Client(LocalCluster(n_workers=2))
    frame = read_smiles("data/*.smi")
    descriptors(frame).to_parquet("out/descriptors/")

Needs ``pip install 'pyvorel[dask]'``; every worker needs pyvorel installed.
"""

import dask
import dask.bag
import dask.dataframe as dd
import pandas as pd

from .columnar import Operation, engine_functions

__all__ = [
    "Operation",
    "apply",
    "canonicalize",
    "validate",
    "sanitize",
    "canonical_tautomer",
    "descriptors",
    "read_smiles",
]


def apply(data, operation, column="smiles", *, threads=1):
    """Runs ``operation`` (a :class:`pyvorel.columnar.Operation`) over the SMILES column of ``data``.

    Args:
        data: a Dask DataFrame with a column ``column``, a Dask Series of
            SMILES, or a Dask bag of SMILES texts.
        operation: what to compute.
        column: the SMILES column of a DataFrame.
        threads: threads per partition inside the library (default 1: the
            engine already runs one partition per worker thread).

    Raises:
        KeyError: ``column`` is not a column of ``data``.
        ValueError: a result column already exists in ``data``.
    """
    frame = _as_frame(data, column)
    if column not in frame.columns:
        raise KeyError(f"no column {column!r}; the columns are: {', '.join(map(str, frame.columns))}")
    clash = [f.name for f in operation.fields if f.name in frame.columns]
    if clash:
        raise ValueError(f"the input already has column(s) {', '.join(clash)}: rename them first")
    meta = _partition(frame._meta, operation, column, threads)
    return frame.map_partitions(_partition, operation, column, threads, meta=meta)


canonicalize, validate, sanitize, canonical_tautomer, descriptors = engine_functions(
    apply, __name__, "a Dask DataFrame, Series or bag of SMILES"
)


def read_smiles(paths, *, blocksize="16MiB"):
    """A Dask DataFrame with columns ``id`` and ``smiles`` from SMILES files.

    ``paths``: a file, a glob ("data/*.smi") or a list, local or on any file
    system Dask reads (``s3://...``, ``hdfs://...``). Each line holds a SMILES,
    then optionally whitespace and an id; blank lines are skipped. Files are
    split into blocks of about ``blocksize`` bytes, one partition each. A
    partition is computed at once, and all 1609 descriptors take about 13 kB
    per molecule in memory (a drug-like SMILES is about 50 bytes), so for
    descriptors choose blocks of a few hundred kB ("512KiB": about 10,000
    molecules, 130 MB per partition).
    """
    blocks = dask.bag.read_text(paths, blocksize=blocksize).to_delayed()
    meta = _smi_frame([])
    return dd.from_delayed([dask.delayed(_smi_frame)(block) for block in blocks], meta=meta, verify_meta=False)


def _smi_frame(lines):
    """The id and SMILES columns of a block of .smi lines, built in one go (not a dict per line)."""
    ids, smiles = [], []
    for line in lines:
        fields = line.split(None, 1)
        if fields:
            smiles.append(fields[0])
            ids.append(fields[1].strip() if len(fields) > 1 else "")
    return pd.DataFrame({"id": pd.array(ids, dtype=pd.StringDtype()),
                         "smiles": pd.array(smiles, dtype=pd.StringDtype())})


def _as_frame(data, column):
    if isinstance(data, dd.DataFrame):
        return data
    if isinstance(data, dd.Series):
        return data.to_frame(name=column)
    if isinstance(data, dask.bag.Bag):
        meta = pd.DataFrame({column: pd.Series([], dtype=object)})
        return data.map(lambda smiles: {column: smiles}).to_dataframe(meta=meta).astype(pd.StringDtype())
    raise TypeError(f"expected a Dask DataFrame, Series or bag, not {type(data).__name__}")


def _texts(series):
    """The cells of a SMILES column as str, None where missing (other values are left for the library to refuse)."""
    return [None if cell is None or cell is pd.NA or (isinstance(cell, float) and cell != cell) else cell
            for cell in series.tolist()]


def _pandas_dtype(arrow_type):
    import pyarrow as pa

    if pa.types.is_int64(arrow_type):
        return pd.Int64Dtype()
    if pa.types.is_boolean(arrow_type):
        return pd.BooleanDtype()
    if pa.types.is_string(arrow_type):
        return pd.StringDtype()
    return None  # float64, NaN where missing


def _partition(frame, operation, column, threads):
    batch = operation.compute_batch(_texts(frame[column]), threads)
    added = batch.to_pandas(types_mapper=_pandas_dtype)
    added.index = frame.index
    return pd.concat([frame, added], axis=1)
