#!/usr/bin/env python3
"""Agreement of the everyday standards (MolecularWeight, ExactMass,
HeavyAtomMolWt, TPSA, FractionCSP3, NHOHCount, NOCount, NumValenceElectrons,
LabuteASA) with RDKit's descriptors of the same definition.

Every molecule that both parse is compared; a value agrees when it is within
--tol relative (absolute below 1) of RDKit's. The report gives, per file and
descriptor, the molecules compared, those that differ, the largest relative
difference and a few differing SMILES. Molecules whose aromatic atoms, aromatic
bonds or hydrogen counts the two toolkits perceive differently are counted apart
("perception"): their values differ for that reason, not by definition. The
exit status is 1 when any other molecule differs. RDKit is a comparison peer
only.

Usage:
  bench/check_standards_rdkit.py [FILE ...] [--lib PATH] [--limit N] [--every K] [--tol T] [--examples N]

FILE defaults to ../shared/data/zinc250k.smi and diverse.smi beside the
checkout, else samples/zinc_sample.smi; --every K takes every K-th line
(a sample for development); --lib defaults to build/release/libvorel.so.
"""

import argparse
import os
import sys

from smiles_file import load_smiles
from vorel_lib import REPO_ROOT, VorelLib, default_library

SHARED = os.path.join(REPO_ROOT, "..", "shared", "data")
SAMPLE_FILE = os.path.join(REPO_ROOT, "samples", "zinc_sample.smi")


def rdkit_functions():
    from rdkit.Chem import Descriptors, Lipinski, rdMolDescriptors
    return {
        "MolecularWeight": ("MolWt", Descriptors.MolWt),
        "ExactMass": ("ExactMolWt", Descriptors.ExactMolWt),
        "HeavyAtomMolWt": ("HeavyAtomMolWt", Descriptors.HeavyAtomMolWt),
        "TPSA": ("TPSA", rdMolDescriptors.CalcTPSA),
        "FractionCSP3": ("FractionCSP3", rdMolDescriptors.CalcFractionCSP3),
        "NHOHCount": ("NHOHCount", Lipinski.NHOHCount),
        "NOCount": ("NOCount", Lipinski.NOCount),
        "NumValenceElectrons": ("NumValenceElectrons", Descriptors.NumValenceElectrons),
        "LabuteASA": ("LabuteASA", rdMolDescriptors.CalcLabuteASA),
    }


def perception_differs(mol, aromatic_atoms, aromatic_bonds, hydrogens):
    """Why a molecule may differ for reasons outside these descriptors: the two
    toolkits perceive different aromatic atoms or bonds, or different hydrogen counts."""
    reasons = []
    if aromatic_atoms != sum(1 for a in mol.GetAtoms() if a.GetIsAromatic()) or \
            aromatic_bonds != sum(1 for b in mol.GetBonds() if b.GetIsAromatic()):
        reasons.append("aromaticity")
    if hydrogens != sum(a.GetTotalNumHs(includeNeighbors=True) for a in mol.GetAtoms()):
        reasons.append("hydrogens")
    return reasons


def relative_difference(ours, theirs):
    return abs(ours - theirs) / max(1.0, abs(theirs))


def compare_file(vorel, path, args):
    from rdkit import Chem, RDLogger
    RDLogger.DisableLog("rdApp.*")
    functions = rdkit_functions()
    names = list(functions)
    smiles = load_smiles(path, args.limit or None)[::args.every]
    ours = vorel.values(smiles, names + ["AromaticAtomCount", "AromaticBondCount", "HydrogenCount"])
    stats = {n: {"compared": 0, "differ": 0, "max": 0.0, "examples": [], "perception": 0} for n in names}
    for s, row in zip(smiles, ours):
        mol = Chem.MolFromSmiles(s)
        if row is None or mol is None:
            continue
        reasons = perception_differs(mol, row[-3], row[-2], row[-1])
        for name, value in zip(names, row):
            theirs = float(functions[name][1](mol))
            d = relative_difference(value, theirs)
            st = stats[name]
            st["compared"] += 1
            st["max"] = max(st["max"], d)
            if d > args.tol:
                st["differ"] += 1
                if reasons:
                    st["perception"] += 1
                elif len(st["examples"]) < args.examples:
                    st["examples"].append((s, value, theirs))
    return stats


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    defaults = [p for p in (os.path.join(SHARED, "zinc250k.smi"), os.path.join(SHARED, "diverse.smi"))
                if os.path.exists(p)] or [SAMPLE_FILE]
    ap.add_argument("files", nargs="*", default=defaults)
    ap.add_argument("--lib", default=default_library())
    ap.add_argument("--limit", type=int, default=0)
    ap.add_argument("--every", type=int, default=1)
    ap.add_argument("--tol", type=float, default=1e-6)
    ap.add_argument("--examples", type=int, default=3)
    args = ap.parse_args()
    if args.lib is None:
        sys.exit("no libvorel.so found: build the vorel target or pass --lib")
    vorel = VorelLib(args.lib)
    names = rdkit_functions()
    failed = False
    for path in args.files:
        stats = compare_file(vorel, path, args)
        print(f"\n{os.path.basename(path)}")
        print(f"{'descriptor':<22}{'RDKit':<22}{'compared':>9}{'differ':>8}{'perception':>11}{'max rel diff':>14}")
        for name, st in stats.items():
            print(f"{name:<22}{names[name][0]:<22}{st['compared']:>9}{st['differ']:>8}{st['perception']:>11}"
                  f"{st['max']:>14.3g}")
            for s, ours, theirs in st["examples"]:
                print(f"    {s}  vorel {ours!r}  RDKit {theirs!r}")
            failed = failed or st["differ"] > st["perception"]
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
