/*
 * Checks that a model's tables agree in size and runs one forward pass on a raw input vector.
 * Intermediate layers live in fixed-size arrays sized by the header's maxima, so a call does not
 * allocate. `trained()` is the only size check shown; `network_evaluate` reads `x`, `feat_mean`,
 * `feat_std` and the weight tables directly, so callers must keep `x` and the model consistent.
 */
#include "descriptors/network.hpp"

#include <array>
#include <cmath>

namespace vorel::desc {

bool NetworkModel::trained() const {
    const std::size_t n = inputs();
    // The input count comes from `feat_mean`, and every other table must match it. The limit
    // `kNetworkMaxInputs` matters because `network_evaluate` writes normalised inputs into a `z`
    // array of exactly that many slots.
    return n > 0 && n <= static_cast<std::size_t>(kNetworkMaxInputs) && feat_std.size() == n &&
           w1.size() == n * kNetworkHidden1 && b1.size() == kNetworkHidden1 &&
           w2.size() == static_cast<std::size_t>(kNetworkHidden1) * kNetworkHidden2 && b2.size() == kNetworkHidden2 &&
           w3.size() == kNetworkHidden2;
}

double network_evaluate(const NetworkModel& model, std::span<const double> x) {
    std::array<double, kNetworkMaxInputs> z{};
    std::array<double, kNetworkHidden1> h1{};
    std::array<double, kNetworkHidden2> h2{};
    const std::size_t n = model.inputs();
    for (std::size_t i = 0; i < n; ++i) {
        // A zero `feat_std` makes this quotient infinite or NaN, and the `isfinite` test below
        // turns it into 0.
        const double v = (x[i] - model.feat_mean[i]) / model.feat_std[i];
        z[i] = std::isfinite(v) ? v : 0.0;
    }
    // Each unit's sum runs over the inputs in increasing order from its bias.
    for (int k = 0; k < kNetworkHidden1; ++k) h1[k] = model.b1[k];
    for (std::size_t i = 0; i < n; ++i) {
        const double* row = model.w1.data() + i * kNetworkHidden1;
        for (int k = 0; k < kNetworkHidden1; ++k) h1[k] += z[i] * row[k];
    }
    // Rectification is applied in place, after all inputs are summed and before the second layer
    // reads `h1`.
    for (double& h : h1) h = h > 0.0 ? h : 0.0;
    for (int k = 0; k < kNetworkHidden2; ++k) h2[k] = model.b2[k];
    for (int j = 0; j < kNetworkHidden1; ++j) {
        const double* row = model.w2.data() + static_cast<std::size_t>(j) * kNetworkHidden2;
        for (int k = 0; k < kNetworkHidden2; ++k) h2[k] += h1[j] * row[k];
    }
    double out = model.out_bias;
    // The second layer's rectification is folded into the output sum, so `h2` itself is never
    // clamped.
    for (int k = 0; k < kNetworkHidden2; ++k) out += (h2[k] > 0.0 ? h2[k] : 0.0) * model.w3[k];
    return out;
}

}  // namespace vorel::desc
