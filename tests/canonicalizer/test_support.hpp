// Helpers shared by the test programs.
#pragma once

#include "vorel/vorel.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vorel_test {

struct MoleculeDeleter {
    void operator()(molecule_t* mol) const { molecule_free(mol); }
};
using MoleculePtr = std::unique_ptr<molecule_t, MoleculeDeleter>;

inline MoleculePtr parse(const std::string& smiles, std::string* error = nullptr) {
    char buf[512] = {};
    MoleculePtr mol(smiles_to_molecule(smiles.c_str(), buf, sizeof buf));
    if (error != nullptr) *error = buf;
    return mol;
}

// A molecule read without the valence check: for tests of what later steps
// do with structures beyond it.
inline MoleculePtr parse_lenient(const std::string& smiles, std::string* error = nullptr) {
    char buf[512] = {};
    MoleculePtr mol(smiles_to_molecule_with_options(smiles.c_str(), &SMILES_READ_LENIENT, buf, sizeof buf));
    if (error != nullptr) *error = buf;
    return mol;
}

// The empty molecule for "" (which reading refuses), otherwise parse().
inline MoleculePtr parse_or_empty(const std::string& smiles) {
    return smiles.empty() ? MoleculePtr(molecule_create()) : parse(smiles);
}

// A molecule read from SMILES without ring or aromaticity perception.
inline MoleculePtr graph(const std::string& smiles) {
    auto parser = std::make_unique<parser_t>();
    parser_init(parser.get());
    MoleculePtr mol(molecule_create());
    if (parser_parse_into(parser.get(), smiles.c_str(), mol.get()) != VOREL_OK) return nullptr;
    return mol;
}

// The SMILES column of a "SMILES<TAB>id" file; at most `limit` lines (0 = all).
inline std::vector<std::string> read_smiles_file(const std::string& path, size_t limit = 0) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line) && (limit == 0 || out.size() < limit)) {
        const auto cut = line.find_first_of("\t ");
        out.push_back(cut == std::string::npos ? line : line.substr(0, cut));
    }
    return out;
}

// A data set from the shared folder when it is there, else the bundled sample.
inline std::vector<std::string> read_data_set(const std::string& shared_name, const std::string& sample_name,
                                              size_t limit = 0) {
    auto lines = read_smiles_file(std::string(VOREL_SHARED_DATA_DIR) + "/" + shared_name, limit);
    if (lines.empty()) lines = read_smiles_file(std::string(VOREL_SAMPLES_DIR) + "/" + sample_name, limit);
    return lines;
}

// Everything parsing and perception decided about a molecule, as text, so two
// parses can be compared exactly.
inline std::string describe(const molecule_t* mol) {
    std::string out;
    auto add = [&out](long long v) {
        out += std::to_string(v);
        out += ',';
    };
    add(mol->num_atoms);
    add(mol->num_bonds);
    add(mol->num_rings);
    add(mol->num_fragments);
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& a = mol->atoms[i];
        out += 'a';
        for (long long v : {(long long)a.element, (long long)a.isotope, (long long)a.charge, (long long)a.h_count,
                            (long long)a.aromatic, (long long)a.chirality, (long long)a.implicit_h_count,
                            (long long)a.ring_count, (long long)a.pi_electrons, (long long)a.num_neighbors,
                            (long long)a.num_stereo_neighbors, (long long)a.atom_class})
            add(v);
        for (int k = 0; k < a.num_stereo_neighbors; ++k) add(a.stereo_neighbors[k]);
    }
    for (int j = 0; j < mol->num_bonds; ++j) {
        const bond_t& b = mol->bonds[j];
        out += 'b';
        for (long long v : {(long long)b.atom1, (long long)b.atom2, (long long)b.type, (long long)b.aromatic,
                            (long long)b.in_ring, (long long)b.stereo_type, (long long)b.stereo_atom,
                            (long long)b.num_rings})
            add(v);
    }
    for (int r = 0; r < mol->num_rings; ++r) {
        const ring_t& ring = mol->rings[r];
        out += 'r';
        add(ring.aromatic);
        for (int k = 0; k < ring.size; ++k) add(ring.atoms[k]);
    }
    return out;
}

}  // namespace vorel_test

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>

namespace vorel_test {

// Writes the molecule as SMILES in a random atom order: random start atoms
// and random neighbour order, with stereo marks re-expressed for that order.
// Parsing the result gives the same molecule written differently.
inline std::string random_smiles(const molecule_t* source, std::mt19937& rng) {
    MoleculePtr mol(molecule_clone(source));
    if (!mol || mol->num_atoms == 0) return "";
    const int n = mol->num_atoms;
    std::vector<int> ranks(static_cast<size_t>(n));
    std::iota(ranks.begin(), ranks.end(), 0);
    std::shuffle(ranks.begin(), ranks.end(), rng);
    std::free(mol->canon_order);
    mol->canon_order = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(mol->atoms_capacity)));
    for (int i = 0; i < n; ++i) {
        mol->atoms[i].canon_rank = ranks[i];
        mol->canon_order[ranks[i]] = i;
    }
    mol->is_canonical = true;
    char* text = molecule_to_smiles(mol.get(), &SMILES_OUTPUT_CANONICAL);
    std::string out = text != nullptr ? text : "";
    std::free(text);
    return out;
}

inline std::string canonical(const std::string& smiles, const canon_options_t* options = nullptr) {
    char err[256] = {};
    char* text = smiles_canonicalize(smiles.c_str(), options, err, sizeof err);
    std::string out = text != nullptr ? text : std::string("ERROR: ") + err;
    std::free(text);
    return out;
}

}  // namespace vorel_test
