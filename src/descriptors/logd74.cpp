// The logd74 family: voLogD74, a trained network over the atom types,
// acid/base groups and topology inputs.
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/network_inputs.hpp"

#include <array>

namespace vorel::desc {

vorel_status_t compute_vologd74(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    std::array<double, kLogD74Inputs> x{};
    if (!vologd74_inputs(mol, x)) return VOREL_ERROR_MEMORY;
    value->d = network_evaluate(kLogD74Network, x);
    return VOREL_OK;
}

void descriptors_register_logd74() {
    if (!kLogD74Network.trained() || kLogD74Network.inputs() != kLogD74Inputs) return;
    static constexpr DescriptorSpec kSpecs[] = {
        {"voLogD74", "Distribution coefficient at pH 7.4 (neural network model)", DESC_CATEGORY_PROPERTIES,
         DESC_VALUE_DOUBLE, &compute_vologd74},
    };
    register_family(kSpecs);
}

}  // namespace vorel::desc
