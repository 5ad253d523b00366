// The logp family: WCLogP, an additive atom-type model with correction terms,
// and voLogP, a trained network over the atom types and topology inputs.
#include "descriptors/atom_typing.hpp"
#include "descriptors/families.hpp"
#include "descriptors/network_inputs.hpp"

#include <array>
#include <span>

namespace vorel::desc {

vorel_status_t desc_wclogp(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const AtomTypeSummary* s = shared_data<AtomTypeSummary>(mol);
    if (s == nullptr) return VOREL_ERROR_MEMORY;
    value->d = wclogp_from_summary(*s, mol->num_rings, s->n_or_o_implicit_h);
    return VOREL_OK;
}

vorel_status_t desc_vologp(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    std::array<double, kLogPInputs> x{};
    if (!vologp_inputs(mol, x)) return VOREL_ERROR_MEMORY;
    value->d = network_evaluate(kLogPNetwork, x);
    return VOREL_OK;
}

void descriptors_register_logp() {
    const std::array<DescriptorSpec, 2> specs = {{
        {"WCLogP", "Wildman-Crippen LogP (linear model)", DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE, &desc_wclogp},
        {"voLogP", kLogPNetworkDescription, DESC_CATEGORY_PROPERTIES, DESC_VALUE_DOUBLE, &desc_vologp},
    }};
    // Without trained tables the network is not offered at all.
    const bool network_ready = kLogPNetwork.trained() && kLogPNetwork.inputs() == kLogPInputs;
    register_family(std::span<const DescriptorSpec>(specs).first(network_ready ? 2 : 1));
}

}  // namespace vorel::desc
