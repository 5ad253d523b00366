// The solubility family: CLogS, a linear model of aqueous solubility over
// counts, a polar surface estimate and the atom-type logP sum.
#include "descriptors/atom_typing.hpp"
#include "descriptors/families.hpp"
#include "descriptors/network_inputs.hpp"

#include <cmath>

namespace vorel::desc {

namespace {

// Estimates aqueous solubility as CLogS. desc_clogs takes the molecule's shared atom-type summary,
// and extract_features counts elements, sp3 carbons, rings and per-atom polar surface over the
// heavy atoms. It copies aromatic atoms, donors, acceptors and rotatable bonds from that summary.
// calculate_clogs then combines the features in one fixed expression of raw counts, per-heavy-atom
// ratios, logP interaction terms and log size. The family registers this single descriptor.
struct mol_features_t {
    double wclogp = 0.0;
    int heavy_atoms = 0;
    int rotatable_bonds = 0;
    int aromatic_atoms = 0;
    double tpsa = 0.0;
    int h_donors = 0;
    int h_acceptors = 0;
    int sp3_carbons = 0;
    int carbons = 0;
    int aromatic_rings = 0;
    int aliphatic_rings = 0;
    int halogens = 0;
    int nitrogens = 0;
    int oxygens = 0;
    int sulfurs = 0;
};

// Gives the polar surface of one atom, chosen by element, aromaticity, charge, double bonds and
// total hydrogens; elements other than N, O, S and P add nothing. For example, a neutral
// non-aromatic N with two hydrogens and no double bond gives 26.03.
double get_tpsa_contribution(const molecule_t* mol, const atom_t& atom) {
    const int h = total_hydrogens(mol, atom);
    switch (atom.element) {
        case ELEM_N: {
            if (atom.aromatic) return h == 1 ? 15.79 : 12.89;
            // Neutral and negative nitrogens take this branch; positive ones fall through to the
            // hydrogen cases below.
            if (atom.charge < 1) {
                if (double_bond_count(mol, atom) > 0) return h == 1 ? 23.85 : 12.36;
                if (h == 2) return 26.03;
                return h == 1 ? 12.03 : 3.24;
            }
            if (h == 3) return 27.64;
            if (h == 2) return 25.59;
            return h == 1 ? 23.79 : 16.61;
        }
        case ELEM_O:
            if (atom.aromatic) return 13.14;
            // A negative charge is tested before double bonds, so a negatively charged O with a
            // double bond still gets 23.06.
            if (atom.charge < 0) return 23.06;
            if (double_bond_count(mol, atom) > 0) return 17.07;
            return h > 0 ? 20.23 : 9.23;
        case ELEM_S: {
            if (atom.aromatic) return 28.24;
            const int doubles = double_bond_count(mol, atom);
            if (doubles >= 2) return 36.28;
            if (doubles == 1) return 32.09;
            return h == 0 ? 25.3 : 38.8;
        }
        case ELEM_P: return 13.59;
        default: return 0.0;
    }
}

// A carbon counts as sp3 when it is not aromatic and none of its bonds is double or triple;
// neighbor_bonds holds indices into the molecule's bond array.
bool is_sp3_carbon(const molecule_t* mol, const atom_t& atom) {
    if (atom.element != ELEM_C || atom.aromatic) return false;
    for (int k = 0; k < atom.num_neighbors; ++k) {
        const bond_type_t t = mol->bonds[atom.neighbor_bonds[k]].type;
        if (t == BOND_DOUBLE || t == BOND_TRIPLE) return false;
    }
    return true;
}

mol_features_t extract_features(const molecule_t* mol, const AtomTypeSummary& s) {
    mol_features_t f;
    for (int i = 0; i < mol->num_atoms; ++i) {
        const atom_t& atom = mol->atoms[i];
        switch (atom.element) {
            // Hydrogens are skipped before every count, so they add to neither the heavy-atom
            // count nor polar surface.
            case ELEM_H: continue;
            case ELEM_C: ++f.carbons; break;
            case ELEM_N: ++f.nitrogens; break;
            case ELEM_O: ++f.oxygens; break;
            case ELEM_S: ++f.sulfurs; break;
            case ELEM_F:
            case ELEM_Cl:
            case ELEM_Br:
            case ELEM_I: ++f.halogens; break;
            default: break;
        }
        ++f.heavy_atoms;
        if (is_sp3_carbon(mol, atom)) ++f.sp3_carbons;
        f.tpsa += get_tpsa_contribution(mol, atom);
    }
    for (int r = 0; r < mol->num_rings; ++r) {
        // Aromaticity here comes from the ring record's own flag, and each ring is counted as
        // either aromatic or aliphatic.
        if (mol->rings[r].aromatic) {
            ++f.aromatic_rings;
        } else {
            ++f.aliphatic_rings;
        }
    }
    f.aromatic_atoms = s.aromatic_atoms;
    // Acceptors are the summary's N and O count, and donors are its N and O atoms bearing
    // hydrogen; the donor count also feeds the logP estimate.
    f.h_acceptors = s.n_or_o;
    f.h_donors = s.n_or_o_with_h;
    f.rotatable_bonds = s.rotatable_bonds;
    f.wclogp = wclogp_from_summary(s, mol->num_rings, f.h_donors);
    return f;
}

double calculate_clogs(const mol_features_t& f) {
    const double n = f.heavy_atoms;
    const double l = f.wclogp;
    // Ratios over heavy atoms fall back to 0 for a molecule without heavy atoms, and log(1 + n) is
    // then 0, so nothing divides by zero.
    const auto per_heavy = [n](double x) { return n > 0 ? x / n : 0.0; };
    const double aromatic_ratio = per_heavy(f.aromatic_atoms);
    const double tpsa_per_heavy = per_heavy(f.tpsa);
    const double hbd_ratio = per_heavy(f.h_donors);
    const double hba_ratio = per_heavy(f.h_acceptors);
    // The sp3 fraction is taken over carbons rather than heavy atoms, and is 0 when there are no
    // carbons.
    const double sp3_ratio = n > 0 && f.carbons > 0 ? static_cast<double>(f.sp3_carbons) / f.carbons : 0.0;
    const double log_size = std::log(1.0 + n);
    const double logp_sq = l * l;
    const double logp_x_arom = l * aromatic_ratio;
    const double logp_x_size = l * n;
    return -0.932933 - 0.152894 * l - 0.219451 * n - 0.062109 * f.rotatable_bonds - 0.093821 * f.aromatic_atoms +
           0.134443 * f.h_acceptors + 0.422869 * f.carbons - 0.273489 * f.aliphatic_rings + 0.042268 * f.nitrogens +
           0.785413 * f.sulfurs - 0.00279 * f.tpsa + 0.277804 * f.h_donors - 0.200198 * f.sp3_carbons -
           0.398125 * f.aromatic_rings + 0.136953 * f.halogens + 0.092175 * f.oxygens - 0.000763 * logp_sq -
           0.914875 * hbd_ratio - 0.11024 * tpsa_per_heavy + 3.092855 * sp3_ratio + 4.301442 * aromatic_ratio +
           6.082462 * hba_ratio - 0.814372 * logp_x_arom + 0.00249 * logp_x_size - 1.78378 * log_size;
}

}  // namespace

vorel_status_t desc_clogs(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const AtomTypeSummary* s = shared_data<AtomTypeSummary>(mol);
    // A missing summary is reported as a memory failure.
    if (s == nullptr) return VOREL_ERROR_MEMORY;
    value->d = calculate_clogs(extract_features(mol, *s));
    return VOREL_OK;
}

void descriptors_register_solubility() {
    static constexpr DescriptorSpec kSpecs[] = {
        {"CLogS", "Calculated aqueous solubility (log mol/L)", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE,
         &desc_clogs},
    };
    // register_family ignores the status, so if CLogS was already registered this definition is
    // dropped without notice.
    register_family(kSpecs);
}

}  // namespace vorel::desc
