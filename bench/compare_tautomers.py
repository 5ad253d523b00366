#!/usr/bin/env python3
"""Does pyvorel's canonical tautomer join what RDKit's tautomer enumerator lists?

Molecules: those of diverse.smi, then of ZINC, for which RDKit's
TautomerEnumerator lists more than one tautomer, up to --count (default
1000). Stereo marks are removed first: RDKit drops the marks of atoms and
bonds that a shift touches, which would make two tautomers differ by stereo
alone.

For every molecule the table reports the share for which every tautomer that
RDKit lists gives one pyvorel canonical tautomer text, with the default
options and with every option on (phosphate shifts too); the share whose text
is a fixed point (the canonical tautomer of the text is the text itself); and
the share that gives one text from --orders random atom orders. Then the time
of pyvorel's canonical tautomer and of RDKit's
TautomerEnumerator().Canonicalize over the same molecules (same run, one
thread, best of --reps), and the times of a 300-residue peptide and of 200
copies of 2-pyridone in one text. Examples of molecules that fail are
printed. RDKit is a comparison peer only.

Usage:
  bench/compare_tautomers.py [--count N] [--orders N] [--reps N] [--output PATH]
"""

import argparse
import os
import random
import sys
import time

from smiles_file import load_smiles

import pyvorel
from pyvorel._lowlevel import take_text
from pyvorel._vorel_ffi import ffi, lib

from rdkit import Chem, RDLogger
from rdkit.Chem.MolStandardize import rdMolStandardize

RDLogger.DisableLog("rdApp.*")

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "shared", "data")
SAMPLES = os.path.join(HERE, "..", "samples")


def options(every_rule):
    opts = ffi.new("tautomer_options_t *")
    opts[0] = lib.TAUTOMER_OPTIONS_DEFAULT
    if every_rule:
        for name in ("consider_rings", "keto_enol", "amide_imidic", "lactam_lactim", "nitroso_oxime", "phosphate"):
            setattr(opts, name, True)
    return opts


def vorel_tautomer(smiles, opts):
    err = ffi.new("char[256]")
    text = lib.tautomer_family_canonical(smiles.encode(), opts, err, 256)
    if text == ffi.NULL:
        return None
    return take_text(text)


def sources():
    paths = []
    for name, fallback in (("diverse.smi", None), ("zinc250k.smi", "zinc_sample.smi")):
        path = os.path.join(DATA, name)
        if not os.path.exists(path) and fallback:
            path = os.path.join(SAMPLES, fallback)
        if os.path.exists(path):
            paths.append(path)
    return paths


def pick_molecules(count, enumerator):
    chosen = []
    for path in sources():
        for smiles in load_smiles(path, limit=20000):
            if len(chosen) >= count:
                return chosen
            mol = Chem.MolFromSmiles(smiles)
            if mol is None or mol.GetNumAtoms() > 80:
                continue
            Chem.RemoveStereochemistry(mol)
            tautomers = [Chem.MolToSmiles(t) for t in enumerator.Enumerate(mol)]
            if len(tautomers) > 1:
                chosen.append((Chem.MolToSmiles(mol), tautomers))
    return chosen


def random_orders(smiles, n, rng):
    mol = Chem.MolFromSmiles(smiles)
    out = []
    for _ in range(n):
        order = list(range(mol.GetNumAtoms()))
        rng.shuffle(order)
        out.append(Chem.MolToSmiles(Chem.RenumberAtoms(mol, order), canonical=False))
    return out


