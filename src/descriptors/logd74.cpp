// The logd74 family: voLogD74, a trained network over the atom types,
// acid/base groups and topology inputs.
#include "descriptors/families.hpp"
#include "descriptors/family.hpp"
#include "descriptors/network_inputs.hpp"

#include <array>

namespace vorel::desc {

namespace {

// The network's value, evaluated once per molecule state and thread: other
// families (the CNS score) read it again for the same molecule.
struct LogD74Value {
    double value = 0.0;

    bool compute(const molecule_t* mol) {
        std::array<double, kLogD74Inputs> x{};
        if (!vologd74_inputs(mol, x)) return false;
        value = network_evaluate(kLogD74Network, x);
        return true;
    }
};

}  // namespace

vorel_status_t compute_vologd74(const molecule_t* mol, descriptor_value_t* value) {
    if (mol == nullptr || value == nullptr) return VOREL_ERROR_INVALID_INPUT;
    const LogD74Value* logd = shared_data<LogD74Value>(mol);
    if (logd == nullptr) return VOREL_ERROR_MEMORY;
    value->d = logd->value;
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
