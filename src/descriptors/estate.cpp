// E-state atom types: counts of heavy atoms in 34 types written in E-state
// notation (s single, d double, t triple, a aromatic bond). The counts of a
// molecule are found in one pass and shared by the 34 descriptors.
#include "descriptors/atom_terms.hpp"
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"

#include <array>
#include <new>

namespace vorel::desc {

namespace {

// Arom::any skips the aromatic-flag test; yes and no require the atom's aromatic flag to be set or
// clear.
enum class Arom { any, yes, no };
// Hyb::any skips the test. sp3, sp2 and sp each require the matching AtomFacts flag, which
// atom_facts derives from bond types rather than from any stored hybridisation.
enum class Hyb { any, sp3, sp2, sp };
// HRule::exactly compares total hydrogens with h_value. above_zero needs at least one hydrogen and
// ignores h_value. any skips the hydrogen test.
enum class HRule { any, exactly, above_zero };

// One atom type: every listed condition must hold.
struct EStateTypeRule {
    const char* name;
    const char* description;
    element_t element;
    Arom aromatic;
    Hyb hybridisation;
    int heavy_min;  // heavy neighbours within [heavy_min, heavy_max]
    int heavy_max;
    HRule h_rule;
    int h_value;
    bool positive_charge;  // formal charge above 0 required
    int double_o;          // exact number of double bonds to oxygen, -1 = not tested
};

// Used as heavy_max where the neighbour count is not limited; with heavy_min 0 the range test then
// passes for any count up to 99.
constexpr int kAny = 99;

constexpr std::array<EStateTypeRule, 34> kTypes = {{
    {"EState_ssCH3", "sp3 CH3 (methyl)", ELEM_C, Arom::no, Hyb::sp3, 1, 1, HRule::exactly, 3, false, -1},
    {"EState_ssCH2", "sp3 CH2 (methylene)", ELEM_C, Arom::no, Hyb::sp3, 2, 2, HRule::exactly, 2, false, -1},
    {"EState_sssCH", "sp3 CH (methine)", ELEM_C, Arom::no, Hyb::sp3, 3, 3, HRule::exactly, 1, false, -1},
    {"EState_ssssC", "sp3 quaternary C", ELEM_C, Arom::no, Hyb::sp3, 4, 4, HRule::exactly, 0, false, -1},
    {"EState_dCH2", "sp2 =CH2 (terminal)", ELEM_C, Arom::no, Hyb::sp2, 1, 1, HRule::exactly, 2, false, -1},
    {"EState_dsCH", "sp2 =CH-", ELEM_C, Arom::no, Hyb::sp2, 2, 2, HRule::exactly, 1, false, -1},
    {"EState_dssC", "sp2 =C< (no H)", ELEM_C, Arom::no, Hyb::sp2, 3, 3, HRule::exactly, 0, false, -1},
    {"EState_aaCH", "aromatic CH", ELEM_C, Arom::yes, Hyb::any, 0, kAny, HRule::above_zero, 0, false, -1},
    {"EState_aasC", "aromatic C (substituted or fused)", ELEM_C, Arom::yes, Hyb::any, 3, kAny, HRule::exactly, 0,
     false, -1},
    {"EState_tCH", "sp CH (terminal alkyne)", ELEM_C, Arom::any, Hyb::sp, 0, kAny, HRule::above_zero, 0, false, -1},
    {"EState_tsC", "sp C (no H)", ELEM_C, Arom::any, Hyb::sp, 0, kAny, HRule::exactly, 0, false, -1},
    {"EState_sNH3", "charged NH3+", ELEM_N, Arom::any, Hyb::any, 0, kAny, HRule::exactly, 3, true, -1},
    {"EState_sNH2", "sp3 NH2 (primary amine)", ELEM_N, Arom::no, Hyb::sp3, 1, 1, HRule::exactly, 2, false, -1},
    {"EState_ssNH", "sp3 NH (secondary amine)", ELEM_N, Arom::no, Hyb::sp3, 2, 2, HRule::exactly, 1, false, -1},
    {"EState_sssN", "sp3 N (tertiary amine)", ELEM_N, Arom::no, Hyb::sp3, 3, 3, HRule::exactly, 0, false, -1},
    {"EState_dNH", "sp2 =NH (imine)", ELEM_N, Arom::no, Hyb::sp2, 0, kAny, HRule::above_zero, 0, false, -1},
    {"EState_dsN", "sp2 =N- (imine)", ELEM_N, Arom::no, Hyb::sp2, 2, 2, HRule::any, 0, false, -1},
    {"EState_aaNH", "aromatic NH (pyrrole-like)", ELEM_N, Arom::yes, Hyb::any, 0, kAny, HRule::above_zero, 0, false,
     -1},
    {"EState_aaN", "aromatic N (pyridine-like)", ELEM_N, Arom::yes, Hyb::any, 0, kAny, HRule::exactly, 0, false, -1},
    {"EState_tN", "sp N (nitrile)", ELEM_N, Arom::any, Hyb::sp, 0, kAny, HRule::any, 0, false, -1},
    {"EState_sOH", "hydroxyl OH", ELEM_O, Arom::any, Hyb::any, 1, 1, HRule::exactly, 1, false, -1},
    {"EState_ssO", "sp3 O (ether)", ELEM_O, Arom::no, Hyb::sp3, 2, 2, HRule::any, 0, false, -1},
    {"EState_dO", "sp2 =O (carbonyl)", ELEM_O, Arom::no, Hyb::sp2, 1, 1, HRule::any, 0, false, -1},
    {"EState_aaO", "aromatic O (furan-like)", ELEM_O, Arom::yes, Hyb::any, 0, kAny, HRule::any, 0, false, -1},
    {"EState_sSH", "thiol SH", ELEM_S, Arom::any, Hyb::any, 1, 1, HRule::exactly, 1, false, -1},
    {"EState_ssS", "sp3 S (thioether)", ELEM_S, Arom::no, Hyb::sp3, 2, 2, HRule::any, 0, false, -1},
    {"EState_dS", "sp2 =S (thione)", ELEM_S, Arom::no, Hyb::sp2, 1, 1, HRule::any, 0, false, -1},
    {"EState_aaS", "aromatic S (thiophene-like)", ELEM_S, Arom::yes, Hyb::any, 0, kAny, HRule::any, 0, false, -1},
    {"EState_dssS", "sulfoxide S", ELEM_S, Arom::any, Hyb::any, 3, 3, HRule::any, 0, false, 1},
    {"EState_ddssS", "sulfone S", ELEM_S, Arom::any, Hyb::any, 0, kAny, HRule::any, 0, false, 2},
    {"EState_sF", "fluorine", ELEM_F, Arom::any, Hyb::any, 0, kAny, HRule::any, 0, false, -1},
    {"EState_sCl", "chlorine", ELEM_Cl, Arom::any, Hyb::any, 0, kAny, HRule::any, 0, false, -1},
    {"EState_sBr", "bromine", ELEM_Br, Arom::any, Hyb::any, 0, kAny, HRule::any, 0, false, -1},
    {"EState_sI", "iodine", ELEM_I, Arom::any, Hyb::any, 0, kAny, HRule::any, 0, false, -1},
}};

// What the rules read about one atom.
struct AtomFacts {
    // Starts true and is cleared by any double, triple or aromatic bond. sp2 and sp are set only
    // by a double or a triple bond. An atom with only aromatic and single bonds therefore has none
    // of the three flags and fails every sp3, sp2 or sp rule.
    bool sp3 = true;  // no double, triple or aromatic-type bond
    bool sp2 = false;
    bool sp = false;
    int heavy = 0;
    int h = 0;
    // Double bonds to oxygen neighbours, read only by rules whose double_o is not -1 (the
    // sulfoxide and sulfone rows).
    int double_o = 0;
};

// Walks the neighbour list once. Hydrogens start from the implicit count and each explicit H
// neighbour adds one, so an OH written with an explicit H still gives h 1. Neighbour indices
// outside [0, num_atoms) are skipped entirely. A neighbour without a bond record still counts
// toward heavy or h but leaves the hybridisation flags unchanged.
AtomFacts atom_facts(const molecule_t* mol, const atom_t& atom) {
    AtomFacts facts;
    facts.h = terms::implicit_hydrogens(atom);
    for (int k = 0; k < terms::neighbor_count(atom); ++k) {
        const int nb = atom.neighbors[k];
        if (nb < 0 || nb >= mol->num_atoms) continue;
        const element_t nb_element = mol->atoms[nb].element;
        if (nb_element == ELEM_H) {
            ++facts.h;
        } else {
            ++facts.heavy;
        }
        const bond_t* bond = terms::neighbor_bond(mol, atom, k);
        if (bond == nullptr) continue;
        switch (bond->type) {
            case BOND_DOUBLE:
                facts.sp3 = false;
                facts.sp2 = true;
                if (nb_element == ELEM_O) ++facts.double_o;
                break;
            case BOND_TRIPLE:
                facts.sp3 = false;
                facts.sp = true;
                break;
            case BOND_AROMATIC:
                facts.sp3 = false;
                break;
            default:
                break;
        }
    }
    return facts;
}

// Tests the conditions in order and stops at the first that fails. Example: a non-aromatic methyl
// carbon with only single bonds, one heavy neighbour and three hydrogens passes EState_ssCH3 and
// fails EState_ssCH2 at the heavy range 2..2.
bool matches(const EStateTypeRule& rule, const atom_t& atom, const AtomFacts& facts) {
    if (atom.element != rule.element) return false;
    if (rule.aromatic == Arom::yes && !atom.aromatic) return false;
    if (rule.aromatic == Arom::no && atom.aromatic) return false;
    if (rule.hybridisation == Hyb::sp3 && !facts.sp3) return false;
    if (rule.hybridisation == Hyb::sp2 && !facts.sp2) return false;
    if (rule.hybridisation == Hyb::sp && !facts.sp) return false;
    if (facts.heavy < rule.heavy_min || facts.heavy > rule.heavy_max) return false;
    if (rule.h_rule == HRule::exactly && facts.h != rule.h_value) return false;
    if (rule.h_rule == HRule::above_zero && facts.h <= 0) return false;
    if (rule.positive_charge && atom.charge <= 0) return false;
    if (rule.double_o >= 0 && facts.double_o != rule.double_o) return false;
    return true;
}

// Counts for one molecule, indexed like kTypes; estate_type_count reads them through shared_data.
struct EStateTypeCounts {
    std::array<int64_t, kTypes.size()> counts{};

