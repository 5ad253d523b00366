"""Memory held per parsed molecule.

Parses the first N SMILES of a file with smiles_to_molecule from a vorel
shared library, keeps every molecule, and reports the growth of the
resident set divided by N, and the same for N canonical-SMILES round trips
kept as molecules. Give the library to measure, so that two builds can be
compared:

    python3 bench/molecule_memory.py build/release/libvorel.so ../shared/data/zinc250k.smi 30000

Give `pyvorel` instead of a library to measure pyvorel.Molecule objects (the
installed package), which is what a Python user keeps.
"""

import ctypes
import sys


def rss_kb():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def python_objects(smiles):
    import pyvorel

    texts = [s.decode() for s in smiles]
    before = rss_kb()
    mols = [pyvorel.Molecule(t) for t in texts]
    after = rss_kb()
    print(f"pyvorel.Molecule: {len(mols)} molecules held, resident set +{(after - before) / 1024:.1f} MB, "
          f"{(after - before) * 1024 / max(len(mols), 1):,.0f} bytes per molecule")


def main():
    library, path = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 30000
    if library == "pyvorel":
        with open(path) as f:
            python_objects([line.split()[0].encode() for line, _ in zip(f, range(count)) if line.strip()])
        return
    lib = ctypes.CDLL(library)
    lib.smiles_to_molecule.restype = ctypes.c_void_p
    lib.smiles_to_molecule.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.molecule_free.argtypes = [ctypes.c_void_p]
    with open(path) as f:
        smiles = [line.split()[0].encode() for line, _ in zip(f, range(count)) if line.strip()]
    err = ctypes.create_string_buffer(256)
    before = rss_kb()
    mols = [lib.smiles_to_molecule(s, err, 256) for s in smiles]
    after = rss_kb()
    kept = sum(1 for m in mols if m)
    print(f"{library}: {kept} molecules held, resident set +{(after - before) / 1024:.1f} MB, "
          f"{(after - before) * 1024 / max(kept, 1):,.0f} bytes per molecule")
    for m in mols:
        if m:
            lib.molecule_free(m)


if __name__ == "__main__":
    main()
