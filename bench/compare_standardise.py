#!/usr/bin/env python3
"""Time pyvorel's standardisation and canonical tautomers against RDKit, on the same SMILES, in one run.

Operations (text in, text out, one thread, the same harness for both):

  sanitize "complete"   pyvorel.sanitize(smiles) (unsalt, aromatize,
                        neutralize, normalize, validate); RDKit: MolFromSmiles,
                        rdMolStandardize.Cleanup, FragmentParent,
                        Uncharger().uncharge, MolToSmiles.
  canonical tautomer    pyvorel.canonical_tautomer(smiles) (one text per
                        family, hydrogen shifts followed to closure); RDKit:
                        MolFromSmiles, TautomerEnumerator().Canonicalize,
                        MolToSmiles.
  tautomer_canonical    the C function through the binding, which keeps the
                        input (its default options): for reference only, it
                        does less than RDKit's Canonicalize.

Each cell is the best of --reps passes; the passes of the two libraries
alternate, so a change in the machine's load hits both alike. The table gives
molecules per second and the pyvorel/RDKit ratio (above 1: pyvorel faster),
is printed, and is written as Markdown to bench/results/standardise_comparison.md
(or --output). RDKit is a comparison peer only: `pip install rdkit`.

Usage:
  bench/compare_standardise.py [FILE] [--limit N] [--tautomer-limit N] [--reps N] [--output PATH]

FILE defaults to ../shared/data/zinc250k.smi beside the checkout, else
samples/zinc_sample.smi. RDKit's canonical tautomer takes milliseconds per
molecule, hence the smaller default --tautomer-limit.
"""

import argparse
import datetime
import os
import platform
import sys
import time

from compare_python import cpu_model
from smiles_file import load_smiles

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED_FILE = os.path.join(REPO_ROOT, "..", "shared", "data", "zinc250k.smi")
SAMPLE_FILE = os.path.join(REPO_ROOT, "samples", "zinc_sample.smi")
DEFAULT_OUTPUT = os.path.join(REPO_ROOT, "bench", "results", "standardise_comparison.md")


# --- the operations, each a function over a list of SMILES returning failures --


def vorel_sanitize(batch):
    import pyvorel

    sanitize = pyvorel.sanitize
    failed = 0
    for smiles in batch:
        try:
            sanitize(smiles)
        except pyvorel.SmilesError:
            failed += 1
    return failed


def vorel_family_tautomer(batch):
    import pyvorel

    canonical_tautomer = pyvorel.canonical_tautomer
    failed = 0
    for smiles in batch:
        try:
            canonical_tautomer(smiles)
        except pyvorel.SmilesError:
            failed += 1
    return failed


def vorel_c_tautomer(batch):
    from pyvorel._vorel_ffi import ffi, lib

    buf = ffi.new("char[]", 512)
    failed = 0
    for smiles in batch:
        text = lib.tautomer_canonical(smiles.encode(), ffi.NULL, buf, 512)
        if text == ffi.NULL:
            failed += 1
        else:
            lib.free(text)
    return failed


def _rdkit_failures(batch, transform):
    """Reads each SMILES with RDKit, applies ``transform`` and writes SMILES; returns the failures."""
    from rdkit import Chem

    failed = 0
    for smiles in batch:
        try:
            mol = Chem.MolFromSmiles(smiles)
            if mol is None:
                failed += 1
                continue
            Chem.MolToSmiles(transform(mol))
        except Exception:  # RDKit raises on some structures; count, go on
            failed += 1
    return failed


def rdkit_standardise(batch):
    from rdkit.Chem.MolStandardize import rdMolStandardize

    uncharger = rdMolStandardize.Uncharger()
    return _rdkit_failures(
        batch, lambda mol: uncharger.uncharge(rdMolStandardize.FragmentParent(rdMolStandardize.Cleanup(mol)))
    )


def rdkit_tautomer(batch):
    from rdkit.Chem.MolStandardize import rdMolStandardize

    enumerator = rdMolStandardize.TautomerEnumerator()
    return _rdkit_failures(batch, enumerator.Canonicalize)


