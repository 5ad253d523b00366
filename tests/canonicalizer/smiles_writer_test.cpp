// SMILES writer: text of atoms, bonds, ring closures and branches, the two
// presets, canonical re-expression of chirality marks, and round trips.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

using vorel_test::MoleculePtr;
using vorel_test::parse;

namespace {

struct WriterDeleter {
    void operator()(smiles_writer_t* w) const { smiles_writer_free(w); }
};
using WriterPtr = std::unique_ptr<smiles_writer_t, WriterDeleter>;

std::string take(char* text) {
    std::string out = text != nullptr ? text : "<null>";
    std::free(text);
    return out;
}

std::string write(const molecule_t* mol, const smiles_output_options_t* options = nullptr) {
    return take(molecule_to_smiles(mol, options));
}

MoleculePtr must_parse(const std::string& smiles) {
    std::string err;
    MoleculePtr mol = parse(smiles, &err);
    EXPECT_NE(mol, nullptr) << smiles << ": " << err;
    return mol;
}

// Gives the molecule canonical ranks and order, as canonicalisation would.
void set_canonical(molecule_t* mol, const std::vector<int>& ranks, const std::vector<int>& order) {
    std::free(mol->canon_order);
    mol->canon_order = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(std::max(mol->atoms_capacity, 1))));
    for (int i = 0; i < mol->num_atoms; ++i) {
        mol->atoms[i].canon_rank = ranks[static_cast<size_t>(i)];
        mol->canon_order[i] = order[static_cast<size_t>(i)];
    }
    mol->is_canonical = true;
}

// Ranks by atomic number (ties keep index order), order by rank.
void rank_by_element(molecule_t* mol) {
    const int n = mol->num_atoms;
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return mol->atoms[a].element < mol->atoms[b].element; });
    std::vector<int> ranks(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ranks[static_cast<size_t>(i)] = mol->atoms[i].element;
    set_canonical(mol, ranks, order);
}

// Random distinct ranks and an unrelated random start order.
void rank_randomly(molecule_t* mol, std::mt19937& rng) {
    const int n = mol->num_atoms;
    std::vector<int> ranks(static_cast<size_t>(n)), order(static_cast<size_t>(n));
    std::iota(ranks.begin(), ranks.end(), 0);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(ranks.begin(), ranks.end(), rng);
    std::shuffle(order.begin(), order.end(), rng);
    set_canonical(mol, ranks, order);
}

// Direction-marked bonds may be written from the other side, with the other mark.
bool is_direction(bond_type_t t) { return t == BOND_UP || t == BOND_DOWN; }

std::string repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

// Neighbour order of a chiral atom as SMILES reading defines it: the
// preceding atom, then the implicit hydrogen or the lone pair of a
// three-neighbour atom without hydrogen (-1), then the rest as written; the
// hydrogen comes first when nothing precedes the atom.
std::vector<int> reading_order(const molecule_t* mol, int atom) {
    const atom_t& a = mol->atoms[atom];
    const bool slot = a.implicit_h_count > 0 || (a.implicit_h_count == 0 && a.num_neighbors == 3);
    std::vector<int> order(a.stereo_neighbors, a.stereo_neighbors + a.num_stereo_neighbors);
    if (slot) order.insert(order.begin() + (!order.empty() && order[0] < atom ? 1 : 0), -1);
    return order;
}

bool odd_reordering(const std::vector<int>& from, const std::vector<int>& to) {
    std::vector<int> perm;
    for (int v : from) perm.push_back(static_cast<int>(std::find(to.begin(), to.end(), v) - to.begin()));
    int swaps = 0;
    for (size_t i = 0; i < perm.size(); ++i) {
        while (perm[i] != static_cast<int>(i)) {
            std::swap(perm[i], perm[static_cast<size_t>(perm[i])]);
            ++swaps;
        }
    }
    return swaps % 2 == 1;
}

