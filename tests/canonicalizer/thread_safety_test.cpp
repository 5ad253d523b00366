// Parsing from many threads at once gives exactly what one thread gives.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The barrier below is sized by this count and each of the threads arrives once, so the count must
// equal the number of threads started or they wait on each other forever.
constexpr int kThreads = 8;

// The ZINC sample by default; VOREL_TEST_FULL=1 reads the whole file.
std::vector<std::string> load_inputs() {
    // Only presence is tested, so any value, even 0 or empty, selects the whole file.
    const bool full = std::getenv("VOREL_TEST_FULL") != nullptr;
    // A limit of 0 reads every line; 4000 caps the shared file and the bundled sample alike, and
    // the sample is read only when the shared file gives no lines.
    return vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", full ? 0 : 4000);
}

// One hash of describe() per input, in input order, with 0 for a failed parse so that failures
// must also match; reuse refills one scratch molecule, otherwise each input gets a fresh molecule
// that is freed at once.
std::vector<size_t> parse_all(const std::vector<std::string>& inputs, bool reuse) {
    std::vector<size_t> out;
    out.reserve(inputs.size());
    // Each reuse call refills this molecule, so nothing left from the previous input may show up
    // in describe() if the reuse results are to equal the fresh-molecule baseline.
    vorel_test::MoleculePtr scratch(molecule_create());
    char err[256];
    for (const auto& smi : inputs) {
        if (reuse) {
            const bool ok = smiles_to_molecule_reuse(scratch.get(), smi.c_str(), err, sizeof err) == VOREL_OK;
            out.push_back(ok ? std::hash<std::string>{}(vorel_test::describe(scratch.get())) : 0);
        } else {
            vorel_test::MoleculePtr mol(smiles_to_molecule(smi.c_str(), err, sizeof err));
            out.push_back(mol ? std::hash<std::string>{}(vorel_test::describe(mol.get())) : 0);
        }
    }
    return out;
}

TEST(ThreadSafety, EightThreadsParseLikeOne) {
    const auto inputs = load_inputs();
    ASSERT_FALSE(inputs.empty());
    // The baseline is built on this thread with fresh molecules before any worker exists; workers
    // only read inputs and each writes its own results slot, so no lock is needed.
    const auto expected = parse_all(inputs, false);

    std::vector<std::vector<size_t>> results(kThreads);
    // Holding every thread here until all have arrived makes the parsing overlap instead of one
    // thread finishing before the next is created.
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // Odd threads take the reuse path and even ones the fresh path, so both run at the
            // same time and both are held to the same fresh-molecule baseline.
            results[t] = parse_all(inputs, t % 2 == 1);
        });
    }
    for (auto& th : threads) th.join();
    // Results are compared only after every join, when no thread still writes to them.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(results[t], expected) << "thread " << t;
}

// Canonical text, sanitized text, canonical tautomer and a spread of
// descriptors (whose families keep per-thread caches) of every input.
std::vector<std::string> process_all(const std::vector<std::string>& inputs) {
    // Each row gets one status:value pair per name here, in this order.
    static const char* const kDescriptors[] = {"Kappa1", "LogP", "TPSADensityS", "MWC_Ratio", "WeightedMWC"};
    std::vector<std::string> out;
    out.reserve(inputs.size());
    char err[256];
    // Takes ownership of the library's malloc'ed text and frees it; a null result becomes "-", so
    // a failure is compared too, though its error message is not.
    auto take = [](char* text) {
        std::string s = text != nullptr ? text : "-";
        std::free(text);
        return s;
    };
    for (const auto& smi : inputs) {
        // A row is the canonical, sanitized and tautomer texts, then the descriptor pairs,
        // separated by single spaces.
        std::string row = take(smiles_canonicalize(smi.c_str(), nullptr, err, sizeof err));
        row.append(" ").append(take(smiles_sanitize(smi.c_str(), SANITIZE_ALL, err, sizeof err)));
        row.append(" ").append(take(tautomer_canonical(smi.c_str(), nullptr, err, sizeof err)));
        vorel_test::MoleculePtr mol(smiles_to_molecule(smi.c_str(), err, sizeof err));
        for (const char* name : kDescriptors) {
            descriptor_value_t value{};
            const vorel_status_t st = mol ? descriptor_compute(mol.get(), name, &value) : VOREL_ERROR_INVALID_INPUT;
            // value starts zeroed and an unparsed molecule gets VOREL_ERROR_INVALID_INPUT without
            // a call, so a failure always shows as its status followed by 0.
            row.append(" ").append(std::to_string(st)).append(":").append(std::to_string(value.i));
        }
        out.push_back(std::move(row));
    }
    return out;
}

TEST(ThreadSafety, EightThreadsCanonicaliseSanitizeAndDescribeLikeOne) {
    // Runs before the single-thread baseline so that both the baseline and the workers compute
    // descriptors from the same set-up.
    descriptors_init();
    auto inputs = load_inputs();
    ASSERT_FALSE(inputs.empty());
    // Canonicalisation does more per molecule than parsing; fewer suffice.
    if (inputs.size() > 400) inputs.resize(400);
    const auto expected = process_all(inputs);

    std::vector<std::vector<std::string>> results(kThreads);
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // Each thread starts at a different place, so that different
            // molecules meet in the library at the same time.
            std::vector<std::string> rotated(inputs.begin() + t * 37, inputs.end());
            rotated.insert(rotated.end(), inputs.begin(), inputs.begin() + t * 37);
            auto got = process_all(rotated);
            // Rotating through reverse iterators shifts right by t * 37, putting each result back
            // under its input: for t = 1, got[0] belongs to inputs[37], and after the shift that
            // result sits at index 37 while index 0 holds the result for inputs[0], moved from
            // got[363].
            std::rotate(got.rbegin(), got.rbegin() + t * 37, got.rend());
            results[t] = std::move(got);
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(results[t], expected) << "thread " << t;
}

TEST(ThreadSafety, SmallThreadStacksAreEnough) {
    // The parser's large working record is not on the caller's stack, so a
    // thread with a small stack can parse.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // The size is set on the attribute before pthread_create, so only the thread created with it
    // gets this 128 KiB stack.
    pthread_attr_setstacksize(&attr, 128 * 1024);
    struct Result {
        int atoms = -1;
    } result;
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer pthread_create needs; the
    // result comes back through arg.
    auto body = [](void* arg) -> void* {
        vorel_test::MoleculePtr mol(smiles_to_molecule("CC(=O)Oc1ccccc1C(=O)O", nullptr, 0));
        // 0 means the parse failed; -1 is left only if the body never ran.
        static_cast<Result*>(arg)->atoms = mol ? mol->num_atoms : 0;
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, body, &result), 0);
    // The join comes before the read of result, so the thread's write is complete and visible.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    // Aspirin has 9 carbons and 4 oxygens; hydrogens are counts on atoms and not atoms, so 13.
    EXPECT_EQ(result.atoms, 13);
}

}  // namespace
