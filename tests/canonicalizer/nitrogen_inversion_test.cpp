// Stereo marks on nitrogen: dropped where the nitrogen inverts, kept where
// its configuration lasts.
#include "canonicalizer/nitrogen_inversion.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using vorel_test::canonical;
using vorel_test::parse;

// Sanitizes the text and returns it, or "ERROR: " plus the message, so a failed parse still gives
// a string that EXPECT_EQ can compare and print.
std::string sanitized(const char* smiles, sanitize_flags_t flags) {
    // Zeroed so the message reads as empty if the call writes nothing into it.
    char err[256] = {};
    char* text = smiles_sanitize(smiles, flags, err, sizeof err);
    std::string out = text != nullptr ? text : std::string("ERROR: ") + err;
    // The returned text belongs to the caller and is released with std::free.
    std::free(text);
    return out;
}

// Two SMILES for the same molecule that differ only in the @ or @@ mark on one centre.
struct MirrorPair {
    const char* one;
    const char* other;
};

TEST(NitrogenInversion, InvertibleNitrogenGivesOneText) {
    const MirrorPair pairs[] = {
        {"C[N@](CC)CCC", "C[N@@](CC)CCC"},                // open-chain amine
        {"CC[N@]1CCC[C@@H]1C", "CC[N@@]1CCC[C@@H]1C"},    // ring amine, ring not three-membered
        {"C[N@]([H])CC", "C[N@@]([H])CC"},                // hydrogen written as an atom
        {"CC(=O)[N@](C)CC", "CC(=O)[N@@](C)CC"},          // amide
        {"CC[N@]1CCC[C@H]2CCCC[C@@H]21", "CC[N@@]1CCC[C@H]2CCCC[C@@H]21"},  // fused, not bridged
        {"C[N@]1C2CCC1C[C@H](O)C2", "C[N@@]1C2CCC1C[C@H](O)C2"},  // one-atom bridge (tropane)
    };
    for (const MirrorPair& p : pairs) {
        const std::string a = canonical(p.one);
        EXPECT_EQ(a, canonical(p.other)) << p.one;
        // Checks that the nitrogen mark is dropped, not just turned into one shared handedness.
        EXPECT_EQ(a.find("N@"), std::string::npos) << a;
        // Even with SANITIZE_NONE the nitrogen rule still runs, so both mirror forms give the same
        // text.
        EXPECT_EQ(sanitized(p.one, SANITIZE_NONE), sanitized(p.other, SANITIZE_NONE)) << p.one;
    }
}

TEST(NitrogenInversion, LastingConfigurationsKeepTheirMarks) {
    const MirrorPair pairs[] = {
        {"C[N@]1C[C@H]1C", "C[N@@]1C[C@H]1C"},             // aziridine
        {"CC1=CC2=C(C=C1)[N@]3CC4=C(C=CC(=C4)C)[N@@](C2)C3",  // Troeger's base
         "CC1=CC2=C(C=C1)[N@@]3CC4=C(C=CC(=C4)C)[N@](C2)C3"},
        {"C[N@+](CC)(CCC)CCCC", "C[N@@+](CC)(CCC)CCCC"},  // quaternary
        {"C[N@H+](CC)CCC", "C[N@@H+](CC)CCC"},            // four-connected with its hydrogen
        {"C[P@](CC)CCC", "C[P@@](CC)CCC"},                // phosphines invert slowly
    };
    for (const MirrorPair& p : pairs) {
        // A kept mark means the mirror forms stay different both in canonical text and after
        // sanitizing.
        EXPECT_NE(canonical(p.one), canonical(p.other)) << p.one;
        EXPECT_NE(sanitized(p.one, SANITIZE_NONE), sanitized(p.other, SANITIZE_NONE)) << p.one;
    }
}

TEST(NitrogenInversion, SanitizeClearsTheMarkOnTheMolecule) {
    auto mol = parse("C[N@](CC)CCC.[C@H](F)(Cl)Br");
    ASSERT_TRUE(mol);
    // Runs without an error buffer; a size of zero goes with the null buffer.
    ASSERT_EQ(molecule_sanitize(mol.get(), nullptr, nullptr, 0), VOREL_OK);
    int marked_n = 0, marked_c = 0;
    // Counts the atoms that still have a mark, by element.
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& a = mol->atoms[i];
        if (a.chirality == CHIRALITY_NONE) continue;
        marked_n += a.element == ELEM_N;
        marked_c += a.element == ELEM_C;
    }
    EXPECT_EQ(marked_n, 0);
    EXPECT_EQ(marked_c, 0);  // the salt rule kept the amine, the larger fragment
    auto centre = parse("C[N@](CC)CCC.O");
    // The water fragment has no centre, so one mark is cleared; a second call finds nothing left
    // and returns 0.
    ASSERT_EQ(vorel::clear_invertible_nitrogen_stereo(centre.get()), 1);
    EXPECT_EQ(vorel::clear_invertible_nitrogen_stereo(centre.get()), 0);
}

}  // namespace
