// When memory runs out inside the constitutional, graph or MQN families, the
// caller gets VOREL_ERROR_MEMORY (no exception crosses the C interface and no
// zeros are cached), and the next call computes the true value.
#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <thread>

#include "failing_operator_new.hpp"

namespace {

using vorel_test::MoleculePtr;
using vorel_test::parse;

struct Case {
    const char* name;
    double expected;  // for ethanol
};

TEST(StructureFamiliesAllocationTest, FailureIsReportedAndNotCached) {
    if (!kOperatorsReplaced) GTEST_SKIP() << "allocation failures are injected only without AddressSanitizer";
    descriptors_init();
    for (const Case& c : {Case{"Const_CNO", 3}, Case{"GraphEdgeCount", 2}, Case{"MQN13", 2}}) {
        // A fresh thread has no per-thread buffers yet, so the first
        // computation must allocate.
        std::thread([&c] {
            MoleculePtr mol = parse("OCC");
            ASSERT_TRUE(mol);
            const descriptor_def_t* def = descriptor_get(c.name);
            ASSERT_NE(def, nullptr);
            descriptor_value_t value{};
            t_fail_allocations = true;
            const vorel_status_t failed = def->compute(mol.get(), &value);
            t_fail_allocations = false;
            EXPECT_EQ(failed, VOREL_ERROR_MEMORY) << c.name;
            ASSERT_EQ(def->compute(mol.get(), &value), VOREL_OK) << c.name;
            const double got = def->value_type == DESC_VALUE_INT ? static_cast<double>(value.i) : value.d;
            EXPECT_EQ(got, c.expected) << c.name;
        }).join();
    }
}

}  // namespace
