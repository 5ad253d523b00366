#!/usr/bin/env python3
"""Writes docs/descriptors.md, the reference of every descriptor, from the
installed pyvorel's registry (the same table as `vorel descriptors --list markdown`).

Usage: scripts/gen_descriptor_reference.py [--check]
  --check  write nothing; exit 1 if docs/descriptors.md is not up to date
"""

import io
import os
import sys

REFERENCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "docs", "descriptors.md")


def generate():
    from pyvorel import _reference

    out = io.StringIO()
    _reference.write(out, "markdown")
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
