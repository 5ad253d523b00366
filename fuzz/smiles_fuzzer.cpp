// libFuzzer target for the SMILES entry points.
//
// Every input is copied into a NUL-terminated string and fed to
//   smiles_to_molecule        (the result is freed),
//   smiles_validate,
//   smiles_to_molecule_reuse  (into one molecule kept across inputs, so reset
//                              after failures and array reuse get exercised),
// each with a roomy error buffer and, for rejected inputs, again with an
// 8-byte one, a zero size and a null buffer to exercise message truncation.
// The input copy and the error buffers are heap blocks of exactly their size
// so AddressSanitizer sees any access past their end.
//
// Besides memory errors and undefined behaviour, the target aborts when the
// entry points disagree with each other or break their documented promises:
//   - validate succeeds exactly when smiles_to_molecule returns a molecule,
//     and smiles_to_molecule_reuse succeeds on the same inputs;
//   - the outcome does not depend on the error buffer;
//   - on failure the error buffer holds a NUL-terminated message;
//   - a returned molecule passes molecule_validate, and the fresh and the
//     reused molecule have the same atom and bond counts;
//   - the canonical text of an accepted input parses, has as many atoms and
//     bonds, and canonicalising it again gives it back unchanged (the last
//     promise checked for inputs without aromatic atoms, see below).

#include <vorel/vorel.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kSmallBuf = 8;
constexpr size_t kLargeBuf = 512;
constexpr char kFill = '#';

molecule_t* g_reused = nullptr;

struct Input {
    const char* text;  // NUL-terminated copy of the fuzzer's bytes
    size_t size;       // bytes given by the fuzzer (may contain NULs)
};

[[noreturn]] void fail(const char* what, const Input& in) {
    std::fprintf(stderr, "smiles_fuzzer: %s\n  input (%zu bytes): \"%s\"\n", what, in.size, in.text);
    std::abort();
}

void fill(char* buf, size_t size) { std::memset(buf, kFill, size); }

// On failure the message must be terminated inside the buffer.
void check_terminated(const char* buf, size_t size, const char* who, const Input& in) {
    if (std::memchr(buf, '\0', size) == nullptr) fail(who, in);
}

struct Outcome {
    bool ok;
    int atoms;
    int bonds;
};

Outcome parse_fresh(const Input& in, char* err, size_t err_size) {
    fill(err, err_size);
    molecule_t* mol = smiles_to_molecule(in.text, err, err_size);
    if (!mol) {
        check_terminated(err, err_size, "smiles_to_molecule left the error buffer unterminated", in);
        return {false, 0, 0};
    }
    if (molecule_validate(mol) != VOREL_OK) fail("smiles_to_molecule returned an inconsistent molecule", in);
    Outcome o{true, mol->num_atoms, mol->num_bonds};
    molecule_free(mol);
    return o;
}

bool validate(const Input& in, char* err, size_t err_size) {
    fill(err, err_size);
    vorel_status_t st = smiles_validate(in.text, err, err_size);
    if (st != VOREL_OK && st != VOREL_ERROR_INVALID_SMILES)
        fail("smiles_validate returned a status other than OK or INVALID_SMILES", in);
    if (st != VOREL_OK) check_terminated(err, err_size, "smiles_validate left the error buffer unterminated", in);
    return st == VOREL_OK;
}

Outcome parse_reuse(const Input& in, char* err, size_t err_size) {
    fill(err, err_size);
    vorel_status_t st = smiles_to_molecule_reuse(g_reused, in.text, err, err_size);
    if (st != VOREL_OK) {
        check_terminated(err, err_size, "smiles_to_molecule_reuse left the error buffer unterminated", in);
        return {false, 0, 0};
    }
    if (molecule_validate(g_reused) != VOREL_OK) fail("smiles_to_molecule_reuse built an inconsistent molecule", in);
    return {true, g_reused->num_atoms, g_reused->num_bonds};
}

// Canonicalisation cost grows faster than linearly with size; larger inputs
// are still parsed above but not canonicalised, to keep each run quick.
constexpr int kMaxCanonicalAtoms = 300;

// Aromaticity perception works ring by ring from the input's letters and
// bonds, so for contrived aromatic inputs the hydrogens it derives can depend
// on the order of the rings, and contrived conjugated cis/trans marks can
// contradict each other; the fixed point is checked for inputs without
// aromatic atoms or direction marks (real molecules with both are covered by
// the data-set permutation checks).
bool fixed_point_promised(const char* text) {
    if (std::strpbrk(text, "/\\") != nullptr) return false;
    char err[64];
    molecule_t* mol = smiles_to_molecule(text, err, sizeof err);
    if (!mol) return false;
    bool none = true;
    for (int i = 0; i < mol->num_atoms && none; ++i) none = !mol->atoms[i].aromatic;
    molecule_free(mol);
    return none;
}

