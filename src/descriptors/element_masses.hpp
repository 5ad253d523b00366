// Masses of the elements and their isotopes for every element 1..118: the
// standard atomic weight, the monoisotopic mass (the most abundant natural
// isotope) and the relative atomic mass of any isotope a molecule labels.
// One table for every descriptor that weighs atoms.
#pragma once

namespace vorel::desc {

namespace element_mass_data {
inline constexpr int kElementCount = 119;  // atomic numbers 0..118; 0 is the wildcard atom
struct IsotopeRange {
    int first_mass_number;
    int count;
    int offset;
};
}  // namespace element_mass_data

// Standard atomic weight of the element; 0 for the wildcard atom and for
// numbers outside 1..118.
double standard_atomic_weight(int atomic_number);

// Mass of the element's most abundant natural isotope (for an element without
// stable isotopes: its longest-lived one); 0 outside 1..118.
double monoisotopic_mass(int atomic_number);

// Relative atomic mass of the isotope with this mass number, or 0 when no mass
// is tabulated for it.
double isotope_mass(int atomic_number, int mass_number);

// The mass of one atom as written: the labelled isotope's mass when a mass
// number is given (the mass number itself when no mass is tabulated for that
// isotope), else the standard atomic weight (`monoisotopic` false) or the
// monoisotopic mass (`monoisotopic` true).
double atom_mass(int atomic_number, int mass_number, bool monoisotopic);

}  // namespace vorel::desc
