#!/usr/bin/env python3
"""Concordance of vorel's descriptors with their counterparts in RDKit and
Mordred, measured on a fixed sample: every 1000th molecule of
../shared/data/zinc250k.smi and every 8th of diverse.smi (samples/zinc_sample.smi
when the shared data is absent).

bench/concordance_peers.csv names each counterpart (descriptor, peer, peer's
descriptor, how the peer's value is scaled to this library's (SCALES), and a
note where this library's definition differs on purpose).
For each row the script computes both values on every molecule that both
parse, and writes docs/concordance.csv: molecules compared, the share whose
values agree within 1e-6 (relative; absolute below 1) and the largest absolute
difference. scripts/gen_descriptor_reference.py builds the concordance table
of docs/descriptors.md from that file (and from docs/concordance_before.csv,
the figures measured before the mends of several families, kept for the note).

Regenerate after a change of any descriptor (one command, from the checkout,
with build/release/libvorel.so built and the reference regenerated with it):

  python3 bench/concordance.py && python3 scripts/gen_descriptor_reference.py

Peers (comparison only, never dependencies): RDKit (`pip install rdkit`);
Mordred (`pip install mordred`; its 1.2 release needs NumPy 1 names, which the
script supplies; rows of Mordred are left out with a warning when it cannot be
imported); NetworkX for the degree assortativity (of RDKit's graph).

Usage:
  bench/concordance.py [--lib PATH] [--out CSV] [--before CSV] [--tol T]
  --before CSV  also write the rows of the descriptors under repair (MENDED) to CSV
"""

import argparse
import csv
import math
import os
import sys

from smiles_file import load_smiles
from vorel_lib import REPO_ROOT, VorelLib, default_library

SHARED = os.path.join(REPO_ROOT, "..", "shared", "data")
PEERS_FILE = os.path.join(REPO_ROOT, "bench", "concordance_peers.csv")
OUT_FILE = os.path.join(REPO_ROOT, "docs", "concordance.csv")
FIELDS = ("name", "peer", "peer_name", "peer_scale", "molecules", "equal_share", "max_difference", "note")

# How a peer's value is brought to this library's scale before comparing.
SCALES = {
    "": lambda x: x,
    "expm1": math.expm1,            # the peer gives ln(1 + count)
    "*2": lambda x: 2.0 * x,        # the peer counts each walk of length 1 once
    "/100": lambda x: x / 100.0,    # the peer gives cm^3/mol, this library units of 100 cm^3/mol
}

# Descriptors whose definitions were being mended when the "before" figures were taken.
MENDED_PREFIXES = ("Kappa", "EState_Sum_", "Chi", "ATSm", "AATSm", "ATSCm", "MATSm", "GATSm", "BCUTm_", "MWC",
                   "PathCount", "SRW")
MENDED = {"EState_Max", "EState_Min", "SpiroAtomCount", "RingSystemCount", "SaturatedRingCount", "Sp3Fraction",
          "DegreeAssortativity", "Cyclomatic", "CyclomaticNumber", "GraphDiameter", "GraphRadius",
          "GraphWienerIndex", "MolecularDiameter", "WienerIndex", "Wiener", "TotalPolarizability", "TotalVdWVolume",
          "HalogenMassFraction", "HydrogenMassFraction", "PolarMassFraction", "HeavyAtomDensity", "TotalMWC"}


def is_mended(name):
    return name in MENDED or name.startswith(MENDED_PREFIXES)


def sample_smiles():
    zinc = os.path.join(SHARED, "zinc250k.smi")
    diverse = os.path.join(SHARED, "diverse.smi")
    if os.path.exists(zinc) and os.path.exists(diverse):
        return load_smiles(zinc)[::1000] + load_smiles(diverse)[::8]
    return load_smiles(os.path.join(REPO_ROOT, "samples", "zinc_sample.smi"))


def ring_systems(mol):
    systems = []
    for ring in mol.GetRingInfo().AtomRings():
        merged = set(ring)
        rest = []
        for s in systems:
            if s & merged:
                merged |= s
            else:
                rest.append(s)
        systems = rest + [merged]
    return len(systems)


def estate_sum(mol, symbols):
    from rdkit.Chem.EState import EStateIndices
    values = EStateIndices(mol)
    return sum(v for a, v in zip(mol.GetAtoms(), values) if symbols is None or a.GetSymbol() in symbols)


def mass_share(mol, elements):
    from rdkit.Chem import Descriptors
    h = 1.008
    total = 0.0
    for a in mol.GetAtoms():
        if a.GetAtomicNum() in elements:
            total += a.GetMass()
        if 1 in elements:
            total += a.GetTotalNumHs() * h
    return total / Descriptors.MolWt(mol)


def degree_assortativity(mol):
    import networkx
    graph = networkx.Graph()
    graph.add_nodes_from(range(mol.GetNumAtoms()))
    graph.add_edges_from((b.GetBeginAtomIdx(), b.GetEndAtomIdx()) for b in mol.GetBonds())
    if graph.number_of_edges() == 0:
        return 0.0
    value = networkx.degree_assortativity_coefficient(graph)
    return 0.0 if value is None or math.isnan(value) else value


