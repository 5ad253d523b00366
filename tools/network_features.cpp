// Writes the network inputs of every molecule of a property file, as the
// library computes them, for tools/train_networks.py.
//
// Usage: network_features logp|logd74 <file.csv>
// Input: CSV with header "smiles,value,id". Output (stdout): one line per
// molecule, "row<TAB>value<TAB>WCLogP<TAB>x0 ... xN" (full precision), and one
// "row<TAB>ERROR<TAB>message" line for molecules that cannot be read. Each
// molecule is canonicalised first, as descriptor_compute_from_smiles does.
#include "descriptors/network_inputs.hpp"
#include "descriptors/network_weights.hpp"
#include "vorel/vorel.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace vorel::desc {
vorel_status_t desc_wclogp(const molecule_t* mol, descriptor_value_t* value);
}

namespace {

struct MoleculeDeleter {
    void operator()(molecule_t* mol) const { molecule_free(mol); }
};

template <std::size_t N>
void print_inputs(const std::array<double, N>& x) {
    for (const double v : x) std::printf("\t%.17g", v);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s logp|logd74 file.csv\n", argv[0]);
        return 2;
    }
    const std::string model = argv[1];
    if (model != "logp" && model != "logd74") {
        std::fprintf(stderr, "unknown model %s\n", model.c_str());
        return 2;
    }
    std::ifstream in(argv[2]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    std::string line;
    std::getline(in, line);  // header
    long row = 0;
    while (std::getline(in, line)) {
        const auto c1 = line.find(',');
        const auto c2 = c1 == std::string::npos ? std::string::npos : line.find(',', c1 + 1);
        if (c2 == std::string::npos) continue;
        const std::string smiles = line.substr(0, c1);
        const std::string value = line.substr(c1 + 1, c2 - c1 - 1);
        char err[256] = {};
        char* canonical = smiles_canonicalize(smiles.c_str(), nullptr, err, sizeof err);
        std::unique_ptr<molecule_t, MoleculeDeleter> mol(
            canonical != nullptr ? smiles_to_molecule(canonical, err, sizeof err) : nullptr);
        std::free(canonical);
        if (!mol) {
            std::printf("%ld\tERROR\t%s\n", row++, err);
            continue;
        }
        descriptor_value_t wclogp{};
        vorel::desc::desc_wclogp(mol.get(), &wclogp);
        std::printf("%ld\t%s\t%.17g", row++, value.c_str(), wclogp.d);
        if (model == "logp") {
            std::array<double, vorel::desc::kLogPInputs> x{};
            vorel::desc::vologp_inputs(mol.get(), x);
            print_inputs(x);
        } else {
            std::array<double, vorel::desc::kLogD74Inputs> x{};
            vorel::desc::vologd74_inputs(mol.get(), x);
            print_inputs(x);
        }
    }
    return 0;
}
