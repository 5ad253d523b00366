// Checks the canonical promise of smiles_sanitize over a SMILES file, for
// each preset or flag text given: the sanitised text of several random
// rewritings of every molecule (random atom order, stereo re-expressed)
// equals the sanitised text of the input, and sanitising a sanitised text
// gives it back. Lines that fail are counted by message.
//
// Usage: sanitize_permutation_check FILE [--presets complete;all;kekulize] [--orders N] [--limit N]
//                                   [--seed N] [--show N]
// With --orders 0 it only sanitises every line (and checks the fixed point).
#include "test_support.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

namespace {

struct Result {
    std::string text;   // empty on failure
    std::string error;
};

Result sanitize(const std::string& smiles, sanitize_flags_t flags) {
    char err[256] = "";
    char* text = smiles_sanitize(smiles.c_str(), flags, err, sizeof err);
    Result r{text != nullptr ? text : "", text != nullptr ? "" : err};
    std::free(text);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s FILE [--presets complete;all;kekulize] [--orders N] [--limit N] [--seed N] [--show N]\n",
                     argv[0]);
        return 2;
    }
    std::string presets = "complete;all;kekulize";
    int orders = 5, show = 10;
    size_t limit = 0;
    unsigned seed = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--presets")) presets = argv[i + 1];
        else if (!std::strcmp(argv[i], "--orders")) orders = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--limit")) limit = static_cast<size_t>(std::atol(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--show")) show = std::atoi(argv[i + 1]);
    }
    const auto inputs = vorel_test::read_smiles_file(argv[1], limit);
    bool all_good = true;
    std::stringstream list(presets);
    std::string preset;
    while (std::getline(list, preset, ';')) {
        sanitize_flags_t flags;
        if (sanitize_parse_flags(preset.c_str(), &flags) != VOREL_OK) {
            std::fprintf(stderr, "unknown flags: %s\n", preset.c_str());
            return 2;
        }
        std::mt19937 rng(seed);
        size_t sanitized = 0, invariant = 0, not_fixed = 0, shown = 0;
        std::map<std::string, size_t> failures;
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& smi : inputs) {
            const Result expected = sanitize(smi, flags);
            if (expected.text.empty()) {
                if (failures[expected.error]++ == 0 && show > 0) {
                    std::printf("FAILED [%s] %s: %s\n", preset.c_str(), smi.c_str(), expected.error.c_str());
                }
                continue;
            }
            ++sanitized;
            const Result again = sanitize(expected.text, flags);
            bool ok = again.text == expected.text;
            if (!ok) ++not_fixed;
            std::string variant;
            Result got = again;
            auto mol = vorel_test::parse(smi);
            for (int k = 0; k < orders && ok && mol; ++k) {
                variant = vorel_test::random_smiles(mol.get(), rng);
                got = sanitize(variant, flags);
                ok = got.text == expected.text;
            }
            if (ok) {
                ++invariant;
            } else if (shown < static_cast<size_t>(show)) {
                ++shown;
                std::printf("MISMATCH [%s] %s\n  sanitized %s\n  variant   %s\n  gives     %s%s\n", preset.c_str(),
                            smi.c_str(), expected.text.c_str(), variant.c_str(), got.text.c_str(),
                            got.error.empty() ? "" : (" / " + got.error).c_str());
            }
        }
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("[%s] %zu lines, %zu sanitized, %d random orders each: %zu invariant (%.4f%%), %zu not fixed points, "
                    "%.1f s\n",
                    preset.c_str(), inputs.size(), sanitized, orders, invariant,
                    sanitized ? 100.0 * static_cast<double>(invariant) / static_cast<double>(sanitized) : 0.0, not_fixed,
                    secs);
        for (const auto& [message, count] : failures) std::printf("  failed %zu: %s\n", count, message.c_str());
        all_good = all_good && invariant == sanitized;
    }
    return all_good ? 0 : 1;
}
