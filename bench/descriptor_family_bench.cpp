// Single-thread descriptor cost per family.
//
// Parses the SMILES of a file (one record a line, SMILES first), then times
// each family on its own: one pass over all molecules computing the family's
// registered descriptors through their compute functions, the way
// descriptors_compute_all calls them. Since consecutive molecules differ, every
// family pays in full for each molecule, including the per-molecule data it
// shares with other families (inside descriptors_compute_all only the first
// family to ask pays for that, so the sum of the families is an upper bound of
// the total). A last pass times descriptors_compute_all itself. Each pass runs
// --reps times, the fastest counts, and times are the thread's CPU time, so
// other processes on a busy machine inflate them less than wall time would.
//
// Families are found by the name of their first registered descriptor; one
// that is not registered (not built yet) is listed as such.
//
// Usage: descriptor_family_bench [--limit N] [--family NAME] [--reps N] [--skip-all] [--json] FILE
//   --limit N      use only the first N records (default 2000, 0 = all)
//   --family NAME  time only this family (repeatable, or a comma-separated list)
//   --skip-all     do not time descriptors_compute_all

#include <vorel/vorel.h>

#include "descriptor_families.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <ctime>
#include <vector>

namespace {

using vorel_bench::Family;
using vorel_bench::kFamilies;


struct Options {
    std::string path;
    int reps = 3;
    long long limit = 2000;  // parsed molecules are kept in memory (about 100 KB each)
    std::vector<std::string> only;
    bool json = false;
    bool skip_all = false;
};

[[noreturn]] void usage(const char* argv0, int code) {
    std::fprintf(code == 0 ? stdout : stderr,
                 "usage: %s [--limit N] [--family NAME] [--reps N] [--skip-all] [--json] FILE\n"
                 "  --limit N      use only the first N records (default 2000, 0 = all)\n"
                 "  --family NAME  time only this family (repeatable, or a comma-separated list)\n"
                 "  --reps N       passes, fastest reported (default 3)\n"
                 "  --skip-all     do not time descriptors_compute_all\n"
                 "  --json         one JSON object line instead of the table\n",
                 argv0);
    std::exit(code);
}

long long parse_count(const char* argv0, const char* text) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || v < 0) usage(argv0, 2);
    return v;
}

Options parse_args(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) usage(argv[0], 2);
            return argv[++i];
        };
        if (a == "--reps") {
            o.reps = static_cast<int>(std::max(1LL, parse_count(argv[0], value())));
        } else if (a == "--limit") {
            o.limit = parse_count(argv[0], value());
        } else if (a == "--family") {
            std::string list = value();
            size_t start = 0;
            while (start <= list.size()) {
                const size_t comma = std::min(list.find(',', start), list.size());
                if (comma > start) o.only.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (a == "--skip-all") {
            o.skip_all = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "-h" || a == "--help") {
            usage(argv[0], 0);
        } else if (!a.empty() && a[0] == '-') {
            usage(argv[0], 2);
        } else {
            o.path = a;
        }
    }
    if (o.path.empty()) usage(argv[0], 2);
    return o;
}

std::vector<std::string> load_smiles(const std::string& path, long long limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    std::vector<std::string> out;
    std::string line;
    while ((limit == 0 || static_cast<long long>(out.size()) < limit) && std::getline(in, line)) {
        const char* ws = " \t\r\n\v\f";
        const size_t b = line.find_first_not_of(ws);
        if (b == std::string::npos) continue;
        const size_t e = line.find_first_of(ws, b);
        out.emplace_back(line, b, e == std::string::npos ? std::string::npos : e - b);
    }
    return out;
}

struct TimedFamily {
    const Family* family;
    std::vector<const descriptor_def_t*> defs;  // empty when not registered
    double best_seconds = std::numeric_limits<double>::infinity();
};