// Writes `original` with atom classes naming each atom, reads the text back
// and checks that it is the same molecule: the same atoms, the same bonds
// with the same types, and chirality marks that describe the same
// arrangement. Returns the reparsed atom -> original atom map.
std::vector<int> expect_same_molecule(const molecule_t* original, const smiles_output_options_t& base) {
    MoleculePtr labelled(molecule_clone(original));
    for (int i = 0; i < labelled->num_atoms; ++i) labelled->atoms[i].atom_class = i + 1;
    smiles_output_options_t options = base;
    options.show_atom_class = true;
    const std::string text = write(labelled.get(), &options);
    MoleculePtr back = must_parse(text);
    if (!back) return {};
    EXPECT_EQ(back->num_atoms, original->num_atoms) << text;
    EXPECT_EQ(back->num_bonds, original->num_bonds) << text;
    std::vector<int> map(static_cast<size_t>(back->num_atoms), -1);
    std::set<int> seen;
    for (int k = 0; k < back->num_atoms; ++k) {
        const atom_t& b = back->atoms[k];
        const int o = b.atom_class - 1;
        if (o < 0 || o >= original->num_atoms || !seen.insert(o).second) {
            ADD_FAILURE() << "atom " << k << " has no unique original in " << text;
            return {};
        }
        map[static_cast<size_t>(k)] = o;
        const atom_t& a = original->atoms[o];
        EXPECT_EQ(b.element, a.element);
        EXPECT_EQ(b.charge, a.charge);
        EXPECT_EQ(b.isotope, a.isotope);
        EXPECT_EQ(b.aromatic, a.aromatic);
        EXPECT_EQ(b.implicit_h_count, a.implicit_h_count) << "atom " << o << " in " << text;
    }
    for (int j = 0; j < back->num_bonds; ++j) {
        const bond_t& b = back->bonds[j];
        const bond_t* a = molecule_get_bond_between_const(original, map[static_cast<size_t>(b.atom1)],
                                                          map[static_cast<size_t>(b.atom2)]);
        if (a == nullptr) {
            ADD_FAILURE() << "bond " << j << " is not in the original: " << text;
            continue;
        }
        const bool same_kind = a->type == b.type || (is_direction(a->type) && is_direction(b.type));
        EXPECT_TRUE(same_kind) << "bond " << a->index << " type " << a->type << " read back as " << b.type << " in " << text;
    }
    for (int k = 0; k < back->num_atoms; ++k) {
        const atom_t& b = back->atoms[k];
        const int o = map[static_cast<size_t>(k)];
        const atom_t& a = original->atoms[o];
        if (a.chirality != CHIRALITY_CW && a.chirality != CHIRALITY_CCW) continue;
        if (b.chirality != CHIRALITY_CW && b.chirality != CHIRALITY_CCW) {
            ADD_FAILURE() << "mark lost on atom " << o << " in " << text;
            continue;
        }
        std::vector<int> read = reading_order(back.get(), k);
        for (int& v : read) v = v >= 0 ? map[static_cast<size_t>(v)] : -1;
        const std::vector<int> before = reading_order(original, o);
        EXPECT_EQ(std::multiset<int>(read.begin(), read.end()), std::multiset<int>(before.begin(), before.end()));
        EXPECT_EQ(odd_reordering(before, read), a.chirality != b.chirality) << "atom " << o << " in " << text;
    }
    return map;
}

// ---------------------------------------------------------------------------
// Text of molecules

struct TextCase {
    const char* input;
    const char* expected;
    void (*adjust)(smiles_output_options_t&);
};

void no_aromatic_symbols(smiles_output_options_t& o) { o.aromatic_symbols = false; }
void no_isotopes(smiles_output_options_t& o) { o.show_isotopes = false; }
void no_charges(smiles_output_options_t& o) { o.show_charges = false; }
void no_stereo(smiles_output_options_t& o) { o.show_stereo = false; }
void atom_classes(smiles_output_options_t& o) { o.show_atom_class = true; }
void all_brackets(smiles_output_options_t& o) { o.use_brackets = true; }

TEST(SmilesWriter, WritesMoleculesInIndexOrder) {
    const TextCase cases[] = {
        {"CCO", "CCO", nullptr},
        {"c1ccccc1", "c1ccccc1", nullptr},
        {"c1ccccc1", "C1CCCCC1", no_aromatic_symbols},  // aromatic bonds between aromatic atoms are never written
        {"c1ccccc1-c1ccccc1", "c1ccccc1-c2ccccc2", nullptr},  // an explicit single bond between aromatic atoms
        {"c1ccccc1c1ccccc1", "c1ccccc1-c2ccccc2", nullptr},    // read without "-", the bond on no ring is single
        {"C1CC1C1CC1", "C1CC1C2CC2", nullptr},                // never one number twice
        {"C=1CCCC1", "C1CCCC=1", nullptr},                    // the symbol stands at the closing digit
        {"C#1CCCCCCC1", "C1CCCCCCC#1", nullptr},
        {"CC(=O)O", "CC(=O)O", nullptr},
        {"CC(C)(C)C", "CC(C)(C)C", nullptr},                  // branches in ascending order, last child continues
        {"[13CH3]C", "[13CH3]C", nullptr},
        {"[13CH3]C", "[CH3]C", no_isotopes},                  // still bracketed: the H count was written
        {"[O-]C", "[O-]C", nullptr},
        {"[NH4+]", "[NH4+]", nullptr},
        {"[NH4+]", "[NH4]", no_charges},
        {"c1cc[nH]c1", "c1cc[nH]c1", nullptr},
        {"[Fe+2]", "[Fe+2]", nullptr},
        {"[S-2]", "[S-2]", nullptr},
        {"[CH3:5]C", "[CH3]C", nullptr},
        {"[CH3:5]C", "[CH3:5]C", atom_classes},
        {"[C]", "[C]", nullptr},                              // an explicit count of 0 keeps the brackets
        {"[CH4]", "[CH4]", nullptr},
        {"*C", "[*]C", nullptr},
        {"CCO", "[CH3][CH2][OH]", all_brackets},
        {"[Na+].[Cl-]", "[Na+].[Cl-]", nullptr},
        {"CC.O.N", "CC.O.N", nullptr},
        {"F/C=C/F", "F/C=C/F", nullptr},
        {"F/C=C/F", "F/C=C/F", no_stereo},                    // stored direction bonds keep their marks
        {"C1CCCCC/C=C/1", "C1CCCCC/C=C/1", nullptr},
        {"C1CCCCC/C=C/1", "C1CCCCC/C=C1", no_stereo},         // no direction at ring closures
        {"F[C@H](Cl)Br", "F[C@H](Cl)Br", nullptr},            // not canonical: the stored mark
        {"F[C@H](Cl)Br", "F[CH](Cl)Br", no_stereo},
        {"N[C@TH2](C)(O)S", "N[C@TH2](C)(O)S", nullptr},
        {"N[C@TH1](C)(O)S", "N[C@TH1](C)(O)S", nullptr},
        {"c1ccc2c(c1)-c1ccccc1-2", "c1ccc2c(c1)-c3ccccc-23", nullptr},  // single ring-closure bond between aromatic atoms
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        MoleculePtr mol = must_parse(c.input);
        ASSERT_NE(mol, nullptr);
        smiles_output_options_t options = SMILES_OUTPUT_DEFAULT;
        if (c.adjust != nullptr) c.adjust(options);
        EXPECT_EQ(write(mol.get(), &options), c.expected);
    }
}

