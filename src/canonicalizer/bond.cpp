// Bond records and the bond-type tables.
#include "canonicalizer/bond_internal.hpp"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// One row per bond type. order is the fractional order (1.5 for aromatic), and int_order counts
// aromatic as one, which atom_calc_implicit_h relies on before it adds an aromatic atom's one
// double bond.
struct BondTypeInfo {
    double order;
    int int_order;
    char smiles_char;
};

// Indexed by bond_type_t; values outside the table are handled by bond_type_info.
constexpr std::array<BondTypeInfo, 9> kBondTypes = {{
    {0.0, 0, '\0'},  // BOND_NONE
    {1.0, 1, '-'},   // BOND_SINGLE
    {2.0, 2, '='},   // BOND_DOUBLE
    {3.0, 3, '#'},   // BOND_TRIPLE
    {1.5, 1, ':'},   // BOND_AROMATIC
    {1.0, 1, '/'},   // BOND_UP
    {1.0, 1, '\\'},  // BOND_DOWN
    {1.0, 1, '-'},   // BOND_RING_SINGLE
    {1.5, 1, ':'},   // BOND_RING_AROMATIC
}};

// Types outside the table read as single bonds with no SMILES character.
constexpr BondTypeInfo kOtherType = {1.0, 1, '\0'};

const BondTypeInfo& bond_type_info(bond_type_t type) {
    // The unsigned cast turns a negative value into a large one, so a single comparison rejects
    // values below zero and past the end.
    const auto i = static_cast<unsigned>(type);
    return i < kBondTypes.size() ? kBondTypes[i] : kOtherType;
}

}  // namespace

namespace vorel {

int bond_type_int_order(bond_type_t type) { return bond_type_info(type).int_order; }

// The aromatic flag follows the type; ring and stereo fields start empty, and index, canon_idx and
// stereo_atom start at -1.
void bond_init_header(bond_t* bond, int atom1, int atom2, bond_type_t type) {
    bond->atom1 = atom1;
    bond->atom2 = atom2;
    bond->type = type;
    bond->aromatic = bond_type_is_aromatic(type);
    bond->in_ring = false;
    bond->stereo = STEREO_NONE;
    bond->stereo_type = BOND_NONE;
    bond->stereo_atom = -1;
    bond->index = -1;
    bond->canon_idx = -1;
    bond->visited = false;
    bond->num_rings = 0;
}

void bond_copy_used(bond_t* dest, const bond_t* src) {
    *dest = *src;
}

}  // namespace vorel

extern "C" {

VOREL_API void bond_init(bond_t* bond, int atom1, int atom2, bond_type_t type) {
    if (bond == nullptr) return;
    // Zeroing first also clears the ring-id list, which bond_init_header leaves untouched.
    std::memset(bond, 0, sizeof(*bond));
    vorel::bond_init_header(bond, atom1, atom2, type);
}

VOREL_API bond_t* bond_create(int atom1, int atom2, bond_type_t type) {
    auto* bond = static_cast<bond_t*>(std::calloc(1, sizeof(bond_t)));
    if (bond != nullptr) bond_init(bond, atom1, atom2, type);
    return bond;
}

VOREL_API void bond_free(bond_t* bond) { std::free(bond); }

VOREL_API void bond_reset(bond_t* bond) {
    if (bond == nullptr) return;
    // Keeps the two atoms and the type; ring, stereo and index fields are cleared, and aromatic is
    // derived again from the type.
    bond_init(bond, bond->atom1, bond->atom2, bond->type);
}

VOREL_API void bond_copy(bond_t* dest, const bond_t* src) {
    if (dest == nullptr || src == nullptr || dest == src) return;
    std::memcpy(dest, src, sizeof(*dest));
}

VOREL_API double bond_get_order(const bond_t* bond) {
    return bond == nullptr ? 0.0 : bond_type_info(bond->type).order;
}

VOREL_API int bond_get_int_order(const bond_t* bond) {
    return bond == nullptr ? 0 : bond_type_info(bond->type).int_order;
}

VOREL_API int bond_get_other_atom(const bond_t* bond, int atom_idx) {
    if (bond == nullptr) return -1;
    // Returns -1 when atom_idx is not an end of the bond.
    if (atom_idx == bond->atom1) return bond->atom2;
    if (atom_idx == bond->atom2) return bond->atom1;
    return -1;
}

VOREL_API bool bond_contains_atom(const bond_t* bond, int atom_idx) {
    return bond != nullptr && (bond->atom1 == atom_idx || bond->atom2 == atom_idx);
}

VOREL_API char bond_to_smiles_char(bond_type_t type) { return bond_type_info(type).smiles_char; }

// Not the inverse of bond_to_smiles_char for every type: ':' always gives BOND_AROMATIC and '-'
// BOND_SINGLE, so the ring types come back as the plain ones. Unknown characters give BOND_NONE.
VOREL_API bond_type_t bond_from_smiles_char(char c) {
    switch (c) {
        case '-': return BOND_SINGLE;
        case '=': return BOND_DOUBLE;
        case '#':
        case '$': return BOND_TRIPLE;  // no quadruple bond type
        case ':': return BOND_AROMATIC;
        case '/': return BOND_UP;
        case '\\': return BOND_DOWN;
        default: return BOND_NONE;
    }
}

// Only the two direction types count; every other type, aromatic included, is not stereo.
VOREL_API bool bond_is_stereo(bond_type_t type) { return type == BOND_UP || type == BOND_DOWN; }

}  // extern "C"