std::vector<TimedFamily> resolve_families(const Options& o) {
    std::vector<const descriptor_def_t*> all(2048);
    all.resize(static_cast<size_t>(descriptor_get_all(all.data(), static_cast<int>(all.size()))));
    std::vector<TimedFamily> out;
    for (const Family& f : kFamilies) {
        if (!o.only.empty() && std::find(o.only.begin(), o.only.end(), f.name) == o.only.end()) continue;
        TimedFamily t{&f, {}};
        const descriptor_def_t* first = descriptor_get(f.first_descriptor);
        const auto at = std::find(all.begin(), all.end(), first);
        if (first != nullptr && at != all.end() && (all.end() - at) >= f.count) t.defs.assign(at, at + f.count);
        out.push_back(std::move(t));
    }
    return out;
}

// CPU time of the calling thread: on a shared machine wall time also counts
// the time other processes hold the core.
double thread_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse_args(argc, argv);
    descriptors_init();
    const auto lines = load_smiles(o.path, o.limit);
    std::vector<molecule_t*> mols;
    char err[256];
    for (const std::string& s : lines) {
        molecule_t* mol = smiles_to_molecule(s.c_str(), err, sizeof err);
        if (mol != nullptr) mols.push_back(mol);
    }
    if (mols.empty()) {
        std::fprintf(stderr, "no molecules parsed from %s\n", o.path.c_str());
        return 1;
    }

    auto families = resolve_families(o);
    double checksum = 0.0;  // keeps the results observable
    long long failures = 0;
    for (int rep = 0; rep < o.reps; ++rep) {
        for (auto& t : families) {
            if (t.defs.empty()) continue;
            const double t0 = thread_seconds();
            for (const molecule_t* mol : mols) {
                for (const descriptor_def_t* def : t.defs) {
                    descriptor_value_t v{};
                    if (def->compute(mol, &v) != VOREL_OK) ++failures;
                    checksum += static_cast<double>(v.i & 1);
                }
            }
            t.best_seconds = std::min(t.best_seconds, thread_seconds() - t0);
        }
    }

    std::vector<descriptor_value_t> values(2048);
    double all_best = std::numeric_limits<double>::infinity();
    long long stored = 0;
    for (int rep = 0; rep < o.reps && !o.skip_all; ++rep) {
        stored = 0;
        const double t0 = thread_seconds();
        for (const molecule_t* mol : mols) stored += descriptors_compute_all(mol, nullptr, values.data(), 2048);
        all_best = std::min(all_best, thread_seconds() - t0);
    }

    const double n = static_cast<double>(mols.size());
    if (o.json) {
        std::printf("{\"molecules\":%zu,", mols.size());
        if (o.skip_all) {
            std::printf("\"descriptors_per_molecule\":null,\"compute_all_us\":null,");
        } else {
            std::printf("\"descriptors_per_molecule\":%.1f,\"compute_all_us\":%.3f,", static_cast<double>(stored) / n,
                        all_best * 1e6 / n);
        }
        std::printf("\"families\":{");
        bool first = true;
        for (const auto& t : families) {
            if (t.defs.empty()) continue;
            std::printf("%s\"%s\":%.4f", first ? "" : ",", t.family->name, t.best_seconds * 1e6 / n);
            first = false;
        }
        std::printf("}}\n");
    } else {
        std::printf("%zu molecules from %s, best of %d passes, one thread, CPU time\n\n", mols.size(),
                    o.path.c_str(), o.reps);
        std::printf("%-18s %6s %12s %14s\n", "family", "count", "us/molecule", "ns/descriptor");
        double sum = 0.0;
        for (const auto& t : families) {
            if (t.defs.empty()) {
                std::printf("%-18s %6d %12s\n", t.family->name, t.family->count, "not built");
                continue;
            }
            const double us = t.best_seconds * 1e6 / n;
            sum += us;
            std::printf("%-18s %6d %12.3f %14.1f\n", t.family->name, t.family->count, us, us * 1e3 / t.family->count);
        }
        std::printf("%-18s %6s %12.3f\n", "sum of families", "", sum);
        if (!o.skip_all) {
            std::printf("%-18s %6.0f %12.3f\n", "compute_all", static_cast<double>(stored) / n, all_best * 1e6 / n);
        }
        if (failures > 0) std::printf("\n%lld failed computations\n", failures);
    }
    if (!o.json) std::printf("(checksum %.0f)\n", checksum);
    for (molecule_t* mol : mols) molecule_free(mol);
    return 0;
}
