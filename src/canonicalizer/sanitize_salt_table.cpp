// The table of counter-ions, salt-forming acids and bases, and solvents that
// salt removal sets aside before it looks at fragment sizes, and the key
// under which a fragment is looked up in it.
#include "canonicalizer/molecule_internal.hpp"
#include "canonicalizer/sanitize_internal.hpp"
#include "vorel/canon.h"
#include "vorel/parser.h"

#include <bitset>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vorel {
namespace {

// Each entry in one spelling; the lookup key makes every other spelling,
// charged or neutral, with or without stereo marks, match it. The list is
// the one documented with molecule_unsalt in vorel/sanitize.h.
constexpr std::string_view kKnownFragments[] = {
    // Halides and hydrohalides, other inorganic acids and their anions.
    "F", "Cl", "Br", "I",
    "OS(=O)(=O)O", "OP(=O)(O)O", "O[N+](=O)[O-]", "OCl(=O)(=O)=O", "OC(O)=O", "OS(O)=O",
    "F[B-](F)(F)F", "F[P-](F)(F)(F)(F)F", "OS(=O)(=O)C(F)(F)F",
    // Sulfonic acids.
    "CS(=O)(=O)O", "CCS(=O)(=O)O", "OCCS(=O)(=O)O", "OS(=O)(=O)CCS(=O)(=O)O",
    "OS(=O)(=O)c1ccccc1", "Cc1ccc(S(=O)(=O)O)cc1", "CC1(C)C2CCC1(CS(=O)(=O)O)C(=O)C2",
    "OS(=O)(=O)c1cccc2c(S(=O)(=O)O)cccc12", "OS(=O)(=O)c1ccc2ccccc2c1",
    // Carboxylic acids.
    "OC=O", "CC(=O)O", "CCC(=O)O", "OC(=O)C(F)(F)F", "OC(=O)C(Cl)(Cl)Cl", "OC(=O)C(=O)O", "OC(=O)CC(=O)O",
    "OC(=O)C=CC(=O)O", "OC(=O)CCC(=O)O", "OC(=O)CCCCC(=O)O", "OC(=O)C(O)C(O)C(=O)O", "OC(=O)CC(O)C(=O)O",
    "OC(=O)CC(O)(CC(=O)O)C(=O)O", "CC(O)C(=O)O", "OCC(=O)O", "OC(=O)c1ccccc1", "OC(=O)c1ccccc1O",
    "OCC(O)C(O)C(O)C(O)C(=O)O", "CCCCCCCCCCCCCCCC(=O)O", "CCCCCCCCCCCCCCCCCC(=O)O",
    "OC(=O)C(O)c1ccccc1", "OC(=O)CCC(=O)C(=O)O",
    // Alkali, alkaline-earth and other metal counter-ions, and ammonium.
    "[Li+]", "[Na+]", "[K+]", "[Rb+]", "[Cs+]", "[Mg+2]", "[Ca+2]", "[Sr+2]", "[Ba+2]", "[Zn+2]", "[Al+3]", "[Ag+]",
    "[NH4+]",
    // Amines used as salt-forming bases.
    "CNCC(O)C(O)C(O)C(O)CO", "NC(CO)(CO)CO", "CCNCC", "CCN(CC)CC", "NCCO", "OCCNCCO", "OCCN(CCO)CCO",
    "C[N+](C)(C)CCO", "CC(C)(C)N", "CN(C)CCO", "NCCN", "C1CCC(NC2CCCCC2)CC1",
    "C(NCCNCc1ccccc1)c1ccccc1",
    // Water and common solvents.
    "O", "CO", "CCO", "CCCO", "CC(C)O", "CCCCO", "CC(C)=O", "CC#N", "CS(C)=O", "CN(C)C=O", "CC(=O)N(C)C",
    "C1CCOC1", "C1COCCO1", "CCOCC", "CCOC(C)=O", "ClCCl", "ClC(Cl)Cl", "ClC(Cl)(Cl)Cl", "Cc1ccccc1",
    "c1ccccc1", "CCCCCC", "CCCCCCC", "c1ccncc1", "CN1CCCC1=O", "COC(C)(C)C", "OCCO",
};

struct MoleculeFree {
    void operator()(molecule_t* m) const { molecule_free(m); }
};
using OwnedMolecule = std::unique_ptr<molecule_t, MoleculeFree>;

constexpr int kMaxTableHeavyAtoms = 64;

int heavy_atoms(const molecule_t* mol) {
    int n = 0;
    for (int i = 0; i < mol->num_atoms; ++i) n += mol->atoms[i].element != ELEM_H;
    return n;
}

// The key of a molecule that holds exactly one fragment: its canonical text
// once explicit hydrogens, nitro spellings, charges that a proton explains,
// stereo and isotopes are gone. A lone heavy atom loses its charge too, so
// "[Cl-]" and "Cl", "[Na+]" and "[Na]", "[OH-]" and "O" meet. Empty when the
// text cannot be made.
std::string fragment_key(molecule_t* mol) {
    sanitize_options_t opts = SANITIZE_OPTIONS_DEFAULT;
    opts.remove_all_h = true;
    if (molecule_remove_explicit_h(mol, &opts) != VOREL_OK) return {};
    molecule_normalize(mol);
    molecule_neutralize(mol, &opts);
    molecule_remove_stereo(mol);
    molecule_remove_isotopes(mol);
    if (mol->num_atoms == 1) {
        mol->atoms[0].charge = 0;
        mol->atoms[0].h_count = -1;
    }
    drop_derivable_hydrogen_counts(mol);
    molecule_calc_implicit_h(mol);
    char* text = molecule_to_canonical_smiles(mol, &CANON_OPTIONS_MINIMAL);
    std::string key = text != nullptr ? text : "";
    std::free(text);
    return key;
}

struct KnownFragments {
    std::unordered_set<std::string> keys;
    std::bitset<kMaxTableHeavyAtoms + 1> sizes;

    KnownFragments() {
        char err[128];
        for (std::string_view smiles : kKnownFragments) {
            const std::string text(smiles);
            OwnedMolecule mol(smiles_to_molecule(text.c_str(), err, sizeof err));
            if (!mol) continue;
            const int heavy = heavy_atoms(mol.get());
            std::string key = fragment_key(mol.get());
            if (key.empty() || heavy > kMaxTableHeavyAtoms) continue;
            sizes.set(static_cast<size_t>(heavy));
            keys.insert(std::move(key));
        }
    }
};

// Built once on first use and never changed after.
const KnownFragments& known_fragments() {
    static const KnownFragments table;
    return table;
}

}  // namespace

bool known_fragment_size(int heavy) {
    return heavy > 0 && heavy <= kMaxTableHeavyAtoms && known_fragments().sizes.test(static_cast<size_t>(heavy));
}

bool unit_is_known_fragment(const molecule_t* unit) {
    if (!known_fragment_size(heavy_atoms(unit))) return false;
    OwnedMolecule copy(molecule_clone(unit));
    if (!copy) return false;
    const std::string key = fragment_key(copy.get());
    return !key.empty() && known_fragments().keys.contains(key);
}

}  // namespace vorel
