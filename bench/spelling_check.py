#!/usr/bin/env python3
"""One molecule, one canonical text, whatever the spelling.

For every molecule of each SMILES file, RDKit writes the molecule in several
spellings, and vorel canonicalises each of them; the promise is one vorel text
per molecule. The spellings are:
  - the input line itself;
  - RDKit's canonical SMILES, aromatic and Kekule;
  - two random atom orders in aromatic form and two in Kekule form (RDKit's
    doRandom, which writes "-" where a ring bond between aromatic atoms is
    single);
  - RDKit's canonical SMILES with every hydrogen as an atom, and a random
    Kekule order of it. A three-connected chiral atom (sulfoxide, phosphine oxide,
    ammonium without hydrogen) is kept from the first position of a
    component: OpenSMILES and RDKit read such a first atom as opposite
    enantiomers.

With --inchi it also checks the peer round trip: vorel's canonical text of
the input, read by RDKit, must give the InChIKey of the input read by RDKit.

RDKit is the writer of spellings and a comparison peer only, never a
dependency of vorel. The library is loaded through ctypes from build/release/libvorel.so
(release build) or --lib.

Usage: bench/spelling_check.py [FILE ...] [--lib PATH] [--limit N] [--sample N]
                               [--seed N] [--inchi] [--show N] [--jobs N]
"""

import argparse
import ctypes
import multiprocessing
import os
import random
import sys
from collections import Counter

from smiles_file import load_smiles
from vorel_lib import load_canonicalizer

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_FILES = [os.path.join(REPO_ROOT, "..", "shared", "data", name) for name in ("diverse.smi", "zinc250k.smi")]

_lib = None
_chem = None
_args = None



def vorel_canonical(smiles):
    """(text, None) or (None, message)."""
    err = ctypes.create_string_buffer(512)
    ptr = _lib.smiles_canonicalize(smiles.encode("utf-8", "surrogateescape"), None, err, len(err))
    if not ptr:
        return None, err.value.decode("utf-8", "replace")
    text = ctypes.string_at(ptr).decode("utf-8", "surrogateescape")
    _lib.free(ptr)
    return text, None


def three_connected_chiral(atom):
    from rdkit.Chem import ChiralType
    return atom.GetChiralTag() in (ChiralType.CHI_TETRAHEDRAL_CW, ChiralType.CHI_TETRAHEDRAL_CCW) and \
        atom.GetDegree() + atom.GetTotalNumHs() == 3


def random_spelling(mol, kekule, bad, frag_of):
    """A random atom order; no component starts at an atom of `bad`."""
    chem = _chem
    text = None
    for _ in range(30):
        text = chem.MolToSmiles(mol, doRandom=True, kekuleSmiles=kekule, canonical=False)
        if not bad:
            return text
        order = list(mol.GetPropsAsDict(True, True)["_smilesAtomOutputOrder"])
        seen = set()
        ok = True
        for a in order:
            f = frag_of[a]
            if f in seen:
                continue
            seen.add(f)
            if a in bad:
                ok = False
                break
        if ok:
            return text
    return text


def spellings_of(smiles):
    """The spellings of one input line, and RDKit's molecule of it (or None)."""
    chem = _chem
    out = [("input", smiles)]
    mol = chem.MolFromSmiles(smiles)
    if mol is None:
        return out, None
    kek = chem.Mol(mol)
    try:
        chem.Kekulize(kek, clearAromaticFlags=True)
    except Exception:
        kek = None
    bad = {a.GetIdx() for a in mol.GetAtoms() if three_connected_chiral(a)}
    frag_of = {}
    if bad:
        for f, atoms in enumerate(chem.GetMolFrags(mol)):
            for a in atoms:
                frag_of[a] = f
    out.append(("rdkit-aromatic", chem.MolToSmiles(mol)))
    if kek is not None:
        out.append(("rdkit-kekule", chem.MolToSmiles(kek, kekuleSmiles=True)))
    for k in range(2):
        out.append(("random-aromatic-%d" % k, random_spelling(mol, False, bad, frag_of)))
    if kek is not None:
        for k in range(2):
            out.append(("random-kekule-%d" % k, random_spelling(kek, True, bad, frag_of)))
    # Every hydrogen written as an atom, as toolkits write for 3D work.
    with_h = chem.AddHs(mol)
    out.append(("rdkit-explicit-h", chem.MolToSmiles(with_h)))
    kek_h = chem.AddHs(kek) if kek is not None else None
    if kek_h is not None:
        h_frag_of = {}
        if bad:
            for f, atoms in enumerate(chem.GetMolFrags(kek_h)):
                for a in atoms:
                    h_frag_of[a] = f
        out.append(("random-kekule-explicit-h", random_spelling(kek_h, True, bad, h_frag_of)))
    return out, mol


def check_one(item):
    index, smiles = item
    spellings, mol = spellings_of(smiles)
    results = []
    for kind, text in spellings:
        canon, err = vorel_canonical(text)
        results.append((kind, text, canon, err))
    record = {"index": index, "smiles": smiles, "rdkit_ok": mol is not None, "results": results}
    if _args.inchi and mol is not None:
        chem = _chem
        try:
            want = chem.MolToInchiKey(mol)
        except Exception:
            want = ""
        canon = results[0][2]
        got = None
        if canon is not None:
            back = chem.MolFromSmiles(canon)
            if back is not None:
                try:
                    got = chem.MolToInchiKey(back)
                except Exception:
                    got = ""
        record["inchi"] = (want, got)
    return record


