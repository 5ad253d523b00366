// Sanitize option presets and the text form of the sanitize flags.
#include "vorel/sanitize.h"
#include "utils/c_boundary.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

extern "C" {
// The initialisers are positional, so their order must follow the field order of
// sanitize_options_t; the default carries the same flag bits (1419) as the "complete" preset name
// below, so parsing "complete" yields the default steps.
const sanitize_options_t SANITIZE_OPTIONS_DEFAULT = {
    static_cast<sanitize_flags_t>(1419), false, 3, true, true, true, true, true, true, true, false, false, true, false};
const sanitize_options_t SANITIZE_OPTIONS_MINIMAL = {
    SANITIZE_VALIDATE, false, 3, false, false, false, true, false, false, false, false, false, false, false};
const sanitize_options_t SANITIZE_OPTIONS_STRICT = {
    SANITIZE_ALL, false, 1, true, true, true, false, true, true, true, true, false, true, true};
}

namespace {

// Pairs a name, matched without regard to case, with the bits it sets; aliases such as "remove-h"
// and "removeh" are separate entries carrying the same bit.
struct FlagName {
    std::string_view name;
    unsigned bits;
};

// Whole-text words only.
constexpr std::array<FlagName, 5> kPresetNames{{
    {"complete", 1419}, {"standard", 258}, {"minimal", 256}, {"all", 65535}, {"none", 0},
}};

// List items.
constexpr std::array<FlagName, 16> kStepNames{{
    {"unsalt", SANITIZE_UNSALT},
    {"aromatize", SANITIZE_AROMATIZE},
    {"kekulize", SANITIZE_KEKULIZE},
    {"neutralize", SANITIZE_NEUTRALIZE},
    {"remove-stereo", SANITIZE_REMOVE_STEREO},
    {"removestereo", SANITIZE_REMOVE_STEREO},
    {"remove-isotopes", SANITIZE_REMOVE_ISOTOPES},
    {"removeisotopes", SANITIZE_REMOVE_ISOTOPES},
    {"remove-h", SANITIZE_REMOVE_H},
    {"removeh", SANITIZE_REMOVE_H},
    {"normalize", SANITIZE_NORMALIZE},
    {"validate", SANITIZE_VALIDATE},
    {"cleanup", SANITIZE_CLEANUP},
    {"disconnect-metals", SANITIZE_DISCONNECT_METALS},
    {"disconnect_metals", SANITIZE_DISCONNECT_METALS},
    {"disconnectmetals", SANITIZE_DISCONNECT_METALS},
}};

// The names written for the eleven step bits, in bit order.
constexpr std::array<std::string_view, 11> kBitNames{
    "unsalt", "aromatize", "kekulize", "neutralize", "remove-stereo",
    "remove-isotopes", "remove-h", "normalize", "validate", "cleanup", "disconnect-metals",
};

// Lengths are compared first; each byte goes through unsigned char before tolower, because passing
// a negative char to tolower is undefined.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Strips only the ends of one list item, so "remove h" keeps its inner space and fails the lookup.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

// Linear scan returning the first matching entry, or nullptr when none matches.
template <size_t N>
const FlagName* find_name(const std::array<FlagName, N>& table, std::string_view word) {
    for (const FlagName& entry : table) {
        if (equals_ignoring_case(entry.name, word)) return &entry;
    }
    return nullptr;
}

}  // namespace

extern "C" {

VOREL_API vorel_status_t sanitize_parse_flags(const char* text, sanitize_flags_t* out_flags) try {
    if (out_flags != nullptr) *out_flags = SANITIZE_NONE;
    // When text or out_flags is null, out_flags, if given, is left at SANITIZE_NONE.
    if (text == nullptr || out_flags == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const std::string_view whole(text);
    // The whole text is matched untrimmed and before any splitting, so presets cannot be combined
    // with steps: "minimal,unsalt" fails, and " all" is not a preset and then fails as a step
    // name.
    if (const FlagName* preset = find_name(kPresetNames, whole)) {
        *out_flags = static_cast<sanitize_flags_t>(preset->bits);
        return VOREL_OK;
    }
    // A plain scan over the comma-separated items: no hidden tokenizer state,
    // so threads may parse flag texts at the same time.
    unsigned bits = 0;
    std::string_view rest = whole;
    while (true) {
        const size_t comma = rest.find(',');
        const std::string_view raw = rest.substr(0, comma);
        // Empty items from ",," or a trailing comma are skipped, but an item of only spaces trims
        // to empty and is rejected: "unsalt,,kekulize" parses while "unsalt, ,kekulize" does not.
        // An empty text gives VOREL_OK with no flags.
        if (!raw.empty()) {
            const FlagName* step = find_name(kStepNames, trimmed(raw));
            if (step == nullptr) return VOREL_ERROR_INVALID_INPUT;
            bits |= step->bits;
            *out_flags = static_cast<sanitize_flags_t>(bits);
        }
        // With no comma left, substr took the rest of the text, so the last item is already
        // handled before the loop ends.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return VOREL_OK;
} catch (...) {
    return vorel::exception_status();
}

// Besides the "none" and "all" words, only the low eleven bits are written, as names joined by
// commas in bit order. The text is cut to buffer_size - 1 characters and always ends in a NUL.
VOREL_API void sanitize_flags_to_string(sanitize_flags_t flags, char* buffer, size_t buffer_size) try {
    if (buffer == nullptr || buffer_size == 0) return;
    const unsigned bits = static_cast<unsigned>(flags);
    buffer[0] = '\0';
    if (bits == 0 || bits == SANITIZE_ALL) {
        const char* word = bits == 0 ? "none" : "all";
        const size_t n = std::min(std::strlen(word), buffer_size - 1);
        std::memcpy(buffer, word, n);
        buffer[n] = '\0';
        return;
    }
    size_t used = 0;
    auto append = [&](std::string_view piece) {
        // Each append caps used at buffer_size - 1, so room never wraps; once full, later pieces
        // copy nothing. With buffer_size 8, flags unsalt|aromatize give "unsalt,".
        const size_t room = buffer_size - 1 - used;
        const size_t n = std::min(piece.size(), room);
        std::memcpy(buffer + used, piece.data(), n);
        used += n;
    };
    bool first = true;
    for (size_t bit = 0; bit < kBitNames.size(); ++bit) {
        if ((bits & (1u << bit)) == 0) continue;
        if (!first) append(",");
        append(kBitNames[bit]);
        first = false;
    }
    buffer[used] = '\0';
} catch (...) {
}

}  // extern "C"