    // Hydrogen atoms are never typed. The fill clears counts left from earlier use. No step here
    // can fail, so the result is always true.
    bool compute(const molecule_t* mol) {
        counts.fill(0);
        for (int i = 0; i < mol->num_atoms; ++i) {
            const atom_t& atom = mol->atoms[i];
            if (atom.element == ELEM_H) continue;
            const AtomFacts facts = atom_facts(mol, atom);
            for (std::size_t t = 0; t < kTypes.size(); ++t) {
                if (matches(kTypes[t], atom, facts)) ++counts[t];
            }
        }
        return true;
    }
};

// Getter for descriptor Type, one instantiation per table row. A null molecule or output gives
// VOREL_ERROR_INVALID_INPUT, and a null from shared_data is reported as VOREL_ERROR_MEMORY. The
// count goes into the integer member of the value.
template <std::size_t Type>
vorel_status_t estate_type_count(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const EStateTypeCounts* counts = shared_data<EStateTypeCounts>(mol);
    if (counts == nullptr) return VOREL_ERROR_MEMORY;
    value->i = counts->counts[Type];
    return VOREL_OK;
}

// Expands the index pack into one DescriptorSpec per row, pairing the row's name and description
// with the counts category, the integer value type and the getter for that index.
template <std::size_t... I>
constexpr std::array<DescriptorSpec, sizeof...(I)> make_specs(std::index_sequence<I...>) {
    return {{{kTypes[I].name, kTypes[I].description, DESC_CATEGORY_COUNTS, DESC_VALUE_INT,
              &estate_type_count<I>}...}};
}

}  // namespace

void descriptors_register_estate() {
    // Static, so the constexpr spec array lives for the whole program rather than only for this
    // call.
    static constexpr auto specs = make_specs(std::make_index_sequence<kTypes.size()>{});
    register_family(specs);
}

}  // namespace vorel::desc
