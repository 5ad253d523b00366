"""One canonical text per large molecule, however it is spelled, and the
same molecule to RDKit.

Builds large molecules (polymers of random drug-like units joined by single
bonds, plus regular shapes: chains, rings, ladders, dendrimers, polyenes,
many identical fragments), writes each in several random atom orders,
aromatic and Kekule (RDKit writes the spellings), canonicalises every
spelling with vorel and checks that all give one text, and that RDKit reads
that text as the input molecule (same RDKit canonical SMILES).

    python3 bench/large_canonical_check.py --molecules 40 --units 60
"""

import argparse
import os
import random
import sys
import time

from rdkit import Chem, RDLogger

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorel_lib import REPO_ROOT, load_canonicalizer  # noqa: E402

RDLogger.DisableLog("rdApp.*")

SHAPES = {
    "chain": lambda k: "C" * k,
    "ring": lambda k: "C1" + "C" * (k - 2) + "C1",
    "aromatic ring": lambda k: "c1" + "c" * (2 * (k // 2) - 2) + "c1",
    "dendrimer": lambda k: "C" + "C(CC)(CC)" * (k // 5) + "C",
    "polyene": lambda k: "C" + "/C=C/C" * (k // 3) + "C",
    "chiral chain": lambda k: "C" + "[C@H](O)" * (k // 2) + "C",
    "ethanols": lambda k: ".".join(["CCO"] * (k // 3)),
    "polystyrene": lambda k: "C" + "C(c1ccccc1)C" * (k // 8) + "C",
}


def ladder(atoms):
    """A ladder of four-membered rings: two chains joined by a rung at every atom."""
    mol = Chem.RWMol()
    rungs = atoms // 2
    for _ in range(2 * rungs):
        mol.AddAtom(Chem.Atom(6))
    for i in range(rungs):
        mol.AddBond(i, rungs + i, Chem.BondType.SINGLE)
        if i + 1 < rungs:
            mol.AddBond(i, i + 1, Chem.BondType.SINGLE)
            mol.AddBond(rungs + i, rungs + i + 1, Chem.BondType.SINGLE)
    out = mol.GetMol()
    Chem.SanitizeMol(out)
    return out


def read_units(path, count, rng):
    with open(path) as handle:
        lines = [line.split()[0] for line in handle if line.strip() and not line.startswith("#")]
    rng.shuffle(lines)
    units = []
    for smiles in lines:
        mol = Chem.MolFromSmiles(smiles)
        free = [a for a in mol.GetAtoms() if mol is not None and a.GetSymbol() == "C" and a.GetNumImplicitHs() > 0
                and a.GetNumExplicitHs() == 0 and a.GetChiralTag() == Chem.ChiralType.CHI_UNSPECIFIED] if mol else []
        if len(free) >= 2:
            units.append(mol)
        if len(units) == count:
            break
    return units


def homopolymer(unit, repeats, rng):
    """One unit repeated, every copy joined to the next through the same two atoms."""
    fixed = random.Random(rng.random())
    state = fixed.getstate()

    class Same:
        def choice(self, seq):
            fixed.setstate(state)
            return fixed.choice(seq)

    return polymer([unit] * repeats, Same())


def polymer(units, rng):
    """The units joined into one molecule by single bonds between carbons carrying hydrogen."""
    combined = Chem.RWMol()
    previous = None
    for unit in units:
        offset = combined.GetNumAtoms()
        combined.InsertMol(unit)
        free = [a for a in unit.GetAtoms() if a.GetSymbol() == "C" and a.GetNumImplicitHs() > 0
                and a.GetNumExplicitHs() == 0 and a.GetChiralTag() == Chem.ChiralType.CHI_UNSPECIFIED]
        candidates = [offset + a.GetIdx() for a in free if not a.GetIsAromatic()] or [offset + a.GetIdx() for a in free]
        here = rng.choice(candidates)
        if previous is not None:
            combined.AddBond(previous, here, Chem.BondType.SINGLE)
        others = [c for c in candidates if c != here] or [offset + a.GetIdx() for a in free if offset + a.GetIdx() != here]
        previous = rng.choice(others)
    mol = combined.GetMol()
    Chem.SanitizeMol(mol)
    return mol


def spellings(mol, rng, orders):
    out = [Chem.MolToSmiles(mol), Chem.MolToSmiles(mol, kekuleSmiles=True)]
    kekule = Chem.Mol(mol)
    Chem.Kekulize(kekule, clearAromaticFlags=True)
    for i in range(orders):
        perm = list(range(mol.GetNumAtoms()))
        rng.shuffle(perm)
        source = kekule if i % 2 else mol
        out.append(Chem.MolToSmiles(Chem.RenumberAtoms(source, perm), canonical=False, kekuleSmiles=bool(i % 2)))
    return out


def canonical(lib, smiles):
    import ctypes
    err = ctypes.create_string_buffer(256)
    ptr = lib.smiles_canonicalize(smiles.encode(), None, err, 256)
    if not ptr:
        return "ERROR: " + err.value.decode()
    text = ctypes.string_at(ptr).decode()
    lib.free(ptr)
    return text


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--lib", default=None)
    ap.add_argument("--molecules", type=int, default=20, help="random polymers")
    ap.add_argument("--units", type=int, default=60, help="drug-like units per polymer")
    ap.add_argument("--orders", type=int, default=4, help="random atom orders per molecule")
    ap.add_argument("--shape-atoms", type=int, default=3000, help="atoms of each regular shape")
    ap.add_argument("--homopolymers", type=int, default=10, help="molecules of one repeated unit")
    ap.add_argument("--seed", type=int, default=7)
    args = ap.parse_args()
    lib = load_canonicalizer(args.lib)
    rng = random.Random(args.seed)
    shared = os.path.join(REPO_ROOT, "..", "shared", "data", "zinc250k.smi")
    source = shared if os.path.exists(shared) else os.path.join(REPO_ROOT, "samples", "zinc_sample.smi")
    pool = read_units(source, args.molecules * args.units, rng)

    molecules = []
    for i in range(args.molecules):
        chunk = pool[i * args.units:(i + 1) * args.units]
        if chunk:
            molecules.append((f"polymer {i}", polymer(chunk, rng)))
    for name, make in SHAPES.items():
        text = make(args.shape_atoms)
        mol = Chem.MolFromSmiles(text) if text else None
        if mol is not None:
            molecules.append((name, mol))
    molecules.append(("ladder", ladder(args.shape_atoms)))
    for i, unit in enumerate(pool[:args.homopolymers]):
        try:
            molecules.append((f"homopolymer {i}", homopolymer(unit, max(2, args.shape_atoms // unit.GetNumAtoms()), rng)))
        except Exception:  # the unit's two attachment atoms coincide
            pass

    split = unreadable = 0
    start = time.perf_counter()
    for name, mol in molecules:
        texts = {canonical(lib, s) for s in spellings(mol, rng, args.orders)}
        expected = Chem.MolToSmiles(mol)
        text = next(iter(texts))
        back = Chem.MolFromSmiles(text) if len(texts) == 1 and not text.startswith("ERROR") else None
        same = back is not None and Chem.MolToSmiles(back) == expected
        split += len(texts) > 1
        unreadable += len(texts) == 1 and not same
        status = "ok" if len(texts) == 1 and same else ("SPLIT" if len(texts) > 1 else "NOT THE SAME MOLECULE")
        print(f"{name:14s} {mol.GetNumAtoms():6d} atoms  {status}", flush=True)
    print(f"\n{len(molecules)} molecules, {split} with more than one text, {unreadable} read back as another "
          f"molecule by RDKit ({time.perf_counter() - start:.0f} s)")
    return 1 if split or unreadable else 0


if __name__ == "__main__":
    sys.exit(main())
