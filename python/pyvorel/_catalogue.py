"""Which family each registered descriptor belongs to, and the definitions of
the families whose computations this project designed itself.

The registry stores each descriptor's name, description, category and value
type; the family is known here from the first descriptor each family
registers (families register in a fixed order, one block each).
"""

from ._definitions import DEFINITIONS  # name -> how the value is computed, self-designed families

__all__ = ["FAMILY_STARTS", "SELF_DESIGNED", "DEFINITIONS", "DEFINITIONS_OF_REFUSED", "families_of"]

# (family, first descriptor it registers), in registration order.
FAMILY_STARTS = (
    ("counts", "CarbonCount"),
    ("logp", "WCLogP"),
    ("ratios", "CarbonHeavyRatio"),
    ("electronic", "TotalPositiveCharge"),
    ("steric", "TotalVdWVolume"),
    ("energetic", "BornEnergyPotential"),
    ("bitstring", "LowercaseRatio"),
    ("acidbase", "SuperAcidicCount"),
    ("solubility", "CLogS"),
    ("topology", "Chi0"),
    ("fractional", "FcC"),
    ("hash", "HashFull0"),
    ("graph", "GraphDensity"),
    ("autocorrelations", "ATSm0"),
    ("logd74", "voLogD74"),
    ("functional", "AldehydeCount"),
    ("pharmacophore", "LipophilicCenters"),
    ("mqn", "MQN1"),
    ("estate", "EState_ssCH3"),
    ("vsa", "SlogP_VSA1"),
    ("chi", "Chi2"),
    ("atompairs", "AP_CC1"),
    ("bcut", "BCUTm_hi1"),
    ("zagreb", "Zagreb_M1"),
    ("infocontent", "IC0"),
    ("walkcounts", "MWC1"),
    ("estate_sums", "EState_Sum_C"),
    ("eta", "ETA_Shape_Y"),
    ("ringcomplexity", "Ring7Count"),
    ("cpsa", "CPSA_1"),
    ("bcut_ext", "BCUTea_hi1"),
    ("moments", "Mass_Skew"),
    ("aromatic", "Arom_Benzene"),
    ("atompairs_ext", "AP_AromArom1"),
    ("framework", "Frame_RingSystems"),
    ("constitutional", "Const_CNO"),
    ("standards", "MolecularWeight"),
)

# Families whose computations are this project's own design; their
# definitions are in DEFINITIONS.
SELF_DESIGNED = ("fractional", "pharmacophore", "aromatic", "framework")

# Names a self-designed family computes but the registry refuses because an
# earlier family holds them (their definitions document the family's own value).
DEFINITIONS_OF_REFUSED = ("Sp3Fraction", "HeteroatomCount")


def families_of(names):
    """The family of each name of a registry-ordered name list."""
    starts = {first: family for family, first in FAMILY_STARTS}
    out = []
    current = None
    for name in names:
        current = starts.get(name, current)
        out.append(current or "")
    return out
