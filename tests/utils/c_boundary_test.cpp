// Entry points of the C interface answer an allocation failure anywhere below
// them with a status and a message instead of letting the exception escape.
// Every throwing allocation of a call is made to fail in turn, first, second,
// third ..., until the call gets through untouched.
#include "vorel/canon.h"
#include "vorel/descriptor.h"
#include "vorel/parser.h"
#include "vorel/sanitize.h"
#include "vorel/tautomer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <new>
#include <string>
#include <utility>

namespace {

// Allocations through the throwing operator new left before one fails; -1
// means no limit. Per thread, so other threads are not disturbed.
thread_local long t_allocations_left = -1;
thread_local bool t_limit_hit = false;

}  // namespace

// AddressSanitizer brings its own operators; the sanitizer build runs the
// calls without the limit only.
#if !defined(__SANITIZE_ADDRESS__)
constexpr bool kOperatorsReplaced = true;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (t_allocations_left == 0) {
        t_limit_hit = true;
        throw std::bad_alloc();
    }
    if (t_allocations_left > 0) --t_allocations_left;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#else
constexpr bool kOperatorsReplaced = false;
#endif

namespace {

// What one call gave, held without allocating so that it can be filled
// while the allocation limit is on.
struct Outcome {
    char* text = nullptr;  // the result (released by the test), or null on failure
    vorel_status_t status = VOREL_OK;
    char message[256] = "";
};

struct Case {
    const char* name;
    void (*call)(Outcome&);
};

const char* const kInput = "CC(=O)Oc1ccccc1C(=O)[O-].[Na+].C[C@H](N)C(=O)O";

const Case kCases[] = {
    {"smiles_canonicalize",
     [](Outcome& o) { o.text = smiles_canonicalize(kInput, nullptr, o.message, sizeof o.message); }},
    {"smiles_sanitize", [](Outcome& o) { o.text = smiles_sanitize(kInput, SANITIZE_ALL, o.message, sizeof o.message); }},
    {"tautomer_canonical",
     [](Outcome& o) { o.text = tautomer_canonical("Oc1ccccn1.CC(=O)CC(C)=O", nullptr, o.message, sizeof o.message); }},
    {"descriptor_compute_from_smiles",
     [](Outcome& o) {
         descriptor_value_t value{};
         o.status = descriptor_compute_from_smiles(kInput, "Kappa1", &value, o.message, sizeof o.message);
         if (o.status == VOREL_OK) {
             o.text = static_cast<char*>(std::malloc(32));
             std::snprintf(o.text, 32, "%.6g", value.d);
         }
     }},
};

// The call's text (empty on failure) and message, limited to `allowed`
// throwing allocations (-1: no limit).
std::pair<std::string, std::string> run(const Case& c, long allowed) {
    Outcome o;
    t_limit_hit = false;
    t_allocations_left = allowed;
    c.call(o);
    t_allocations_left = -1;
    std::string text = o.text != nullptr ? o.text : "";
    std::free(o.text);
    return {text, o.message};
}

class CBoundary : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { descriptors_init(); }
};

TEST_P(CBoundary, EveryFailedAllocationGivesAStatusAndMessage) {
    const Case& c = GetParam();
    const auto [expected, expected_message] = run(c, -1);
    ASSERT_FALSE(expected.empty()) << expected_message;
    if (!kOperatorsReplaced) GTEST_SKIP() << "allocation operators belong to the sanitizer";
    int failures = 0;
    for (long k = 0;; ++k) {
        const auto [text, message] = run(c, k);
        if (!t_limit_hit) {
            EXPECT_EQ(text, expected);
            break;
        }
        // A failure says so; a result despite the failure must be the right one.
        if (text.empty()) {
            ++failures;
            EXPECT_NE(message.find("emory"), std::string::npos) << "allocation " << k << ": " << message;
        } else {
            EXPECT_EQ(text, expected) << "allocation " << k;
        }
        ASSERT_LT(k, 200000) << "the call never got through";
    }
    EXPECT_GT(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, CBoundary, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
