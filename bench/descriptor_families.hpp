// The descriptor families in registration order, each found by the name of
// its first registered descriptor, with its registered count (for the
// benchmarks that time family by family).
#pragma once

namespace vorel_bench {

struct Family {
    const char* name;
    const char* first_descriptor;
    int count;
};

// Registration order, with each family's registered count.
constexpr Family kFamilies[] = {
    {"counts", "CarbonCount", 190},
    {"logp", "WCLogP", 2},
    {"ratios", "CarbonHeavyRatio", 60},
    {"electronic", "TotalPositiveCharge", 30},
    {"steric", "TotalVdWVolume", 20},
    {"energetic", "BornEnergyPotential", 30},
    {"bitstring", "LowercaseRatio", 30},
    {"acidbase", "SuperAcidicCount", 12},
    {"solubility", "CLogS", 1},
    {"topology", "Chi0", 28},
    {"fractional", "FcC", 61},
    {"hash", "HashFull0", 30},
    {"graph", "GraphDensity", 30},
    {"autocorrelations", "ATSm0", 246},
    {"logd74", "voLogD74", 1},
    {"functional", "AldehydeCount", 61},
    {"pharmacophore", "LipophilicCenters", 28},
    {"mqn", "MQN1", 42},
    {"estate", "EState_ssCH3", 34},
    {"vsa", "SlogP_VSA1", 47},
    {"chi", "Chi2", 12},
    {"atompairs", "AP_CC1", 54},
    {"bcut", "BCUTm_hi1", 48},
    {"zagreb", "Zagreb_M1", 24},
    {"infocontent", "IC0", 24},
    {"walkcounts", "MWC1", 36},
    {"estate_sums", "EState_Sum_C", 32},
    {"eta", "ETA_Shape_Y", 24},
    {"ringcomplexity", "Ring7Count", 9},
    {"cpsa", "CPSA_1", 70},
    {"bcut_ext", "BCUTea_hi1", 48},
    {"moments", "Mass_Skew", 42},
    {"aromatic", "Arom_Benzene", 64},
    {"atompairs_ext", "AP_AromArom1", 56},
    {"framework", "Frame_RingSystems", 40},
    {"constitutional", "Const_CNO", 34},
    {"standards", "MolecularWeight", 9},
};

}  // namespace vorel_bench
