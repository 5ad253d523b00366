// The feed-forward network shared by the voLogP and voLogD74 models: inputs
// normalised by (mean, deviation), two rectified-linear hidden layers of 128
// and 64 units, one linear output.
#pragma once

#include <span>

namespace vorel::desc {

inline constexpr int kNetworkHidden1 = 128;
inline constexpr int kNetworkHidden2 = 64;
inline constexpr int kNetworkMaxInputs = 128;

// Weight tables of one trained model. w1 is input-major (element
// [i * 128 + k] links input i to first-layer unit k), w2 likewise
// ([j * 64 + k]). A model without tables (empty w1) is not trained.
struct NetworkModel {
    std::span<const double> feat_mean;  // one per input
    std::span<const double> feat_std;   // one per input
    std::span<const double> w1;         // inputs x 128
    std::span<const double> b1;         // 128
    std::span<const double> w2;         // 128 x 64
    std::span<const double> b2;         // 64
    std::span<const double> w3;         // 64
    double out_bias = 0.0;

    std::size_t inputs() const { return feat_mean.size(); }
    bool trained() const;
};

// The network's output for raw inputs x (x.size() == model.inputs()). A
// normalised input that is NaN or infinite counts as 0.
double network_evaluate(const NetworkModel& model, std::span<const double> x);

}  // namespace vorel::desc
