// Every registered descriptor over a SMILES file: crashes show up as such
// (run it from a sanitizer build to check memory and undefined behaviour),
// failures and non-finite values are counted per descriptor, and with
// --orders N each molecule is also rewritten N times in random atom order and
// computed through its canonical SMILES, which must give bit-identical values.
//
// Usage: descriptor_sweep FILE [--limit N] [--orders N] [--seed N] [--show N]
#include "test_support.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Values of every descriptor of the molecule read from the canonical form of
// `smiles`, the way descriptor_compute_from_smiles sees it.
bool canonical_values(const std::string& smiles, std::vector<descriptor_value_t>& values, std::vector<char>& ok) {
    // Parses the canonical text and runs each descriptor's own compute on it, so the results can
    // be compared with another rewriting of the same molecule. ok[i] is 1 only when descriptor i
    // returned VOREL_OK. A failed slot keeps the value-initialised descriptor_value_t. Returns
    // false when the canonical text does not parse, and the caller then skips the molecule.
    const std::string canonical = vorel_test::canonical(smiles);
    auto mol = vorel_test::parse(canonical);
    if (!mol) return false;
    const descriptor_def_t* defs[DESCRIPTOR_MAX_COUNT];
    // Uses the same descriptor_get_all order as main, so index i means the same descriptor in
    // base, other and defs.
    const int n = descriptor_get_all(defs, DESCRIPTOR_MAX_COUNT);
    values.assign(static_cast<size_t>(n), descriptor_value_t{});
    ok.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) ok[i] = defs[i]->compute(mol.get(), &values[i]) == VOREL_OK;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--limit N] [--orders N] [--seed N] [--show N]\n", argv[0]);
        return 2;
    }
    size_t limit = 0;
    int orders = 0, show = 10;
    unsigned seed = 1;
    // Options are read as flag/value pairs from argv[2] onward. An unknown flag's value is skipped
    // with it, and a flag left without a value at the end is ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--limit")) limit = static_cast<size_t>(std::atol(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--orders")) orders = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--show")) show = std::atoi(argv[i + 1]);
    }
    descriptors_init();
    const descriptor_def_t* defs[DESCRIPTOR_MAX_COUNT];
    const int count = descriptor_get_all(defs, DESCRIPTOR_MAX_COUNT);
    const auto inputs = vorel_test::read_smiles_file(argv[1], limit);
    // A fixed seed (default 1) makes the random rewritings, and so any reported mismatch,
    // repeatable.
    std::mt19937 rng(seed);
    std::vector<long> failures(static_cast<size_t>(count), 0), non_finite(static_cast<size_t>(count), 0);
    std::map<std::string, long> order_dependent;
    long molecules = 0, shown = 0, variant_molecules = 0, variant_mismatch = 0;
    std::vector<descriptor_value_t> values(static_cast<size_t>(count)), base, other;
    std::vector<char> base_ok, other_ok;
    const auto t0 = std::chrono::steady_clock::now();
    for (const auto& smi : inputs) {
        auto mol = vorel_test::parse(smi);
        // Lines that do not parse or give zero atoms are not counted in molecules, so they never
        // appear in the "of N molecules" totals.
        if (!mol || mol->num_atoms == 0) continue;
        ++molecules;
        for (int i = 0; i < count; ++i) {
            // A failed compute counts as a failure only. Its value is not checked for finiteness,
            // and only DESC_VALUE_DOUBLE results are checked at all.
            if (defs[i]->compute(mol.get(), &values[i]) != VOREL_OK) {
                ++failures[i];
            } else if (defs[i]->value_type == DESC_VALUE_DOUBLE && !std::isfinite(values[i].d)) {
                // Prints only the first non-finite molecule of each descriptor, and at most show
                // messages in all; the shown budget is shared with order-dependence messages.
                if (non_finite[i]++ == 0 && shown < show) {
                    std::printf("non-finite %s: %s\n", defs[i]->name, smi.c_str());
                    ++shown;
                }
            }
        }
        // The baseline also goes through the canonical path, from the input text rather than from
        // mol, so both sides of the comparison are computed the same way.
        if (orders <= 0 || !canonical_values(smi, base, base_ok)) continue;
        ++variant_molecules;
        bool same = true;
        for (int k = 0; k < orders; ++k) {
            const std::string variant = vorel_test::random_smiles(mol.get(), rng);
            // A rewriting whose canonical form does not parse is skipped and not counted as a
            // mismatch.
            if (!canonical_values(variant, other, other_ok)) continue;
            for (int i = 0; i < count; ++i) {
                // The check is byte-wise, so it demands bit-identical values: 0.0 and -0.0 differ,
                // and identical NaN bit patterns match. A change of success flag also counts.
                if (base_ok[i] != other_ok[i] || std::memcmp(&base[i], &other[i], sizeof(descriptor_value_t)) != 0) {
                    // The map counts rewritings, not molecules. A descriptor that differs in 3 of
                    // 5 rewritings of one molecule adds 3.
                    if (order_dependent[defs[i]->name]++ == 0 && shown < show) {
                        std::printf("order-dependent %s: %s vs %s\n", defs[i]->name, smi.c_str(), variant.c_str());
                        ++shown;
                    }
                    same = false;
                }
            }
        }
        // variant_mismatch counts molecules with at least one differing rewriting, whatever the
        // number of descriptors involved.
        variant_mismatch += !same;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    long failing = 0, nan_descriptors = 0;
    for (int i = 0; i < count; ++i) {
        if (failures[i] > 0) {
            ++failing;
            std::printf("fails %-28s %ld of %ld molecules\n", defs[i]->name, failures[i], molecules);
        }
        if (non_finite[i] > 0) {
            ++nan_descriptors;
            std::printf("non-finite %-23s %ld of %ld molecules\n", defs[i]->name, non_finite[i], molecules);
        }
    }
    std::printf("%ld molecules x %d descriptors in %.1f s: %ld descriptors with failures, %ld with non-finite values\n",
                molecules, count, seconds, failing, nan_descriptors);
    if (orders > 0) {
        std::printf("atom order: %ld of %ld molecules gave different values for some rewriting; %zu descriptors "
                    "order-dependent\n",
                    variant_mismatch, variant_molecules, order_dependent.size());
        for (const auto& [name, n] : order_dependent) std::printf("  %-28s %ld\n", name.c_str(), n);
    }
    // Exits with 1 if any descriptor failed, any value was non-finite, or any molecule depended on
    // atom order.
    return failing == 0 && nan_descriptors == 0 && variant_mismatch == 0 ? 0 : 1;
}
