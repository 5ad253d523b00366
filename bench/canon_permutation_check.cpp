// Checks the canonical promise over a SMILES file: for every molecule, the
// canonical text of several random rewritings (random atom order, stereo
// re-expressed) equals the canonical text of the input, and canonicalising a
// canonical text gives it back.
//
// Usage: canon_permutation_check FILE [--orders N] [--limit N] [--seed N] [--show N]
#include "test_support.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--orders N] [--limit N] [--seed N] [--show N]\n", argv[0]);
        return 2;
    }
    int orders = 5, show = 10;
    size_t limit = 0;
    unsigned seed = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--orders")) orders = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--limit")) limit = static_cast<size_t>(std::atol(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--show")) show = std::atoi(argv[i + 1]);
    }
    const auto inputs = vorel_test::read_smiles_file(argv[1], limit);
    std::mt19937 rng(seed);
    size_t parsed = 0, invariant = 0, not_fixed = 0, shown = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (const auto& smi : inputs) {
        auto mol = vorel_test::parse(smi);
        if (!mol || mol->num_atoms == 0) continue;
        ++parsed;
        const std::string expected = vorel_test::canonical(smi);
        bool ok = vorel_test::canonical(expected) == expected;
        if (!ok) ++not_fixed;
        std::string variant, got;
        for (int k = 0; k < orders && ok; ++k) {
            variant = vorel_test::random_smiles(mol.get(), rng);
            got = vorel_test::canonical(variant);
            ok = got == expected;
        }
        if (ok) {
            ++invariant;
        } else if (shown < static_cast<size_t>(show)) {
            ++shown;
            std::printf("MISMATCH %s\n  canonical %s\n  variant   %s\n  gives     %s\n", smi.c_str(), expected.c_str(),
                        variant.c_str(), got.c_str());
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%zu molecules, %d random orders each: %zu invariant (%.4f%%), %zu canonical texts not fixed points, %.1f s\n",
                parsed, orders, invariant, parsed ? 100.0 * invariant / parsed : 0.0, not_fixed, secs);
    return invariant == parsed ? 0 : 1;
}
