// The walk-count, information-content, VSA, CPSA and moments families over
// sample molecules: every value finite, the same values on several threads as
// on one, and a 2,000-atom molecule computed on a thread with a small stack.
#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

// Registry positions of the five families (first position, count).
struct FamilyRange {
    // Name of the family's first descriptor in registry order; family_descriptors finds it by a
    // linear search.
    const char* first_name;
    // Number of consecutive registry entries taken from that position; the five counts add up to
    // 219, the size FiniteValuesOnSamples asserts.
    int count;
};
constexpr FamilyRange kFamilies[] = {
    {"MWC1", 36}, {"IC0", 24}, {"SlogP_VSA1", 47}, {"CPSA_1", 70}, {"Mass_Skew", 42},
};

class FamiliesRobustnessTest : public ::testing::Test {
protected:
    // Runs descriptors_init once for the whole suite, before any test body reads the registry.
    static void SetUpTestSuite() { descriptors_init(); }
};

std::vector<const descriptor_def_t*> family_descriptors() {
    std::vector<const descriptor_def_t*> all(2048);
    // The buffer starts with 2048 slots and then shrinks to the count descriptor_get_all returns.
    all.resize(static_cast<size_t>(descriptor_get_all(all.data(), 2048)));
    std::vector<const descriptor_def_t*> out;
    for (const FamilyRange& family : kFamilies) {
        size_t start = 0;
        while (start < all.size() && std::strcmp(all[start]->name, family.first_name) != 0) ++start;
        for (int k = 0; k < family.count && start + k < all.size(); ++k) out.push_back(all[start + k]);
    }
    return out;
}

// Every value of the five families; false when any computation fails.
bool compute_families(const molecule_t* mol, const std::vector<const descriptor_def_t*>& defs,
                      std::vector<double>& out) {
    out.clear();
    for (const descriptor_def_t* def : defs) {
        descriptor_value_t v{};
        // Stops at the first failing descriptor, and out then holds only the values computed
        // before it.
        if (def->compute(mol, &v) != VOREL_OK) return false;
        out.push_back(v.d);
    }
    return true;
}

std::vector<std::string> sample_smiles() {
    // At most 400 lines of the first file, followed by every line of the second file, which has no
    // limit.
    auto lines = vorel_test::read_smiles_file(std::string(VOREL_SAMPLES_DIR) + "/zinc_sample.smi", 400);
    const auto diverse = vorel_test::read_smiles_file(std::string(VOREL_SAMPLES_DIR) + "/diverse_sample.smi");
    lines.insert(lines.end(), diverse.begin(), diverse.end());
    return lines;
}

TEST_F(FamiliesRobustnessTest, FiniteValuesOnSamples) {
    const auto defs = family_descriptors();
    ASSERT_EQ(defs.size(), 219u);
    int parsed = 0;
    std::vector<double> values;
    for (const std::string& smiles : sample_smiles()) {
        MoleculePtr mol = parse(smiles);
        if (!mol) continue;
        ++parsed;
        ASSERT_TRUE(compute_families(mol.get(), defs, values)) << smiles;
        for (size_t i = 0; i < values.size(); ++i) {
            ASSERT_TRUE(std::isfinite(values[i])) << smiles << " " << defs[i]->name;
        }
    }
    // Requiring more than 700 parsed molecules keeps an empty or missing sample file from passing
    // with almost nothing checked.
    EXPECT_GT(parsed, 700);
}

TEST_F(FamiliesRobustnessTest, ThreadsAgreeWithOneThread) {
    const auto defs = family_descriptors();
    const auto lines = sample_smiles();
    std::vector<MoleculePtr> mols;
    // Only every third sample line is used, to keep eight full passes short.
    for (size_t i = 0; i < lines.size(); i += 3) {
        MoleculePtr mol = parse(lines[i]);
        if (mol) mols.push_back(std::move(mol));
    }
    std::vector<std::vector<double>> expected(mols.size());
    // Reference values come from a serial pass before any thread starts.
    for (size_t i = 0; i < mols.size(); ++i) ASSERT_TRUE(compute_families(mols[i].get(), defs, expected[i]));

    constexpr int kThreads = 8;
    // Each thread has its own counter, so no two threads write the same element.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<double> values;
            // Each thread walks the molecules from its own starting point.
            for (size_t k = 0; k < mols.size(); ++k) {
                // Starting points are offset by 37 per thread. With 10 molecules, thread 1 starts
                // at molecule 7, so the threads work on different molecules at the same time.
                const size_t i = (k + static_cast<size_t>(t) * 37) % mols.size();
                // Doubles are compared exactly, so any result that depends on the thread shows up
                // as a mismatch.
                if (!compute_families(mols[i].get(), defs, values) || values != expected[i]) ++mismatches[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

struct SmallStackJob {
    const molecule_t* mol;
    const std::vector<const descriptor_def_t*>* defs;
    std::vector<double> values;
    bool ok = false;
};

// This is the pthread entry point. The outcome is left in the job, which lives on the test's stack
// and is read only after the join.
void* run_small_stack_job(void* arg) {
    auto* job = static_cast<SmallStackJob*>(arg);
    job->ok = compute_families(job->mol, *job->defs, job->values);
    return nullptr;
}

// A peptide of 400 glycine-alanine-serine residues (about 2,000 heavy atoms).
TEST_F(FamiliesRobustnessTest, LargeMoleculeOnSmallStack) {
    std::string smiles = "N";
    // Residues cycle by i % 3 through the three fragments, each ending in an amide N that starts
    // the next residue.
    for (int i = 0; i < 400; ++i) smiles += (i % 3 == 0) ? "CC(=O)N" : (i % 3 == 1) ? "C(C)C(=O)N" : "C(CO)C(=O)N";
    smiles += "CC(=O)O";
    MoleculePtr mol = parse(smiles);
    ASSERT_TRUE(mol);
    // At least 2000 atoms puts the molecule past the 128-atom walk-count and 512-atom
    // information-content limits.
    ASSERT_GE(mol->num_atoms, 2000);
    const auto defs = family_descriptors();

    SmallStackJob job{mol.get(), &defs, {}, false};
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    // A 256 KiB stack would overflow if per-atom work used recursion or stack arrays that grow
    // with the molecule.
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, &run_small_stack_job, &job), 0);
    // The job is read and attr is destroyed only after the thread has finished.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);

    ASSERT_TRUE(job.ok);
    for (size_t i = 0; i < job.values.size(); ++i) EXPECT_TRUE(std::isfinite(job.values[i])) << defs[i]->name;
    // Walk counts use the first 128 heavy atoms; the information content stops above 512 atoms.
    descriptor_value_t v{};
    ASSERT_EQ(descriptor_compute(mol.get(), "MWC1", &v), VOREL_OK);
    EXPECT_GT(v.d, 0.0);
    ASSERT_EQ(descriptor_compute(mol.get(), "IC_N", &v), VOREL_OK);
    EXPECT_EQ(v.d, 0.0);
    ASSERT_EQ(descriptor_compute(mol.get(), "Mass_Median", &v), VOREL_OK);
    // Carbons make up 8 of every 15 heavy atoms across the three residues, so the median mass
    // expected is carbon's.
    EXPECT_EQ(v.d, 12.011);
}

}  // namespace
