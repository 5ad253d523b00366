// How descriptor cost grows with molecule size.
//
// Builds linear alkanes and poly-alanine peptides of about 100 to 5,000 heavy
// atoms and times, on one thread (thread CPU time), every descriptor at once
// (descriptors_compute_all) and the first descriptor of the families whose
// values need all-pairs distances, paths or walks. Each timing starts from a
// freshly parsed molecule, so no per-molecule data is reused between timings.
//
// Usage: descriptor_size_bench [--max N] [--json]
//   --max N  largest size in heavy atoms (default 5000)

#include <vorel/vorel.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double thread_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// A chain of n carbons.
std::string alkane(int heavy) { return std::string(static_cast<std::size_t>(heavy), 'C'); }

// Poly-alanine: five heavy atoms per residue (N, CA, CB, C, O) and a final OH.
std::string peptide(int heavy) {
    std::string s;
    const int residues = heavy / 5 > 0 ? heavy / 5 : 1;
    for (int r = 0; r < residues; ++r) s += "N[C@@H](C)C(=O)";
    return s + "O";
}

struct Probe {
    const char* family;
    const char* descriptor;
};

// First descriptor of each family whose cost depends on distances or paths.
constexpr Probe kProbes[] = {
    {"topology", "WienerIndex"},   {"chi", "Chi3p"},         {"zagreb", "Wiener"},
    {"estate_sums", "EState_Sum_All"}, {"graph", "GraphDiameter"}, {"walk", "MWC1"},
    {"autocorr", "ATSm1"},         {"framework", "Frame_RingSystems"}, {"aromatic", "Arom_Benzene"},
};

// Milliseconds for one computation on a fresh molecule, or -1 on failure.
double time_descriptor(const std::string& smiles, const char* name) {
    char error[256];
    molecule_t* mol = smiles_to_molecule(smiles.c_str(), error, sizeof error);
    if (mol == nullptr) return -1;
    descriptor_value_t value{};
    const double start = thread_seconds();
    const vorel_status_t status = descriptor_compute(mol, name, &value);
    const double ms = 1e3 * (thread_seconds() - start);
    molecule_free(mol);
    return status == VOREL_OK ? ms : -1;
}

double time_all(const std::string& smiles) {
    char error[256];
    molecule_t* mol = smiles_to_molecule(smiles.c_str(), error, sizeof error);
    if (mol == nullptr) return -1;
    static std::vector<descriptor_value_t> values(DESCRIPTOR_MAX_COUNT);
    const double start = thread_seconds();
    const int n = descriptors_compute_all(mol, nullptr, values.data(), DESCRIPTOR_MAX_COUNT);
    const double ms = 1e3 * (thread_seconds() - start);
    molecule_free(mol);
    return n > 0 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int max_size = 5000;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--max") == 0 && i + 1 < argc) {
            max_size = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else {
            std::fprintf(stderr, "usage: %s [--max N] [--json]\n", argv[0]);
            return 2;
        }
    }
    descriptors_init();
    const int sizes[] = {100, 300, 1000, 3000, 5000};
    if (!json) {
        std::printf("%-8s %6s %10s", "shape", "heavy", "all_ms");
        for (const Probe& p : kProbes) std::printf(" %12s", p.family);
        std::printf("\n");
    }
    for (const char* shape : {"alkane", "peptide"}) {
        for (const int size : sizes) {
            if (size > max_size) continue;
            const std::string smiles = std::strcmp(shape, "alkane") == 0 ? alkane(size) : peptide(size);
            const double all = time_all(smiles);
            std::vector<double> family_ms;
            for (const Probe& p : kProbes) family_ms.push_back(time_descriptor(smiles, p.descriptor));
            if (json) {
                std::printf("{\"shape\": \"%s\", \"heavy\": %d, \"all_ms\": %.3f", shape, size, all);
                for (std::size_t k = 0; k < family_ms.size(); ++k)
                    std::printf(", \"%s_ms\": %.3f", kProbes[k].family, family_ms[k]);
                std::printf("}\n");
            } else {
                std::printf("%-8s %6d %10.2f", shape, size, all);
                for (const double ms : family_ms) std::printf(" %12.2f", ms);
                std::printf("\n");
            }
            std::fflush(stdout);
        }
    }
    descriptors_cleanup();
    return 0;
}
