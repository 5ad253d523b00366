"""How many inputs of the shared data sets strict reading refuses, and why.

Reads every SMILES of zinc250k.smi and diverse.smi (the first column; the
rest of a line is a title), validates it with the library, and prints the
refused inputs grouped by the kind of message, each with RDKit's verdict
(RDKit only as a peer: does it read the same text?). Every accepted input is
also checked for the fixed point of canonicalisation: the canonical text,
canonicalised again, gives itself.

    python bench/reading_refusals.py [--lib build/release/libvorel.so] [--data ../shared/data]
"""

import argparse
import collections
import ctypes
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def load_library(path):
    lib = ctypes.CDLL(path)
    lib.smiles_validate.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.smiles_validate.restype = ctypes.c_int
    lib.smiles_canonicalize.argtypes = [ctypes.c_char_p, ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.smiles_canonicalize.restype = ctypes.c_void_p
    libc = ctypes.CDLL(None)
    libc.free.argtypes = [ctypes.c_void_p]
    return lib, libc


def canonical(lib, libc, smiles, buf):
    ptr = lib.smiles_canonicalize(smiles, None, buf, len(buf))
    if not ptr:
        return None
    text = ctypes.string_at(ptr)
    libc.free(ptr)
    return text


def kind_of(message):
    """The message with its numbers and quoted characters removed: one kind per wording."""
    kind = re.sub(r"'[^']*'", "'?'", message)
    kind = re.sub(r"\(([A-Z][a-z]?)\)", "(X)", kind)
    return re.sub(r"-?\d+", "N", kind)


def rdkit_reads(smiles):
    try:
        from rdkit import Chem, RDLogger
    except ImportError:
        return None
    RDLogger.DisableLog("rdApp.*")
    return Chem.MolFromSmiles(smiles) is not None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lib", default=os.path.join(ROOT, "build", "release", "libvorel.so"))
    parser.add_argument("--data", default=os.path.join(ROOT, "..", "shared", "data"))
    args = parser.parse_args()
    lib, libc = load_library(args.lib)
    buf = ctypes.create_string_buffer(512)
    status = 0
    for name in ("zinc250k.smi", "diverse.smi"):
        path = os.path.join(args.data, name)
        if not os.path.exists(path):
            print(f"{name}: not found, skipped")
            continue
        with open(path, "rb") as f:
            lines = [line.split(None, 1)[0] for line in f if line.strip()]
        refused = collections.defaultdict(list)
        not_fixed = []
        for smiles in lines:
            if lib.smiles_validate(smiles, buf, len(buf)) != 0:
                refused[kind_of(buf.value.decode("utf-8", "replace"))].append(
                    (smiles, buf.value.decode("utf-8", "replace")))
                continue
            once = canonical(lib, libc, smiles, buf)
            twice = canonical(lib, libc, once, buf) if once is not None else None
            if once is None or twice != once:
                not_fixed.append((smiles, once, twice))
        total = sum(len(v) for v in refused.values())
        print(f"{name}: {len(lines)} inputs, {total} refused, {len(not_fixed)} accepted without a fixed point")
        for kind, cases in sorted(refused.items(), key=lambda kv: -len(kv[1])):
            print(f"  {len(cases):6d}  {kind}")
            for smiles, message in cases:
                text = smiles.decode("utf-8", "replace")
                verdict = rdkit_reads(text)
                peer = {True: "RDKit reads it", False: "RDKit refuses it", None: "RDKit absent"}[verdict]
                print(f"          {text}  [{message}; {peer}]")
                if name.startswith("zinc") and verdict:
                    status = 1
        for smiles, once, twice in not_fixed[:20]:
            print(f"  no fixed point: {smiles!r} -> {once!r} -> {twice!r}")
        if not_fixed:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