TEST(SmilesWriter, RingNumbersCountUpWithTwoDigitsFromTen) {
    MoleculePtr mol = must_parse(repeat("C1CC1", 12));
    ASSERT_NE(mol, nullptr);
    std::string expected;
    for (int k = 1; k <= 12; ++k) {
        const std::string num = k < 10 ? std::to_string(k) : "%" + std::to_string(k);
        expected += "C" + num + "CC" + num;
    }
    EXPECT_EQ(write(mol.get()), expected);
}

TEST(SmilesWriter, SingleRingClosureBetweenAromaticAtomsReadsBackSingle) {
    // Biphenylene written from atom 0 closes both bonds of the four-membered
    // ring with digits; the plain aromatic closures carry no symbol.
    MoleculePtr mol = must_parse("c1ccc2c(c1)-c1ccccc1-2");
    ASSERT_NE(mol, nullptr);
    const std::string text = write(mol.get());
    EXPECT_NE(text.find("-23"), std::string::npos) << text;
    MoleculePtr back = must_parse(text);
    ASSERT_NE(back, nullptr);
    int singles = 0;
    for (int j = 0; j < back->num_bonds; ++j) singles += back->bonds[j].type == BOND_SINGLE ? 1 : 0;
    EXPECT_EQ(singles, 2) << text;
    expect_same_molecule(mol.get(), SMILES_OUTPUT_DEFAULT);

    // A single ring-closure bond between non-aromatic atoms needs nothing.
    MoleculePtr plain = must_parse("C1CCCCC1");
    EXPECT_EQ(write(plain.get()), "C1CCCCC1");
}

TEST(SmilesWriter, FragmentsFollowTheStartOrder) {
    MoleculePtr mol = must_parse("CC.[Na+].O");
    ASSERT_NE(mol, nullptr);
    WriterPtr writer(smiles_writer_create(mol.get(), nullptr));
    ASSERT_NE(writer, nullptr);
    const int order[] = {2, 3, 1, 0};
    smiles_writer_set_order(writer.get(), order);
    ASSERT_EQ(smiles_writer_write(writer.get()), VOREL_OK);
    EXPECT_STREQ(smiles_writer_get_smiles(writer.get()), "[Na+].O.CC");

    // Entries that are not atoms are skipped; atoms the order leaves out follow in index order.
    const int partial[] = {3, -7, 99, 3};
    smiles_writer_set_order(writer.get(), partial);
    ASSERT_EQ(smiles_writer_write(writer.get()), VOREL_OK);
    EXPECT_STREQ(smiles_writer_get_smiles(writer.get()), "O.CC.[Na+]");
}

TEST(SmilesWriter, WriterCanWriteAgainAndHandsOutCopies) {
    MoleculePtr mol = must_parse("OC1CCC(CC1)C(=O)[O-]");
    ASSERT_NE(mol, nullptr);
    WriterPtr writer(smiles_writer_create(mol.get(), &SMILES_OUTPUT_DEFAULT));
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(smiles_writer_write(writer.get()), VOREL_OK);
    const std::string first = smiles_writer_get_smiles(writer.get());
    ASSERT_EQ(smiles_writer_write(writer.get()), VOREL_OK);
    EXPECT_EQ(first, smiles_writer_get_smiles(writer.get()));
    EXPECT_EQ(first, "OC1CCC(CC1)C(=O)[O-]");
    EXPECT_EQ(take(smiles_writer_get_smiles_copy(writer.get())), first);
    EXPECT_EQ(writer->num_ring_info, 1);
    EXPECT_EQ(writer->ring_info[0].ring_num, 1);
    EXPECT_TRUE(writer->ring_info[0].written_from && writer->ring_info[0].written_to);
    EXPECT_STREQ(smiles_writer_get_error(writer.get()), "");
}

