#!/usr/bin/env python3
"""Cost per molecule of the logp, solubility, topology, logd74, chi and zagreb
families beside RDKit's Crippen logP and its connectivity and kappa indices,
in one run, on one thread (process CPU time, best of --reps passes).

vorel: the shared library (ctypes, libvorel.so of a build directory); each
molecule is parsed once, then descriptors_compute_batch computes a family's
registered descriptors in one call per molecule. Rows: each family alone (it
pays for the per-molecule data it needs), and all six together (shared data
paid once, as in a full run). The cost of an empty call (one descriptor of a
cached family on the same molecule) is subtracted.

RDKit (comparison peer only, `pip install rdkit`): on pre-parsed molecules,
Crippen logP (recomputed, not the value RDKit keeps on the molecule); its
C++ Chi0n..Chi4n, Chi0v..Chi4v and Kappa1..3; and its Python-level Chi0, Chi1
and BalabanJ.

--sweep also computes every value of these families for every molecule and
counts values that are not finite (run by hand over the whole ZINC file and
the diverse set).

Usage:
  bench/compare_descriptors_f7.py [FILE] [--lib PATH] [--limit N] [--reps N] [--sweep]

FILE defaults to ../shared/data/zinc250k.smi beside the checkout, else
samples/zinc_sample.smi; --lib defaults to
build/release/libvorel.so.
"""

import argparse
import ctypes
import math
import os
import sys
import time

from smiles_file import load_smiles

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED_FILE = os.path.join(REPO_ROOT, "..", "shared", "data", "zinc250k.smi")
SAMPLE_FILE = os.path.join(REPO_ROOT, "samples", "zinc_sample.smi")
FAMILIES = [("logp", "WCLogP", "voLogP"), ("solubility", "CLogS", "CLogS"), ("topology", "Chi0", "RandicIndex"),
            ("logd74", "voLogD74", "voLogD74"), ("chi", "Chi2", "Kappa3"), ("zagreb", "Zagreb_M1", "AvgZagreb_M1")]


class DescriptorDef(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char * 64), ("name_lower", ctypes.c_char * 64),
                ("description", ctypes.c_char * 128), ("category", ctypes.c_int), ("value_type", ctypes.c_int),
                ("compute", ctypes.c_void_p), ("user_data", ctypes.c_void_p), ("registered", ctypes.c_bool)]


class Value(ctypes.Union):
    _fields_ = [("i", ctypes.c_int64), ("d", ctypes.c_double)]


def load_library(path):
    lib = ctypes.CDLL(path)
    lib.smiles_to_molecule.restype = ctypes.c_void_p
    lib.smiles_to_molecule.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.molecule_free.argtypes = [ctypes.c_void_p]
    lib.descriptor_get_all.argtypes = [ctypes.POINTER(ctypes.POINTER(DescriptorDef)), ctypes.c_int]
    lib.descriptors_compute_batch.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_int,
                                              ctypes.POINTER(Value)]
    lib.descriptors_init()
    return lib


def family_names(lib):
    count = lib.descriptor_count()
    defs = (ctypes.POINTER(DescriptorDef) * count)()
    lib.descriptor_get_all(defs, count)
    records = [(defs[i].contents.name.decode(), defs[i].contents.value_type) for i in range(count)]
    names = [r[0] for r in records]
    out = {}
    for family, first, last in FAMILIES:
        if first not in names or last not in names:
            continue
        a, b = names.index(first), names.index(last)
        out[family] = records[a:b + 1]
    return out