OPERATIONS = [
    # name, pyvorel, RDKit, pyvorel function, RDKit function, uses the tautomer limit
    ('sanitize "complete"', "pyvorel.sanitize", "Cleanup, FragmentParent, Uncharger, MolToSmiles",
     vorel_sanitize, rdkit_standardise, False),
    ("canonical tautomer", "pyvorel.canonical_tautomer", "TautomerEnumerator().Canonicalize, MolToSmiles",
     vorel_family_tautomer, rdkit_tautomer, True),
    ("tautomer_canonical (C, keeps the input)", "lib.tautomer_canonical", "TautomerEnumerator().Canonicalize",
     vorel_c_tautomer, rdkit_tautomer, True),
]


def best_rates(vorel_fn, rdkit_fn, smiles, reps):
    best = [None, None]
    failed = [0, 0]
    for _ in range(reps):
        for i, function in enumerate((vorel_fn, rdkit_fn)):
            start = time.perf_counter()
            failed[i] = function(smiles)
            seconds = time.perf_counter() - start
            best[i] = seconds if best[i] is None else min(best[i], seconds)
    return len(smiles) / best[0], len(smiles) / best[1], failed[0], failed[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("file", nargs="?", help="SMILES file (first field of each line)")
    parser.add_argument("--limit", type=int, default=5000, help="molecules for sanitize (0: all; default 5000)")
    parser.add_argument("--tautomer-limit", type=int, default=1000,
                        help="molecules for the tautomer rows (default 1000)")
    parser.add_argument("--reps", type=int, default=3, help="passes per cell, best kept (default 3)")
    parser.add_argument("--output", default=DEFAULT_OUTPUT, help="Markdown table to write ('-': none)")
    args = parser.parse_args()

    path = args.file or (SHARED_FILE if os.path.isfile(SHARED_FILE) else SAMPLE_FILE)
    smiles = load_smiles(path, args.limit)
    tautomer_smiles = load_smiles(path, args.tautomer_limit)

    import pyvorel

    try:
        import rdkit
        from rdkit import RDLogger

        RDLogger.DisableLog("rdApp.*")
    except ImportError:
        sys.exit("RDKit is needed for the comparison: pip install rdkit")

    load_before = os.getloadavg()[0]
    for _, _, _, vorel_fn, rdkit_fn, _ in OPERATIONS:  # warm-up outside the timings
        vorel_fn(smiles[:50])
        rdkit_fn(smiles[:50])

    rows = []
    for name, _, _, vorel_fn, rdkit_fn, tautomers in OPERATIONS:
        items = tautomer_smiles if tautomers else smiles
        vorel_rate, rdkit_rate, vorel_failed, rdkit_failed = best_rates(vorel_fn, rdkit_fn, items, args.reps)
        rows.append((name, len(items), vorel_rate, rdkit_rate, vorel_failed, rdkit_failed))
        print(f"{name:40s} pyvorel {vorel_rate:>9,.0f}/s  RDKit {rdkit_rate:>7,.0f}/s"
              f"  ratio {vorel_rate / rdkit_rate:6.1f}", file=sys.stderr)

    lines = [
        "# pyvorel and RDKit: standardisation and canonical tautomers",
        "",
        f"Produced by `bench/compare_standardise.py` on {datetime.date.today().isoformat()}: SMILES from "
        f"`{os.path.relpath(path, REPO_ROOT)}`, one thread, best of {args.reps} passes per cell.",
        f"Machine: {cpu_model()}, {os.cpu_count()} CPUs; Python {platform.python_version()}; "
        f"pyvorel {pyvorel.__version__}; RDKit {rdkit.__version__}. "
        f"Load average (1 min): {load_before:.1f} before the run, {os.getloadavg()[0]:.1f} after it.",
        "",
    ]
    for name, vorel_what, rdkit_what, _, _, _ in OPERATIONS:
        lines.append(f"- {name}: pyvorel `{vorel_what}`; RDKit {rdkit_what}.")
    lines += [
        "",
        "| operation | molecules | pyvorel molecules/s | RDKit molecules/s | pyvorel / RDKit | failed (pyvorel / RDKit) |",
        "| --- | ---: | ---: | ---: | ---: | ---: |",
    ]
    for name, count, vorel_rate, rdkit_rate, vorel_failed, rdkit_failed in rows:
        lines.append(f"| {name} | {count:,} | {vorel_rate:,.0f} | {rdkit_rate:,.0f} | {vorel_rate / rdkit_rate:.1f} |"
                     f" {vorel_failed} / {rdkit_failed} |")
    table = "\n".join(lines) + "\n"
    print(table)
    if args.output != "-":
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(table)


if __name__ == "__main__":
    main()
