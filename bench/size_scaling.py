"""Time and peak memory of canonicalisation and sanitize as molecules grow.

Builds chains, large rings, dendrimers, peptides, aromatic polyamides and
many-fragment texts (methane, ion pairs, 2-pyridone) of about 1,000 to
100,000 atoms and runs smiles_canonicalize, smiles_sanitize and
tautomer_family_canonical from a vorel shared library on each, one fresh process per measurement so
that peak memory (maximum resident set, less that of the idle process) is the
call's own. Prints a Markdown table.

    python3 bench/size_scaling.py build/release/libvorel.so
    python3 bench/size_scaling.py build/release/libvorel.so --sizes 1000,10000 --timeout 30
    python3 bench/size_scaling.py old/libvorel.so --label before
"""

import argparse
import ctypes
import json
import resource
import subprocess
import sys
import time

SHAPES = {
    # name: (text of about n atoms, atoms per unit)
    "chain": lambda n: "C" * n,
    "ring": lambda n: "C1" + "C" * (n - 2) + "C1",
    "dendrimer": lambda n: "C" + "C(CC)(CC)" * max(1, (n - 2) // 5) + "C",
    "peptide": lambda n: "NCC(=O)" * max(1, n // 4) + "O",
    "fragments": lambda n: ".".join(["C"] * n),
    "ion_pairs": lambda n: ".".join(["[Na+].[Cl-]"] * max(1, n // 2)),
    "pyridones": lambda n: ".".join(["O=c1cccc[nH]1"] * max(1, n // 7)),
    "polyamide": lambda n: "OC(=O)" + "c1ccc(cc1)NC(=O)" * max(1, n // 9) + "N",
}

OPERATIONS = ("canon", "sanitize", "tautomer")


def measure(library, shape, n, operation):
    """Runs one call in this process and prints its figures as JSON."""
    lib = ctypes.CDLL(library)
    text = SHAPES[shape](n).encode()
    err = ctypes.create_string_buffer(256)
    if operation == "canon":
        fn = lib.smiles_canonicalize
        fn.argtypes = [ctypes.c_char_p, ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
        args = (text, None, err, 256)
    elif operation == "tautomer":
        fn = lib.tautomer_family_canonical
        fn.argtypes = [ctypes.c_char_p, ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
        args = (text, None, err, 256)
    else:
        fn = lib.smiles_sanitize
        fn.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t]
        args = (text, 65535, err, 256)
    fn.restype = ctypes.c_void_p
    idle_kb = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    start = time.perf_counter()
    result = fn(*args)
    seconds = time.perf_counter() - start
    peak_kb = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - idle_kb
    print(json.dumps({"seconds": seconds, "peak_mb": peak_kb / 1024, "ok": bool(result),
                      "error": err.value.decode(errors="replace")}))


def run_one(library, shape, n, operation, timeout):
    try:
        out = subprocess.run([sys.executable, __file__, library, "--one", shape, str(n), operation],
                             capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return f"> {timeout:.0f} s"
    if out.returncode != 0:
        return f"crash ({out.returncode})"
    r = json.loads(out.stdout)
    cell = f"{r['seconds']:.3g} s, {r['peak_mb']:.0f} MB"
    return cell if r["ok"] else cell + f" (error: {r['error']})"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("library")
    ap.add_argument("--sizes", default="1000,2000,5000,10000,20000,50000,100000")
    ap.add_argument("--shapes", default=",".join(SHAPES))
    ap.add_argument("--operations", default=",".join(OPERATIONS))
    ap.add_argument("--timeout", type=float, default=60.0, help="seconds allowed per call")
    ap.add_argument("--label", default="", help="named in the table heading")
    ap.add_argument("--one", nargs=3, metavar=("SHAPE", "N", "OPERATION"), help=argparse.SUPPRESS)
    args = ap.parse_args()
    if args.one:
        measure(args.library, args.one[0], int(args.one[1]), args.one[2])
        return
    sizes = [int(s) for s in args.sizes.split(",")]
    print(f"Size scaling {args.label} ({args.library})\n")
    print("| shape | operation | " + " | ".join(f"{n:,} atoms" for n in sizes) + " |")
    print("|---|---|" + "---|" * len(sizes))
    for shape in args.shapes.split(","):
        for operation in args.operations.split(","):
            cells = []
            timed_out = False
            for n in sizes:
                # A size that timed out is not tried larger.
                cells.append("-" if timed_out else run_one(args.library, shape, n, operation, args.timeout))
                timed_out = timed_out or cells[-1].startswith(">")
            print(f"| {shape} | {operation} | " + " | ".join(cells) + " |", flush=True)


if __name__ == "__main__":
    main()
