/*
 * Gives the mass of one atom and of a whole molecule. An average weight comes from a table indexed
 * by atomic number, and an exact isotope mass from a short (atomic number, mass number) table.
 * atom_mass picks the isotope mass when the atom carries a positive mass number, else the average
 * weight. molecular_mass sums atom_mass over the atoms and adds kHydrogenMass for each implicit
 * hydrogen.
 */
#include "descriptors/element_masses.hpp"

#include <array>

namespace vorel::desc {

namespace {

// Index = atomic number; row 0 is the wildcard.
constexpr std::array<double, 119> kStandardWeights = {
    0.0,
    1.008, 4.0026, 6.94, 9.0122, 10.81, 12.011, 14.007, 15.999, 18.998, 20.180,           // H..Ne
    22.990, 24.305, 26.982, 28.085, 30.974, 32.06, 35.45, 39.948,                        // Na..Ar
    39.098, 40.078, 44.956, 47.867, 50.942, 51.996, 54.938, 55.845, 58.933, 58.693,      // K..Ni
    63.546, 65.38, 69.723, 72.630, 74.922, 78.971, 79.904, 83.798,                       // Cu..Kr
    85.468, 87.62, 88.906, 91.224, 92.906, 95.95, 98.0, 101.07, 102.91, 106.42,          // Rb..Pd
    107.87, 112.41, 114.82, 118.71, 121.76, 127.60, 126.90, 131.29,                      // Ag..Xe
    132.91, 137.33, 138.91, 140.12, 140.91, 144.24, 145.0, 150.36, 151.96, 157.25,       // Cs..Gd
    158.93, 162.50, 164.93, 167.26, 168.93, 173.05, 174.97,                              // Tb..Lu
    178.49, 180.95, 183.84, 186.21, 190.23, 192.22, 195.08, 196.97, 200.59,              // Hf..Hg
    204.38, 207.2, 208.98, 209.0, 210.0, 222.0,                                          // Tl..Rn
    223.0, 226.0, 227.0, 232.04, 231.04, 238.03, 237.0, 244.0, 243.0, 247.0,             // Fr..Cm
    247.0, 251.0, 252.0, 257.0, 258.0, 259.0, 262.0,                                     // Bk..Lr
    267.0, 268.0, 269.0, 270.0, 269.0, 278.0, 281.0, 282.0, 285.0,                       // Rf..Cn
    286.0, 289.0, 290.0, 293.0, 294.0, 294.0,                                            // Nh..Og
};

// Looked up by the pair (z, mass_number); mass is the exact isotopic mass.
struct Isotope {
    int z;
    int mass_number;
    double mass;
};

// Exact masses of the isotopes labelled in practice (stable isotopes of the
// organic elements and halogens, tracers and imaging nuclides).
constexpr Isotope kIsotopes[] = {
    {1, 1, 1.0078250}, {1, 2, 2.0141018}, {1, 3, 3.0160493},
    {5, 10, 10.012937}, {5, 11, 11.009305},
    {6, 11, 11.011434}, {6, 12, 12.0}, {6, 13, 13.003355}, {6, 14, 14.003242},
    {7, 13, 13.005739}, {7, 14, 14.003074}, {7, 15, 15.000109},
    {8, 15, 15.003066}, {8, 16, 15.994915}, {8, 17, 16.999132}, {8, 18, 17.999160},
    {9, 18, 18.000938}, {9, 19, 18.998403},
    {14, 28, 27.976927}, {14, 29, 28.976495}, {14, 30, 29.973770},
    {15, 31, 30.973762}, {15, 32, 31.973908}, {15, 33, 32.971726},
    {16, 32, 31.972071}, {16, 33, 32.971459}, {16, 34, 33.967867}, {16, 35, 34.969032}, {16, 36, 35.967081},
    {17, 35, 34.968853}, {17, 36, 35.968307}, {17, 37, 36.965903},
    {35, 76, 75.924542}, {35, 77, 76.921379}, {35, 79, 78.918338}, {35, 81, 80.916290},
    {53, 123, 122.905589}, {53, 124, 123.906210}, {53, 125, 124.904630}, {53, 127, 126.904473},
    {53, 131, 130.906125},
};

}  // namespace

// Row 0 and any number outside 1..118 give 0. For example, 6 gives 12.011.
double average_mass(int z) {
    return z >= 1 && z < static_cast<int>(kStandardWeights.size()) ? kStandardWeights[static_cast<std::size_t>(z)]
                                                                    : 0.0;
}

// Linear scan; the first matching pair wins. An unlisted pair falls back to the mass number
// itself, so carbon-15 weighs 15.0 and any labelled wildcard weighs its mass number.
double isotope_mass(int z, int mass_number) {
    for (const Isotope& iso : kIsotopes) {
        if (iso.z == z && iso.mass_number == mass_number) return iso.mass;
    }
    return static_cast<double>(mass_number);
}

// Zero or negative isotope values take the average-weight path.
double atom_mass(const atom_t& atom) {
    return atom.isotope > 0 ? isotope_mass(atom.element, atom.isotope) : average_mass(atom.element);
}

// A null molecule or a non-positive atom count gives 0.
double molecular_mass(const molecule_t* mol) {
    if (mol == nullptr) return 0.0;
    double total = 0.0;
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        total += atom_mass(atom);
        // Explicit hydrogen atoms were already weighed as atoms. Only positive implicit counts add
        // mass, so methane written as one carbon with 4 implicit hydrogens weighs 12.011 + 4 *
        // kHydrogenMass.
        if (atom.implicit_h_count > 0) total += kHydrogenMass * atom.implicit_h_count;
    }
    return total;
}

}  // namespace vorel::desc
