"""Definitions of the descriptors whose computations this project designed
(the fractional, pharmacophore, aromatic and framework families), name by name.

Shared terms: heavy atoms are atoms other than hydrogen; rings are the
smallest set of smallest rings; a ring system is a set of rings joined by
shared atoms (fused, bridged and spiro rings form one system). Ratios are 0
when their denominator is 0.
"""

_FRAMEWORK_TERMS = (
    "Framework (Murcko scaffold): the heavy atoms left after repeatedly removing non-ring atoms with at most "
    "one remaining heavy neighbour (rings plus linkers; exocyclic double-bonded atoms excluded). "
)

FRAMEWORK = {
    "Frame_RingSystems": "Number of ring systems.",
    "Frame_FusedPairs": "Pairs of rings sharing at least two atoms (a bond).",
    "Frame_SpiroJunctions": "Atoms shared by two rings that share no other atom.",
    "Frame_BridgeheadAtoms": "Heavy atoms in two or more rings with three or more ring bonds.",
    "Frame_RingBridges": "Non-ring bonds joining two ring atoms (ring systems bonded directly).",
    "Frame_MaxRingSize": "Size of the largest ring; 0 without rings.",
    "Frame_MinRingSize": "Size of the smallest ring; 0 without rings.",
    "Frame_RingSizeRange": "Largest minus smallest ring size.",
    "Frame_MeanRingSize": "Mean ring size.",
    "Frame_RingSizeVar": "Population variance of the ring sizes.",
    "Frame_TotalRingAtoms": "Heavy atoms in at least one ring.",
    "Frame_TotalRingBonds": "Ring bonds between heavy atoms.",
    "Frame_LinkerAtoms": _FRAMEWORK_TERMS + "Value: framework atoms outside rings.",
    "Frame_LinkerBonds": "Framework bonds that are not ring bonds (including direct ring-ring bonds).",
    "Frame_MaxLinkerLength": "Atoms in the largest linker (connected group of linker atoms).",
    "Frame_MeanLinkerLength": "Linker atoms / number of linkers.",
    "Frame_TerminalChains": "Connected groups of heavy atoms outside the framework (side chains; "
                            "a ring-free fragment is one chain).",
    "Frame_MaxTerminalLen": "Atoms in the largest side chain.",
    "Frame_BranchChains": "Side chains holding an atom with three or more heavy neighbours.",
    "Frame_ChainAtoms": "Heavy atoms in no ring (linkers and side chains).",
    "Frame_ChainDensity": "Frame_ChainAtoms / heavy atoms.",
    "Frame_RingChainRatio": "Frame_TotalRingAtoms / Frame_ChainAtoms.",
    "Frame_Complexity": "Ring systems + rings + fused pairs + spiro junctions + bridgehead atoms + linkers.",
    "Frame_Compactness": "Heavy atoms / (ring systems + side chains).",
    "Frame_MurckoScaffold": _FRAMEWORK_TERMS + "Value: its heavy-atom count; 0 without rings.",
    "Frame_ScaffoldRatio": "Frame_MurckoScaffold / heavy atoms.",
    "Frame_SideChainAtoms": "Heavy atoms outside the framework.",
    "Frame_SideChainRatio": "Frame_SideChainAtoms / heavy atoms.",
    "Frame_FunctionalAtoms": "Heavy atoms that are not carbon, plus carbons with a double or triple bond to one.",
    "Frame_DecoratedRings": "Rings with at least one bond from a member atom to a heavy atom in no ring.",
    "Frame_NakedRings": "Rings without such a bond.",
    "Frame_CoreSize": "Atoms of the largest ring system.",
    "Frame_PeripherySize": "Graph periphery: heavy atoms whose eccentricity (largest topological distance within "
                           "their fragment) is the largest of their fragment.",
    "Frame_CorePeriphRatio": "Frame_CoreSize / Frame_PeripherySize.",
    "Frame_Symmetry": "1 - (atom classes / heavy atoms); classes start from (element, heavy degree, aromatic, "
                      "in a ring, total H) and are refined by the sorted classes of the neighbours until stable.",
    "Frame_TopoDiversity": "Distinct (element, heavy degree, in a ring) triples / heavy atoms.",
    "Frame_LinkerHetero": "Linker atoms that are not carbon.",
    "Frame_LinkerUnsaturation": "Linker bonds that are double, triple or aromatic.",
    "Frame_RingDecoration": "Bonds from ring atoms to heavy atoms in no ring, summed over rings, / rings.",
    "Frame_TerminalGroups": "Heavy atoms with exactly one heavy neighbour.",
}

_FRACTIONAL_TERMS = (
    "Atom fractions divide by heavy atoms, bond fractions by bonds between heavy atoms, mass fractions by the "
    "molecular weight including implicit H. Element data: Pauling EN, covalent radius (C 0.77 A), polarizability "
    "(A^3), electron affinity (eV), van der Waals volume 4/3 pi r^3 (Bondi radii), first ionisation energy (eV), "
    "highest oxidation state; elements past I take carbon's values. "
)


