#!/usr/bin/env python3
"""Time vorel's E-state, electronic, autocorrelation, BCUT and ETA families
beside RDKit's nearest equivalents, on the same molecules, in one run.

Runs vorel_descriptor_families_f8_bench (CPU microseconds per molecule for each
family, plus one molecule of about 2,000 heavy atoms), then times in this
process, over the same SMILES, already parsed by RDKit:
  - rdMolDescriptors.BCUT2D (8 values: 4 properties, highest and lowest),
  - Chem.EState.EStateIndices (per-atom E-state values),
  - rdMolDescriptors.CalcAUTOCORR2D (192 autocorrelations),
and prints one table. Times are CPU time (time.process_time), best of N
passes; the machine may be shared. RDKit is a reference point only; the
library never depends on it.

Usage:
  bench/compare_descriptors_f8.py [FILE] [--bench PATH] [--limit N] [--reps N]

FILE defaults to ../shared/data/zinc250k.smi relative to the repository root.
The benchmark binary defaults to the first vorel_descriptor_families_f8_bench
found under build*/bench/ in the repository.
"""

import argparse
import glob
import json
import os
import subprocess
import sys
import time

from smiles_file import load_smiles

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_FILE = os.path.join(REPO_ROOT, "..", "shared", "data", "zinc250k.smi")
BENCH_NAME = "vorel_descriptor_families_f8_bench"


def find_bench():
    for path in sorted(glob.glob(os.path.join(REPO_ROOT, "build*", "bench", BENCH_NAME))):
        if os.access(path, os.X_OK):
            return path
    return None


def time_rdkit(fn, mols, reps):
    best = float("inf")
    for _ in range(reps):
        start = time.process_time()
        for mol in mols:
            fn(mol)
        best = min(best, time.process_time() - start)
    return best / len(mols) * 1e6


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("file", nargs="?", default=DEFAULT_FILE)
    parser.add_argument("--bench", default=None)
    parser.add_argument("--limit", type=int, default=2000)
    parser.add_argument("--reps", type=int, default=3)
    args = parser.parse_args()

    bench = args.bench or find_bench()
    if bench is None:
        sys.exit(f"{BENCH_NAME} not found; build it with -DVOREL_BUILD_BENCH=ON")
    out = subprocess.run([bench, "--json", "--limit", str(args.limit), "--reps", str(args.reps), args.file],
                         check=True, capture_output=True, text=True).stdout
    vorel = json.loads(out)

    rows = [(f["family"], f["descriptors"], f["us_per_molecule"], f["large_ms"]) for f in vorel["families"]]
    print(f"{vorel['molecules']} molecules from {args.file}; CPU time, best of {args.reps}")
    print(f"{'vorel family':<20} {'desc':>5} {'us/molecule':>12} {'us/desc':>9} {'2000-atom ms':>13}")
    for name, count, us, large in rows:
        print(f"{name:<20} {count:>5} {us:>12.2f} {us / count:>9.3f} {large:>13.2f}")
    print(f"(large molecule: {vorel['large_heavy_atoms']} heavy atoms)")

    try:
        from rdkit import Chem, RDLogger
        from rdkit.Chem import rdMolDescriptors
        from rdkit.Chem.EState import EStateIndices
    except ImportError:
        print("RDKit not available: no peer timings")
        return
    RDLogger.DisableLog("rdApp.*")
    mols = [m for m in (Chem.MolFromSmiles(s) for s in load_smiles(args.file, args.limit)) if m is not None]
    peers = [
        ("RDKit BCUT2D", 8, rdMolDescriptors.BCUT2D),
        ("RDKit EStateIndices", 0, EStateIndices),
        ("RDKit CalcAUTOCORR2D", 192, rdMolDescriptors.CalcAUTOCORR2D),
    ]
    print()
    print(f"{'RDKit peer':<20} {'values':>6} {'us/molecule':>12}   ({len(mols)} molecules)")
    for name, count, fn in peers:
        us = time_rdkit(fn, mols, args.reps)
        print(f"{name:<20} {count if count else 'atoms':>6} {us:>12.2f}")


if __name__ == "__main__":
    main()
