"""Molecules per second through each way of running vorel over a SMILES file.

For canonical SMILES and for all descriptors, in one run over the same
molecules (the ZINC file by default), each writing Parquet:

- single process: pyvorel.columnar in this interpreter (1 and 2 threads), results kept in memory;
- the vorel command: `vorel canon|descriptors FILE -o out.parquet --threads N`;
- Dask: a LocalCluster of 1 and 2 worker processes (1 thread each), read_smiles -> operation -> to_parquet;
- Spark: local[1] and local[2], read_smiles -> operation (mapInArrow) -> write.parquet.

Each measurement runs in a fresh process, so no engine's leftovers (a JVM,
worker processes) share the cores with the next. Times are wall clock and
include reading and writing; the engines' start-up (cluster, JVM) is timed
apart. Prints a Markdown table.

    python3 bench/compare_engines.py                         # ZINC beside the checkout
    python3 bench/compare_engines.py --limit 50000 --only canon
"""

import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
DEFAULT_INPUT = ROOT.parent / "shared" / "data" / "zinc250k.smi"


def timed(function):
    start = time.perf_counter()
    function()
    return time.perf_counter() - start


def single_process(path, kind, threads):
    from pyvorel.columnar import Operation

    operation = Operation(kind)
    operation.compute(["CCO"] * 64, threads=threads)  # load the registry and start the threads untimed

    def run():
        smiles = [line.split()[0] for line in open(path) if line.strip()]
        rows = operation.batch_rows() * 4
        for start in range(0, len(smiles), rows):
            operation.compute(smiles[start:start + rows], threads=threads)

    return timed(run)


def command_line(path, kind, threads, scratch):
    out = scratch / f"cli-{kind}-{threads}.parquet"
    command = ["vorel", kind, str(path), "-o", str(out), "--threads", str(threads), "--quiet"]
    return timed(lambda: subprocess.run(command, check=True))


def dask_run(path, kind, workers, scratch):
    from dask.distributed import Client, LocalCluster

    import pyvorel.dask as vdask
    from pyvorel.columnar import Operation

    started = time.perf_counter()
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, dashboard_address=None)
    client = Client(cluster)
    startup = time.perf_counter() - started
    out = scratch / f"dask-{kind}-{workers}"
    blocksize = "512KiB" if kind == "descriptors" else "4MiB"
    try:
        frame = vdask.read_smiles(str(path), blocksize=blocksize)
        seconds = timed(lambda: vdask.apply(frame, Operation(kind)).to_parquet(str(out), write_index=False))
    finally:
        client.close()
        cluster.close()
    return seconds, startup


def spark_run(path, kind, workers, scratch):
    from pyspark.sql import SparkSession

    import pyvorel.spark as vspark
    from pyvorel.columnar import Operation

    os.environ.setdefault("PYSPARK_PYTHON", sys.executable)
    operation = Operation(kind)
    started = time.perf_counter()
    session = (
        SparkSession.builder.master(f"local[{workers}]").appName("vorel bench")
        .config("spark.ui.enabled", "false").config(map=vspark.session_config(operation)).getOrCreate()
    )
    session.sparkContext.setLogLevel("ERROR")
    session.range(1).collect()
    startup = time.perf_counter() - started
    out = scratch / f"spark-{kind}-{workers}"
    try:
        frame = vspark.read_smiles(session, str(path))
        seconds = timed(lambda: vspark.apply(frame, operation).write.parquet(str(out)))
    finally:
        session.stop()
    return seconds, startup


RUNNERS = {
    "single": ("single process (pyvorel.columnar)", lambda path, kind, n, scratch: (single_process(path, kind, n), None)),
    "cli": ("vorel command -> Parquet", lambda path, kind, n, scratch: (command_line(path, kind, n, scratch), None)),
    "dask": ("Dask LocalCluster -> Parquet", dask_run),
    "spark": ("Spark local[N] -> Parquet", spark_run),
}


def measure_apart(engine, path, kind, workers, scratch):
    """(seconds, start-up seconds or None) of one measurement, run in a new interpreter."""
    command = [sys.executable, __file__, "--measure", engine, kind, str(workers), str(path), str(scratch)]
    done = subprocess.run(command, check=True, capture_output=True, text=True)
    seconds, startup = json.loads(done.stdout.strip().splitlines()[-1])
    return seconds, startup


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--measure":
        engine, kind, workers, path, scratch = sys.argv[2:7]
        result = RUNNERS[engine][1](pathlib.Path(path), kind, int(workers), pathlib.Path(scratch))
        print(json.dumps(result))
        return

    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("input", nargs="?", default=str(DEFAULT_INPUT))
    parser.add_argument("--limit", type=int, help="first N molecules only")
    parser.add_argument("--only", choices=("canon", "descriptors"))
    parser.add_argument("--engines", default="single,cli,dask,spark")
    args = parser.parse_args()

    scratch = pathlib.Path(tempfile.mkdtemp(prefix="vorel-engines-"))
    path = pathlib.Path(args.input)
    if args.limit:
        with open(path) as f, open(scratch / "input.smi", "w") as out:
            for k, line in enumerate(f):
                if k >= args.limit:
                    break
                out.write(line)
        path = scratch / "input.smi"
    count = sum(1 for line in open(path) if line.strip())
    kinds = [args.only] if args.only else ["canon", "descriptors"]

    rows = []
    try:
        for kind in kinds:
            for engine in args.engines.split(","):
                for workers in (1, 2):
                    seconds, startup = measure_apart(engine, path, kind, workers, scratch)
                    rows.append((kind, RUNNERS[engine][0], workers, seconds, startup))
                    print(f"  {kind} {engine} {workers}: {seconds:.1f} s", file=sys.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    print(f"{count:,} molecules from {pathlib.Path(args.input).name}, {os.cpu_count()} cores\n")
    print("| operation | how | workers / threads | seconds | molecules/s | vs 1 worker | start-up s |")
    print("| --- | --- | ---: | ---: | ---: | ---: | ---: |")
    one = {}
    for kind, how, workers, seconds, startup in rows:
        rate = count / seconds
        if workers == 1:
            one[kind, how] = rate
        ratio = f"{rate / one[kind, how]:.2f}x" if (kind, how) in one else ""
        up = "" if startup is None else f"{startup:.1f}"
        print(f"| {kind} | {how} | {workers} | {seconds:.1f} | {rate:,.0f} | {ratio} | {up} |")


if __name__ == "__main__":
    main()
