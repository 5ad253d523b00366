// Helpers shared by the descriptor test programs: the registry set up once
// per suite, a descriptor's value by name, and tables of expected values.
#pragma once

#include "vorel/vorel.h"

#include "../canonicalizer/test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vorel_test {

// A suite whose tests use the registry.
class DescriptorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

// The value of a registered descriptor as a double (integers converted);
// NaN when the name is unknown or the computation fails.
inline double value_of(const molecule_t* mol, const char* name) {
    const descriptor_def_t* def = descriptor_get(name);
    descriptor_value_t v{};
    if (def == nullptr || def->compute(mol, &v) != VOREL_OK) return std::nan("");
    return def->value_type == DESC_VALUE_INT ? static_cast<double>(v.i) : v.d;
}

inline double value_of(const molecule_t* mol, const std::string& name) { return value_of(mol, name.c_str()); }

// A molecule and the values some of its descriptors must have.
struct ValueCase {
    const char* smiles;
    std::vector<std::pair<const char*, double>> expected;
};

inline void expect_values(const ValueCase& c, double tolerance = 1e-9) {
    descriptors_init();
    auto mol = vorel_test::parse_or_empty(c.smiles);
    ASSERT_NE(mol, nullptr) << c.smiles;
    for (const auto& [name, value] : c.expected) {
        EXPECT_NEAR(value_of(mol.get(), name), value, tolerance) << c.smiles << " " << name;
    }
}

// For parameterised suites over ValueCase tables.
class ValueCaseTest : public ::testing::TestWithParam<ValueCase> {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

}  // namespace vorel_test
