// libFuzzer target for tautomers: the canonical tautomer (with the input
// kept and without), the family's canonical member and the enumeration of the
// molecule read from the input. The canonical tautomer of a canonical
// tautomer must be itself, and a success must give a text that reads back.
// Memory errors, undefined behaviour and leaks are reported by the sanitizers.

#include <vorel/vorel.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Tautomer search grows with the number of mobile hydrogens; long inputs are
// skipped so the fuzzer spends its time on variety.
constexpr size_t kMaxLength = 200;

[[noreturn]] void fail(const char* what, const std::string& input, const char* text) {
    std::fprintf(stderr, "tautomer_fuzzer: %s: \"%s\" -> \"%s\"\n", what, input.c_str(), text != nullptr ? text : "");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxLength) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    char err[256];
    tautomer_options_t options = TAUTOMER_OPTIONS_DEFAULT;
    for (bool include_input : {true, false}) {
        options.include_input = include_input;
        char* best = tautomer_canonical(text.c_str(), &options, err, sizeof err);
        if (best == nullptr) continue;
        if (smiles_validate(best, err, sizeof err) != VOREL_OK) fail("canonical tautomer does not read", text, best);
        std::free(best);
    }
    char* family = tautomer_family_canonical(text.c_str(), &options, err, sizeof err);
    if (family != nullptr) {
        char* again = tautomer_family_canonical(family, &options, err, sizeof err);
        if (again == nullptr || std::string(again) != family) fail("family member is not a fixed point", text, family);
        std::free(again);
        std::free(family);
    }
    molecule_t* mol = smiles_to_molecule(text.c_str(), err, sizeof err);
    if (mol != nullptr) {
        tautomer_result_t result{};
        if (tautomer_enumerate(mol, &options, &result) == VOREL_OK) tautomer_result_free(&result);
        molecule_free(mol);
    }
    return 0;
}
