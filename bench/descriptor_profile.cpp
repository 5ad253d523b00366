// Where the descriptor time goes on one large molecule.
//
// Builds one molecule of a shape (bench/size_shapes.hpp) and size, then
//  1. times each family on its own, on a freshly parsed molecule, so that the
//     family pays for every piece of per-molecule data it uses (distance sums,
//     rings, E-states ...), and
//  2. times every descriptor call inside one pass of descriptors_compute_all
//     order on one molecule, where the first family to ask for shared data pays
//     for it, and lists the most expensive calls.
// Times are the thread's CPU time in milliseconds.
//
// Usage: descriptor_profile SHAPE HEAVY [--top K] [--family NAME]
//   SHAPE  chain, ring, dendrimer, peptide or fragments
//   --top K        descriptors listed from the compute_all pass (default 15)
//   --family NAME  time only this family in step 1 (and skip step 2)

#include <vorel/vorel.h>

#include "descriptor_families.hpp"
#include "size_shapes.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double thread_ms() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return 1e3 * static_cast<double>(ts.tv_sec) + 1e-6 * static_cast<double>(ts.tv_nsec);
}

molecule_t* parse(const std::string& smiles) {
    char error[256];
    molecule_t* mol = smiles_to_molecule(smiles.c_str(), error, sizeof error);
    if (mol == nullptr) std::fprintf(stderr, "parse failed: %s\n", error);
    return mol;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SHAPE HEAVY [--top K] [--family NAME]\n", argv[0]);
        return 2;
    }
    const char* shape = argv[1];
    const int heavy = std::atoi(argv[2]);
    int top = 15;
    const char* only = nullptr;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--top") == 0 && i + 1 < argc) {
            top = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--family") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    const std::string smiles = vorel_bench::make_shape(shape, heavy);
    if (smiles.empty()) {
        std::fprintf(stderr, "unknown shape %s\n", shape);
        return 2;
    }
    descriptors_init();
    std::vector<const descriptor_def_t*> all(DESCRIPTOR_MAX_COUNT);
    all.resize(static_cast<std::size_t>(descriptor_get_all(all.data(), DESCRIPTOR_MAX_COUNT)));

    const double p0 = thread_ms();
    molecule_t* probe = parse(smiles);
    if (probe == nullptr) return 1;
    const double parse_ms = thread_ms() - p0;
    std::printf("%s, %d heavy atoms requested, %d atoms parsed in %.1f ms\n\n", shape, heavy,
                probe->num_atoms, parse_ms);
    molecule_free(probe);

    // 1. Each family on a fresh molecule.
    struct Row {
        const char* name;
        double ms;
    };
    std::vector<Row> rows;
    double sum = 0.0;
    for (const vorel_bench::Family& f : vorel_bench::kFamilies) {
        if (only != nullptr && std::strcmp(only, f.name) != 0) continue;
        const descriptor_def_t* first = descriptor_get(f.first_descriptor);
        const auto at = std::find(all.begin(), all.end(), first);
        if (first == nullptr || at == all.end() || all.end() - at < f.count) continue;
        molecule_t* mol = parse(smiles);
        if (mol == nullptr) return 1;
        const double t0 = thread_ms();
        for (int k = 0; k < f.count; ++k) {
            descriptor_value_t v{};
            (void)at[k]->compute(mol, &v);
        }
        const double ms = thread_ms() - t0;
        molecule_free(mol);
        rows.push_back({f.name, ms});
        sum += ms;
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.ms > b.ms; });
    std::printf("family on a fresh molecule (ms):\n");
    for (const Row& r : rows) std::printf("  %-18s %10.2f\n", r.name, r.ms);
    std::printf("  %-18s %10.2f\n\n", "sum", sum);
    if (only != nullptr) return 0;

    // 2. Every call of one descriptors_compute_all pass.
    molecule_t* mol = parse(smiles);
    if (mol == nullptr) return 1;
    std::vector<Row> calls;
    const double t0 = thread_ms();
    for (const descriptor_def_t* def : all) {
        descriptor_value_t v{};
        const double c0 = thread_ms();
        (void)def->compute(mol, &v);
        calls.push_back({def->name, thread_ms() - c0});
    }
    const double total = thread_ms() - t0;
    molecule_free(mol);
    std::sort(calls.begin(), calls.end(), [](const Row& a, const Row& b) { return a.ms > b.ms; });
    std::printf("compute_all order, one molecule: %.2f ms in total; most expensive calls (ms):\n", total);
    for (int k = 0; k < top && k < static_cast<int>(calls.size()); ++k)
        std::printf("  %-24s %10.2f\n", calls[static_cast<std::size_t>(k)].name, calls[static_cast<std::size_t>(k)].ms);
    descriptors_cleanup();
    return 0;
}
