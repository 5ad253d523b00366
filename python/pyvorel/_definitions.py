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

_AROMATIC_TERMS = (
    "Aromatic rings are the aromatic rings of the smallest set; an aromatic system is a set of aromatic rings "
    "joined by shared bonds (a lone ring is a system of one). "
)

AROMATIC = {
    "Arom_Benzene": _AROMATIC_TERMS + "Aromatic six-membered rings of carbon only.",
    "Arom_Pyridine": "Aromatic six-membered rings with one N and five C.",
    "Arom_Pyrimidine": "Aromatic six-membered rings with two N in 1,3 positions and four C.",
    "Arom_Pyrrole": "Aromatic five-membered rings with one N and four C.",
    "Arom_Furan": "Aromatic five-membered rings with one O and four C.",
    "Arom_Thiophene": "Aromatic five-membered rings with one S and four C.",
    "Arom_Imidazole": "Aromatic five-membered rings with two N in 1,3 positions and three C.",
    "Arom_Fused2": "Aromatic systems of two rings.",
    "Arom_Fused3": "Aromatic systems of three rings.",
    "Arom_Fused4Plus": "Aromatic systems of four or more rings.",
    "Arom_Biphenyl": "Pairs of aromatic systems joined by a direct non-ring bond.",
    "Arom_Isolated": "Aromatic systems of one ring.",
    "Arom_Bridged": "Aromatic systems with an atom in three or more of their rings, or two rings sharing three "
                    "or more atoms (peri-fused or bridged).",
    "Arom_Mixed5_6": "Aromatic systems holding both a five- and a six-membered ring.",
    "Arom_AllCarbon": "Aromatic rings of carbon only (any size).",
    "Arom_Heterocyclic": "Aromatic rings with at least one atom that is not carbon.",
    "Arom_Polycyclic": "Aromatic systems of two or more rings.",
    "Arom_NaphthaleneL": "Aromatic systems of exactly two six-membered rings.",
    "Arom_AnthraceneL": "Systems of three six-membered rings whose middle ring's two fusion bonds are not adjacent "
                        "(linear).",
    "Arom_PhenanthreneL": "Systems of three six-membered rings whose middle ring's two fusion bonds are adjacent "
                          "(angular).",
    "AromDens_Atoms": "Aromatic atoms / heavy atoms.",
    "AromDens_Bonds": "Aromatic bonds / bonds between heavy atoms.",
    "AromDens_Surface": "Sum of van der Waals surfaces (4 pi r^2) of aromatic atoms / that of all heavy atoms.",
    "AromDens_Volume": "Sum of van der Waals volumes of aromatic atoms / that of all heavy atoms.",
    "AromDens_Mass": "Mass of aromatic atoms / mass of heavy atoms.",
    "AromDist_Terminal": "Aromatic atoms bearing a non-aromatic heavy neighbour that has no other heavy neighbour.",
    "AromDist_Branch": "Aromatic atoms with three or more heavy neighbours.",
    "AromDist_Core": "Aromatic atoms whose eccentricity is below the midpoint of their fragment's radius and "
                     "diameter (eccentricity: largest topological distance to a heavy atom of the fragment).",
    "AromDist_Periphery": "Aromatic atoms whose eccentricity is at or above that midpoint.",
    "AromConn_Deg1": "Aromatic atoms with exactly one non-aromatic heavy neighbour.",
    "AromConn_Deg2": "Aromatic atoms with exactly two non-aromatic heavy neighbours.",
    "AromConn_Deg3": "Aromatic atoms with three or more non-aromatic heavy neighbours.",
    "AromHetero_N": "Aromatic nitrogen atoms.",
    "AromHetero_O": "Aromatic oxygen atoms.",
    "AromHetero_S": "Aromatic sulfur atoms.",
    "AromHetero_Mix": "Aromatic rings holding atoms of two or more elements other than carbon.",
    "AromChi_Sum": "Sum of Pauling EN over aromatic atoms (element data of the fractional family).",
    "AromChi_Mean": "Mean EN of aromatic atoms.",
    "AromChi_Var": "Population variance of the EN of aromatic atoms.",
    "AromPol_Sum": "Sum of atomic polarizabilities (A^3) of aromatic atoms.",
    "AromPol_Mean": "Mean atomic polarizability of aromatic atoms.",
    "AromCharge_Sum": "Sum over aromatic atoms of the Gasteiger-type partial charges of the autocorrelation family.",
    "AromCharge_Pos": "Sum of the positive ones of those charges.",
    "AromCharge_Neg": "Sum of the negative ones (a value at most 0).",
    "AromEState_Sum": "Sum of the E-state values (of the E-state family) of aromatic atoms.",
    "AromEState_Mean": "Mean E-state of aromatic atoms.",
    "AromEState_Min": "Smallest E-state of an aromatic atom; 0 without aromatic atoms.",
    "AromEState_Max": "Largest E-state of an aromatic atom; 0 without aromatic atoms.",
    "AromIP_Sum": "Sum of first ionisation energies (eV) of aromatic atoms.",
    "AromEA_Sum": "Sum of electron affinities (eV) of aromatic atoms.",
    "AromMass_Frac": "Mass of aromatic atoms and their hydrogens / molecular weight.",
    "AromPiElec": "Pi electrons given by aromatic atoms: 2 for O, S, Se, Te, for N or P with H or three heavy "
                  "neighbours and for a carbanion; 0 for B and a carbocation; 1 otherwise.",
    "AromTopo_Bridges": "Non-ring bonds between atoms of two different aromatic systems.",
    "AromTopo_FusionDeg": "Mean over aromatic rings of the number of aromatic rings each shares a bond with.",
    "AromTopo_MaxFused": "Rings in the largest aromatic system.",
    "AromTopo_SpiroArom": "Pairs of aromatic rings sharing exactly one atom.",
    "AromTopo_Distance": "Mean over pairs of aromatic systems in one fragment of their shortest topological "
                         "distance.",
    "AromTopo_Clustering": "Aromatic heavy neighbours of aromatic atoms / all heavy neighbours of aromatic atoms.",
    "AromTopo_Peripheral": "AromDist_Periphery / aromatic atoms.",
    "AromTopo_Core": "AromDist_Core / aromatic atoms.",
    "AromTopo_Substitution": "Bonds from aromatic atoms to non-aromatic heavy atoms.",
    "AromTopo_OrthoSub": "Pairs of substituted atoms (with a non-aromatic heavy neighbour) one bond apart in an "
                         "aromatic six-membered ring.",
    "AromTopo_MetaSub": "Such pairs two bonds apart.",
    "AromTopo_ParaSub": "Such pairs three bonds apart.",
}

