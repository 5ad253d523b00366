#!/usr/bin/env python3
"""Time every vorel descriptor against RDKit's full descriptor list, in one run.

On the same molecules, on one thread:

  vorel (C)       descriptors_compute_all through the extension module, on a
                  molecule parsed once per input (the library's own cost: no
                  Python objects per value);
  vorel (Python)  pyvorel.descriptors.compute_many(..., threads=1): canonical
                  SMILES, parse, compute all, every value turned into a Python
                  int or float;
  RDKit           Chem.MolFromSmiles, then Descriptors.CalcMolDescriptors (its
                  whole descriptor list).

Each is the best of --reps passes. The report gives microseconds per molecule,
microseconds per descriptor, molecules per second and the ratio to RDKit
(above 1: vorel faster). RDKit is a comparison peer only: `pip install rdkit`.

Usage:
  bench/compare_descriptors.py [FILE] [--limit N] [--reps N]

FILE defaults to ../shared/data/zinc250k.smi beside the checkout, else
samples/zinc_sample.smi.
"""

import argparse
import os
import sys
import time

from smiles_file import load_smiles

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED_FILE = os.path.join(REPO_ROOT, "..", "shared", "data", "zinc250k.smi")
SAMPLE_FILE = os.path.join(REPO_ROOT, "samples", "zinc_sample.smi")


def best_of(reps, fn):
    best = float("inf")
    for _ in range(reps):
        start = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - start)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("file", nargs="?", default=SHARED_FILE if os.path.exists(SHARED_FILE) else SAMPLE_FILE)
    parser.add_argument("--limit", type=int, default=2000)
    parser.add_argument("--reps", type=int, default=3)
    args = parser.parse_args()

    import pyvorel
    from pyvorel import descriptors
    from pyvorel._vorel_ffi import ffi, lib

    smiles = load_smiles(args.file, args.limit or None)
    count = lib.descriptor_count()
    molecules = [lib.smiles_to_molecule(s.encode(), ffi.NULL, 0) for s in smiles]
    molecules = [m for m in molecules if m != ffi.NULL]
    names = ffi.new("const char *[]", count)
    values = ffi.new("descriptor_value_t[]", count)

    def vorel_c():
        for mol in molecules:
            lib.descriptors_compute_all(mol, names, values, count)

    def vorel_python():
        descriptors.compute_many(smiles, threads=1)

    rows = [("vorel (C)", count, len(molecules), best_of(args.reps, vorel_c)),
            ("vorel (Python)", count, len(smiles), best_of(args.reps, vorel_python))]
    for mol in molecules:
        lib.molecule_free(mol)

    try:
        from rdkit import Chem, RDLogger
        from rdkit.Chem import Descriptors

        RDLogger.DisableLog("rdApp.*")
        rd_count = len(Descriptors._descList)

        def rdkit():
            for s in smiles:
                mol = Chem.MolFromSmiles(s)
                if mol is not None:
                    Descriptors.CalcMolDescriptors(mol)

        rdkit_reps = max(1, min(args.reps, 2))
        rows.append(("RDKit", rd_count, len(smiles), best_of(rdkit_reps, rdkit)))
    except ImportError:
        print("RDKit is not installed: vorel only", file=sys.stderr)

    print(f"{len(smiles)} molecules from {os.path.basename(args.file)}, pyvorel {pyvorel.__version__}, one thread")
    print(f"{'':16} {'descriptors':>11} {'us/mol':>10} {'us/desc':>8} {'mol/s':>10} {'vs RDKit':>9}")
    rdkit_per_mol = rows[-1][3] / rows[-1][2] if rows[-1][0] == "RDKit" else None
    for label, n_desc, n_mol, seconds in rows:
        per_mol = seconds / max(n_mol, 1)
        ratio = f"{rdkit_per_mol / per_mol:8.1f}x" if rdkit_per_mol else ""
        print(f"{label:16} {n_desc:11d} {per_mol * 1e6:10.1f} {per_mol * 1e6 / max(n_desc, 1):8.3f} "
              f"{1 / per_mol:10.0f} {ratio:>9}")


if __name__ == "__main__":
    main()
