// Allowed valences per element and formal charge, and the check of a parsed
// molecule against them.
#include "canonicalizer/valence.hpp"

#include <array>

#include "canonicalizer/bond_internal.hpp"
#include "utils/text.hpp"
#include "vorel/lexer.h"

namespace vorel {
namespace {

// A charged main-group atom takes the valences of the element with as many
// electrons (N+ like C, O- like F, S+ like P, B- like C). Each period is
// listed from group 1 to group 18 by the largest valence of its neutral
// state; groups 1 and 2 stand in for cations shifted past group 13.
constexpr int kGroups = 8;
constexpr int kNotChecked = -1;

struct Period {
    std::array<element_t, kGroups> elements;   // ELEM_UNKNOWN for the stand-ins
    std::array<int, kGroups> max_valence;
};

// The largest common valence of each neutral main-group state: hypervalent
// phosphorus, sulfur, selenium, tellurium and the halogens (perchlorate,
// periodate, iodine(III) and (V)) included; xenon up to its octavalent oxides.
constexpr std::array<Period, 5> kPeriods = {{
    {{ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_B, ELEM_C, ELEM_N, ELEM_O, ELEM_F, ELEM_Ne}, {1, 2, 3, 4, 3, 2, 1, 0}},
    {{ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_Si, ELEM_P, ELEM_S, ELEM_Cl, ELEM_Ar}, {1, 2, 3, 4, 5, 6, 7, 0}},
    {{ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_Ge, ELEM_As, ELEM_Se, ELEM_Br, ELEM_Kr}, {1, 2, 3, 4, 5, 6, 7, 2}},
    {{ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_Sb, ELEM_Te, ELEM_I, ELEM_Xe}, {1, 2, 3, 4, 5, 6, 7, 8}},
    {{ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_UNKNOWN, ELEM_At, ELEM_Rn},
     {1, 2, 3, 4, 5, 6, 7, 2}},
}};

// A neutral nitrogen written with a double bond to oxygen may carry five
// bonds: the nitro and N-oxide spellings that standardisation turns into the
// charge-separated form.
constexpr int kPentavalentNitrogen = 5;

bool is_checked_element(element_t element) {
    if (element == ELEM_H) return true;
    for (const Period& period : kPeriods) {
        for (element_t e : period.elements) {
            if (e != ELEM_UNKNOWN && e == element) return true;
        }
    }
    return false;
}

int bond_order_sum(const molecule_t& mol, const atom_t& atom, bool* double_bond_to_oxygen) {
    int sum = 0;
    for (int i = 0; i < atom.num_neighbors && i < ATOM_MAX_NEIGHBORS; ++i) {
        const int b = atom.neighbor_bonds[i];
        const int other = atom.neighbors[i];
        if (b < 0 || b >= mol.num_bonds || other < 0 || other >= mol.num_atoms) continue;
        const element_t other_element = mol.atoms[other].element;
        if (other_element != ELEM_UNKNOWN && !is_checked_element(other_element)) continue;
        const bond_type_t type = mol.bonds[b].type;
        if (type == BOND_DOUBLE && other_element == ELEM_O) *double_bond_to_oxygen = true;
        sum += bond_type_int_order(type);
    }
    return sum;
}

}  // namespace

int max_allowed_valence(element_t element, int charge, bool double_bond_to_oxygen) {
    if (element == ELEM_H) return charge == 0 ? 1 : 0;  // H+ and H- bind nothing
    for (const Period& period : kPeriods) {
        for (int group = 0; group < kGroups; ++group) {
            if (period.elements[group] != element) continue;
            const long long shifted = static_cast<long long>(group) - charge;
            if (shifted < 0) return kNotChecked;  // a cation charged beyond any bonding pattern
            if (shifted >= kGroups) return 0;     // an anion with a closed shell
            const int max = period.max_valence[static_cast<int>(shifted)];
            if (element == ELEM_N && charge == 0 && double_bond_to_oxygen) return kPentavalentNitrogen;
            return max;
        }
    }
    return kNotChecked;
}

ValenceExcess find_valence_excess(const molecule_t& mol) {
    for (int i = 0; i < mol.num_atoms; ++i) {
        const atom_t& atom = mol.atoms[i];
        if (!is_checked_element(atom.element)) continue;
        bool double_bond_to_oxygen = false;
        const long long valence =
            static_cast<long long>(bond_order_sum(mol, atom, &double_bond_to_oxygen)) + atom.implicit_h_count;
        const int max = max_allowed_valence(atom.element, atom.charge, double_bond_to_oxygen);
        if (max != kNotChecked && valence > max) return ValenceExcess{i, static_cast<int>(valence)};
    }
    return ValenceExcess{};
}

int atom_text_position(const molecule_t& mol, int atom_index) {
    if (mol.original_smiles == nullptr || atom_index < 0) return -1;
    lexer_t lexer;
    if (lexer_init(&lexer, mol.original_smiles) != VOREL_OK) return -1;
    token_t token;
    int seen = 0;
    while (lexer_next_token(&lexer, &token) == VOREL_OK && token.type != TOKEN_EOF) {
        const bool is_atom =
            token.type == TOKEN_ATOM_ORGANIC || token.type == TOKEN_ATOM_BRACKET || token.type == TOKEN_WILDCARD;
        if (!is_atom) continue;
        if (seen == atom_index) return token.position;
        ++seen;
    }
    return -1;
}

vorel_status_t check_valences(const molecule_t& mol, char* error_buf, std::size_t error_buf_size) {
    const ValenceExcess excess = find_valence_excess(mol);
    if (excess.atom < 0) return VOREL_OK;
    format_message(error_buf, error_buf_size, "Atom %d (%s) has valence %d, more than allowed at position %d",
                   excess.atom, element_to_symbol(mol.atoms[excess.atom].element), excess.valence,
                   atom_text_position(mol, excess.atom));
    return VOREL_ERROR_INVALID_SMILES;
}

}  // namespace vorel
