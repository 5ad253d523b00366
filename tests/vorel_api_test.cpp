// Library entry points and the status codes.
#include "vorel/vorel_api.h"

#include <gtest/gtest.h>

namespace {

TEST(VorelApi, VersionIsTheReleaseAndStaysPut) {
    const char* first = vorel_version();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "1.1.0");
    // Static storage: every call hands back the same text.
    EXPECT_EQ(vorel_version(), first);
    EXPECT_STREQ(vorel_version(), "1.1.0");
}

TEST(VorelApi, InitAndCleanupCanBeRepeatedInAnyOrder) {
    vorel_cleanup();  // before any init
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vorel_init(), VOREL_OK);
        EXPECT_EQ(vorel_init(), VOREL_OK);
        vorel_cleanup();
    }
    EXPECT_STREQ(vorel_version(), "1.1.0");
}

// The numeric values are part of the C interface: callers compare against
// them and bindings hard-code them.
TEST(VorelStatus, CodesKeepTheirPublishedValues) {
    const struct {
        vorel_status_t code;
        int value;
    } cases[] = {
        {VOREL_OK, 0},
        {VOREL_ERROR_INVALID_INPUT, -1},
        {VOREL_ERROR_MEMORY, -2},
        {VOREL_ERROR_PARSE, -3},
        {VOREL_ERROR_INVALID_SMILES, -4},
        {VOREL_ERROR_RING_CLOSURE, -5},
        {VOREL_ERROR_STEREO, -6},
        {VOREL_ERROR_FILE_IO, -7},
        {VOREL_ERROR_THREAD, -8},
        {VOREL_ERROR_NOT_IMPLEMENTED, -9},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<int>(c.code), c.value);
}

}  // namespace