def rdkit_function(peer_name):
    """The computation a peer name stands for on an RDKit molecule: a descriptor
    of RDKit's list, an rdMolDescriptors function, an MQN entry, or one of the
    compositions below (NetworkX's assortativity among them)."""
    from rdkit.Chem import Descriptors, rdMolDescriptors
    if peer_name.startswith("MQNs_["):
        k = int(peer_name[6:-1]) - 1
        return lambda m: rdMolDescriptors.MQNs_(m)[k]
    table = dict(Descriptors.descList)
    if peer_name in table:
        return table[peer_name]
    if hasattr(rdMolDescriptors, peer_name):
        return getattr(rdMolDescriptors, peer_name)
    sp3 = lambda m: sum(1 for a in m.GetAtoms() if a.GetAtomicNum() == 6 and str(a.GetHybridization()) == "SP3")
    composed = {
        "sp3 carbons": sp3,
        "ring systems": ring_systems,
        "sp3 carbons / HeavyAtomCount": lambda m: sp3(m) / max(1, m.GetNumHeavyAtoms()),
        "halogen mass / MolWt": lambda m: mass_share(m, {9, 17, 35, 53}),
        "hydrogen mass / MolWt": lambda m: mass_share(m, {1}),
        "N, O and S mass / MolWt": lambda m: mass_share(m, {7, 8, 16}),
        "HeavyAtomCount / MolWt": lambda m: m.GetNumHeavyAtoms() / Descriptors.MolWt(m),
        "degree_assortativity_coefficient": degree_assortativity,
        "E-state sum over all heavy atoms": lambda m: estate_sum(m, None),
        "NumAromaticCarbocycles + NumAliphaticCarbocycles":
            lambda m: rdMolDescriptors.CalcNumAromaticCarbocycles(m) + rdMolDescriptors.CalcNumAliphaticCarbocycles(m),
    }
    if peer_name in composed:
        return composed[peer_name]
    if peer_name.startswith("E-state sum over "):
        symbol = peer_name[len("E-state sum over "):]
        return lambda m: estate_sum(m, {symbol})
    return None


def mordred_calculator(names):
    """A Mordred calculator of the named descriptors, or None when Mordred is unavailable."""
    try:
        import numpy
        for old, new in (("product", "prod"), ("float", "float64"), ("int", "int64"), ("bool", "bool_")):
            if not hasattr(numpy, old):
                setattr(numpy, old, getattr(numpy, new))
        from mordred import Calculator, descriptors
    except Exception as e:  # noqa: BLE001 - any failure to import leaves Mordred out
        sys.stderr.write(f"Mordred unavailable ({e}): its rows are left out\n")
        return None
    full = Calculator(descriptors, ignore_3D=True)
    wanted = [d for d in full.descriptors if str(d) in names]
    return Calculator(wanted, ignore_3D=True)


def as_number(value):
    try:
        x = float(value)
    except (TypeError, ValueError):
        return None
    return x if math.isfinite(x) else None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--lib", default=default_library())
    ap.add_argument("--out", default=OUT_FILE)
    ap.add_argument("--before")
    ap.add_argument("--tol", type=float, default=1e-6)
    args = ap.parse_args()
    if args.lib is None:
        sys.exit("no libvorel.so found: build the vorel target or pass --lib")

    from rdkit import Chem, RDLogger
    RDLogger.DisableLog("rdApp.*")

    with open(PEERS_FILE, newline="", encoding="utf-8") as f:
        peers = list(csv.DictReader(f))
    vorel = VorelLib(args.lib)
    registered = {name for name, _, _ in vorel.registry()}
    peers = [p for p in peers if p["name"] in registered]

    smiles = sample_smiles()
    mols = [Chem.MolFromSmiles(s) for s in smiles]
    names = sorted({p["name"] for p in peers})
    ours = vorel.values(smiles, names)
    column = {n: k for k, n in enumerate(names)}

    calc = mordred_calculator({p["peer_name"] for p in peers if p["peer"] == "Mordred"})
    mordred_values = [None] * len(mols)
    if calc is not None:
        for i, m in enumerate(mols):
            if m is not None:
                mordred_values[i] = {str(d): v for d, v in calc(m).items()}

    out = []
    for p in peers:
        if p["peer"] == "Mordred":
            if calc is None:
                continue
            theirs = [None if d is None else as_number(d.get(p["peer_name"])) for d in mordred_values]
        else:
            fn = rdkit_function(p["peer_name"])
            if fn is None:
                sys.stderr.write(f"no RDKit computation named {p['peer_name']!r}: row {p['name']} left out\n")
                continue
            theirs = []
            for m in mols:
                try:
                    theirs.append(None if m is None else as_number(fn(m)))
                except Exception:  # noqa: BLE001 - a peer failing on one molecule leaves that molecule out
                    theirs.append(None)
        scale = SCALES[p["peer_scale"]]
        theirs = [None if t is None else scale(t) for t in theirs]
        k = column[p["name"]]
        compared = equal = 0
        largest = 0.0
        for row, t in zip(ours, theirs):
            if row is None or t is None or not math.isfinite(row[k]):
                continue
            compared += 1
            d = abs(row[k] - t)
            largest = max(largest, d)
            if d <= args.tol * max(1.0, abs(t)):
                equal += 1
        if compared == 0:
            continue
        out.append({"name": p["name"], "peer": p["peer"], "peer_name": p["peer_name"],
                    "peer_scale": p["peer_scale"], "molecules": compared,
                    "equal_share": f"{equal / compared:.3f}", "max_difference": f"{largest:.6g}", "note": p["note"]})

    order = {n: i for i, (n, _, _) in enumerate(vorel.registry())}
    out.sort(key=lambda r: (order[r["name"]], r["peer"]))
    for path, rows in ((args.out, out), (args.before, [r for r in out if is_mended(r["name"])])):
        if not path:
            continue
        with open(path, "w", newline="", encoding="utf-8") as f:
            writer = csv.DictWriter(f, FIELDS, lineterminator="\n")
            writer.writeheader()
            writer.writerows(rows)
        print(f"{path}: {len(rows)} rows over {len(smiles)} molecules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