def _mass(element):
    return f"Mass of {element} atoms / molecular weight."


def _share(condition):
    return f"Heavy atoms {condition} / heavy atoms."


FRACTIONAL = {
    "FcC": _FRACTIONAL_TERMS + _mass("C"),
    "FcN": _mass("N"),
    "FcO": _mass("O"),
    "FcS": _mass("S"),
    "FcF": _mass("F"),
    "FcCl": _mass("Cl"),
    "FcBr": _mass("Br"),
    "FcI": _mass("I"),
    "FcHalo": _mass("F, Cl, Br, I and At"),
    "FcHetero": _mass("heavy non-carbon"),
    "FcPolar": _share("with EN above carbon's (2.55)"),
    "FcApolar": _share("with EN at most carbon's"),
    "FcENAboveAvg": _share("with EN above the mean EN of the heavy atoms"),
    "FcENBelowAvg": _share("with EN below that mean"),
    "FcENHigh": _share("with EN above 3.5"),
    "FcCSp3": "C-C bonds whose carbons both have no double, triple or aromatic bond / heavy bonds.",
    "FcCSp2": "C-C bonds whose carbons are both aromatic or double-bonded (no triple bond) / heavy bonds.",
    "FcUnpol": "Heavy bonds with an EN difference below 0.5 / heavy bonds.",
    "FcPol": "Heavy bonds with an EN difference of 0.5 or more (polar bonds) / heavy bonds.",
    "FcSumPolAt": "Sum of EN over heavy atoms / heavy atoms.",
    "FcSumPolMW": "Sum of EN over heavy atoms / molecular weight.",
    "FcBondAt": "Sum of bond orders of heavy bonds (aromatic 1.5) / heavy atoms.",
    "FcBondN": "Double, triple or aromatic bonds at N atoms / all heavy bonds at N atoms.",
    "FcBondO": "The same for O atoms.",
    "FcBondC": "The same for C atoms.",
    "FcBondS": "The same for S atoms.",
    "FcBondP": "The same for P atoms.",
    "FcHBDonors": _share("that are N or O with at least one hydrogen"),
    "FcHBAcceptors": _share("that are N or O"),
    "FcAromaticAtoms": _share("that are aromatic"),
    "FcRingAtoms": _share("in a ring"),
    "FcBridgeAtoms": _share("in two or more rings"),
    "FcChargedAtoms": _share("with a formal charge"),
    "FcSmallR": _share("with covalent radius below 0.77 A"),
    "FcLargeR": _share("with covalent radius above 1.1 A"),
    "FcLowPolz": _share("with polarizability below 1.0 A^3"),
    "FcHighPolz": _share("with polarizability above 3.5 A^3"),
    "FcHighEA": _share("with electron affinity above 2 eV"),
    "FcLowEA": _share("with electron affinity below 0.5 eV"),
    "FcSmallVdW": _share("with van der Waals volume below 15 A^3"),
    "FcLargeVdW": _share("with van der Waals volume above 25 A^3"),
    "FcENMW": "Sum over heavy atoms of mass * EN / EN(C), / molecular weight.",
    "FcENBonded": "Heavy bonds whose two atoms both have EN above 3.0 / heavy bonds.",
    "FcVdWMW": "Sum over heavy atoms of mass * vdW volume / vdW volume(C), / molecular weight.",
    "FcRcovMW": "Sum over heavy atoms of mass * covalent radius / radius(C), / molecular weight.",
    "FcHighOxState": _share("whose highest oxidation state is 4 or more"),
    "FcMetalloid": _share("that are B, Si, Ge, As, Sb or Te"),
    "FcHETpol": _share("that are not carbon and have a polar bond"),
    "FcHALpol": _share("that are halogens with a polar bond"),
    "FcHeavyPol": _share("with a polar bond"),
    "FcSp3HeavyAtoms": _share("not aromatic and without double, triple or aromatic bonds"),
    "FcSp2ENAboveAvg": _share("aromatic or double-bonded (no triple bond) with EN above the mean"),
    "FcIEOdd": _share("whose ionisation energy in whole eV is odd"),
    "FcEvenValence": _share("whose default valence at their charge is even"),
    "FcNonHeteroHighEA": _share("that are carbon with electron affinity above 1.0 eV"),
    "FcHeavyLowIE": _share("with ionisation energy below 11 eV"),
    "FcHeteroLowPolz": _share("that are not carbon with polarizability below 1.5 A^3"),
    "FcOxENAbove": _share("whose highest oxidation state times EN exceeds 10"),
    "FcFormalNonZero": _share("with a non-zero formal charge"),
    "FcFormalPos": _share("with a positive formal charge"),
    "FcFormalNeg": _share("with a negative formal charge"),
}

DEFINITIONS = {**FRACTIONAL, **FRAMEWORK}
