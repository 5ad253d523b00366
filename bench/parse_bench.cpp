// Single-thread SMILES parse throughput.
//
// Reads a SMILES file (one record a line: "SMILES", or "SMILES<TAB>id" /
// "SMILES id"), keeps every SMILES in memory, then times two ways of turning
// the whole list into molecules:
//
//   new+free  smiles_to_molecule + molecule_free for every line;
//   reuse     smiles_to_molecule_reuse into one molecule kept for the run.
//
// Each mode runs over the whole list --reps times (default 3) and the fastest
// pass is reported. Both calls include ring and aromaticity perception and
// hydrogen counting, i.e. exactly what a caller gets.
//
// Usage: vorel_parse_bench [--reps N] [--limit N] [--json] FILE
//   --limit N  use only the first N records
//   --json     print one JSON object line instead of the text report

#include <vorel/vorel.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

// A limit of -1 means no limit. parse_args keeps reps at 1 or more and limit at 0 or more.
struct Options {
    std::string path;
    int reps = 3;
    long long limit = -1;
    bool json = false;
};

struct ModeResult {
    // Starts at infinity so the first pass's time always replaces it through std::min.
    double best_seconds = std::numeric_limits<double>::infinity();
    long long failures = 0;     // failures in the last pass (same in every pass)
    long long atom_checksum = 0; // atoms seen in the last pass; keeps the work observable
};

// With code 0 (from -h/--help) the text goes to stdout, otherwise to stderr. It always exits the
// process.
[[noreturn]] void usage(const char* argv0, int code) {
    std::fprintf(code == 0 ? stdout : stderr,
                 "usage: %s [--reps N] [--limit N] [--json] FILE\n"
                 "  FILE       SMILES file, one record a line (SMILES, optionally followed by\n"
                 "             whitespace and an id)\n"
                 "  --reps N   passes per mode, best one reported (default 3)\n"
                 "  --limit N  use only the first N records\n"
                 "  --json     print one JSON object line for scripts\n",
                 argv0);
    std::exit(code);
}

// The whole text must be a base-10 integer of at least min_value. For example, "--reps 0" (min 1),
// "--limit 5x" or an empty value print an error and exit with 2.
long long parse_count(const char* argv0, const char* opt, const char* text, long long min_value) {
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || v < min_value) {
        std::fprintf(stderr, "%s: bad value for %s: '%s'\n", argv0, opt, text);
        usage(argv0, 2);
    }
    return v;
}

Options parse_args(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Consumes the next argument and advances i, so the loop does not read the value as a new
        // option. A missing value exits with 2.
        auto value = [&](const char* opt) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: %s needs a value\n", argv[0], opt);
                usage(argv[0], 2);
            }
            return argv[++i];
        };
        if (std::strcmp(a, "--reps") == 0) {
            o.reps = static_cast<int>(parse_count(argv[0], a, value(a), 1));
        } else if (std::strcmp(a, "--limit") == 0) {
            o.limit = parse_count(argv[0], a, value(a), 0);
        } else if (std::strcmp(a, "--json") == 0) {
            o.json = true;
        } else if (std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0) {
            usage(argv[0], 0);
        } else if (a[0] == '-' && a[1] != '\0') {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], a);
            usage(argv[0], 2);
        } else if (o.path.empty()) {
            o.path = a;
        } else {
            std::fprintf(stderr, "%s: more than one input file\n", argv[0]);
            usage(argv[0], 2);
        }
    }
    // Without a file path the program prints the usage text and exits with 2.
    if (o.path.empty()) usage(argv[0], 2);
    return o;
}

// The SMILES of a record is its first whitespace-separated field; blank lines
// are skipped. compare_parse.py applies the same rule so both sides see the
// same strings.
std::vector<std::string> load_smiles(const std::string& path, long long limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    std::vector<std::string> out;
    std::string line;
    // The limit is checked before getline, so no line is read past it. Blank lines are not stored
    // and do not count toward the limit.
    while ((limit < 0 || static_cast<long long>(out.size()) < limit) && std::getline(in, line)) {
        const char* ws = " \t\r\n\v\f";
        size_t b = line.find_first_not_of(ws);
        if (b == std::string::npos) continue;
        size_t e = line.find_first_of(ws, b);
        // Keeps the first field only. For example, "  CCO\tethanol" gives "CCO". When no
        // whitespace follows, npos keeps the rest of the line.
        out.emplace_back(line, b, e == std::string::npos ? std::string::npos : e - b);
    }
    return out;
}

using Clock = std::chrono::steady_clock;

// Times each full pass over the list and keeps the fastest. Failures and atoms are overwritten
// every pass, so the last pass's counts are reported.
ModeResult run_new_free(const std::vector<std::string>& smiles, int reps) {
    ModeResult r;
    char err[256];
    for (int rep = 0; rep < reps; ++rep) {
        long long failures = 0, atoms = 0;
        auto t0 = Clock::now();
        for (const std::string& s : smiles) {
            molecule_t* mol = smiles_to_molecule(s.c_str(), err, sizeof err);
            if (!mol) {
                ++failures;
                continue;
            }
            // Summing atoms uses each parse result, so the parsing work affects the output.
            atoms += mol->num_atoms;
            molecule_free(mol);
        }
        auto t1 = Clock::now();
        r.best_seconds = std::min(r.best_seconds, std::chrono::duration<double>(t1 - t0).count());
        r.failures = failures;
        r.atom_checksum = atoms;
    }
    return r;
}

