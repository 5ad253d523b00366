// One canonical text per tautomer family: hydrogen shifts between N, O and S
// atoms are followed from every new member until the family is closed, and
// the member with the best score (then the smallest text) is chosen.
//
// Every member is read back from its canonical text before it is expanded or
// scored, so what is found does not depend on the atom order of the input.
#include "canonicalizer/canon_stereo.hpp"
#include "utils/c_boundary.hpp"
#include "canonicalizer/molecule_internal.hpp"
#include "canonicalizer/tautomer_bonds.hpp"
#include "canonicalizer/tautomer_internal.hpp"
#include "canonicalizer/tautomer_regions.hpp"
#include "utils/text.hpp"
#include "vorel/parser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace {

using vorel::OwnedMolecule;

bool heteroatom(element_t e) { return e == ELEM_N || e == ELEM_O || e == ELEM_S; }

bool joins_heteroatom(const molecule_t* mol, int a, int b) {
    return heteroatom(mol->atoms[a].element) || heteroatom(mol->atoms[b].element);
}

// A shift moves double bonds to and from N, O and S atoms, so cis/trans
// configurations of such bonds cannot follow the family and are dropped; the
// other configurations are written again as direction marks.
void drop_heteroatom_double_bond_marks(molecule_t* mol) {
    std::vector<vorel::DoubleBondConfig> configs = vorel::read_double_bond_configs(mol);
    std::erase_if(configs, [mol](const vorel::DoubleBondConfig& c) { return joins_heteroatom(mol, c.a, c.b); });
    vorel::rewrite_double_bond_marks(mol, configs);
    for (int b = 0; b < mol->num_bonds; ++b) {
        bond_t& bond = mol->bonds[b];
        if (bond.type == BOND_DOUBLE && joins_heteroatom(mol, bond.atom1, bond.atom2)) bond.stereo = STEREO_NONE;
    }
    vorel::molecule_touch(mol);
}

// Two molecules per thread, parsed into again and again: a new molecule per
// member would cost more than the member's whole treatment.
molecule_t* scratch_molecule(int slot) {
    thread_local std::array<OwnedMolecule, 2> scratch;
    OwnedMolecule& mol = scratch[static_cast<size_t>(slot)];
    if (!mol) mol.reset(molecule_create());
    return mol.get();
}

bool read(molecule_t* mol, const std::string& text) {
    char err[128];
    if (smiles_to_molecule_reuse(mol, text.c_str(), err, sizeof err) != VOREL_OK) return false;
    drop_heteroatom_double_bond_marks(mol);
    return true;
}

// The preferred form, or "" when the input has no canonical text. The text
// is read back and solved again until no hydrogen moves: the result is a
// fixed point (its own canonical tautomer) even where a region's family was
// cut short or the regions of the input differ from those of the result.
// Solving is a function of the text, so the texts either settle or come back
// round a cycle (two placements that each prefer the other, seen in large
// conjugated regions); a cycle gives its smallest text, which leads round the
// same cycle and so gives itself.
std::string family_best(molecule_t* input, molecule_t* member, const tautomer_options_t& opts) {
    drop_heteroatom_double_bond_marks(input);
    bool moved = false;
    vorel::move_to_preferred_tautomer(input, opts, moved);
    std::string text = vorel::take_text(vorel::canonical_smiles_in_place(input));
    std::vector<std::string> seen;
    constexpr int kMaxRounds = 16;
    for (int round = 0; round < kMaxRounds && !text.empty(); ++round) {
        // Even with no hydrogen moved, the Kekulé structure laid down can
        // differ from the text's (two radical centres of a conjugated chain
        // pair up), so the text is compared, not the flag.
        if (!read(member, text) || !vorel::move_to_preferred_tautomer(member, opts, moved)) return text;
        std::string next = vorel::take_text(vorel::canonical_smiles_in_place(member));
        if (next.empty() || next == text) return text;
        seen.push_back(std::move(text));
        const auto again = std::find(seen.begin(), seen.end(), next);
        if (again != seen.end()) return *std::min_element(again, seen.end());
        text = std::move(next);
    }
    return text;
}

}  // namespace

extern "C" {

VOREL_API char* tautomer_family_canonical(const char* smiles, const tautomer_options_t* options, char* error_buf,
                                          size_t error_buf_size) try {
    if (smiles == nullptr) {
        vorel::copy_message(error_buf, error_buf_size, "NULL SMILES");
        return nullptr;
    }
    const tautomer_options_t opts = options != nullptr ? *options : TAUTOMER_OPTIONS_DEFAULT;
    char* text = nullptr;
    try {
        molecule_t* input = scratch_molecule(0);
        molecule_t* member = scratch_molecule(1);
        if (input == nullptr || member == nullptr) {
            vorel::copy_message(error_buf, error_buf_size, "Tautomer enumeration failed");
            return nullptr;
        }
        if (smiles_to_molecule_reuse(input, smiles, error_buf, error_buf_size) != VOREL_OK) return nullptr;
        if (opts.max_tautomers >= 1) {
            const std::string best = family_best(input, member, opts);
            if (!best.empty()) text = strdup(best.c_str());
        }
    } catch (const std::bad_alloc&) {
        text = nullptr;
    }
    if (text == nullptr) vorel::copy_message(error_buf, error_buf_size, "Tautomer enumeration failed");
    return text;
} catch (...) {
    vorel::report_exception(error_buf, error_buf_size);
    return nullptr;
}

}  // extern "C"
