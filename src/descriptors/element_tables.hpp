// Per-element property tables of the descriptor families: written as one row
// per element (so each line can be checked against its source) and expanded at
// compile time into arrays indexed by atomic number 0..53.
#pragma once

#include "vorel/element.h"

#include <array>
#include <cstddef>

namespace vorel::desc {

inline constexpr int kElementTableSize = 54;

// True when the element number indexes a table (1..53); the wildcard, heavier
// elements and corrupt values fall back to each table's default.
constexpr bool in_element_table(int z) { return z >= 1 && z < kElementTableSize; }

// Row is an aggregate whose first member `z` is the element; elements without a
// row get a value-initialised (all zero) row.
template <class Row, std::size_t K>
constexpr std::array<Row, kElementTableSize> by_atomic_number(const std::array<Row, K>& rows) {
    std::array<Row, kElementTableSize> table{};
    for (const Row& row : rows) table[static_cast<std::size_t>(row.z)] = row;
    return table;
}

}  // namespace vorel::desc
