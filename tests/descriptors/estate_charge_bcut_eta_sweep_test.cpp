// The E-state, electronic, autocorrelation, BCUT and ETA families over real
// molecules: every value finite, the same on every thread, and the values a
// descriptor returns by name equal to its family's all-at-once routine.
#include "descriptors/autocorrelations.hpp"
#include "descriptors/bcut.hpp"
#include "descriptors/electronic.hpp"
#include "descriptors/estate_sums.hpp"
#include "descriptors/eta.hpp"

#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Batch = int (*)(const molecule_t*, descriptor_value_t*);

// One batch family: the registry name of its first descriptor, how many values its batch routine
// writes, and that routine. The by-name check reads the family's descriptors as `count`
// consecutive registry entries starting at `first_name`.
struct Family {
    const char* first_name;  // the family's first descriptor in the registry
    int count;
    Batch batch;
};

// The order of this list matters twice: all_values appends each family's values in this order, and
// the by-name test finds a family's slice by summing the counts of the families before it. The
// static local is built once, on first use.
const std::vector<Family>& families() {
    static const std::vector<Family> list = {
        {"TotalPositiveCharge", 30, &vorel::desc::descriptors_compute_electronic_all},
        {"ATSm0", 246, &vorel::desc::descriptors_compute_autocorr_all},
        {"BCUTm_hi1", 48, &vorel::desc::descriptors_compute_bcut_all},
        {"EState_Sum_C", 32, &vorel::desc::descriptors_compute_estate_sums_all},
        {"ETA_Shape_Y", 24, &vorel::desc::descriptors_compute_eta_all},
        {"BCUTea_hi1", 48, &vorel::desc::descriptors_compute_bcut_ext_all},
    };
    return list;
}

// Every value of the six batch families, then the 34 E-state type counts.
std::vector<double> all_values(const molecule_t* mol) {
    std::vector<double> out;
    // Sized for the largest family, the 246 autocorrelation values, so every batch routine can
    // write into the same buffer.
    descriptor_value_t buffer[246];
    for (const Family& family : families()) {
        // Each batch routine returns the number of values it wrote, which must equal the family's
        // count.
        EXPECT_EQ(family.batch(mol, buffer), family.count);
        for (int i = 0; i < family.count; ++i) out.push_back(buffer[i].d);
    }
    // The 34 type counts are taken as the 34 registry entries that follow EState_ssCH3, inclusive.
    // They are integer descriptors, so `v.i` is widened to double to share the vector.
    const descriptor_def_t* type = descriptor_get("EState_ssCH3");
    const descriptor_def_t* defs[2048];
    const int total = descriptor_get_all(defs, 2048);
    for (int i = 0; i < total; ++i) {
        if (defs[i] != type) continue;
        for (int k = 0; k < 34; ++k) {
            descriptor_value_t v{};
            EXPECT_EQ(defs[i + k]->compute(mol, &v), VOREL_OK);
            out.push_back(static_cast<double>(v.i));
        }
    }
    return out;
}

class FamiliesSweep : public ::testing::Test {
protected:
    // Runs once for both tests: it reads up to 700 and 300 SMILES from the two data sets and keeps
    // them in one heap vector, which TearDownTestSuite frees.
    static void SetUpTestSuite() {
        descriptors_init();
        auto zinc = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 700);
        auto diverse = vorel_test::read_data_set("diverse.smi", "diverse_sample.smi", 300);
        smiles_ = new std::vector<std::string>(zinc);
        smiles_->insert(smiles_->end(), diverse.begin(), diverse.end());
    }
    static void TearDownTestSuite() { delete smiles_; }
    static std::vector<std::string>* smiles_;
};

std::vector<std::string>* FamiliesSweep::smiles_ = nullptr;

TEST_F(FamiliesSweep, FiniteAndEqualToDescriptorsByName) {
    ASSERT_GT(smiles_->size(), 100u);
    const descriptor_def_t* defs[2048];
    const int total = descriptor_get_all(defs, 2048);
    int molecules = 0;
    for (const std::string& smiles : *smiles_) {
        auto mol = vorel_test::parse(smiles);
        if (!mol) continue;
        ++molecules;
        const std::vector<double> values = all_values(mol.get());
        for (std::size_t i = 0; i < values.size(); ++i) ASSERT_TRUE(std::isfinite(values[i])) << smiles << " " << i;
        // By name, through the family caches: one family in every tenth molecule.
        const Family& family = families()[static_cast<std::size_t>(molecules) % families().size()];
        // Start of the chosen family's slice in `values`. For the BCUT family, the third entry,
        // offset = 30 + 246 = 276.
        std::size_t offset = 0;
        for (const Family& f : families()) {
            if (&f == &family) break;
            offset += static_cast<std::size_t>(f.count);
        }
        int first = 0;
        while (first < total && std::strcmp(defs[first]->name, family.first_name) != 0) ++first;
        // Fails when the family's first name is not in the registry, which would make `defs[first
        // + k]` read past the list.
        ASSERT_LT(first, total);
        for (int k = 0; k < family.count; ++k) {
            descriptor_value_t v{};
            ASSERT_EQ(descriptor_compute(mol.get(), defs[first + k]->name, &v), VOREL_OK);
            // Exact equality, not a tolerance: a value fetched by name must be bit-identical to
            // the batch value.
            ASSERT_EQ(v.d, values[offset + k]) << smiles << " " << defs[first + k]->name;
        }
    }
    EXPECT_GT(molecules, 100);
}

TEST_F(FamiliesSweep, EightThreadsGiveTheValuesOfOne) {
    // At most 120 molecules; their reference values are computed on this thread alone, before any
    // worker thread starts.
    std::vector<std::string> subset(smiles_->begin(), smiles_->begin() + std::min<std::size_t>(smiles_->size(), 120));
    std::vector<std::vector<double>> expected;
    for (const std::string& smiles : subset) {
        auto mol = vorel_test::parse(smiles);
        // An unparsable SMILES gets an empty vector, so `expected[i]` stays aligned with
        // `subset[i]`.
        expected.push_back(mol ? all_values(mol.get()) : std::vector<double>{});
    }
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            // Each thread walks the molecules from its own starting point.
            for (std::size_t step = 0; step < subset.size(); ++step) {
                // Thread t starts 13·t molecules in and wraps modulo the subset size, so every
                // thread visits every molecule exactly once. For example, thread 3 starts at
                // molecule 39.
                const std::size_t i = (step + static_cast<std::size_t>(t) * 13) % subset.size();
                auto mol = vorel_test::parse(subset[i]);
                const std::vector<double> got = mol ? all_values(mol.get()) : std::vector<double>{};
                // Each thread writes only its own counter, so the counters need no locking. They
                // are read only after every join.
                if (got != expected[i]) ++mismatches[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
