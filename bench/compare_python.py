#!/usr/bin/env python3
"""Time pyvorel against RDKit from Python, on the same SMILES, in one run.

Two operations, each on one thread and on a pool of 2 and 8 threads
(concurrent.futures.ThreadPoolExecutor, the list split into chunks of
consecutive molecules, the same harness for both libraries):

  parse      pyvorel: smiles_to_molecule + molecule_free through the
             extension module; RDKit: Chem.MolFromSmiles (which, like
             smiles_to_molecule, perceives rings and aromaticity).
  canonical  pyvorel.canonicalize(smiles); RDKit:
             Chem.MolToSmiles(Chem.MolFromSmiles(smiles)).

Each cell is the best of --reps passes over the molecules; the passes of the
two libraries alternate. The table gives
molecules per second and the pyvorel/RDKit ratio (above 1: pyvorel faster),
is printed, and is written as Markdown to bench/results/python_comparison.md
(or --output). RDKit is a comparison peer only: `pip install rdkit`.

Usage:
  bench/compare_python.py [FILE] [--limit N] [--reps N] [--threads 1,2,8] [--output PATH]

FILE defaults to ../shared/data/zinc250k.smi beside the checkout, else
samples/zinc_sample.smi. --limit 0 uses every line.
"""

import argparse
import datetime
import os
import platform
import sys
import time
from concurrent.futures import ThreadPoolExecutor

from smiles_file import load_smiles

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED_FILE = os.path.join(REPO_ROOT, "..", "shared", "data", "zinc250k.smi")
SAMPLE_FILE = os.path.join(REPO_ROOT, "samples", "zinc_sample.smi")
DEFAULT_OUTPUT = os.path.join(REPO_ROOT, "bench", "results", "python_comparison.md")
CHUNK = 256


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown CPU"


# --- the operations, each a function over a list of SMILES returning failures --


def vorel_parse(batch):
    from pyvorel._vorel_ffi import ffi, lib

    buf = ffi.new("char[]", 512)
    failed = 0
    for smiles in batch:
        mol = lib.smiles_to_molecule(smiles.encode(), buf, 512)
        if mol == ffi.NULL:
            failed += 1
        else:
            lib.molecule_free(mol)
    return failed


def vorel_canonical(batch):
    import pyvorel

    canonicalize = pyvorel.canonicalize
    failed = 0
    for smiles in batch:
        try:
            canonicalize(smiles)
        except pyvorel.SmilesError:
            failed += 1
    return failed


def rdkit_parse(batch):
    from rdkit import Chem

    failed = 0
    for smiles in batch:
        if Chem.MolFromSmiles(smiles) is None:
            failed += 1
    return failed


def rdkit_canonical(batch):
    from rdkit import Chem

    failed = 0
    for smiles in batch:
        mol = Chem.MolFromSmiles(smiles)
        if mol is None:
            failed += 1
        else:
            Chem.MolToSmiles(mol)
    return failed


OPERATIONS = [
    ("parse", "smiles_to_molecule + molecule_free", "Chem.MolFromSmiles", vorel_parse, rdkit_parse),
    ("canonical SMILES", "pyvorel.canonicalize", "MolToSmiles(MolFromSmiles)", vorel_canonical, rdkit_canonical),
]


def run(function, smiles, threads, pool):
    """Seconds for one pass and the number of failures."""
    start = time.perf_counter()
    if threads == 1:
        failed = function(smiles)
    else:
        chunks = [smiles[i:i + CHUNK] for i in range(0, len(smiles), CHUNK)]
        failed = sum(pool.map(function, chunks))
    return time.perf_counter() - start, failed


