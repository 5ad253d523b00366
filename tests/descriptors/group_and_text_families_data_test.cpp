// The functional-group, acid/base, ratio, bitstring and hash families over
// real molecules: finite values, the same values on several threads, and the
// same values for every atom order of the input.
#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// First and last name of each family; a family registers its descriptors
// one after another.
constexpr std::pair<const char*, const char*> kFamilies[] = {
    {"CarbonHeavyRatio", "UnsaturationDensity"},  // ratios
    {"LowercaseRatio", "MeanCharValue"},          // bitstring
    {"SuperAcidicCount", "MeanBasicPotential"},   // acidbase
    {"HashFull0", "HashIonizable"},               // hash
    {"AldehydeCount", "PhenylCount"},             // functional
};

// Fixture that gathers, once per suite, the definitions of the five families and the molecules
// they are tested on. All tests share the resulting static vectors.
class GroupAndTextFamiliesData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        descriptors_init();
        // Sizes the buffer for the most descriptors the registry can hold, then shrinks it to the
        // count that descriptor_get_all reports.
        std::vector<const descriptor_def_t*> all(DESCRIPTOR_MAX_COUNT);
        all.resize(static_cast<size_t>(descriptor_get_all(all.data(), DESCRIPTOR_MAX_COUNT)));
        defs_.clear();
        // For each family, skips forward to its first name and then takes every entry up to and
        // including its last name. If a first name is missing, nothing is added for that family.
        // If a last name is missing, everything to the end is taken. The size assertion in the
        // first test catches both cases.
        for (const auto& [first, last] : kFamilies) {
            size_t k = 0;
            while (k < all.size() && std::strcmp(all[k]->name, first) != 0) ++k;
            for (; k < all.size(); ++k) {
                defs_.push_back(all[k]);
                if (std::strcmp(all[k]->name, last) == 0) break;
            }
        }
        smiles_ = vorel_test::read_data_set("diverse.smi", "diverse_sample.smi", 300);
        // The second data set is appended after the first, so both are walked in order.
        const auto zinc = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 500);
        smiles_.insert(smiles_.end(), zinc.begin(), zinc.end());
    }
    static void TearDownTestSuite() { descriptors_cleanup(); }

    // Every value of the five families, as doubles; empty when the SMILES
    // does not parse.
    static std::vector<double> values_of(const std::string& smiles) {
        auto mol = vorel_test::parse(smiles);
        std::vector<double> out;
        if (!mol) return out;
        for (const descriptor_def_t* def : defs_) {
            descriptor_value_t value{};
            // A failed computation is stored as NaN rather than skipped. This keeps each value at
            // the index of its definition in defs_ and makes the finiteness check report the
            // descriptor's name.
            if (def->compute(mol.get(), &value) != VOREL_OK) {
                out.push_back(std::nan(""));
                continue;
            }
            out.push_back(def->value_type == DESC_VALUE_INT ? static_cast<double>(value.i) : value.d);
        }
        return out;
    }

    // Inline static members are filled in SetUpTestSuite and read by every test, including the
    // worker threads.
    static inline std::vector<const descriptor_def_t*> defs_;
    static inline std::vector<std::string> smiles_;
};

TEST_F(GroupAndTextFamiliesData, EveryValueIsFiniteAndNonNegativeCountsStayNonNegative) {
    // 193 definitions in kFamilies order: 60 ratios, 30 bitstring, 12 acid/base, 30 hash and 61
    // functional.
    ASSERT_EQ(defs_.size(), 60u + 30u + 12u + 30u + 61u);
    ASSERT_GE(smiles_.size(), 800u);
    for (const std::string& smiles : smiles_) {
        const auto values = values_of(smiles);
        if (values.empty()) continue;
        for (size_t k = 0; k < values.size(); ++k) {
            ASSERT_TRUE(std::isfinite(values[k])) << smiles << " " << defs_[k]->name;
            // Only integer-valued descriptors are checked for sign, because double-valued ones may
            // be negative.
            if (defs_[k]->value_type == DESC_VALUE_INT) {
                ASSERT_GE(values[k], 0.0) << smiles << " " << defs_[k]->name;
            }
        }
    }
}

TEST_F(GroupAndTextFamiliesData, ThreadsComputeWhatOneThreadComputes) {
    const size_t n = std::min<size_t>(smiles_.size(), 160);
    std::vector<std::vector<double>> expected(n);
    // Reference values are computed on one thread before any worker starts.
    for (size_t i = 0; i < n; ++i) expected[i] = values_of(smiles_[i]);

    constexpr int kThreads = 4;
    std::vector<std::vector<std::vector<double>>> got(kThreads, std::vector<std::vector<double>>(n));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread walks the molecules from a different start.
            for (size_t j = 0; j < n; ++j) {
                // Adding 37·t modulo n is a bijection, so each thread still visits every molecule
                // exactly once. With n = 160, thread 1 starts at index 37 and thread 3 at 111.
                // Each thread writes only its own got[t], so the threads share no written data.
                const size_t i = (j + static_cast<size_t>(t) * 37) % n;
                got[static_cast<size_t>(t)][i] = values_of(smiles_[i]);
            }
        });
    }
    // All threads are joined before any comparison reads their results.
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(got[static_cast<size_t>(t)][i], expected[i]) << smiles_[i];
        }
    }
}

TEST_F(GroupAndTextFamiliesData, ValuesFromSmilesDoNotDependOnAtomOrder) {
    // One descriptor per family; each call canonicalises, so few are taken.
    const char* names[] = {"PolarSurfaceDensity", "ShannonEntropy", "MeanBasicPotential", "HashTransition",
                           "AllylCount"};
    // A fixed seed makes the shuffled SMILES the same on every run.
    std::mt19937 rng(20261212);
    const size_t n = std::min<size_t>(smiles_.size(), 80);
    for (size_t i = 0; i < n; ++i) {
        auto mol = vorel_test::parse(smiles_[i]);
        if (!mol) continue;
        const std::string shuffled = vorel_test::random_smiles(mol.get(), rng);
        for (const char* name : names) {
            descriptor_value_t a{}, b{};
            char err[128];
            ASSERT_EQ(descriptor_compute_from_smiles(smiles_[i].c_str(), name, &a, err, sizeof err), VOREL_OK)
                << smiles_[i];
            ASSERT_EQ(descriptor_compute_from_smiles(shuffled.c_str(), name, &b, err, sizeof err), VOREL_OK)
                << shuffled;
            // The whole value is compared bytewise, so the two results must be bit-identical, not
            // merely close.
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << smiles_[i] << " / " << shuffled << " " << name;
        }
    }
}

}  // namespace
