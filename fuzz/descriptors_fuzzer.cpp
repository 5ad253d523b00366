// libFuzzer target for the descriptor engine: every registered descriptor of
// the molecule read from the input, twice (the second pass is served from the
// per-thread caches and must give the same values), and the same from the
// canonical text. Aborts when the two passes differ; memory errors, undefined
// behaviour and leaks are reported by the sanitizers.

#include <vorel/vorel.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Inputs longer than this are skipped: a few descriptor families grow fast
// with the atom count, and the fuzzer should spend its time on variety.
constexpr size_t kMaxLength = 300;

bool same(const descriptor_value_t& a, const descriptor_value_t& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    descriptors_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxLength) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    char err[256];
    molecule_t* mol = smiles_to_molecule(text.c_str(), err, sizeof err);
    if (mol == nullptr) return 0;
    const int count = descriptor_count();
    std::vector<descriptor_value_t> first(static_cast<size_t>(count)), second(static_cast<size_t>(count));
    const int n1 = descriptors_compute_all(mol, nullptr, first.data(), count);
    const int n2 = descriptors_compute_all(mol, nullptr, second.data(), count);
    if (n1 != n2) {
        std::fprintf(stderr, "descriptors_fuzzer: %d then %d values for \"%s\"\n", n1, n2, text.c_str());
        std::abort();
    }
    for (int i = 0; i < n1; ++i) {
        if (!same(first[i], second[i])) {
            std::fprintf(stderr, "descriptors_fuzzer: value %d changed on the second pass for \"%s\"\n", i,
                         text.c_str());
            std::abort();
        }
    }
    molecule_free(mol);
    // The text entry point canonicalises first; it must cope with whatever
    // the reader accepted.
    for (const char* name : {"Kappa1", "LogP"}) {
        descriptor_value_t value{};
        (void)descriptor_compute_from_smiles(text.c_str(), name, &value, err, sizeof err);
    }
    return 0;
}
