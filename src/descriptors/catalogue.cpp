// The built-in catalogue: the families in the order that fixes every
// descriptor's registry position.
#include "descriptors/catalogue.hpp"

#include "descriptors/families.hpp"

#include <array>

namespace vorel::desc {

namespace {

using RegisterFn = void (*)();

// The array order is the registration order, and so it fixes every descriptor's registry position.
// A family listed earlier claims a name before any later family that offers the same name, which
// is why topology (tenth) keeps the four chi names that chi (twenty-first) also offers. The size
// 37 must equal the number of entries: a larger size would leave null pointers at the end, and the
// loop calls every element.
constexpr std::array<RegisterFn, 37> kFamilies = {
    &descriptors_register_counts,
    &descriptors_register_logp,
    &descriptors_register_ratios,
    &descriptors_register_electronic,
    &descriptors_register_steric,
    &descriptors_register_energetic,
    &descriptors_register_bitstring,
    &descriptors_register_acidbase,
    &descriptors_register_solubility,
    &descriptors_register_topology,
    &descriptors_register_fractional,
    &descriptors_register_hash,
    &descriptors_register_graph,
    &descriptors_register_autocorrelations,
    &descriptors_register_logd74,
    &descriptors_register_functional,
    &descriptors_register_pharmacophore,
    &descriptors_register_mqn,
    &descriptors_register_estate,
    &descriptors_register_vsa,
    &descriptors_register_chi,
    &descriptors_register_atompairs,
    &descriptors_register_bcut,
    &descriptors_register_zagreb,
    &descriptors_register_infocontent,
    &descriptors_register_walkcounts,
    &descriptors_register_estate_sums,
    &descriptors_register_eta,
    &descriptors_register_ringcomplexity,
    &descriptors_register_cpsa,
    &descriptors_register_bcut_ext,
    &descriptors_register_moments,
    &descriptors_register_aromatic,
    &descriptors_register_atompairs_ext,
    &descriptors_register_framework,
    &descriptors_register_constitutional,
    &descriptors_register_standards,
};

}  // namespace

void register_builtin_descriptors() {
    // The families run one after another in array order, each registering its own descriptors.
    for (const RegisterFn fn : kFamilies) fn();
}

}  // namespace vorel::desc