TEST(SmilesWriter, NullAndEmptyInputs) {
    EXPECT_EQ(smiles_writer_create(nullptr, nullptr), nullptr);
    EXPECT_EQ(smiles_writer_write(nullptr), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(smiles_writer_get_smiles(nullptr), nullptr);
    EXPECT_EQ(smiles_writer_get_smiles_copy(nullptr), nullptr);
    EXPECT_STREQ(smiles_writer_get_error(nullptr), "NULL writer");
    EXPECT_EQ(molecule_to_smiles(nullptr, nullptr), nullptr);
    EXPECT_EQ(molecule_to_canonical_smiles_str(nullptr), nullptr);
    EXPECT_EQ(smiles_write_atom(nullptr, 0, -1), VOREL_ERROR_INVALID_INPUT);
    smiles_writer_free(nullptr);
    smiles_writer_set_order(nullptr, nullptr);
    smiles_write_bond(nullptr, BOND_DOUBLE, false);
    smiles_write_ring_closure(nullptr, 1, BOND_SINGLE);

    MoleculePtr empty = must_parse("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(write(empty.get()), "");
    EXPECT_EQ(take(molecule_to_canonical_smiles_str(empty.get())), "");
}

TEST(SmilesWriter, Presets) {
    for (const smiles_output_options_t* o : {&SMILES_OUTPUT_DEFAULT, &SMILES_OUTPUT_CANONICAL}) {
        EXPECT_FALSE(o->kekulize);
        EXPECT_FALSE(o->show_explicit_h);
        EXPECT_TRUE(o->show_stereo);
        EXPECT_TRUE(o->show_isotopes);
        EXPECT_TRUE(o->show_charges);
        EXPECT_FALSE(o->show_atom_class);
        EXPECT_TRUE(o->aromatic_symbols);
        EXPECT_FALSE(o->use_brackets);
        EXPECT_EQ(o->max_ring_num, 99);
    }
    EXPECT_FALSE(SMILES_OUTPUT_DEFAULT.canonical);
    EXPECT_TRUE(SMILES_OUTPUT_CANONICAL.canonical);
}

// ---------------------------------------------------------------------------
// Pieces of text

TEST(SmilesWriter, FormatsChargesAndHydrogenCounts) {
    const std::pair<int, const char*> charges[] = {{0, ""}, {1, "+"}, {-1, "-"}, {2, "+2"}, {-2, "-2"}, {15, "+15"}};
    for (const auto& [charge, text] : charges) {
        char buf[16] = "junk";
        smiles_format_charge(charge, buf, sizeof buf);
        EXPECT_STREQ(buf, text) << charge;
    }
    const std::pair<int, const char*> counts[] = {{-1, ""}, {0, ""}, {1, "H"}, {2, "H2"}, {4, "H4"}};
    for (const auto& [count, text] : counts) {
        char buf[16] = "junk";
        smiles_format_h_count(count, buf, sizeof buf);
        EXPECT_STREQ(buf, text) << count;
    }
    char small[2] = "x";
    smiles_format_charge(-12, small, sizeof small);  // truncated, still terminated
    EXPECT_STREQ(small, "-");
    smiles_format_h_count(3, nullptr, 8);
    smiles_format_charge(3, small, 0);
}

TEST(SmilesWriter, BondAndRingClosureSymbols) {
    MoleculePtr mol = must_parse("C");
    WriterPtr writer(smiles_writer_create(mol.get(), nullptr));
    ASSERT_NE(writer, nullptr);
    struct BondCase {
        bond_type_t type;
        bool aromatic_context;
        const char* text;
    };
    const BondCase bonds[] = {
        {BOND_SINGLE, false, ""}, {BOND_SINGLE, true, "-"},   {BOND_AROMATIC, true, ""}, {BOND_AROMATIC, false, ":"},
        {BOND_DOUBLE, false, "="}, {BOND_TRIPLE, true, "#"},  {BOND_UP, false, "/"},     {BOND_DOWN, false, "\\"},
        {BOND_RING_SINGLE, false, "-"}, {BOND_RING_AROMATIC, true, ":"}, {BOND_NONE, false, ""},
        {static_cast<bond_type_t>(12), false, ""},
    };
    for (const BondCase& c : bonds) {
        ASSERT_EQ(smiles_writer_write(writer.get()), VOREL_OK);  // resets the text to "C"
        smiles_write_bond(writer.get(), c.type, c.aromatic_context);
        EXPECT_EQ(std::string(smiles_writer_get_smiles(writer.get())), std::string("C") + c.text) << c.type;
    }
    struct RingCase {
        int num;
        bond_type_t type;
        const char* text;
    };
    const RingCase rings[] = {{0, BOND_SINGLE, "0"},     {7, BOND_SINGLE, "7"},      {10, BOND_SINGLE, "%10"},
                              {99, BOND_DOUBLE, "=%99"}, {5, BOND_TRIPLE, "#5"},     {100, BOND_SINGLE, "%(100)"},
                              {1234, BOND_SINGLE, "%(1234)"}};
    for (const RingCase& c : rings) {
        ASSERT_EQ(smiles_writer_write(writer.get()), VOREL_OK);
        smiles_write_ring_closure(writer.get(), c.num, c.type);
        EXPECT_EQ(std::string(smiles_writer_get_smiles(writer.get())), std::string("C") + c.text) << c.num;
    }
}

TEST(SmilesWriter, WhenAtomsNeedBrackets) {
    struct BracketCase {
        const char* smiles;
        int atom;
        void (*adjust)(smiles_output_options_t&);
        bool brackets;
    };
    const BracketCase cases[] = {
        {"CC", 0, nullptr, false},
        {"CC", 0, all_brackets, true},
        {"[Na+]", 0, no_charges, true},  // not in the organic subset
        {"[13C]C", 0, no_isotopes, true},      // explicit hydrogen count 0
        {"C[N+](C)(C)C", 1, nullptr, true},
        {"c1cc[nH]c1", 3, nullptr, true},
        {"c1ccncc1", 3, nullptr, false},
        {"F[C@H](Cl)Br", 1, no_stereo, true},  // the H count was written
        {"Cl", 0, nullptr, false},
    };
    for (const BracketCase& c : cases) {
        SCOPED_TRACE(c.smiles);
        MoleculePtr mol = must_parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        smiles_output_options_t options = SMILES_OUTPUT_DEFAULT;
        if (c.adjust != nullptr) c.adjust(options);
        EXPECT_EQ(smiles_atom_needs_brackets(mol.get(), c.atom, &options), c.brackets);
    }
    // An aromatic atom whose hydrogens are not those of its Kekulé double
    // bond states them.
    MoleculePtr ring = must_parse("c1ccccc1");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(smiles_atom_needs_brackets(ring.get(), 0, nullptr));
    ring->atoms[0].implicit_h_count = 2;
    EXPECT_TRUE(smiles_atom_needs_brackets(ring.get(), 0, nullptr));

    // Options that decide alone, on an atom whose H count is derived.
    MoleculePtr mol = must_parse("CC");
    ASSERT_NE(mol, nullptr);
    atom_t& atom = mol->atoms[0];
    smiles_output_options_t options = SMILES_OUTPUT_DEFAULT;
    atom.isotope = 13;
    EXPECT_TRUE(smiles_atom_needs_brackets(mol.get(), 0, &options));
    options.show_isotopes = false;
    EXPECT_FALSE(smiles_atom_needs_brackets(mol.get(), 0, &options));
    atom.atom_class = 3;
    EXPECT_FALSE(smiles_atom_needs_brackets(mol.get(), 0, &options));
    options.show_atom_class = true;
    EXPECT_TRUE(smiles_atom_needs_brackets(mol.get(), 0, &options));
    atom.atom_class = 0;
    atom.chirality = CHIRALITY_CW;
    EXPECT_TRUE(smiles_atom_needs_brackets(mol.get(), 0, nullptr));
    options.show_stereo = false;
    EXPECT_FALSE(smiles_atom_needs_brackets(mol.get(), 0, &options));
    EXPECT_TRUE(smiles_atom_needs_brackets(mol.get(), 2, &options));   // no such atom
    EXPECT_TRUE(smiles_atom_needs_brackets(mol.get(), -1, &options));
    EXPECT_TRUE(smiles_atom_needs_brackets(nullptr, 0, &options));
}

TEST(SmilesWriter, ElementSymbolsAreStaticText) {
    const char* carbon = smiles_get_element_symbol(ELEM_C, true);
    const char* selenium = smiles_get_element_symbol(ELEM_Se, true);
    EXPECT_STREQ(carbon, "c");  // a later call does not overwrite earlier text
    EXPECT_STREQ(selenium, "se");
    EXPECT_EQ(smiles_get_element_symbol(ELEM_C, true), carbon);
    // Lower case only where a reader accepts an aromatic symbol.
    const std::set<element_t> aromatic = {ELEM_B, ELEM_C, ELEM_N, ELEM_O, ELEM_P, ELEM_S, ELEM_Se, ELEM_As};
    for (int z = 0; z < VOREL_NUM_ELEMENTS; ++z) {
        const auto elem = static_cast<element_t>(z);
        const std::string symbol = element_to_symbol(elem);
        std::string lower = symbol;
        lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
        EXPECT_EQ(smiles_get_element_symbol(elem, false), symbol) << z;
        EXPECT_EQ(smiles_get_element_symbol(elem, true), aromatic.count(elem) != 0 ? lower : symbol) << z;
    }
    EXPECT_STREQ(smiles_get_element_symbol(static_cast<element_t>(VOREL_NUM_ELEMENTS), true), "*");
    EXPECT_STREQ(smiles_get_element_symbol(static_cast<element_t>(127), false), "*");
}

// ---------------------------------------------------------------------------
// Canonical order and chirality

TEST(SmilesWriter, UsesTheCanonicalOrderOnlyWhenItIsCurrentAndWhole) {
    MoleculePtr mol = must_parse("CCO.N");
    ASSERT_NE(mol, nullptr);
    const std::string index_order = write(mol.get(), &SMILES_OUTPUT_CANONICAL);
    EXPECT_EQ(index_order, "CCO.N");

    set_canonical(mol.get(), {-1, -1, -1, -1}, {3, 2, 1, 0});
    EXPECT_EQ(write(mol.get(), &SMILES_OUTPUT_CANONICAL), "N.OCC");
    EXPECT_EQ(write(mol.get(), &SMILES_OUTPUT_DEFAULT), "CCO.N");  // not asked for
    EXPECT_EQ(take(molecule_to_canonical_smiles_str(mol.get())), "N.OCC");

    const std::vector<std::vector<int>> broken = {{3, 2, 2, 0}, {3, 2, 1, 4}, {3, -1, 1, 0}};
    for (const auto& order : broken) {
        set_canonical(mol.get(), {-1, -1, -1, -1}, order);
        EXPECT_EQ(write(mol.get(), &SMILES_OUTPUT_CANONICAL), index_order);
    }
    set_canonical(mol.get(), {-1, -1, -1, -1}, {3, 2, 1, 0});
    mol->is_canonical = false;  // the order is stale
    EXPECT_EQ(write(mol.get(), &SMILES_OUTPUT_CANONICAL), index_order);
}

TEST(SmilesWriter, NeighboursByRankThenCanonicalPosition) {
    // Atom 1 has three neighbours; equal ranks fall back on the canonical position.
    MoleculePtr mol = must_parse("CC(O)N");
    ASSERT_NE(mol, nullptr);
    set_canonical(mol.get(), {0, 1, 5, 2}, {1, 0, 2, 3});
    EXPECT_EQ(write(mol.get(), &SMILES_OUTPUT_CANONICAL), "C(C)(N)O");
    set_canonical(mol.get(), {0, 1, 2, 2}, {1, 0, 3, 2});
    EXPECT_EQ(write(mol.get(), &SMILES_OUTPUT_CANONICAL), "C(C)(N)O");
    set_canonical(mol.get(), {0, 1, 2, 2}, {1, 0, 2, 3});
    EXPECT_EQ(write(mol.get(), &SMILES_OUTPUT_CANONICAL), "C(C)(O)N");
}

TEST(SmilesWriter, DirectionMarksSeenFromTheOtherEndAreTurned) {
    struct DirectionCase {
        const char* smiles;
        std::vector<int> ranks;
        std::vector<int> order;
        const char* expected;
    };
    const DirectionCase cases[] = {
        {"F/C=C/F", {-1, -1, -1, -1}, {3, 2, 1, 0}, "F\\C=C\\F"},  // written backwards: still trans
        {"F/C=C\\F", {-1, -1, -1, -1}, {3, 2, 1, 0}, "F/C=C\\F"},  // still cis
        // From the middle: the first bond is written from its far end, the second as stored.
        {"F/C=C/F", {1, 2, 0, 3}, {1, 2, 0, 3}, "C(=C/F)\\F"},
        {"F/C=C\\F", {1, 2, 0, 3}, {1, 2, 0, 3}, "C(=C\\F)\\F"},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.smiles);
        MoleculePtr mol = must_parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        set_canonical(mol.get(), c.ranks, c.order);
        EXPECT_EQ(write(mol.get(), &SMILES_OUTPUT_CANONICAL), c.expected);
    }
}

struct StereoGroup {
    std::vector<const char*> same;  // one stereoisomer written in several ways
    const char* canonical;         // its text with ranks by element
    const char* mirror;            // the other stereoisomer
};

TEST(SmilesWriter, CanonicalMarksAreReexpressedForTheWrittenOrder) {
    const StereoGroup groups[] = {
        {{"F[C@H](Cl)Br", "[C@@H](F)(Cl)Br", "Br[C@@H](Cl)F", "Cl[C@@H](F)Br"},
         "[C@@H](F)(Cl)Br",
         "F[C@@H](Cl)Br"},
        // Three neighbours and no hydrogen: the lone pair stands where a hydrogen would.
        {{"C[S@](=O)N", "[S@@](C)(=O)N", "O=[S@@](C)N", "N[S@](C)=O"}, "C[S@@](N)=O", "C[S@@](=O)N"},
        {{"C[P@](O)F", "[P@@](C)(O)F", "F[P@](C)O"}, "C[P@](O)F", "C[P@@](O)F"},
        // Ring digits at the centre, opened and closed.
        {{"F[C@]1(Cl)ON1", "Cl[C@@]1(F)ON1", "N1O[C@]1(F)Cl", "O1N[C@@]1(F)Cl"}, "[C@]1(NO1)(F)Cl", "F[C@@]1(Cl)ON1"},
    };
    for (const StereoGroup& g : groups) {
        for (const char* smiles : g.same) {
            SCOPED_TRACE(smiles);
            MoleculePtr mol = must_parse(smiles);
            ASSERT_NE(mol, nullptr);
            rank_by_element(mol.get());
            EXPECT_EQ(write(mol.get(), &SMILES_OUTPUT_CANONICAL), g.canonical);
        }
        MoleculePtr mirror = must_parse(g.mirror);
        ASSERT_NE(mirror, nullptr);
        rank_by_element(mirror.get());
        EXPECT_NE(write(mirror.get(), &SMILES_OUTPUT_CANONICAL), g.canonical) << g.mirror;
    }
}

TEST(SmilesWriter, MarksSurviveAnyWritingOrder) {
    // Molecules whose atoms all differ in element: ranks by element identify
    // atoms, so every way of writing one must come back to the same text.
    const char* molecules[] = {
        "[C@@H](F)(Cl)Br", "F[C@](Cl)(Br)I",  "C[S@](=O)N",      "[P@](C)(O)F",     "[N@+](C)(O)(F)Cl",
        "F[C@H]1OS1",      "[C@@]1(F)(Cl)ON1", "[Si@H](C)(F)Cl", "O=[S@@]1CN1",     "Br[C@]1(I)N[Si]1",
        "[C@]12(NO1)SP2",  // a spiro centre that can both close and open ring digits
    };
    std::mt19937 rng(7);
    for (const char* smiles : molecules) {
        SCOPED_TRACE(smiles);
        MoleculePtr mol = must_parse(smiles);
        ASSERT_NE(mol, nullptr);
        MoleculePtr reference(molecule_clone(mol.get()));
        rank_by_element(reference.get());
        const std::string expected = write(reference.get(), &SMILES_OUTPUT_CANONICAL);
        EXPECT_NE(expected.find('@'), std::string::npos) << expected;
        for (int trial = 0; trial < 40; ++trial) {
            rank_randomly(mol.get(), rng);
            const std::string text = write(mol.get(), &SMILES_OUTPUT_CANONICAL);
            MoleculePtr back = must_parse(text);
            ASSERT_NE(back, nullptr);
            rank_by_element(back.get());
            EXPECT_EQ(write(back.get(), &SMILES_OUTPUT_CANONICAL), expected) << "written as " << text;
        }
    }
}

TEST(SmilesWriter, NoMarkWhenTheNeighbourOrdersCannotBeCompared) {
    // Five neighbours: "@" is no tetrahedral mark there.
    MoleculePtr five = must_parse("F[P@](Cl)(Br)(I)C");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(write(five.get()), "F[P@](Cl)(Br)(I)C");  // not canonical: as stored
    rank_by_element(five.get());
    EXPECT_EQ(write(five.get(), &SMILES_OUTPUT_CANONICAL).find('@'), std::string::npos);

    // No recorded neighbour order at all.
    MoleculePtr bare = must_parse("FC(Cl)Br");
    ASSERT_NE(bare, nullptr);
    bare->atoms[1].chirality = CHIRALITY_CW;
    bare->atoms[1].num_stereo_neighbors = 0;
    EXPECT_EQ(write(bare.get()), "F[C@H](Cl)Br");
    rank_by_element(bare.get());
    EXPECT_EQ(write(bare.get(), &SMILES_OUTPUT_CANONICAL), "[CH](F)(Cl)Br");

    // A recorded order that misses a neighbour.
    MoleculePtr short_order = must_parse("F[C@H](Cl)Br");
    ASSERT_NE(short_order, nullptr);
    short_order->atoms[1].num_stereo_neighbors = 2;
    rank_by_element(short_order.get());
    EXPECT_EQ(write(short_order.get(), &SMILES_OUTPUT_CANONICAL), "[CH](F)(Cl)Br");

    // A recorded order naming an atom that is not a neighbour.
    MoleculePtr wrong = must_parse("F[C@H](Cl)Br.N");
    ASSERT_NE(wrong, nullptr);
    wrong->atoms[1].stereo_neighbors[2] = 4;
    rank_by_element(wrong.get());
    EXPECT_EQ(write(wrong.get(), &SMILES_OUTPUT_CANONICAL).find('@'), std::string::npos);

    // Classes other than tetrahedral are never written.
    MoleculePtr allene = must_parse("F[C@H](Cl)Br");
    ASSERT_NE(allene, nullptr);
    allene->atoms[1].chirality = CHIRALITY_AL1;
    EXPECT_EQ(write(allene.get()), "F[CH](Cl)Br");
}

TEST(SmilesWriter, RandomOrdersOfDataSetMoleculesReadBackUnchanged) {
    const auto lines = vorel_test::read_data_set("zinc250k.smi", "zinc_sample.smi", 300);
    ASSERT_FALSE(lines.empty());
    std::mt19937 rng(2024);
    int chiral = 0;
    for (const std::string& smiles : lines) {
        SCOPED_TRACE(smiles);
        MoleculePtr mol = must_parse(smiles);
        ASSERT_NE(mol, nullptr);
        for (int i = 0; i < mol->num_atoms; ++i) chiral += mol->atoms[i].chirality != CHIRALITY_NONE ? 1 : 0;
        for (int trial = 0; trial < 2; ++trial) {
            if (trial == 0) {
                rank_randomly(mol.get(), rng);
            } else {
                // Ties in rank, broken by a random canonical order.
                std::vector<int> ranks(static_cast<size_t>(mol->num_atoms)), order(ranks.size());
                for (int i = 0; i < mol->num_atoms; ++i) ranks[static_cast<size_t>(i)] = mol->atoms[i].element;
                std::iota(order.begin(), order.end(), 0);
                std::shuffle(order.begin(), order.end(), rng);
                set_canonical(mol.get(), ranks, order);
            }
            const std::vector<int> map = expect_same_molecule(mol.get(), SMILES_OUTPUT_CANONICAL);
            ASSERT_EQ(map.size(), static_cast<size_t>(mol->num_atoms));

            // The text read back, given the same ranks and order, is written identically.
            const std::string text = write(mol.get(), &SMILES_OUTPUT_CANONICAL);
            MoleculePtr back = must_parse(text);
            ASSERT_NE(back, nullptr);
            std::vector<int> position(map.size()), ranks(map.size()), order(map.size());
            for (size_t k = 0; k < map.size(); ++k) position[static_cast<size_t>(map[k])] = static_cast<int>(k);
            for (size_t k = 0; k < map.size(); ++k) {
                ranks[k] = mol->atoms[map[k]].canon_rank;
                order[k] = position[static_cast<size_t>(mol->canon_order[k])];
            }
            set_canonical(back.get(), ranks, order);
            EXPECT_EQ(write(back.get(), &SMILES_OUTPUT_CANONICAL), text);
        }
    }
    EXPECT_GT(chiral, 0);
}

// ---------------------------------------------------------------------------
// Size

TEST(SmilesWriter, LongChainsAndRingsNeedNoCallStack) {
    const std::string chain(100000, 'C');
    MoleculePtr mol = must_parse(chain);
    ASSERT_NE(mol, nullptr);
    EXPECT_EQ(write(mol.get()), chain);

    // A ring of 100,000 atoms, built directly: its closure is found at the
    // end of a walk as deep as the ring.
    constexpr int kRingSize = 100000;
    MoleculePtr macrocycle(molecule_create());
    ASSERT_NE(macrocycle, nullptr);
    for (int i = 0; i < kRingSize; ++i) molecule_add_atom(macrocycle.get(), ELEM_C);
    for (int i = 0; i < kRingSize; ++i) molecule_add_bond(macrocycle.get(), i, (i + 1) % kRingSize, BOND_SINGLE);
    molecule_calc_implicit_h(macrocycle.get());
    EXPECT_EQ(write(macrocycle.get()), "C1" + std::string(kRingSize - 2, 'C') + "C1");

    // A chain of branches: every atom but the last has a methyl branch.
    const std::string comb = repeat("C(C)", 30000) + "C";
    MoleculePtr combed = must_parse(comb);
    ASSERT_NE(combed, nullptr);
    EXPECT_EQ(write(combed.get()), comb);
}

// Three-membered rings joined at shared atoms: "C1CC12CC21CC...".
std::string spiro_chain(int rings) {
    std::string out = "C1";
    for (int i = 0; i < rings; ++i) {
        out += "CC";
        out += i % 2 == 0 ? "1" : "2";
        if (i + 1 < rings) out += i % 2 == 0 ? "2" : "1";
    }
    return out;
}

// Ring-bond digits of a text: each number must open and close in turn.
// Returns the number of ring bonds, or -1 when a number is left open.
int count_ring_bonds(const std::string& text, int* largest) {
    std::set<int> open;
    int bonds = 0;
    *largest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int num = -1;
        if (text[i] == '[') {
            i = text.find(']', i);
            if (i == std::string::npos) return -1;
        } else if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            num = text[i] - '0';
        } else if (text[i] == '%' && text.compare(i, 2, "%(") == 0) {
            const size_t end = text.find(')', i);
            num = std::stoi(text.substr(i + 2, end - i - 2));
            i = end;
        } else if (text[i] == '%') {
            num = std::stoi(text.substr(i + 1, 2));
            i += 2;
        }
        if (num < 0) continue;
        *largest = std::max(*largest, num);
        if (!open.insert(num).second) {
            open.erase(num);
            ++bonds;
        }
    }
    return open.empty() ? bonds : -1;
}

