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

DEFINITIONS = {**FRAMEWORK}
