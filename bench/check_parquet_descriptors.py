"""Checks a descriptor table written by `vorel descriptors ... -o FILE.parquet` against the in-memory path.

Reads the file a row group at a time, recomputes the same SMILES with
pyvorel.descriptors.compute_many (values as Python numbers, the path of the
Python API) and compares every value bit for bit, every error text and the
column types. Prints the counts; exits 1 on any difference.

    vorel descriptors ../shared/data/zinc250k.smi -o zinc.parquet
    python3 bench/check_parquet_descriptors.py zinc.parquet
"""

import argparse
import sys
import time

import numpy as np
import pyarrow as pa
import pyarrow.parquet as pq

from pyvorel import descriptors


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("parquet")
    parser.add_argument("--threads", type=int, default=None)
    args = parser.parse_args()

    source = pq.ParquetFile(args.parquet)
    names = [n for n in source.schema_arrow.names if n not in ("id", "smiles", "error")]
    infos = [descriptors.info(n) for n in names]
    wrong_types = [i.name for i in infos
                   if source.schema_arrow.field(i.name).type != (pa.int64() if i.value_type is int else pa.float64())]
    ints = [k for k, i in enumerate(infos) if i.value_type is int]
    floats = [k for k, i in enumerate(infos) if i.value_type is not int]

    rows = values = differences = error_differences = 0
    start = time.perf_counter()
    for group in range(source.num_row_groups):
        table = source.read_row_group(group)
        smiles = table.column("smiles").to_pylist()
        reference = descriptors.compute_many(smiles, names, threads=args.threads)
        errors = [None if e is None else str(e) for e in reference.errors]
        error_differences += sum(a != b for a, b in zip(errors, table.column("error").to_pylist()))
        good = [r for r, row in enumerate(reference.rows) if row is not None]
        expected = np.array([reference.rows[r] for r in good], dtype=object).reshape(len(good), len(names))
        written = table.take(good)
        for kind, columns, view in ((np.int64, ints, np.int64), (np.float64, floats, np.int64)):
            if not columns:
                continue
            want = expected[:, columns].astype(kind).view(view)
            got = np.column_stack([written.column(names[k]).to_numpy(zero_copy_only=False) for k in columns])
            differences += int(np.count_nonzero(got.astype(kind).view(view) != want))
        rows += table.num_rows
        values += len(good) * len(names)
        print(f"\r{rows:,} rows checked", end="", file=sys.stderr)
    print(file=sys.stderr)
    print(f"{rows:,} rows, {values:,} values, {differences} values differ, {error_differences} error texts differ, "
          f"{len(wrong_types)} columns of the wrong type ({time.perf_counter() - start:.0f} s)")
    return 1 if differences or error_differences or wrong_types else 0


if __name__ == "__main__":
    sys.exit(main())
