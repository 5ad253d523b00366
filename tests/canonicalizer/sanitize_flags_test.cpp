// Sanitize flags as text, both ways, and the option presets.
#include "vorel/sanitize.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// One row: the input text, the status expected back, and the value the out argument must hold
// afterwards, whether or not parsing succeeded.
struct ParseCase {
    const char* text;
    vorel_status_t status;
    unsigned flags;  // the out value, also after a failure
};

TEST(SanitizeParseFlags, NamesPresetsAndErrors) {
    // Case is ignored, blanks around names are trimmed, and dashes may be dropped or written as
    // underscores. Empty tokens from extra commas are skipped, but a token of blanks fails. After
    // an unknown word the bits gathered before it stay set ("unsalt,bogus,kekulize" gives 1),
    // while a preset mixed with a step gives 0.
    const ParseCase cases[] = {
        {"Complete", VOREL_OK, 1419},  // the steps below plus disconnect-metals
        {"standard", VOREL_OK, 258},
        {"MINIMAL", VOREL_OK, 256},
        {"all", VOREL_OK, 65535},
        {"none", VOREL_OK, 0},
        {" unsalt , Neutralize ", VOREL_OK, 9},
        {"unsalt,,kekulize", VOREL_OK, 5},
        {",unsalt,", VOREL_OK, 1},
        {"remove-h", VOREL_OK, 64},
        {"REMOVEH", VOREL_OK, 64},
        {"remove-stereo,removeisotopes", VOREL_OK, 48},
        {"disconnect-metals", VOREL_OK, 1024},
        {"Disconnect_Metals,unsalt", VOREL_OK, 1025},
        {"normalize,validate,cleanup", VOREL_OK, 896},
        {"", VOREL_OK, 0},
        {"unsalt,bogus", VOREL_ERROR_INVALID_INPUT, 1},
        {"unsalt,bogus,kekulize", VOREL_ERROR_INVALID_INPUT, 1},
        {"standard,unsalt", VOREL_ERROR_INVALID_INPUT, 0},
        {"unsalt, ,kekulize", VOREL_ERROR_INVALID_INPUT, 1},
        {"unsalt-h", VOREL_ERROR_INVALID_INPUT, 0},
    };
    for (const ParseCase& c : cases) {
        // 12345 matches no expected value, so each row proves that the call writes its out
        // argument on success and on failure alike.
        sanitize_flags_t flags = static_cast<sanitize_flags_t>(12345);
        EXPECT_EQ(sanitize_parse_flags(c.text, &flags), c.status) << c.text;
        EXPECT_EQ(static_cast<unsigned>(flags), c.flags) << c.text;
    }
    // A null text fails and resets the out value to no steps; a null out pointer simply fails.
    sanitize_flags_t flags = SANITIZE_ALL;
    EXPECT_EQ(sanitize_parse_flags(nullptr, &flags), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(flags, SANITIZE_NONE);
    EXPECT_EQ(sanitize_parse_flags("unsalt", nullptr), VOREL_ERROR_INVALID_INPUT);
}

TEST(SanitizeFlagsToString, NamesInBitOrder) {
    // Steps are named in bit order, unsalt 1 through disconnect-metals 1024, joined by commas. 0
    // and 65535 print as preset words, and an unnamed bit such as 2048 prints nothing.
    const std::pair<unsigned, const char*> cases[] = {
        {0, "none"},
        {65535, "all"},
        {5, "unsalt,kekulize"},
        {1024, "disconnect-metals"},
        {2048, ""},
        {258, "aromatize,validate"},
        {395, "unsalt,aromatize,neutralize,normalize,validate"},
        {1419, "unsalt,aromatize,neutralize,normalize,validate,disconnect-metals"},
        {1023, "unsalt,aromatize,kekulize,neutralize,remove-stereo,remove-isotopes,remove-h,normalize,validate,cleanup"},
    };
    for (const auto& [flags, text] : cases) {
        char buf[256];
        sanitize_flags_to_string(static_cast<sanitize_flags_t>(flags), buf, sizeof buf);
        EXPECT_STREQ(buf, text) << flags;
        // What is written parses back to the step bits it names.
        sanitize_flags_t back;
        // The preset words are skipped: "all" would parse back to 65535, not to a masked value.
        if (flags != 0 && flags != 65535) {
            ASSERT_EQ(sanitize_parse_flags(buf, &back), VOREL_OK);
            // 2047 keeps the eleven named bits; for 2048 the empty text parses to 0, which equals
            // 2048 & 2047.
            EXPECT_EQ(static_cast<unsigned>(back), flags & 2047u);
        }
    }
}

TEST(SanitizeFlagsToString, TruncatesAndLeavesEmptyBuffersAlone) {
    // Eight bytes hold seven characters and the terminator, so "unsalt,kekulize" is cut to
    // "unsalt,".
    char buf[8] = "xxxxxxx";
    sanitize_flags_to_string(static_cast<sanitize_flags_t>(5), buf, sizeof buf);
    EXPECT_STREQ(buf, "unsalt,");
    // A one-byte buffer gets only the terminator, a size of zero writes nothing, and a null buffer
    // passes if the call returns.
    char tiny[1] = {'x'};
    sanitize_flags_to_string(SANITIZE_UNSALT, tiny, 1);
    EXPECT_EQ(tiny[0], '\0');
    char untouched[2] = {'x', 'y'};
    sanitize_flags_to_string(SANITIZE_UNSALT, untouched, 0);
    EXPECT_EQ(untouched[0], 'x');
    sanitize_flags_to_string(SANITIZE_UNSALT, nullptr, 16);
}

TEST(SanitizeParseFlags, ParsesOnManyThreadsAtOnce) {
    // A tokenizer with hidden state would mix up the items of the threads.
    std::vector<std::thread> threads;
    // Each thread counts its failures in its own slot, so no lock is needed, and the slots are
    // read only after every join.
    std::vector<int> wrong(4, 0);
    const char* texts[] = {"unsalt,kekulize", "neutralize , remove-h", "normalize,validate,cleanup", "aromatize"};
    // 72 is neutralize 8 plus remove-h 64, parsed from a text with blanks around its comma.
    const unsigned expected[] = {5, 72, 896, 2};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int k = 0; k < 20000; ++k) {
                sanitize_flags_t flags;
                if (sanitize_parse_flags(texts[t], &flags) != VOREL_OK || static_cast<unsigned>(flags) != expected[t]) {
                    ++wrong[t];
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(wrong[t], 0) << texts[t];
}

TEST(SanitizeOptions, Presets) {
    const sanitize_options_t& d = SANITIZE_OPTIONS_DEFAULT;
    // 1419 is what "complete" parses to: 1 + 2 + 8 + 128 + 256 + 1024.
    EXPECT_EQ(d.flags, 1419);
    EXPECT_FALSE(d.keep_all_organic);
    EXPECT_EQ(d.min_fragment_atoms, 3);
    EXPECT_TRUE(d.remove_water && d.neutralize_acids && d.neutralize_bases && d.preserve_quaternary_n);
    EXPECT_TRUE(d.normalize_nitro && d.normalize_sulfoxide && d.normalize_phosphate && d.check_valence);
    EXPECT_FALSE(d.remove_all_h || d.add_explicit_h || d.check_charges);

    const sanitize_options_t& m = SANITIZE_OPTIONS_MINIMAL;
    // Validation alone, the 256 that "minimal" parses to.
    EXPECT_EQ(m.flags, SANITIZE_VALIDATE);
    EXPECT_EQ(m.min_fragment_atoms, 3);
    EXPECT_FALSE(m.remove_water || m.neutralize_acids || m.neutralize_bases || m.normalize_nitro || m.check_valence);
    EXPECT_TRUE(m.preserve_quaternary_n);

    const sanitize_options_t& s = SANITIZE_OPTIONS_STRICT;
    // Every bit is set, and single-atom fragments are allowed.
    EXPECT_EQ(s.flags, SANITIZE_ALL);
    EXPECT_EQ(s.min_fragment_atoms, 1);
    EXPECT_FALSE(s.preserve_quaternary_n || s.keep_all_organic || s.add_explicit_h);
    EXPECT_TRUE(s.remove_all_h && s.check_valence && s.check_charges && s.remove_water);
}

}  // namespace