def best_of(reps, fn):
    # Process CPU time: a shared, loaded machine inflates wall time unevenly.
    best = float("inf")
    for _ in range(reps):
        start = time.process_time()
        fn()
        best = min(best, time.process_time() - start)
    return best


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("file", nargs="?", default=SHARED_FILE if os.path.exists(SHARED_FILE) else SAMPLE_FILE)
    default_lib = next((p for p in (os.path.join(REPO_ROOT, d, "libvorel.so") for d in ("build/release",))
                        if os.path.exists(p)), None)
    ap.add_argument("--lib", default=default_lib)
    # A parsed molecule holds a few hundred kilobytes (bond records are large):
    # keep the timed set small.
    ap.add_argument("--limit", type=int, default=1000)
    ap.add_argument("--sweep-file", action="append", default=[],
                    help="with --sweep: files to sweep (default FILE); every line is read")
    ap.add_argument("--reps", type=int, default=3)
    ap.add_argument("--sweep", action="store_true")
    args = ap.parse_args()
    if args.lib is None:
        sys.exit("no libvorel.so found: build the vorel target or pass --lib")

    lib = load_library(args.lib)
    families = family_names(lib)
    smiles = load_smiles(args.file, args.limit or None)
    mols = [lib.smiles_to_molecule(s.encode(), None, 0) for s in smiles]
    pairs = [(s, m) for s, m in zip(smiles, mols) if m]

    def batch_of(records):
        names = (ctypes.c_char_p * len(records))(*[r[0].encode() for r in records])
        return names, (Value * len(records))(), len(records)

    def run(records):
        names, values, n = batch_of(records)
        compute = lib.descriptors_compute_batch

        def go():
            for _, m in pairs:
                compute(m, names, n, values)
        return go

    # Call overhead: the same cached value of the same molecule, again and again.
    names, values, _ = batch_of([("Zagreb_M1", 1)])
    first = pairs[0][1]
    overhead = best_of(args.reps, lambda: [lib.descriptors_compute_batch(first, names, 1, values)
                                           for _ in range(len(pairs))]) / len(pairs)

    rows = []
    for family, records in families.items():
        t = best_of(args.reps, run(records)) / len(pairs) - overhead
        rows.append((f"vorel {family}", len(records), t))
    everything = [r for records in families.values() for r in records]
    t_all = best_of(args.reps, run(everything)) / len(pairs) - overhead
    rows.append(("vorel all six", len(everything), t_all))

    try:
        from rdkit import Chem, RDLogger
        from rdkit.Chem import GraphDescriptors, rdMolDescriptors as rd

        RDLogger.DisableLog("rdApp.*")
        rd_mols = [m for m in (Chem.MolFromSmiles(s) for s, _ in pairs) if m is not None]
        native = [rd.CalcChi0n, rd.CalcChi1n, rd.CalcChi2n, rd.CalcChi3n, rd.CalcChi4n, rd.CalcChi0v,
                  rd.CalcChi1v, rd.CalcChi2v, rd.CalcChi3v, rd.CalcChi4v, rd.CalcKappa1, rd.CalcKappa2,
                  rd.CalcKappa3]
        python_level = [GraphDescriptors.Chi0, GraphDescriptors.Chi1, GraphDescriptors.BalabanJ]

        def rd_logp():
            # force: RDKit keeps the result on the molecule after the first call
            for m in rd_mols:
                rd.CalcCrippenDescriptors(m, force=True)

        def over(functions):
            def go():
                for m in rd_mols:
                    for f in functions:
                        f(m)
            return go
        rows.append(("RDKit Crippen logP", 1, best_of(args.reps, rd_logp) / len(rd_mols)))
        rows.append(("RDKit chi n/v, kappa", len(native), best_of(args.reps, over(native)) / len(rd_mols)))
        rows.append(("RDKit Chi0, Chi1, J (py)", len(python_level),
                     best_of(args.reps, over(python_level)) / len(rd_mols)))
    except ImportError:
        print("RDKit is not installed: vorel only", file=sys.stderr)

    print(f"{len(pairs)} molecules from {os.path.basename(args.file)} ({len(smiles) - len(pairs)} unparsed), "
          f"one thread, CPU time, best of {args.reps}; ctypes call overhead {overhead * 1e6:.2f} us subtracted")
    print(f"{'':26} {'descriptors':>11} {'us/mol':>9} {'us/desc':>8}")
    for label, n, t in rows:
        print(f"{label:26} {n:11d} {t * 1e6:9.2f} {t * 1e6 / max(n, 1):8.3f}")

    if args.sweep:
        names, values, n = batch_of(everything)
        for path in args.sweep_file or [args.file]:
            bad = {}
            swept = unparsed = 0
            for s in load_smiles(path):
                m = lib.smiles_to_molecule(s.encode(), None, 0)
                if not m:
                    unparsed += 1
                    continue
                swept += 1
                status = lib.descriptors_compute_batch(m, names, n, values)
                if status != 0:
                    bad.setdefault(f"status {status}", []).append(s)
                else:
                    for k, (name, value_type) in enumerate(everything):
                        if value_type == 1 and not math.isfinite(values[k].d):
                            bad.setdefault(name, []).append(s)
                lib.molecule_free(m)
            print(f"sweep {os.path.basename(path)}: {swept} molecules ({unparsed} unparsed) x {n} values; "
                  f"not finite or failed: {sum(len(v) for v in bad.values())}")
            for name, lst in sorted(bad.items()):
                print(f"  {name}: {len(lst)} e.g. {lst[:3]}")

    for _, m in pairs:
        lib.molecule_free(m)


if __name__ == "__main__":
    main()
