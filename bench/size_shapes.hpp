// Large test molecules of a chosen heavy-atom count, for the size benchmarks
// (descriptor_size_bench, descriptor_profile).
//
//   chain      linear alkane: n carbons
//   ring       one simple cycle of n carbons: "C1" + "C" * (n - 2) + "C1"
//   dendrimer  "C" + "C(CC)(CC)" * k + "C": a backbone of quaternary carbons,
//              each with two ethyl branches (5 k + 2 heavy atoms)
//   peptide    poly-alanine, five heavy atoms per residue (N, CA, CB, C, O)
//              and a final OH
//   fragments  n methane molecules written as one SMILES: "C.C. ... .C"
// and two aromatic polymers, for the families that read rings:
//   polystyrene    "CC(c1ccccc1)" * k (8 heavy atoms per unit)
//   polyhistidine  "N[C@@H](Cc1c[nH]cn1)C(=O)" * k + "O" (11 per residue)
#pragma once

#include <cstring>
#include <string>

namespace vorel_bench {

inline constexpr const char* kShapes[] = {"chain", "ring", "dendrimer", "peptide", "fragments"};

inline std::string chain(int heavy) { return std::string(static_cast<std::size_t>(heavy > 1 ? heavy : 1), 'C'); }

inline std::string ring(int heavy) {
    const int n = heavy > 3 ? heavy : 3;
    return "C1" + std::string(static_cast<std::size_t>(n - 2), 'C') + "C1";
}

inline std::string dendrimer(int heavy) {
    const int units = (heavy - 2) / 5 > 0 ? (heavy - 2) / 5 : 1;
    std::string s = "C";
    s.reserve(static_cast<std::size_t>(units) * 10 + 2);
    for (int k = 0; k < units; ++k) s += "C(CC)(CC)";
    return s + "C";
}

inline std::string peptide(int heavy) {
    const int residues = heavy / 5 > 0 ? heavy / 5 : 1;
    std::string s;
    s.reserve(static_cast<std::size_t>(residues) * 15 + 1);
    for (int r = 0; r < residues; ++r) s += "N[C@@H](C)C(=O)";
    return s + "O";
}

inline std::string fragments(int heavy) {
    const int n = heavy > 1 ? heavy : 1;
    std::string s = "C";
    s.reserve(static_cast<std::size_t>(n) * 2);
    for (int k = 1; k < n; ++k) s += ".C";
    return s;
}

inline std::string repeat_unit(const char* unit, int unit_atoms, int heavy, const char* tail) {
    const int k = heavy / unit_atoms > 0 ? heavy / unit_atoms : 1;
    std::string s;
    s.reserve(static_cast<std::size_t>(k) * std::strlen(unit) + std::strlen(tail));
    for (int i = 0; i < k; ++i) s += unit;
    return s + tail;
}

// The SMILES of a shape by name, or an empty text for an unknown name.
inline std::string make_shape(const char* shape, int heavy) {
    if (std::strcmp(shape, "chain") == 0 || std::strcmp(shape, "alkane") == 0) return chain(heavy);
    if (std::strcmp(shape, "ring") == 0) return ring(heavy);
    if (std::strcmp(shape, "dendrimer") == 0) return dendrimer(heavy);
    if (std::strcmp(shape, "peptide") == 0) return peptide(heavy);
    if (std::strcmp(shape, "fragments") == 0) return fragments(heavy);
    if (std::strcmp(shape, "polystyrene") == 0) return repeat_unit("CC(c1ccccc1)", 8, heavy, "");
    if (std::strcmp(shape, "polyhistidine") == 0) return repeat_unit("N[C@@H](Cc1c[nH]cn1)C(=O)", 11, heavy, "O");
    return {};
}

}  // namespace vorel_bench
