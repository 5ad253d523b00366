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
#include "utils/text.hpp"
#include "vorel/parser.h"

#include <array>
#include <cstring>
#include <deque>
#include <new>
#include <unordered_set>
#include <vector>

namespace {

using vorel::OwnedMolecule;

// Lower is preferred. Hydrogens on oxygen and sulfur count against a member
// and aromatic rings for it, which picks the dominant tautomer of most
// families: pyridones over hydroxypyridines, amides over imidic acids,
// sulfonamides over sulfonimidic acids, thiones over thiols.
double family_score(const molecule_t* mol) {
    int chalcogen_hydrogens = 0;
    for (int a = 0; a < mol->num_atoms; ++a) {
        const element_t e = mol->atoms[a].element;
        if (e == ELEM_O || e == ELEM_S) chalcogen_hydrogens += vorel::real_hydrogen_count(mol, a);
    }
    int aromatic_rings = 0;
    for (int r = 0; r < mol->num_rings; ++r) aromatic_rings += mol->rings[r].aromatic ? 1 : 0;
    return 2.0 * chalcogen_hydrogens - aromatic_rings;
}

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
    // A mark between two aromatic ring atoms stands on an aromatic bond; it
    // stays aromatic when the mark goes.
    std::vector<int> marked_aromatic;
    for (int b = 0; b < mol->num_bonds; ++b) {
        const bond_t& bond = mol->bonds[b];
        if ((bond.type == BOND_UP || bond.type == BOND_DOWN) && bond.in_ring && mol->atoms[bond.atom1].aromatic &&
            mol->atoms[bond.atom2].aromatic) {
            marked_aromatic.push_back(b);
        }
    }
    // Any ranking will do: canonicalisation reads the configurations again.
    for (int i = 0; i < mol->num_atoms; ++i) mol->atoms[i].canon_rank = i;
    vorel::write_double_bond_marks(mol, configs);
    for (int b : marked_aromatic) {
        if (mol->bonds[b].type == BOND_SINGLE) mol->bonds[b].type = BOND_AROMATIC;
    }
    for (int b = 0; b < mol->num_bonds; ++b) {
        bond_t& bond = mol->bonds[b];
        if (bond.type == BOND_DOUBLE && joins_heteroatom(mol, bond.atom1, bond.atom2)) bond.stereo = STEREO_NONE;
    }
    vorel::molecule_touch(mol);
}

struct Member {
    std::string text;
    double score;
};

bool better(const Member& a, const Member& b) { return a.score != b.score ? a.score < b.score : a.text < b.text; }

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

// The family's best member, or "" when the input has no canonical text.
// Members are read back from their canonical text into `member` before they
// are scored and expanded.
std::string family_best(molecule_t* input, molecule_t* member, int max_members) {
    drop_heteroatom_double_bond_marks(input);
    // The input's aromatic bonds re-assigned as for every generated member, so
    // an aromatic spelling of a ring that is not aromatic meets its Kekulé form.
    if (const auto plan = vorel::plan_bonds(input, {}, vorel::HydrogenShift{})) vorel::apply_bonds(input, *plan);
    const std::string first = vorel::take_text(vorel::canonical_smiles_in_place(input));
    if (first.empty()) return {};

    std::unordered_set<std::string> seen{first};
    std::deque<std::string> pending{first};
    Member best{first, 0.0};
    bool scored = false;
    while (!pending.empty()) {
        const std::string text = std::move(pending.front());
        pending.pop_front();
        if (!read(member, text)) continue;
        const Member candidate{text, family_score(member)};
        if (!scored || better(candidate, best)) best = candidate;
        scored = true;
        // Once the bound is reached the members found are only scored.
        if (static_cast<int>(seen.size()) >= max_members) continue;
        vorel::for_each_shifted_tautomer(member, vorel::SiteRules::kHeteroatomFamily, [&](molecule_t& t) {
            std::string found = vorel::take_text(vorel::canonical_smiles_in_place(&t));
            if (!found.empty() && seen.insert(found).second) pending.push_back(std::move(found));
            return static_cast<int>(seen.size()) < max_members;
        });
    }
    return best.text;
}

}  // namespace

extern "C" {

VOREL_API char* tautomer_family_canonical(const char* smiles, const tautomer_options_t* options, char* error_buf,
                                          size_t error_buf_size) try {
    if (smiles == nullptr) {
        vorel::copy_message(error_buf, error_buf_size, "NULL SMILES");
        return nullptr;
    }
    const int max_members = (options != nullptr ? *options : TAUTOMER_OPTIONS_DEFAULT).max_tautomers;
    char* text = nullptr;
    try {
        molecule_t* input = scratch_molecule(0);
        molecule_t* member = scratch_molecule(1);
        if (input == nullptr || member == nullptr) {
            vorel::copy_message(error_buf, error_buf_size, "Tautomer enumeration failed");
            return nullptr;
        }
        if (smiles_to_molecule_reuse(input, smiles, error_buf, error_buf_size) != VOREL_OK) return nullptr;
        if (max_members >= 1) {
            const std::string best = family_best(input, member, max_members);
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
