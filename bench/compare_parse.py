#!/usr/bin/env python3
"""Compare vorel's SMILES parse and canonical-SMILES throughput with RDKit's.

Runs the vorel_parse_bench binary (parse modes new+free and reuse, and
smiles_canonicalize) on a SMILES file, then times RDKit's Chem.MolFromSmiles
and MolToSmiles(MolFromSmiles(s)) over the same SMILES in this process, best of
N passes, and prints two tables with molecules/s, microseconds per molecule and
the vorel/RDKit speed ratio.

RDKit's MolFromSmiles sanitises by default (ring perception, aromaticity,
valence and implicit hydrogens), which is the closest match to what
smiles_to_molecule does. RDKit is only a reference point here; the library
never depends on it.

Usage:
  bench/compare_parse.py [FILE] [--bench PATH] [--reps N] [--limit N] [--json]

FILE defaults to ../shared/data/zinc250k.smi relative to the repository root.
The benchmark binary defaults to the first vorel_parse_bench found under
build*/bench/ in the repository.
"""

import argparse
import gc
import glob
import json
import os
import subprocess
import sys
import time

from smiles_file import load_smiles

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_FILE = os.path.join(REPO_ROOT, "..", "shared", "data", "zinc250k.smi")
BENCH_NAME = "vorel_parse_bench"


def find_bench():
    candidates = [os.path.join(REPO_ROOT, "build", "release", "bench", BENCH_NAME)]
    candidates += sorted(glob.glob(os.path.join(REPO_ROOT, "build*", "bench", BENCH_NAME)))
    for c in candidates:
        if os.path.isfile(c) and os.access(c, os.X_OK):
            return c
    return None


def run_vorel(bench, path, reps, limit):
    cmd = [bench, "--json", "--reps", str(reps)]
    if limit is not None:
        cmd += ["--limit", str(limit)]
    cmd.append(path)
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if proc.returncode != 0:
        sys.stderr.write(proc.stderr)
        raise SystemExit(f"{bench} exited with status {proc.returncode}")
    for line in reversed(proc.stdout.splitlines()):
        line = line.strip()
        if line.startswith("{"):
            return json.loads(line)
    raise SystemExit(f"no JSON line in the output of {bench}:\n{proc.stdout}")


def import_rdkit():
    try:
        from rdkit import Chem, RDLogger, rdBase
    except ImportError as e:
        return None, None, str(e)
    RDLogger.DisableLog("rdApp.*")
    return Chem, rdBase.rdkitVersion, None


def rdkit_canonical(chem):
    parse, write = chem.MolFromSmiles, chem.MolToSmiles

    def canonical(s):
        mol = parse(s)
        return None if mol is None else write(mol)

    return canonical


def run_rdkit(parse, smiles, reps):
    best = float("inf")
    failures = 0
    gc_was_enabled = gc.isenabled()
    gc.disable()
    try:
        for _ in range(reps):
            fails = 0
            t0 = time.perf_counter()
            for s in smiles:
                if parse(s) is None:
                    fails += 1
            t1 = time.perf_counter()
            best = min(best, t1 - t0)
            failures = fails
    finally:
        if gc_was_enabled:
            gc.enable()
    return best, failures


def print_table(n, title, rows, reference):
    """One table: vorel rows, then the RDKit reference row (name, (seconds, failures)) if measured."""
    ref_name, ref = reference
    if ref:
        rows = rows + [(ref_name, ref[0], ref[1])]
    name_w = max(len(r[0]) for r in rows)
    header = f"{title:<{name_w}}  {'molecules/s':>12}  {'us/molecule':>11}  {'failures':>8}"
    if ref:
        header += f"  {'vs RDKit':>9}"
    print(header)
    print("-" * len(header))
    for name, seconds, failures in rows:
        line = f"{name:<{name_w}}  {n / seconds:>12,.0f}  {seconds * 1e6 / n:>11.3f}  {failures:>8}"
        if ref:
            line += f"  {ref[0] / seconds:>8.2f}x"
        print(line)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("file", nargs="?", default=DEFAULT_FILE, help="SMILES file (default: %(default)s)")
    ap.add_argument("--bench", help="path of the vorel_parse_bench binary")
    ap.add_argument("--reps", type=int, default=3, help="passes per measurement, best reported (default 3)")
    ap.add_argument("--limit", type=int, help="use only the first N records")
    ap.add_argument("--json", action="store_true", help="also print the raw numbers as one JSON line")
    args = ap.parse_args()

    if args.reps < 1:
        ap.error("--reps must be at least 1")
    if args.limit is not None and args.limit < 0:
        ap.error("--limit must not be negative")
    path = os.path.normpath(args.file)
    if not os.path.isfile(path):
        raise SystemExit(f"SMILES file not found: {path}")
    bench = args.bench or find_bench()
    if not bench:
        raise SystemExit(f"{BENCH_NAME} not found under build*/bench/; build it "
                         "(cmake -S . -B build && cmake --build build) or pass --bench PATH")

    smiles = load_smiles(path, args.limit)
    n = len(smiles)
    if n == 0:
        raise SystemExit(f"no SMILES in {path}")

    print(f"file: {path}  ({n} molecules, best of {args.reps} passes, single thread)")

    vorel = run_vorel(bench, path, args.reps, args.limit)
    if vorel["molecules"] != n:
        print(f"warning: the benchmark read {vorel['molecules']} molecules, this script {n}")

    chem, rdkit_version, rdkit_error = import_rdkit()
    if chem is None:
        print(f"RDKit is not available ({rdkit_error}); install it with 'pip install rdkit' "
              "to compare. Showing vorel only.")
    rd_parse = rd_canon = None
    if chem is not None:
        rd_parse = run_rdkit(chem.MolFromSmiles, smiles, args.reps)
        rd_canon = run_rdkit(rdkit_canonical(chem), smiles, args.reps)

    version = vorel["version"]
    print_table(n, "parse", [
        (f"vorel {version} new+free", vorel["new_free"]["seconds"], vorel["new_free"]["failures"]),
        (f"vorel {version} reuse", vorel["reuse"]["seconds"], vorel["reuse"]["failures"]),
    ], ("RDKit " + str(rdkit_version) + " MolFromSmiles", rd_parse))
    print()
    print_table(n, "canonical SMILES", [
        (f"vorel {version} smiles_canonicalize", vorel["canonical"]["seconds"], vorel["canonical"]["failures"]),
    ], ("RDKit " + str(rdkit_version) + " MolToSmiles(MolFromSmiles)", rd_canon))
    if rd_parse:
        print("vs RDKit: vorel molecules/s divided by RDKit molecules/s (above 1 means vorel is faster)")
    rd_seconds = rd_parse[0] if rd_parse else None

    if args.json:
        result = {"file": path, "molecules": n, "reps": args.reps, "vorel": vorel}
        if rd_seconds:
            result["rdkit"] = {"version": rdkit_version, "seconds": rd_seconds, "mol_per_s": n / rd_seconds,
                               "us_per_mol": rd_seconds * 1e6 / n, "failures": rd_parse[1],
                               "canonical_seconds": rd_canon[0]}
            result["ratio_new_free"] = rd_seconds / vorel["new_free"]["seconds"]
            result["ratio_reuse"] = rd_seconds / vorel["reuse"]["seconds"]
            result["ratio_canonical"] = rd_canon[0] / vorel["canonical"]["seconds"]
        print(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())