def init_worker(lib_path, args, seed):
    global _lib, _chem, _args
    from rdkit import Chem, RDLogger, rdBase
    RDLogger.DisableLog("rdApp.*")
    rdBase.SeedRandomNumberGenerator(seed)
    _lib = load_canonicalizer(lib_path)
    _chem = Chem
    _args = args


def summarise(path, records, show):
    n = len(records)
    one = split = refused_any = rdkit_bad = input_refused = 0
    split_examples, refused_examples = [], []
    messages = Counter()
    peer_changed = Counter()
    inchi_total = inchi_same = 0
    inchi_examples = []
    for rec in records:
        results = rec["results"]
        if not rec["rdkit_ok"]:
            rdkit_bad += 1
        texts = {canon for _, _, canon, _ in results if canon is not None}
        errors = [(kind, text, err) for kind, text, canon, err in results if canon is None]
        if results[0][2] is None:
            input_refused += 1
        if errors:
            refused_any += 1
            for _, _, err in errors:
                messages[err.split(" at position")[0][:70]] += 1
            if len(refused_examples) < show:
                refused_examples.append((rec["smiles"], errors[:2]))
        if len(texts) == 1 and not errors:
            one += 1
        elif len(texts) > 1:
            split += 1
            peer = {canon for kind, _, canon, _ in results[1:] if canon is not None}
            if len(peer) == 1 and results[0][2] is not None:
                # RDKit's own spellings agree; they differ from the input by
                # what RDKit changed on reading it.
                ours = results[0][2]
                theirs = next(iter(peer))
                if ours.count("@") != theirs.count("@"):
                    peer_changed["RDKit dropped or added stereo marks of the input"] += 1
                elif "N(=O)=O" in ours or "N(=O)(=O)" in ours or "=N(=O)" in ours:
                    peer_changed["RDKit rewrote a pentavalent nitrogen as charge-separated"] += 1
                else:
                    peer_changed["RDKit changed the input otherwise"] += 1
                    if len(split_examples) < show:
                        split_examples.append(rec)
            elif len(split_examples) < show:
                split_examples.append(rec)
        if "inchi" in rec:
            want, got = rec["inchi"]
            inchi_total += 1
            if got is not None and got == want:
                inchi_same += 1
            elif len(inchi_examples) < show:
                inchi_examples.append((rec["smiles"], results[0][2], want, got))
    pct = 100.0 * one / n if n else 0.0
    print("== %s: %d molecules" % (os.path.basename(path), n))
    print("one text for every spelling: %d (%.3f%%)" % (one, pct))
    print("two or more texts: %d; a spelling refused: %d (the input itself: %d); RDKit cannot read the input: %d"
          % (split, refused_any, input_refused, rdkit_bad))
    for why, count in peer_changed.most_common():
        print("  of which RDKit's spellings agree among themselves: %6d  %s" % (count, why))
    if inchi_total:
        print("peer round trip (RDKit InChIKey of vorel's text = of the input): %d of %d (%.3f%%)"
              % (inchi_same, inchi_total, 100.0 * inchi_same / inchi_total))
    for msg, count in messages.most_common(8):
        print("  refused %6d  %s" % (count, msg))
    for rec in split_examples:
        print("  split: %s" % rec["smiles"])
        for kind, text, canon, err in rec["results"]:
            print("    %-17s %s -> %s" % (kind, text, canon if canon is not None else "REFUSED: " + err))
    for smiles, errors in refused_examples:
        print("  refused: %s" % smiles)
        for kind, text, err in errors:
            print("    %-17s %s: %s" % (kind, text, err))
    for smiles, canon, want, got in inchi_examples:
        print("  inchi: %s -> %s (%s vs %s)" % (smiles, canon, want, got))
    return one, n


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("files", nargs="*", default=DEFAULT_FILES)
    ap.add_argument("--lib", help="path of libvorel.so (default: build/libvorel.so)")
    ap.add_argument("--limit", type=int, default=0, help="first N molecules of each file")
    ap.add_argument("--sample", type=int, default=0, help="a random sample of N molecules of each file")
    ap.add_argument("--seed", type=int, default=17, help="seed of the sample and of RDKit's random orders")
    ap.add_argument("--inchi", action="store_true", help="also check the peer round trip by InChIKey")
    ap.add_argument("--show", type=int, default=5, help="examples shown per kind of failure")
    ap.add_argument("--jobs", type=int, default=1, help="worker processes")
    args = ap.parse_args()

    try:
        import rdkit  # noqa: F401
    except ImportError:
        raise SystemExit("RDKit is needed to write the spellings: pip install rdkit")
    lib_path = args.lib
    load_canonicalizer(lib_path)  # fail early

    total_one = total_n = 0
    for path in args.files:
        lines = load_smiles(path, args.limit or None)
        items = list(enumerate(lines))
        if args.sample and args.sample < len(items):
            items = sorted(random.Random(args.seed).sample(items, args.sample))
        if args.jobs > 1:
            with multiprocessing.Pool(args.jobs, initializer=init_worker, initargs=(lib_path, args, args.seed)) as pool:
                records = pool.map(check_one, items, chunksize=200)
        else:
            init_worker(lib_path, args, args.seed)
            records = [check_one(item) for item in items]
        one, n = summarise(path, records, args.show)
        total_one += one
        total_n += n
    if len(args.files) > 1 and total_n:
        print("== all: %d of %d molecules (%.3f%%) give one text for every spelling"
              % (total_one, total_n, 100.0 * total_one / total_n))


if __name__ == "__main__":
    sys.exit(main())