// The one molecule is created before any timing, so its allocation is outside the measured passes.
// It is freed only after the last pass.
ModeResult run_reuse(const std::vector<std::string>& smiles, int reps) {
    ModeResult r;
    char err[256];
    molecule_t* mol = molecule_create();
    if (!mol) {
        std::fprintf(stderr, "molecule_create failed\n");
        std::exit(1);
    }
    for (int rep = 0; rep < reps; ++rep) {
        long long failures = 0, atoms = 0;
        auto t0 = Clock::now();
        for (const std::string& s : smiles) {
            // Success here means VOREL_OK. A failed line is counted, and mol is reused for the
            // next line.
            if (smiles_to_molecule_reuse(mol, s.c_str(), err, sizeof err) != VOREL_OK) {
                ++failures;
                continue;
            }
            atoms += mol->num_atoms;
        }
        auto t1 = Clock::now();
        r.best_seconds = std::min(r.best_seconds, std::chrono::duration<double>(t1 - t0).count());
        r.failures = failures;
        r.atom_checksum = atoms;
    }
    molecule_free(mol);
    return r;
}

// Canonical SMILES straight from text; the checksum is the total text length.
ModeResult run_canonical(const std::vector<std::string>& smiles, int reps) {
    ModeResult r;
    char err[256];
    for (int rep = 0; rep < reps; ++rep) {
        long long failures = 0, chars = 0;
        auto t0 = Clock::now();
        for (const std::string& s : smiles) {
            // The returned text is released with std::free after its length is added to the
            // checksum.
            char* text = smiles_canonicalize(s.c_str(), nullptr, err, sizeof err);
            if (!text) {
                ++failures;
                continue;
            }
            chars += static_cast<long long>(std::strlen(text));
            std::free(text);
        }
        auto t1 = Clock::now();
        r.best_seconds = std::min(r.best_seconds, std::chrono::duration<double>(t1 - t0).count());
        r.failures = failures;
        r.atom_checksum = chars;
    }
    return r;
}

// Returns 0 for a zero time instead of dividing by zero. For example, 1000 molecules in 0.5 s
// gives 2000 per second.
double per_second(size_t n, double seconds) { return seconds > 0 ? static_cast<double>(n) / seconds : 0.0; }
// Returns 0 for an empty list. For example, 1000 molecules in 0.5 s gives 500 microseconds each.
double us_per_mol(size_t n, double seconds) { return n > 0 ? seconds * 1e6 / static_cast<double>(n) : 0.0; }

std::string json_escape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Prints one mode as a member of the enclosing object. last drops the trailing comma so the object
// closes validly.
void print_mode_json(const char* name, const ModeResult& r, size_t n, bool last) {
    std::printf("\"%s\":{\"seconds\":%.6f,\"mol_per_s\":%.1f,\"us_per_mol\":%.4f,\"failures\":%lld,"
                "\"atoms\":%lld}%s",
                name, r.best_seconds, per_second(n, r.best_seconds), us_per_mol(n, r.best_seconds), r.failures,
                r.atom_checksum, last ? "" : ",");
}

}  // namespace

int main(int argc, char** argv) {
    Options opt = parse_args(argc, argv);
    std::vector<std::string> smiles = load_smiles(opt.path, opt.limit);
    const size_t n = smiles.size();
    // An empty list, including the one from --limit 0, exits with 1 before any timing.
    if (n == 0) {
        std::fprintf(stderr, "no SMILES in %s\n", opt.path.c_str());
        return 1;
    }

    // The modes run one after another over the same in-memory list, in a fixed order.
    ModeResult nf = run_new_free(smiles, opt.reps);
    ModeResult ru = run_reuse(smiles, opt.reps);
    ModeResult cn = run_canonical(smiles, opt.reps);

    if (opt.json) {
        std::printf("{\"library\":\"vorel\",\"version\":\"%s\",\"file\":\"%s\",\"molecules\":%zu,\"reps\":%d,",
                    json_escape(vorel_version()).c_str(), json_escape(opt.path).c_str(), n, opt.reps);
        print_mode_json("new_free", nf, n, false);
        print_mode_json("reuse", ru, n, false);
        print_mode_json("canonical", cn, n, true);
        std::printf("}\n");
        return 0;
    }

    std::printf("vorel %s parse benchmark\n", vorel_version());
    std::printf("file:      %s\n", opt.path.c_str());
    std::printf("molecules: %zu (best of %d passes, single thread)\n", n, opt.reps);
    std::printf("%-10s %14s %12s %10s %10s\n", "mode", "molecules/s", "us/molecule", "seconds", "failures");
    auto row = [&](const char* name, const ModeResult& r) {
        std::printf("%-10s %14.0f %12.3f %10.3f %10lld\n", name, per_second(n, r.best_seconds),
                    us_per_mol(n, r.best_seconds), r.best_seconds, r.failures);
    };
    row("new+free", nf);
    row("reuse", ru);
    row("canonical", cn);
    // new+free and reuse parse the same strings, so their failures and atom totals should match.
    // canonical is left out because its checksum counts characters, not atoms.
    if (nf.failures != ru.failures || nf.atom_checksum != ru.atom_checksum)
        std::printf("note: the two modes disagree (failures %lld vs %lld, atoms %lld vs %lld)\n", nf.failures,
                    ru.failures, nf.atom_checksum, ru.atom_checksum);
    return 0;
}
