// BCUT descriptors: the three highest and three lowest eigenvalues of the
// Burden matrices (bcut_eigen.hpp) of eight atomic properties: mass, formal
// charge, electronegativity, polarizability, ionisation potential, hydrogen-bond
// donor, hydrogen-bond acceptor and logP contribution.
#include "descriptors/bcut.hpp"

#include "descriptors/atom_terms.hpp"
#include "descriptors/bcut_family.hpp"
#include "descriptors/element_tables.hpp"
#include "descriptors/element_masses.hpp"
#include "descriptors/families.hpp"

namespace vorel::desc {

namespace {

// BCUT_EN, BCUT_POL, BCUT_IP, BCUT_LOGP. A 0 entry, a missing element and an
// element outside 1..53 take the default row. Masses come from
// element_masses.hpp for every element and isotope.
struct BcutElement {
    int z;
    double electronegativity, polarizability, ionization, logp;
};

// A value of 0 in any table row is replaced by this row, so for logP a 0 entry (B, Si) also gives
// 0.
constexpr BcutElement kDefault = {ELEM_UNKNOWN, 2.75, 1.76, 11.26, 0};

constexpr auto kBcutElements = by_atomic_number(std::array<BcutElement, 14>{{
    {ELEM_H, 2.59, 0.387, 13.598, 0.123},
    {ELEM_B, 2.28, 3.03, 8.298, 0},
    {ELEM_C, 2.75, 1.76, 11.26, 0.291},
    {ELEM_N, 3.19, 1.1, 14.534, -0.534},
    {ELEM_O, 3.65, 0.802, 13.618, -0.467},
    {ELEM_F, 4, 0.557, 17.422, 0.375},
    {ELEM_Si, 2.14, 5.38, 8.151, 0},
    {ELEM_P, 2.52, 3.63, 10.486, 0.8},
    {ELEM_S, 2.96, 2.9, 10.36, 0.643},
    {ELEM_Cl, 3.48, 2.18, 12.967, 0.713},
    {ELEM_As, 2.26, 4.31, 9.815, 0.5},
    {ELEM_Se, 2.76, 3.77, 9.752, 0.7},
    {ELEM_Br, 3.22, 3.05, 11.814, 1.013},
    {ELEM_I, 2.78, 4.7, 10.451, 1.293},
}});

// The member pointer selects the column. Out-of-table elements, gaps and explicit zeros all fall
// back to kDefault, so a true value of 0 cannot be stored in the table.
double table_value(int element, double BcutElement::*column) {
    if (!in_element_table(element)) return kDefault.*column;
    const double value = kBcutElements[static_cast<std::size_t>(element)].*column;
    return value != 0.0 ? value : kDefault.*column;
}

// The order must match the letter and word lists in descriptors_register_bcut.
enum Property : std::size_t { kMass, kCharge, kEN, kPol, kIP, kDonor, kAcceptor, kLogP };

void fill_property(const molecule_t* mol, const BurdenGraph& graph, std::size_t index, std::span<double> out) {
    for (int h = 0; h < graph.n; ++h) {
        const atom_t& atom = mol->atoms[graph.atom_of_heavy[h]];
        const int e = atom.element;
        double x = 0.0;
        switch (index) {
            case kMass: x = atom_mass(atom); break;
            case kCharge: x = atom.charge; break;
            case kEN: x = table_value(e, &BcutElement::electronegativity); break;
            case kPol: x = table_value(e, &BcutElement::polarizability); break;
            case kIP: x = table_value(e, &BcutElement::ionization); break;
            case kDonor:
                // A donor is N, O or S with at least one hydrogen as counted by
                // terms::total_hydrogens.
                x = (e == ELEM_N || e == ELEM_O || e == ELEM_S) && terms::total_hydrogens(mol, atom) > 0 ? 1.0 : 0.0;
                break;
            case kAcceptor:
                // O, S and F are always acceptors; N is an acceptor only with formal charge below
                // 1, so a charged ammonium N is excluded.
                x = e == ELEM_O || (e == ELEM_N && atom.charge < 1) || e == ELEM_S || e == ELEM_F ? 1.0 : 0.0;
                break;
            case kLogP: x = table_value(e, &BcutElement::logp); break;
            default: break;
        }
        // Results are written by heavy index, matching the order of the Burden matrix diagonal.
        out[h] = x;
    }
}

using Cache = FamilyCache<kBcutCount, &descriptors_compute_bcut_all>;

}  // namespace

int descriptors_compute_bcut_all(const molecule_t* mol, descriptor_value_t* values) {
    return compute_bcut_values(mol, values, &fill_property);
}

void descriptors_register_bcut() {
    // Both lists follow the Property enum order.
    const BcutTexts texts({"m", "c", "e", "p", "i", "d", "a", "l"},
                          {"Mass", "Charge", "EN", "Polarizability", "IP", "HBD", "HBA", "LogP"});
    register_cached_family<Cache>(texts.rows);
}

}  // namespace vorel::desc
