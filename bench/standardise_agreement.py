#!/usr/bin/env python3
"""How often pyvorel's sanitize "complete" and RDKit's standardiser give the same molecule, and why they differ.

pyvorel: pyvorel.sanitize(smiles) with the "complete" preset (metal
disconnection, salt removal with its table of counter-ions and solvents,
nitro normalisation, neutralisation, aromaticity). RDKit:
rdMolStandardize.Cleanup (which disconnects metals), FragmentParent and
Uncharger().uncharge. Both results are written by RDKit as canonical SMILES
and compared as text; RDKit is a comparison peer only (`pip install rdkit`).

Every difference is put in the first class that explains it:

  stereo only        the same once stereo marks are dropped
  sulfoxide spelling the same once RDKit's charge-separated sulfoxides
                     [S+][O-] are written S=O, as pyvorel writes them
  charge only        the same once RDKit's uncharger runs on both and charges
                     are ignored (an ion pair or zwitterion that one side
                     keeps charged)
  other fragment     the two results have different heavy-atom formulas
                     (a different parent fragment or counter-ion choice)
  tautomer/bonds     the same formula and connectivity of heavy atoms, other
                     bond orders or hydrogen placement
  unreadable         RDKit cannot read pyvorel's text
  other              anything else

Both sanitize loops are timed in the same run. Usage:
  bench/standardise_agreement.py [--zinc N] [--examples N] [--output PATH]
"""

import argparse
import collections
import datetime
import os
import sys
import time

from smiles_file import load_smiles

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(REPO_ROOT, "..", "shared", "data")
SAMPLE_FILE = os.path.join(REPO_ROOT, "samples", "zinc_sample.smi")
DEFAULT_OUTPUT = os.path.join(REPO_ROOT, "bench", "results", "standardise_agreement.md")


def rdkit_standardise(smiles):
    from rdkit import Chem
    from rdkit.Chem.MolStandardize import rdMolStandardize

    mol = Chem.MolFromSmiles(smiles)
    if mol is None:
        return None
    mol = rdMolStandardize.Cleanup(mol)
    mol = rdMolStandardize.FragmentParent(mol)
    return rdMolStandardize.Uncharger().uncharge(mol)


def vorel_standardise(smiles):
    import pyvorel

    try:
        return pyvorel.sanitize(smiles)
    except pyvorel.SmilesError:
        return None


def heavy_formula(mol):
    counts = collections.Counter(a.GetSymbol() for a in mol.GetAtoms() if a.GetAtomicNum() != 1)
    return tuple(sorted(counts.items()))


def skeleton(mol):
    """Canonical SMILES of the heavy-atom graph with every bond single and no charges, hydrogens or stereo."""
    from rdkit import Chem

    rw = Chem.RWMol(Chem.RemoveHs(mol, sanitize=False))
    for atom in rw.GetAtoms():
        atom.SetFormalCharge(0)
        atom.SetIsAromatic(False)
        atom.SetNoImplicit(True)
        atom.SetNumExplicitHs(0)
    for bond in rw.GetBonds():
        bond.SetBondType(Chem.BondType.SINGLE)
        bond.SetIsAromatic(False)
    return Chem.MolToSmiles(rw, isomericSmiles=False)


def sulfoxides_double_bonded(mol):
    """A copy with every [S+]-[O-] written S=O (the form pyvorel keeps)."""
    from rdkit import Chem

    rw = Chem.RWMol(mol)
    for bond in rw.GetBonds():
        a, b = bond.GetBeginAtom(), bond.GetEndAtom()
        if a.GetSymbol() == "O":
            a, b = b, a
        if (a.GetSymbol() == "S" and b.GetSymbol() == "O" and a.GetFormalCharge() == 1 and b.GetFormalCharge() == -1
                and bond.GetBondType() == Chem.BondType.SINGLE):
            bond.SetBondType(Chem.BondType.DOUBLE)
            a.SetFormalCharge(0)
            b.SetFormalCharge(0)
    Chem.SanitizeMol(rw)
    return rw


def same_with_sulfoxides_double_bonded(ours, theirs):
    from rdkit import Chem

    try:
        return Chem.MolToSmiles(sulfoxides_double_bonded(ours)) == Chem.MolToSmiles(sulfoxides_double_bonded(theirs))
    except Exception:  # a copy RDKit cannot sanitise is no match
        return False