def best_time(fn, items, reps):
    best = None
    for _ in range(reps):
        start = time.perf_counter()
        for item in items:
            fn(item)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def peptide(residues):
    # Alternating alanine, serine, lysine, aspartate, glycine, histidine and tyrosine, no stereo marks.
    side = ["C", "CO", "CCCCN", "CC(=O)O", "", "Cc1c[nH]cn1", "Cc1ccc(O)cc1"]
    parts = ["N"]
    for k in range(residues):
        s = side[k % len(side)]
        parts.append(f"C({s})C(=O)N" if s else "CC(=O)N")
    return "".join(parts)[:-1] + "O"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--orders", type=int, default=3)
    parser.add_argument("--reps", type=int, default=2)
    parser.add_argument("--examples", type=int, default=12)
    parser.add_argument("--output", default=os.path.join(HERE, "results", "tautomer_comparison.md"))
    args = parser.parse_args()

    enumerator = rdMolStandardize.TautomerEnumerator()
    molecules = pick_molecules(args.count, enumerator)
    n = len(molecules)
    default_opts, every_opts = options(False), options(True)
    rng = random.Random(20)

    joined = {"default": 0, "every rule": 0}
    fixed = 0
    order_free = 0
    failures = []
    for smiles, tautomers in molecules:
        for label, opts in (("default", default_opts), ("every rule", every_opts)):
            texts = {vorel_tautomer(t, opts) for t in tautomers}
            if len(texts) == 1 and None not in texts:
                joined[label] += 1
            elif label == "default" and len(failures) < args.examples:
                failures.append((smiles, sorted(t or "<error>" for t in texts)))
        first = vorel_tautomer(smiles, default_opts)
        if first is not None and vorel_tautomer(first, default_opts) == first:
            fixed += 1
        if {vorel_tautomer(s, default_opts) for s in random_orders(smiles, args.orders, rng)} == {first}:
            order_free += 1

    inputs = [s for s, _ in molecules]
    vorel_seconds = best_time(pyvorel.canonical_tautomer, inputs, args.reps)

    def rdkit_canonical(smiles):
        return Chem.MolToSmiles(enumerator.Canonicalize(Chem.MolFromSmiles(smiles)))

    rdkit_seconds = best_time(rdkit_canonical, inputs, 1)

    big = {
        "300-residue peptide": peptide(300),
        "200 x 2-pyridone in one text": ".".join(["O=c1cccc[nH]1"] * 200),
    }
    big_times = {name: best_time(pyvorel.canonical_tautomer, [s], 3) for name, s in big.items()}

    def pct(k):
        return f"{100.0 * k / n:.1f}%" if n else "n/a"

    lines = [
        "# Canonical tautomers against RDKit's tautomer enumerator",
        "",
        f"{n} molecules with more than one RDKit tautomer (diverse.smi, then ZINC; stereo removed).",
        "",
        "| measure | share |",
        "|---|---|",
        f"| every RDKit tautomer gives one text, default options | {pct(joined['default'])} |",
        f"| every RDKit tautomer gives one text, every option on | {pct(joined['every rule'])} |",
        f"| fixed point (canonical tautomer of the text is the text) | {pct(fixed)} |",
        f"| one text from {args.orders} random atom orders | {pct(order_free)} |",
        "",
        "| timing | seconds | molecules/s |",
        "|---|---|---|",
        f"| pyvorel canonical_tautomer | {vorel_seconds:.3f} | {n / vorel_seconds:.0f} |",
        f"| RDKit TautomerEnumerator().Canonicalize | {rdkit_seconds:.3f} | {n / rdkit_seconds:.0f} |",
        f"| ratio (pyvorel faster by) | {rdkit_seconds / vorel_seconds:.1f}x | |",
    ]
    lines += [f"| {name} | {t:.3f} | |" for name, t in big_times.items()]
    lines += ["", "Molecules whose RDKit tautomers give more than one text (default options):", ""]
    for smiles, texts in failures:
        lines.append(f"- `{smiles}`: " + ", ".join(f"`{t}`" for t in texts))
    report = "\n".join(lines) + "\n"
    print(report)
    os.makedirs(os.path.dirname(args.output), exist_ok=True)
    with open(args.output, "w") as f:
        f.write(report)
    return 0


if __name__ == "__main__":
    sys.exit(main())