PHARMACOPHORE = {
    "LipophilicCenters": "Carbons that are not aromatic, have no double, triple or aromatic bond, and whose heavy "
                         "neighbours are all carbon.",
    "BasicNitrogenCount": "Basic nitrogens: non-aromatic sp3 amine N not bonded to an aromatic atom, to N or O, to a "
                          "C/S/P carrying a double bond to O or S, or to an amidine carbon; the imine N of an amidine "
                          "or guanidine (one per group); any positive N not bonded to a negative atom.",
    "AcidicOxygenCount": "O-H or O(-) with one heavy neighbour, single-bonded to a C, S or P that also carries a "
                         "double bond to O.",
    "HalogenBondDonors": "Bonds from Cl, Br or I to carbon.",
    "AromaticRings": "Aromatic rings of the smallest set.",
    "PositiveChargeCenters": "Atoms with a positive formal charge and no negatively charged neighbour.",
    "NegativeChargeCenters": "Atoms with a negative formal charge and no positively charged neighbour.",
    "TotalPharmacophorePoints": "LipophilicCenters + BasicNitrogenCount + AcidicOxygenCount + HalogenBondDonors + "
                                "AromaticRings + PositiveChargeCenters + NegativeChargeCenters + donors (N, O with H) "
                                "+ acceptors (N, O).",
    "PharmacophoreDensity": "TotalPharmacophorePoints / heavy atoms.",
    "BertzComplexity": "The BertzCT value of the information-content family.",
    "FlexibilityIndex": "RotatableBondCount / bonds between heavy atoms.",
    "Sp3Fraction": "Carbons without double, triple or aromatic bonds / carbons (refused: the ratios family holds "
                   "the name).",
    "StereocenterCount": "Atoms that could be tetrahedral stereocentres plus double bonds that could carry E/Z "
                         "(the stereo perception's tests, whether marked or not).",
    "RingComplexity": "Rings + pairs of rings sharing a bond + bridgehead atoms (in two or more rings with three "
                      "or more heavy neighbours) + pairs of rings sharing exactly one atom.",
    "ElementEntropy": "Shannon entropy (bits) of the element distribution over all atoms, implicit hydrogens "
                      "counted as H atoms.",
    "HeteroatomDiversity": "Distinct elements other than C and H.",
    "Ro5Violations": "(MW > 500) + (WCLogP > 5) + (donors > 5) + (acceptors > 10); donors are N/O with H, "
                     "acceptors all N and O.",
    "LeadViolations": "(MW > 350) + (WCLogP > 3.5) + (RotatableBondCount > 7).",
    "CNS_MPO": "Sum of six desirabilities (Wager 2010): logP = WCLogP (1 at <= 3, 0 at >= 5), logD = voLogD74 (1 at "
               "<= 2, 0 at >= 4), MW (1 at <= 360, 0 at >= 500), TPSA = ClassicalTPSA (0 at <= 20, rising to 1 at 40, "
               "1 to 90, 0 at >= 120), donors (1 at <= 0.5, 0 at >= 3.5), most basic pKa (1 at <= 8, 0 at >= 10; "
               "estimated 12 for an amidine or guanidine, 9.5 for another basic N, 0 without one). Linear between.",
    "HeavyAtomCount2": "Heavy atoms.",
    "RingCount2": "Rings of the smallest set.",
    "HeteroatomCount": "Heavy atoms other than carbon (refused: the counts family holds the name).",
    "DonorAcceptorBalance": "(donors - acceptors) / (donors + acceptors).",
    "PolarSurfaceFraction": "ClassicalTPSA / sum of van der Waals surfaces (4 pi r^2) of all atoms, implicit H "
                            "included.",
    "AromaticAliphaticRatio": "Aromatic rings / non-aromatic rings.",
    "FunctionalDiversity": "Number of non-zero group counts of the functional-group family, from AldehydeCount to "
                           "PhosphonateCount (33 groups).",
    "ChiralCenters": "Atoms with a chirality mark.",
    "BridgeAtoms": "Heavy atoms in two or more rings.",
    "SpiroCenters": "Pairs of rings sharing exactly one atom.",
    "MacrocycleCount": "Rings of 12 or more atoms.",
}

DEFINITIONS = {**FRACTIONAL, **PHARMACOPHORE, **AROMATIC, **FRAMEWORK}
