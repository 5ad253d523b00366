// libFuzzer target for smiles_sanitize and the clean-up operations.
//
// Every input is copied into a NUL-terminated string and sanitised with every
// preset ("complete", "standard", "minimal", "all", "none"), with "kekulize",
// and with a flag set taken from the input's first two bytes. Besides memory
// errors, undefined behaviour and leaks, the target aborts when
//   - a failure leaves the error buffer without a terminated message, or the
//     outcome depends on the size of the error buffer;
//   - a sanitised text does not parse;
//   - sanitising a sanitised text again changes it (checked for inputs
//     without aromatic atoms or direction marks, as for the canonical fixed
//     point: perception of contrived aromatic inputs may depend on ring order).
// The molecule-level operations run on the parsed input as well: hydrogens
// added and all removed, each fragment kept on a copy, Kekulé form, and the
// flag text written and parsed back.

#include <vorel/vorel.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr size_t kSmallBuf = 8;
constexpr size_t kLargeBuf = 512;
// Sanitising canonicalises several times; larger inputs only go through the
// cheap paths.
constexpr int kMaxAtoms = 200;

struct Input {
    const char* text;
    size_t size;
};

[[noreturn]] void fail(const char* what, const Input& in, const char* detail = "") {
    std::fprintf(stderr, "sanitize_fuzzer: %s %s\n  input (%zu bytes): \"%s\"\n", what, detail, in.size, in.text);
    std::abort();
}

bool fixed_point_promised(const molecule_t* mol, const char* text) {
    if (std::strpbrk(text, "/\\") != nullptr) return false;
    for (int i = 0; i < mol->num_atoms; ++i) {
        if (mol->atoms[i].aromatic) return false;
    }
    return true;
}

void check_flags(sanitize_flags_t flags, const Input& in, bool promised) {
    char* err = static_cast<char*>(std::malloc(kLargeBuf));
    char* small = static_cast<char*>(std::malloc(kSmallBuf));
    if (!err || !small) std::abort();
    std::memset(err, '#', kLargeBuf);
    char* out = smiles_sanitize(in.text, flags, err, kLargeBuf);
    char name[256];
    sanitize_flags_to_string(flags, name, sizeof name);
    if (!out) {
        if (std::memchr(err, '\0', kLargeBuf) == nullptr) fail("unterminated message for", in, name);
        std::memset(small, '#', kSmallBuf);
        char* again = smiles_sanitize(in.text, flags, small, kSmallBuf);
        if (again) fail("the outcome depends on the size of the error buffer for", in, name);
        if (std::memchr(small, '\0', kSmallBuf) == nullptr) fail("unterminated short message for", in, name);
        std::free(smiles_sanitize(in.text, flags, nullptr, 0));
    } else {
        molecule_t* back = smiles_to_molecule(out, err, kLargeBuf);
        if (!back) fail("the sanitised text does not parse:", in, out);
        molecule_free(back);
        if (promised) {
            char* again = smiles_sanitize(out, flags, err, kLargeBuf);
            if (!again || std::strcmp(again, out) != 0) {
                std::fprintf(stderr, "flags %s\nfirst:  %s\nsecond: %s\n", name, out, again ? again : err);
                fail("sanitising a sanitised text changed it", in);
            }
            std::free(again);
        }
        std::free(out);
    }
    std::free(small);
    std::free(err);
}

void exercise_operations(const molecule_t* parsed) {
    molecule_t* mol = molecule_clone(parsed);
    if (!mol) return;
    sanitize_options_t all_h = SANITIZE_OPTIONS_DEFAULT;
    all_h.remove_all_h = true;
    if (molecule_add_explicit_h(mol) == VOREL_OK) {
        (void)molecule_remove_explicit_h(mol, nullptr);
        (void)molecule_remove_explicit_h(mol, &all_h);
        std::free(molecule_to_canonical_smiles(mol, nullptr));
    }
    molecule_free(mol);

    mol = molecule_clone(parsed);
    if (mol && molecule_find_fragments(mol) == VOREL_OK) {
        for (int f = 0; f < mol->num_fragments && f < 4; ++f) {
            molecule_t* copy = molecule_clone(mol);
            if (!copy) break;
            if (molecule_keep_fragment(copy, f) == VOREL_OK) std::free(molecule_to_canonical_smiles(copy, nullptr));
            molecule_free(copy);
        }
    }
    molecule_free(mol);

    mol = molecule_clone(parsed);
    if (mol) {
        (void)molecule_kekulize(mol);
        (void)molecule_normalize(mol);
        (void)molecule_neutralize(mol, &SANITIZE_OPTIONS_STRICT);
        std::free(molecule_to_canonical_smiles(mol, nullptr));
        molecule_free(mol);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char* text = static_cast<char*>(std::malloc(size + 1));
    if (!text) std::abort();
    if (size) std::memcpy(text, data, size);
    text[size] = '\0';
    const Input in{text, size};

    // The flag text both ways, from the input's first bytes.
    const unsigned bits = size >= 2 ? (data[0] | (data[1] << 8)) & 0xFFFFu : 0u;
    char name[256];
    sanitize_flags_to_string(static_cast<sanitize_flags_t>(bits), name, sizeof name);
    sanitize_flags_t parsed_flags;
    if (sanitize_parse_flags(name, &parsed_flags) != VOREL_OK) fail("a written flag text does not parse:", in, name);
    (void)sanitize_parse_flags(text, &parsed_flags);

    char err[kLargeBuf];
    molecule_t* mol = smiles_to_molecule(text, err, sizeof err);
    if (mol && mol->num_atoms <= kMaxAtoms) {
        const bool promised = fixed_point_promised(mol, text);
        for (const char* preset : {"complete", "standard", "minimal", "all", "none", "kekulize"}) {
            sanitize_flags_t flags;
            if (sanitize_parse_flags(preset, &flags) != VOREL_OK) std::abort();
            check_flags(flags, in, promised);
        }
        check_flags(static_cast<sanitize_flags_t>(bits & 1023u), in, promised);
        exercise_operations(mol);
    } else if (!mol) {
        // Rejected inputs: the parser's message comes through.
        char* out = smiles_sanitize(text, SANITIZE_ALL, err, sizeof err);
        if (out) fail("sanitize accepted what the parser rejects", in);
    }
    molecule_free(mol);
    std::free(text);
    return 0;
}
