#!/usr/bin/env python3
"""Writes docs/descriptors.md, the reference of every descriptor, from the
installed pyvorel's registry (the same table as `vorel descriptors --list markdown`),
followed by the concordance with RDKit and Mordred measured by bench/concordance.py
(docs/concordance.csv, with the earlier figures of docs/concordance_before.csv).

Usage: scripts/gen_descriptor_reference.py [--check]
  --check  write nothing; exit 1 if docs/descriptors.md is not up to date
"""

import csv
import io
import os
import sys

DOCS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "docs")
REFERENCE = os.path.join(DOCS, "descriptors.md")
CONCORDANCE = os.path.join(DOCS, "concordance.csv")
CONCORDANCE_BEFORE = os.path.join(DOCS, "concordance_before.csv")


# How the counterpart's value was scaled before comparing (bench/concordance.py).
SCALE_TEXT = {"expm1": " (as e^x - 1)", "*2": " (x 2)", "/100": " (/ 100)"}


def read_rows(path):
    try:
        with open(path, newline="", encoding="utf-8") as f:
            return list(csv.DictReader(f))
    except OSError:
        return []


def cell(text):
    return str(text).replace("|", "\\|").replace("\n", " ")


def write_concordance(out, rows, before_rows):
    before = {(r["name"], r["peer"]): r for r in before_rows}
    out.write("\n## Concordance with RDKit and Mordred\n\n")
    out.write("Generated from `docs/concordance.csv`, written by `python3 bench/concordance.py` (RDKit and Mordred\n")
    out.write("as comparison peers only; NetworkX for the degree assortativity). For every descriptor with a\n")
    out.write("counterpart of the same meaning: the\n")
    out.write("counterpart, the molecules compared (a fixed sample: every 1000th molecule of ZINC 250k and every\n")
    out.write("8th of the diverse set), the share whose values agree within 1e-6 (relative; absolute below 1) and\n")
    out.write("the largest absolute difference. Where this library's definition differs on purpose, the note says\n")
    out.write("how. \"before\" gives the share measured before the mends of the kappa, E-state, chi, ring,\n")
    out.write("graph and mass-weighted descriptors (`docs/concordance_before.csv`). To regenerate after a change:\n")
    out.write("`python3 bench/concordance.py && python3 scripts/gen_descriptor_reference.py`.\n\n")
    out.write("| name | peer | counterpart | molecules | equal | largest difference | before | note |\n")
    out.write("|---|---|---|---|---|---|---|---|\n")
    for r in rows:
        b = before.get((r["name"], r["peer"]))
        earlier = b["equal_share"] if b else ""
        counterpart = r["peer_name"] + (SCALE_TEXT[r["peer_scale"]] if r.get("peer_scale") else "")
        cells = [r["name"], r["peer"], counterpart, r["molecules"], r["equal_share"], r["max_difference"],
                 earlier, r["note"]]
        out.write("| " + " | ".join(cell(c) for c in cells) + " |\n")


def generate():
    from pyvorel import _reference

    out = io.StringIO()
    _reference.write(out, "markdown")
    rows = read_rows(CONCORDANCE)
    if rows:
        write_concordance(out, rows, read_rows(CONCORDANCE_BEFORE))
    return out.getvalue()


def main(argv):
    text = generate()
    if "--check" in argv:
        try:
            with open(REFERENCE, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            sys.stderr.write(f"{REFERENCE} is out of date: run scripts/gen_descriptor_reference.py\n")
            return 1
        return 0
    with open(REFERENCE, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
