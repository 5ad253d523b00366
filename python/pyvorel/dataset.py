"""SMILES files to a Parquet dataset on Dask or Spark: ``python -m pyvorel.dataset``.

Reads every SMILES file of a directory (or a glob, or one file; each line a
SMILES, then optionally whitespace and an id), runs one operation on the
engine's workers and writes a Parquet dataset (a directory of part files)
with the columns id, smiles, the results and error.

    python -m pyvorel.dataset dask  smiles/ descriptors/                 # LocalCluster, 2 workers
    python -m pyvorel.dataset spark smiles/ descriptors/ --workers 4     # local[4]
    python -m pyvorel.dataset dask  s3://bucket/smiles/ s3://bucket/out/ --scheduler tcp://head:8786
    python -m pyvorel.dataset spark hdfs:///smiles hdfs:///out --master spark://head:7077

On a real cluster only the engine's address and the file locations change;
every worker needs pyvorel installed (and the file system's client library,
e.g. s3fs for Dask or hadoop-aws for Spark).
"""

import argparse
import os
import sys
import time

from .columnar import OPERATIONS, Operation


def build_parser():
    parser = argparse.ArgumentParser(
        prog="python -m pyvorel.dataset",
        description="Turns SMILES files into a Parquet dataset of canonical SMILES, standardised "
                    "SMILES or descriptors on a Dask or Spark cluster (local by default).",
        formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog=__doc__[__doc__.index("    python"):],
    )
    parser.add_argument("engine", choices=("dask", "spark"))
    parser.add_argument("input", help="a directory of SMILES files, a glob, or a file (any URL the engine reads)")
    parser.add_argument("output", help="the Parquet dataset directory to write")
    parser.add_argument("--operation", choices=OPERATIONS, default="descriptors",
                        help="what to compute (default: descriptors)")
    parser.add_argument("--names", default="all", help="descriptor names, comma-separated, or all (default)")
    parser.add_argument("--flags", default="complete", help="sanitize steps (default: complete)")
    parser.add_argument("--workers", type=int, default=2,
                        help="local workers: Dask worker processes or Spark cores (default 2)")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="Dask: a running scheduler, e.g. tcp://head:8786")
    parser.add_argument("--master", metavar="URL", help="Spark: the master URL (default local[WORKERS])")
    parser.add_argument("--blocksize", help="Dask: bytes of SMILES per partition (default 512KiB for "
                                            "descriptors, 16MiB for the others)")
    parser.add_argument("--overwrite", action="store_true", help="replace an existing output dataset")
    return parser


def make_operation(args):
    if args.operation == "descriptors":
        return Operation("descriptors", names=args.names)
    if args.operation == "sanitize":
        return Operation("sanitize", flags=args.flags)
    return Operation(args.operation)


def _input_paths(path):
    """A local directory means every visible file in it; anything else is passed on as given."""
    if os.path.isdir(path):
        return os.path.join(path, "[!._]*")
    return path


def run_dask(args, operation):
    from dask.distributed import Client, LocalCluster

    from . import dask as vdask

    if args.scheduler:
        client = Client(args.scheduler)
        cluster = None
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, dashboard_address=None)
        client = Client(cluster)
    try:
        blocksize = args.blocksize or ("512KiB" if operation.kind == "descriptors" else "16MiB")
        frame = vdask.read_smiles(_input_paths(args.input), blocksize=blocksize)
        result = vdask.apply(frame, operation, "smiles")
        result.to_parquet(args.output, write_index=False, overwrite=args.overwrite)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


def run_spark(args, operation):
    from pyspark.sql import SparkSession

    from . import spark as vspark

    session = (
        SparkSession.builder.master(args.master or f"local[{args.workers}]")
        .appName("pyvorel dataset")
        .config(map=vspark.session_config(operation))
        .getOrCreate()
    )
    try:
        frame = vspark.read_smiles(session, args.input)
        result = vspark.apply(frame, operation, "smiles")
        result.write.mode("overwrite" if args.overwrite else "error").parquet(args.output)
    finally:
        session.stop()


def main(argv=None):
    args = build_parser().parse_args(argv)
    try:
        operation = make_operation(args)
    except (KeyError, ValueError) as e:
        sys.stderr.write(f"pyvorel.dataset: error: {str(e).strip(chr(34) + chr(39))}\n")
        return 2
    start = time.monotonic()
    (run_dask if args.engine == "dask" else run_spark)(args, operation)
    sys.stderr.write(f"pyvorel.dataset: wrote {args.output} in {time.monotonic() - start:.1f} s\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
