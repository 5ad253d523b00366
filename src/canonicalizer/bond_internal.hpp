// Bond helpers shared inside the library.
#pragma once

#include "vorel/bond.h"

namespace vorel {

constexpr bool bond_type_is_aromatic(bond_type_t type) {
    return type == BOND_AROMATIC || type == BOND_RING_AROMATIC;
}

int bond_type_int_order(bond_type_t type);

// Initialises every field but the ring-id list, which holds nothing past
// num_rings; saves touching 4 KB per bond on the parsing path.
void bond_init_header(bond_t* bond, int atom1, int atom2, bond_type_t type);

// Copies the fields and the used part of the ring-id list.
void bond_copy_used(bond_t* dest, const bond_t* src);

}  // namespace vorel
