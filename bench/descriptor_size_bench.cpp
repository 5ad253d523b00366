// How descriptor cost grows with molecule size.
//
// For each shape of bench/size_shapes.hpp (chain, ring, dendrimer, peptide,
// fragments; --shapes adds others) and each size from 1,000 to 100,000 heavy
// atoms, one child process parses the molecule and times, on one thread
// (thread CPU time), every descriptor at once (descriptors_compute_all), and
// reports its peak memory while doing so. Each timing starts from a freshly
// parsed molecule, so no per-molecule data is reused. Once a size of a shape
// takes longer than the limit, its larger sizes are skipped.
//
// Memory: the resident set just before descriptors_compute_all (the program
// and the parsed molecule) and its peak during the call (the peak is reset
// through /proc/self/clear_refs first); their difference is what the
// descriptors add.
//
// Usage: descriptor_size_bench [--max N] [--limit SECONDS] [--shapes a,b,...] [--json]
//   --max N          largest size in heavy atoms (default 100000)
//   --limit SECONDS  skip the larger sizes of a shape after one slower than this (default 60)

#include <vorel/vorel.h>

#include "size_shapes.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

double thread_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// A field of /proc/self/status in kB, or -1.
long status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t len = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, len, field) == 0 && line.size() > len && line[len] == ':') {
            return std::atol(line.c_str() + len + 1);
        }
    }
    return -1;
}

struct Result {
    double ms = -1;       // descriptors_compute_all, -1 on failure
    long base_kb = -1;    // resident set before the call
    long peak_kb = -1;    // peak resident set during the call
    int atoms = 0;
    int values = 0;
};

// Runs in the child: parse, reset the peak, compute everything.
Result measure(const std::string& smiles) {
    Result r;
    char error[256];
    molecule_t* mol = smiles_to_molecule(smiles.c_str(), error, sizeof error);
    if (mol == nullptr) return r;
    r.atoms = mol->num_atoms;
    std::vector<descriptor_value_t> values(DESCRIPTOR_MAX_COUNT);
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    r.base_kb = status_kb("VmRSS");
    const double start = thread_seconds();
    r.values = descriptors_compute_all(mol, nullptr, values.data(), DESCRIPTOR_MAX_COUNT);
    r.ms = 1e3 * (thread_seconds() - start);
    r.peak_kb = status_kb("VmHWM");
    molecule_free(mol);
    if (r.values <= 0) r.ms = -1;
    return r;
}

// One measurement in a fresh child process, so that every size starts from
// the same memory state and a peak belongs to one molecule.
Result measure_in_child(const std::string& smiles) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Result r = measure(smiles);
        const ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    Result r;
    if (pid < 0 || read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = Result{};
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return r;
}

std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) out.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int max_size = 100000;
    double limit_s = 60.0;
    bool json = false;
    std::vector<std::string> shapes(std::begin(vorel_bench::kShapes), std::end(vorel_bench::kShapes));
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--max") == 0 && i + 1 < argc) {
            max_size = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc) {
            limit_s = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--shapes") == 0 && i + 1 < argc) {
            shapes = split(argv[++i]);
        } else if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else {
            std::fprintf(stderr, "usage: %s [--max N] [--limit SECONDS] [--shapes a,b,...] [--json]\n", argv[0]);
            return 2;
        }
    }
    descriptors_init();
    const int sizes[] = {1000, 2000, 5000, 10000, 20000, 50000, 100000};
    if (!json) {
        std::printf("| shape | heavy | all_ms | ms per 1k atoms | RSS before (MB) | peak during (MB) | added (MB) |\n");
        std::printf("|---|---|---|---|---|---|---|\n");
    }
    for (const std::string& shape : shapes) {
        bool skip = false;
        for (const int size : sizes) {
            if (size > max_size) continue;
            if (skip) {
                if (!json) std::printf("| %s | %d | skipped | | | | |\n", shape.c_str(), size);
                continue;
            }
            const std::string smiles = vorel_bench::make_shape(shape.c_str(), size);
            if (smiles.empty()) {
                std::fprintf(stderr, "unknown shape %s\n", shape.c_str());
                return 2;
            }
            const Result r = measure_in_child(smiles);
            const double base_mb = r.base_kb / 1024.0, peak_mb = r.peak_kb / 1024.0;
            if (json) {
                std::printf("{\"shape\": \"%s\", \"heavy\": %d, \"atoms\": %d, \"all_ms\": %.3f, \"rss_before_mb\": %.1f, "
                            "\"peak_mb\": %.1f}\n",
                            shape.c_str(), size, r.atoms, r.ms, base_mb, peak_mb);
            } else {
                std::printf("| %s | %d | %.1f | %.2f | %.1f | %.1f | %.1f |\n", shape.c_str(), r.atoms, r.ms,
                            r.atoms > 0 ? r.ms * 1000.0 / r.atoms : 0.0, base_mb, peak_mb, peak_mb - base_mb);
            }
            std::fflush(stdout);
            if (r.ms < 0 || r.ms > 1e3 * limit_s) skip = true;
        }
    }
    descriptors_cleanup();
    return 0;
}