TEST(SmilesWriter, MoreThanNinetyNineRingClosures) {
    struct ManyRings {
        std::string smiles;
        int closures;
    };
    const ManyRings cases[] = {
        // 150 separate small rings: numbers are reused once the 99 are spent.
        {repeat("C1CC1", 150), 150},
        // A macrocycle around 120 small rings: its closure is opened first and
        // closed last, so every number must be chosen as the text is written.
        {"C%99" + repeat("C1CC1", 120) + "C%99", 121},
        // 130 spiro-joined rings: each shared atom closes one digit and opens the next.
        {spiro_chain(130), 130},
    };
    for (const ManyRings& c : cases) {
        SCOPED_TRACE(c.smiles.substr(0, 40));
        MoleculePtr mol = must_parse(c.smiles);
        ASSERT_NE(mol, nullptr);
        ASSERT_EQ(mol->num_bonds - mol->num_atoms + 1, c.closures);
        const std::string text = write(mol.get());
        int largest = 0;
        EXPECT_EQ(count_ring_bonds(text, &largest), c.closures) << text;
        EXPECT_LE(largest, 99) << text;
        expect_same_molecule(mol.get(), SMILES_OUTPUT_DEFAULT);

        // Read back and written again in index order: the same text.
        MoleculePtr back = must_parse(text);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(write(back.get()), text);
    }
}

