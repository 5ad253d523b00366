// Time per molecule of the E-state, E-state sums, electronic,
// autocorrelation, BCUT, extended BCUT and ETA descriptor families.
//
//   vorel_descriptor_families_f8_bench [--limit N] [--reps N] [--json] FILE.smi
//
// Molecules are parsed first (not timed). Each family is then timed alone over
// all molecules, so it pays for the per-molecule data it needs (heavy-atom
// graph, distances, charges, E-states); "all seven" runs the families one
// after the other per molecule, sharing that data as descriptors_compute_all
// does. Times are the CPU time of the timing thread (the machine may be
// shared), best of --reps passes. Last comes one molecule of about 2,000 heavy
// atoms, the families' large-molecule paths.
#include "descriptors/autocorrelations.hpp"
#include "descriptors/bcut.hpp"
#include "descriptors/electronic.hpp"
#include "descriptors/estate_sums.hpp"
#include "descriptors/eta.hpp"
#include "vorel/vorel.h"

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

double thread_cpu_us() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}
using vorel::desc::descriptors_compute_autocorr_all;
using vorel::desc::descriptors_compute_bcut_all;
using vorel::desc::descriptors_compute_bcut_ext_all;
using vorel::desc::descriptors_compute_electronic_all;
using vorel::desc::descriptors_compute_estate_sums_all;
using vorel::desc::descriptors_compute_eta_all;

descriptor_value_t g_values[256];
std::vector<const descriptor_def_t*> g_estate_types;

int estate_types_all(const molecule_t* mol, descriptor_value_t* values) {
    for (std::size_t k = 0; k < g_estate_types.size(); ++k) g_estate_types[k]->compute(mol, &values[k]);
    return static_cast<int>(g_estate_types.size());
}

struct Family {
    const char* name;
    int (*batch)(const molecule_t*, descriptor_value_t*);
    int descriptors;
};

const Family kFamilies[] = {
    {"estate", &estate_types_all, 34},
    {"estate_sums", &descriptors_compute_estate_sums_all, 32},
    {"electronic", &descriptors_compute_electronic_all, 30},
    {"autocorrelations", &descriptors_compute_autocorr_all, 246},
    {"bcut", &descriptors_compute_bcut_all, 48},
    {"bcut_ext", &descriptors_compute_bcut_ext_all, 48},
    {"eta", &descriptors_compute_eta_all, 24},
};

// A new molecule state for every family run: clones get new serials, so no
// cached per-molecule data carries over between passes.
double time_family(const std::vector<molecule_t*>& mols, const Family* family, int reps) {
    double best = 1e300;
    for (int r = 0; r < reps; ++r) {
        std::vector<molecule_t*> fresh;
        for (const molecule_t* m : mols) fresh.push_back(molecule_clone(m));
        const double t0 = thread_cpu_us();
        for (const molecule_t* m : fresh) {
            if (family != nullptr) {
                family->batch(m, g_values);
            } else {
                for (const Family& f : kFamilies) f.batch(m, g_values);
            }
        }
        best = std::min(best, thread_cpu_us() - t0);
        for (molecule_t* m : fresh) molecule_free(m);
    }
    return best / static_cast<double>(mols.size());
}

std::string large_molecule(int heavy_atoms) {
    // A chain of para-substituted benzamide units, 11 heavy atoms each.
    std::string smiles;
    for (int atoms = 0; atoms + 11 <= heavy_atoms; atoms += 11) smiles += "c1ccc(cc1)C(=O)NCC";
    return smiles;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t limit = 2000;
    int reps = 3;
    bool json = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc) {
            limit = std::strtoul(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc) {
            reps = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else {
            path = argv[i];
        }
    }
    if (path == nullptr) {
        std::fprintf(stderr, "usage: %s [--limit N] [--reps N] [--json] FILE.smi\n", argv[0]);
        return 2;
    }
    descriptors_init();
    const descriptor_def_t* defs[2048];
    const int total = descriptor_get_all(defs, 2048);
    for (int i = 0; i < total; ++i) {
        if (std::strncmp(defs[i]->name, "EState_", 7) == 0 && defs[i]->value_type == DESC_VALUE_INT) {
            g_estate_types.push_back(defs[i]);
        }
    }

    std::vector<molecule_t*> mols;
    std::ifstream in(path);
    std::string line;
    char err[256];
    while (mols.size() < limit && std::getline(in, line)) {
        const std::string smiles = line.substr(0, line.find_first_of(" \t"));
        if (smiles.empty()) continue;
        if (molecule_t* m = smiles_to_molecule(smiles.c_str(), err, sizeof err)) mols.push_back(m);
    }
    if (mols.empty()) {
        std::fprintf(stderr, "no molecules read from %s\n", path);
        return 1;
    }

    const std::string big_smiles = large_molecule(2000);
    molecule_t* big = smiles_to_molecule(big_smiles.c_str(), err, sizeof err);
    const std::vector<molecule_t*> big_set = {big};
    const int big_heavy = molecule_num_heavy_atoms(big);

    struct Row {
        const char* name;
        int descriptors;
        double us;
        double big_ms;
    };
    std::vector<Row> rows;
    int all_descriptors = 0;
    for (const Family& f : kFamilies) {
        rows.push_back({f.name, f.descriptors, time_family(mols, &f, reps), time_family(big_set, &f, 1) / 1000.0});
        all_descriptors += f.descriptors;
    }
    rows.push_back({"all seven", all_descriptors, time_family(mols, nullptr, reps),
                    time_family(big_set, nullptr, 1) / 1000.0});

    if (json) {
        std::printf("{\"molecules\": %zu, \"large_heavy_atoms\": %d, \"families\": [", mols.size(), big_heavy);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::printf("%s{\"family\": \"%s\", \"descriptors\": %d, \"us_per_molecule\": %.3f, \"large_ms\": %.3f}",
                        i ? ", " : "", rows[i].name, rows[i].descriptors, rows[i].us, rows[i].big_ms);
        }
        std::printf("]}\n");
    } else {
        std::printf("%zu molecules from %s, best of %d\n", mols.size(), path, reps);
        std::printf("%-18s %5s %12s %14s %16s\n", "family", "desc", "us/molecule", "us/descriptor", "2000-atom ms");
        for (const Row& r : rows) {
            std::printf("%-18s %5d %12.2f %14.3f %16.2f\n", r.name, r.descriptors, r.us, r.us / r.descriptors,
                        r.big_ms);
        }
        std::printf("(large molecule: %d heavy atoms)\n", big_heavy);
    }
    for (molecule_t* m : mols) molecule_free(m);
    molecule_free(big);
    return 0;
}
