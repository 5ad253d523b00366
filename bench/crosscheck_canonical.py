#!/usr/bin/env python3
"""Cross-check canonical SMILES uniqueness against RDKit on the same molecules.

Canonical texts must be one per molecule and different for different
molecules. Over a SMILES file this lists:
  - merged: inputs that share a vorel canonical text while RDKit's canonical
    SMILES of them differ (vorel may be merging different molecules);
  - split:  inputs that share an RDKit canonical SMILES while vorel's texts
    differ (vorel may be giving one molecule two texts).
Differences of aromaticity or stereo model between the toolkits show up here
too; each listed group needs an explanation, not hiding.

Loads the shared library built by CMake (build*/libvorel.so) through ctypes;
RDKit (pip install rdkit) is a comparison peer only.

Usage: bench/crosscheck_canonical.py [FILE ...] [--lib PATH] [--limit N] [--show N]
"""

import argparse
import ctypes
import os
import sys
from collections import defaultdict

from smiles_file import load_smiles
from vorel_lib import load_canonicalizer

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_FILES = [os.path.join(REPO_ROOT, "..", "shared", "data", name) for name in ("diverse.smi", "zinc250k.smi")]



def vorel_canonical(lib, smiles):
    err = ctypes.create_string_buffer(256)
    ptr = lib.smiles_canonicalize(smiles.encode(), None, err, len(err))
    if not ptr:
        return None
    text = ctypes.string_at(ptr).decode()
    lib.free(ptr)
    return text


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("files", nargs="*", default=DEFAULT_FILES)
    ap.add_argument("--lib")
    ap.add_argument("--limit", type=int, default=0)
    ap.add_argument("--show", type=int, default=10)
    args = ap.parse_args()
    from rdkit import Chem, RDLogger
    RDLogger.DisableLog("rdApp.*")
    lib = load_canonicalizer(args.lib)

    by_vorel, by_rdkit = defaultdict(set), defaultdict(set)
    pairs = {}
    for path in args.files:
        for smi in load_smiles(path, args.limit):
            mol = Chem.MolFromSmiles(smi)
            v = vorel_canonical(lib, smi)
            if mol is None or v is None:
                continue
            r = Chem.MolToSmiles(mol)
            pairs[smi] = (v, r)
            by_vorel[v].add(r)
            by_rdkit[r].add(v)
    merged = {v: rs for v, rs in by_vorel.items() if len(rs) > 1}
    split = {r: vs for r, vs in by_rdkit.items() if len(vs) > 1}
    print(f"{len(pairs)} molecules compared; {len(by_vorel)} vorel texts, {len(by_rdkit)} RDKit texts")
    print(f"merged (one vorel text, several RDKit texts): {len(merged)}")
    for v, rs in list(merged.items())[: args.show]:
        print(f"  {v}\n    RDKit: {' | '.join(sorted(rs))}")
    print(f"split (one RDKit text, several vorel texts): {len(split)}")
    for r, vs in list(split.items())[: args.show]:
        print(f"  RDKit {r}\n    vorel: {' | '.join(sorted(vs))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
