#!/usr/bin/env python3
"""Cost per molecule of the walkcounts, infocontent, vsa, cpsa and moments
families beside their nearest peers, in one run, on one thread.

vorel: descriptor_family_bench --json (thread CPU time, best of --reps passes;
each family alone on pre-parsed molecules, paying for the per-molecule data it
needs).

Peers (comparison only), on pre-parsed molecules, process CPU time, best of
--reps passes:
  RDKit      the 47 VSA descriptors of its descriptor list (SlogP_VSA1..12,
             SMR_VSA1..10, PEOE_VSA1..14, EState_VSA1..11), and BertzCT with
             Ipc and AvgIpc (information content);
  mordred    (when importable: `pip install mordredcommunity`) WalkCount,
             InformationContent and MoeType (its VSA set), through one
             Calculator per module.

Usage:
  bench/compare_descriptors_f10a.py [FILE] [--bench PATH] [--limit N] [--reps N]

FILE defaults to ../shared/data/zinc250k.smi beside the checkout, else
samples/zinc_sample.smi; --bench defaults to the first descriptor_family_bench
found in build/release/bench.
"""

import argparse
import json
import os
import subprocess
import sys
import time

from smiles_file import load_smiles

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED_FILE = os.path.join(REPO_ROOT, "..", "shared", "data", "zinc250k.smi")
SAMPLE_FILE = os.path.join(REPO_ROOT, "samples", "zinc_sample.smi")
FAMILIES = [("walkcounts", 36), ("infocontent", 24), ("vsa", 47), ("cpsa", 70), ("moments", 42)]


def default_bench():
    for build in ("build/release",):
        path = os.path.join(REPO_ROOT, build, "bench", "descriptor_family_bench")
        if os.path.exists(path):
            return path
    return None


def best_cpu_seconds(reps, fn):
    best = float("inf")
    for _ in range(reps):
        start = time.process_time()
        fn()
        best = min(best, time.process_time() - start)
    return best


def vorel_rows(bench, path, limit, reps):
    cmd = [bench, "--json", "--skip-all", "--limit", str(limit), "--reps", str(reps),
           "--family", ",".join(name for name, _ in FAMILIES), path]
    out = subprocess.run(cmd, stdout=subprocess.PIPE, check=True, text=True).stdout
    result = json.loads(out)
    return [(f"vorel {name}", count, result["families"].get(name)) for name, count in FAMILIES]


def rdkit_rows(mols, reps):
    from rdkit.Chem import Descriptors

    table = dict(Descriptors._descList)
    vsa = [table[f"SlogP_VSA{i}"] for i in range(1, 13)] + [table[f"SMR_VSA{i}"] for i in range(1, 11)] + \
          [table[f"PEOE_VSA{i}"] for i in range(1, 15)] + [table[f"EState_VSA{i}"] for i in range(1, 12)]
    info = [table["BertzCT"], table["Ipc"], table["AvgIpc"]]

    def run(functions):
        def go():
            for mol in mols:
                for fn in functions:
                    fn(mol)
        return go

    rows = []
    for label, functions in (("RDKit VSA", vsa), ("RDKit BertzCT+Ipc", info)):
        seconds = best_cpu_seconds(reps, run(functions))
        rows.append((label, len(functions), seconds * 1e6 / len(mols)))
    return rows


def mordred_rows(mols, reps):
    try:
        from mordred import Calculator, InformationContent, MoeType, WalkCount
    except ImportError:
        print("mordred is not importable: skipped", file=sys.stderr)
        return []
    rows = []
    for label, module in (("mordred WalkCount", WalkCount), ("mordred InformationContent", InformationContent),
                          ("mordred MoeType (VSA)", MoeType)):
        calc = Calculator(module)

        def go(calc=calc):
            for mol in mols:
                calc(mol)

        seconds = best_cpu_seconds(reps, go)
        rows.append((label, len(calc.descriptors), seconds * 1e6 / len(mols)))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("file", nargs="?", default=SHARED_FILE if os.path.exists(SHARED_FILE) else SAMPLE_FILE)
    parser.add_argument("--bench", default=default_bench())
    parser.add_argument("--limit", type=int, default=2000)
    parser.add_argument("--reps", type=int, default=3)
    args = parser.parse_args()
    if not args.bench:
        sys.exit("descriptor_family_bench not found: build it (-DVOREL_BUILD_BENCH=ON) or pass --bench")

    rows = vorel_rows(args.bench, args.file, args.limit, args.reps)
    try:
        from rdkit import Chem, RDLogger

        RDLogger.DisableLog("rdApp.*")
        mols = [m for m in (Chem.MolFromSmiles(s) for s in load_smiles(args.file, args.limit)) if m is not None]
        rows += rdkit_rows(mols, args.reps)
        rows += mordred_rows(mols, max(1, min(args.reps, 2)))
    except ImportError:
        print("RDKit is not installed: vorel only", file=sys.stderr)

    print(f"{args.limit} molecules from {os.path.basename(args.file)}, one thread, CPU time, best of {args.reps}")
    print(f"{'':30} {'descriptors':>11} {'us/mol':>10} {'ns/desc':>9}")
    for label, count, us in rows:
        if us is None:
            print(f"{label:30} {count:11d} {'not built':>10}")
            continue
        print(f"{label:30} {count:11d} {us:10.2f} {us * 1e3 / count:9.1f}")


if __name__ == "__main__":
    main()
