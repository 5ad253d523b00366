// When memory runs out inside the E-state sums, electronic, autocorrelation,
// BCUT or ETA families, the caller gets VOREL_ERROR_MEMORY (no exception
// crosses the C interface and nothing is cached), and the next call computes
// the true value.
#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <thread>

#include "failing_operator_new.hpp"

namespace {

using vorel_test::MoleculePtr;
using vorel_test::parse;

double compute(const descriptor_def_t* def, const molecule_t* mol) {
    descriptor_value_t value{};
    EXPECT_EQ(def->compute(mol, &value), VOREL_OK) << def->name;
    return value.d;
}

TEST(EStateChargeBcutEtaAllocationTest, FailureIsReportedAndNotCached) {
    if (!kOperatorsReplaced) GTEST_SKIP() << "allocation failures are injected only without AddressSanitizer";
    descriptors_init();
    // The dense BCUT path and, above 96 heavy atoms, the bisection path.
    const std::string big(120, 'C');
    for (const std::string smiles : {"OCC(=O)Nc1ccccc1", big.c_str()}) {
        for (const char* name : {"EState_Sum_All", "TotalPositiveCharge", "ATSc1", "BCUTm_hi1", "BCUTrc_lo1",
                                 "ETA_Alpha"}) {
            const descriptor_def_t* def = descriptor_get(name);
            ASSERT_NE(def, nullptr) << name;
            double expected = 0;
            std::thread([&] {
                MoleculePtr mol = parse(smiles);
                expected = compute(def, mol.get());
            }).join();
            // A fresh thread has no per-thread buffers yet, so the first
            // computation must allocate.
            std::thread([&] {
                MoleculePtr mol = parse(smiles);
                ASSERT_TRUE(mol);
                descriptor_value_t value{};
                t_fail_allocations = true;
                const vorel_status_t failed = def->compute(mol.get(), &value);
                t_fail_allocations = false;
                EXPECT_EQ(failed, VOREL_ERROR_MEMORY) << name;
                EXPECT_EQ(compute(def, mol.get()), expected) << name;
            }).join();
        }
    }
}

}  // namespace