// What the canonical text must keep: heavy atoms, bonds between them and
// hydrogens (ordinary hydrogen atoms become counts on their neighbours).
struct Formula {
    int heavy_atoms = 0;
    int heavy_bonds = 0;
    long long hydrogens = 0;
    bool operator==(const Formula&) const = default;
};

Formula formula_of(const molecule_t* mol) {
    Formula f;
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& a = mol->atoms[i];
        if (a.element == ELEM_H) {
            ++f.hydrogens;
        } else {
            ++f.heavy_atoms;
        }
        f.hydrogens += a.implicit_h_count > 0 ? a.implicit_h_count : 0;
    }
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& b = mol->bonds[j];
        if (mol->atoms[b.atom1].element != ELEM_H && mol->atoms[b.atom2].element != ELEM_H) ++f.heavy_bonds;
    }
    return f;
}

void check_canonical(const Input& in, int atoms) {
    if (atoms == 0 || atoms > kMaxCanonicalAtoms) return;
    char err[256];
    molecule_t* input = smiles_to_molecule(in.text, err, sizeof err);
    if (!input) fail("an accepted input no longer parses", in);
    const Formula expected = formula_of(input);
    molecule_free(input);
    char* first = smiles_canonicalize(in.text, nullptr, err, sizeof err);
    if (!first) fail("an accepted input has no canonical SMILES", in);
    molecule_t* back = smiles_to_molecule(first, err, sizeof err);
    if (!back) fail("the canonical SMILES does not parse", in);
    const bool same_formula = formula_of(back) == expected;
    molecule_free(back);
    if (!same_formula) fail("the canonical SMILES has other atoms, bonds or hydrogens", in);
    char* second = smiles_canonicalize(first, nullptr, err, sizeof err);
    if (!second) fail("a canonical SMILES could not be canonicalised again", in);
    const bool fixed = std::strcmp(first, second) == 0 || !fixed_point_promised(in.text);
    if (!fixed) std::fprintf(stderr, "canonical: %s\nagain:     %s\n", first, second ? second : "(none)");
    std::free(first);
    std::free(second);
    if (!fixed) fail("canonicalising a canonical SMILES changed it", in);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_reused = molecule_create();
    if (!g_reused) {
        std::fprintf(stderr, "smiles_fuzzer: molecule_create failed\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bytes after an embedded NUL are simply invisible to the library.
    char* text = static_cast<char*>(std::malloc(size + 1));
    char* small = static_cast<char*>(std::malloc(kSmallBuf));
    char* large = static_cast<char*>(std::malloc(kLargeBuf));
    if (!text || !small || !large) std::abort();
    if (size) std::memcpy(text, data, size);
    text[size] = '\0';
    const Input in{text, size};

    const Outcome fresh = parse_fresh(in, large, kLargeBuf);
    const bool valid = validate(in, large, kLargeBuf);
    const Outcome reused = parse_reuse(in, large, kLargeBuf);

    // Messages are only written on failure, so the buffer variants are run
    // for rejected inputs only; accepted ones then cost three parses, not ten.
    if (!fresh.ok || !valid || !reused.ok) {
        const Outcome fresh_small = parse_fresh(in, small, kSmallBuf);
        const bool valid_small = validate(in, small, kSmallBuf);
        const Outcome reused_small = parse_reuse(in, small, kSmallBuf);
        if (fresh.ok != fresh_small.ok || reused.ok != reused_small.ok || valid != valid_small)
            fail("the outcome depends on the size of the error buffer", in);

        // A null buffer and a zero size must be accepted too.
        molecule_free(smiles_to_molecule(text, nullptr, 0));
        molecule_free(smiles_to_molecule(text, small, 0));
        (void)smiles_validate(text, nullptr, 0);
        (void)smiles_to_molecule_reuse(g_reused, text, nullptr, 0);
    }

    if (valid != fresh.ok) fail("smiles_validate and smiles_to_molecule disagree", in);
    if (reused.ok != fresh.ok) fail("smiles_to_molecule_reuse and smiles_to_molecule disagree", in);
    if (fresh.ok && (fresh.atoms != reused.atoms || fresh.bonds != reused.bonds))
        fail("the reused molecule differs from the fresh one", in);
    if (fresh.ok) check_canonical(in, fresh.atoms);

    std::free(small);
    std::free(large);
    std::free(text);
    return 0;
}