def classify(vorel_text, rdkit_mol):
    from rdkit import Chem
    from rdkit.Chem.MolStandardize import rdMolStandardize

    ours = Chem.MolFromSmiles(vorel_text)
    if ours is None:
        return "unreadable"
    theirs = Chem.MolToSmiles(rdkit_mol)
    if Chem.MolToSmiles(ours) == theirs:
        return "same"
    if Chem.MolToSmiles(ours, isomericSmiles=False) == Chem.MolToSmiles(rdkit_mol, isomericSmiles=False):
        return "stereo only"
    uncharger = rdMolStandardize.Uncharger()
    a, b = uncharger.uncharge(Chem.Mol(ours)), uncharger.uncharge(Chem.Mol(rdkit_mol))
    if Chem.MolToSmiles(a, isomericSmiles=False) == Chem.MolToSmiles(b, isomericSmiles=False):
        return "charge only"
    if same_with_sulfoxides_double_bonded(ours, rdkit_mol):
        return "sulfoxide spelling"
    if heavy_formula(ours) != heavy_formula(rdkit_mol):
        return "other fragment"
    if skeleton(ours) == skeleton(rdkit_mol):
        return "tautomer/bonds"
    return "other"


def compare(name, smiles, examples):
    from rdkit import Chem

    start = time.perf_counter()
    ours = [vorel_standardise(s) for s in smiles]
    vorel_seconds = time.perf_counter() - start
    start = time.perf_counter()
    theirs = []
    for s in smiles:
        try:
            mol = rdkit_standardise(s)
            theirs.append(mol)
            if mol is not None:
                Chem.MolToSmiles(mol)
        except Exception:  # RDKit raises on some structures: counted as a failure
            theirs.append(None)
    rdkit_seconds = time.perf_counter() - start

    classes = collections.Counter()
    shown = collections.defaultdict(list)
    compared = 0
    for s, v, r in zip(smiles, ours, theirs):
        if v is None or r is None:
            classes["failed (pyvorel)" if v is None else "failed (RDKit)"] += 1
            continue
        compared += 1
        c = classify(v, r)
        classes[c] += 1
        if c != "same" and len(shown[c]) < examples:
            shown[c].append((s, v, Chem.MolToSmiles(r)))
    return {
        "name": name, "count": len(smiles), "compared": compared, "classes": classes, "examples": shown,
        "vorel_rate": len(smiles) / vorel_seconds, "rdkit_rate": len(smiles) / rdkit_seconds,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--zinc", type=int, default=5000, help="ZINC molecules (default 5000)")
    parser.add_argument("--examples", type=int, default=5, help="examples listed per class (default 5)")
    parser.add_argument("--output", default=DEFAULT_OUTPUT, help="Markdown report to write ('-': none)")
    args = parser.parse_args()

    try:
        import rdkit
        from rdkit import RDLogger

        RDLogger.DisableLog("rdApp.*")
    except ImportError:
        sys.exit("RDKit is needed for the comparison: pip install rdkit")
    import pyvorel

    sets = []
    diverse = os.path.join(DATA, "diverse.smi")
    zinc = os.path.join(DATA, "zinc250k.smi")
    if os.path.isfile(diverse):
        sets.append(("diverse.smi", load_smiles(diverse)))
    sets.append(("zinc250k.smi" if os.path.isfile(zinc) else "zinc_sample.smi",
                 load_smiles(zinc if os.path.isfile(zinc) else SAMPLE_FILE, args.zinc)))

    results = [compare(name, smiles, args.examples) for name, smiles in sets]
    lines = [
        "# pyvorel sanitize \"complete\" and RDKit's standardiser: agreement",
        "",
        f"Produced by `bench/standardise_agreement.py` on {datetime.date.today().isoformat()}; "
        f"pyvorel {pyvorel.__version__}, RDKit {rdkit.__version__}. RDKit: Cleanup, FragmentParent, Uncharger. "
        "Both results compared as RDKit canonical SMILES.",
        "",
        "| set | molecules | compared | same molecule | pyvorel molecules/s | RDKit molecules/s | ratio |",
        "| --- | ---: | ---: | ---: | ---: | ---: | ---: |",
    ]
    for r in results:
        same = r["classes"]["same"]
        lines.append(f"| {r['name']} | {r['count']:,} | {r['compared']:,} | {same:,} ({100 * same / r['compared']:.1f}%) |"
                     f" {r['vorel_rate']:,.0f} | {r['rdkit_rate']:,.0f} | {r['vorel_rate'] / r['rdkit_rate']:.1f} |")
    for r in results:
        lines += ["", f"## {r['name']}: differences by class", ""]
        for c, n in r["classes"].most_common():
            if c != "same":
                lines.append(f"- {c}: {n}")
        for c, rows in r["examples"].items():
            lines += ["", f"### {c}", "", "| input | pyvorel | RDKit |", "| --- | --- | --- |"]
            lines += [f"| `{s}` | `{v}` | `{t}` |" for s, v, t in rows]
    report = "\n".join(lines) + "\n"
    print(report)
    if args.output != "-":
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(report)


if __name__ == "__main__":
    main()