def best_rates(vorel_fn, rdkit_fn, smiles, threads, reps, pools):
    """Best molecules/s of each library and their failures; the passes of the
    two alternate, so a change in the machine's load hits both alike."""
    best = [None, None]
    failed = [0, 0]
    for _ in range(reps):
        for i, function in enumerate((vorel_fn, rdkit_fn)):
            seconds, failed[i] = run(function, smiles, threads, pools.get(threads))
            best[i] = seconds if best[i] is None else min(best[i], seconds)
    return len(smiles) / best[0], len(smiles) / best[1], failed[0], failed[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("file", nargs="?", help="SMILES file (first field of each line)")
    parser.add_argument("--limit", type=int, default=20000, help="molecules to use (0: all; default 20000)")
    parser.add_argument("--reps", type=int, default=3, help="passes per cell, best kept (default 3)")
    parser.add_argument("--threads", default="1,2,8", help="thread counts (default 1,2,8)")
    parser.add_argument("--output", default=DEFAULT_OUTPUT, help="Markdown table to write ('-': none)")
    args = parser.parse_args()

    path = args.file or (SHARED_FILE if os.path.isfile(SHARED_FILE) else SAMPLE_FILE)
    smiles = load_smiles(path, args.limit)
    thread_counts = [int(t) for t in args.threads.split(",")]

    import pyvorel

    try:
        import rdkit
        from rdkit import RDLogger

        RDLogger.DisableLog("rdApp.*")
    except ImportError:
        sys.exit("RDKit is needed for the comparison: pip install rdkit")

    load_before = os.getloadavg()[0]
    pools = {t: ThreadPoolExecutor(max_workers=t) for t in thread_counts if t > 1}
    # Warm up both libraries (imports, first-call costs) outside the timings.
    for _, _, _, vorel_fn, rdkit_fn in OPERATIONS:
        vorel_fn(smiles[:200])
        rdkit_fn(smiles[:200])

    rows = []
    for name, vorel_what, rdkit_what, vorel_fn, rdkit_fn in OPERATIONS:
        for threads in thread_counts:
            vorel_rate, rdkit_rate, vorel_failed, rdkit_failed = best_rates(
                vorel_fn, rdkit_fn, smiles, threads, args.reps, pools)
            rows.append((name, threads, vorel_rate, rdkit_rate, vorel_failed, rdkit_failed))
            print(f"{name:17s} {threads} thread(s): pyvorel {vorel_rate:>10,.0f}/s  RDKit {rdkit_rate:>10,.0f}/s"
                  f"  ratio {vorel_rate / rdkit_rate:5.2f}", file=sys.stderr)
    for pool in pools.values():
        pool.shutdown()

    lines = [
        "# pyvorel and RDKit from Python",
        "",
        f"Produced by `bench/compare_python.py` on {datetime.date.today().isoformat()}: "
        f"{len(smiles):,} SMILES from `{os.path.relpath(path, REPO_ROOT)}`, best of {args.reps} passes per cell.",
        f"Machine: {cpu_model()}, {os.cpu_count()} CPUs; Python {platform.python_version()}; "
        f"pyvorel {pyvorel.__version__}; RDKit {rdkit.__version__}. "
        f"Load average (1 min): {load_before:.1f} before the run, {os.getloadavg()[0]:.1f} after it"
        " (other work on the machine lowers the threaded rows most).",
        "",
        "- parse: pyvorel " + OPERATIONS[0][1] + " through `pyvorel._vorel_ffi`; RDKit " + OPERATIONS[0][2] + ".",
        "- canonical SMILES: " + OPERATIONS[1][1] + "; RDKit " + OPERATIONS[1][2] + ".",
        "- threads: the same list split into chunks of 256 on a `ThreadPoolExecutor`; pyvorel releases the"
        " interpreter lock inside every call.",
        "",
        "| operation | threads | pyvorel molecules/s | RDKit molecules/s | pyvorel / RDKit | failed (pyvorel / RDKit) |",
        "| --- | ---: | ---: | ---: | ---: | ---: |",
    ]
    for name, threads, vorel_rate, rdkit_rate, vorel_failed, rdkit_failed in rows:
        lines.append(f"| {name} | {threads} | {vorel_rate:,.0f} | {rdkit_rate:,.0f} | {vorel_rate / rdkit_rate:.2f} |"
                     f" {vorel_failed} / {rdkit_failed} |")
    table = "\n".join(lines) + "\n"
    print(table)
    if args.output != "-":
        os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(table)
        print(f"written to {os.path.relpath(args.output)}", file=sys.stderr)


if __name__ == "__main__":
    main()