TEST(SmilesWriter, MoreRingBondsOpenAtOnceThanTwoDigitsNumber) {
    // A ladder of 120 rungs written rail by rail keeps 119 ring bonds open.
    constexpr int kRungs = 120;
    MoleculePtr mol(molecule_create());
    ASSERT_NE(mol, nullptr);
    for (int i = 0; i < 2 * kRungs; ++i) molecule_add_atom(mol.get(), ELEM_C);
    for (int i = 0; i + 1 < kRungs; ++i) {
        molecule_add_bond(mol.get(), i, i + 1, BOND_SINGLE);
        molecule_add_bond(mol.get(), kRungs + i, kRungs + i + 1, BOND_SINGLE);
    }
    for (int i = 0; i < kRungs; ++i) molecule_add_bond(mol.get(), i, kRungs + i, BOND_SINGLE);
    molecule_calc_implicit_h(mol.get());
    const std::string text = write(mol.get());
    int largest = 0;
    EXPECT_EQ(count_ring_bonds(text, &largest), kRungs - 1) << text;
    EXPECT_EQ(largest, kRungs - 1) << text;
    EXPECT_NE(text.find("%(100)"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Inconsistent molecules

TEST(SmilesWriter, InconsistentRecordsAreNeverReadOutOfBounds) {
    MoleculePtr mol = must_parse("C1CC(F)[C@H](Cl)C1.O");
    ASSERT_NE(mol, nullptr);
    rank_by_element(mol.get());
    mol->canon_order[2] = 1000;  // not a permutation any more
    atom_t& a = mol->atoms[2];
    a.neighbors[1] = 5000;        // no such atom
    a.neighbor_bonds[2] = -9;     // no such bond
    mol->atoms[4].neighbor_bonds[0] = 12345;
    mol->atoms[4].stereo_neighbors[1] = -70;
    mol->atoms[0].neighbors[0] = 0;  // itself
    for (const smiles_output_options_t* o : {&SMILES_OUTPUT_DEFAULT, &SMILES_OUTPUT_CANONICAL}) {
        const std::string text = write(mol.get(), o);
        EXPECT_NE(text, "<null>");
        EXPECT_NE(text.find('.'), std::string::npos) << text;
    }
    WriterPtr writer(smiles_writer_create(mol.get(), nullptr));
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(smiles_write_atom(writer.get(), 99, -1), VOREL_ERROR_INVALID_INPUT);
    EXPECT_EQ(smiles_write_atom(writer.get(), 4, 3), VOREL_OK);  // outside a walk
    EXPECT_STREQ(smiles_writer_get_smiles(writer.get()), "[CH]");

    // Atoms added after the writer was made are covered at the next write.
    MoleculePtr growing = must_parse("CC");
    WriterPtr early(smiles_writer_create(growing.get(), nullptr));
    ASSERT_NE(early, nullptr);
    for (int i = 0; i < 200; ++i) molecule_add_bond(growing.get(), molecule_add_atom(growing.get(), ELEM_C), i + 1, BOND_SINGLE);
    molecule_calc_implicit_h(growing.get());
    ASSERT_EQ(smiles_writer_write(early.get()), VOREL_OK);
    EXPECT_EQ(std::string(smiles_writer_get_smiles(early.get())), std::string(202, 'C'));
}

}  // namespace
