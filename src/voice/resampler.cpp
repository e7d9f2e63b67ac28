#include "voice/resampler.hpp"

#include <algorithm>
#include <utility>

namespace devodiz::voice {
namespace {

constexpr float k_cutoff_share = 0.495f;  // of the lower rate
constexpr std::int32_t k_num_zeros = 6;

}  // namespace

std::optional<Resampler> Resampler::create(std::uint32_t rate_in, std::uint32_t rate_out) {
    auto library = SpeechLibrary::open();
    if (!library) {
        return std::nullopt;
    }
    Functions f;
    for (auto bound : {(*library)->bind(f.create, "SherpaOnnxCreateLinearResampler"),
                       (*library)->bind(f.destroy, "SherpaOnnxDestroyLinearResampler"),
                       (*library)->bind(f.resample, "SherpaOnnxLinearResamplerResample"),
                       (*library)->bind(f.free_out, "SherpaOnnxLinearResamplerResampleFree")}) {
        if (!bound) {
            return std::nullopt;
        }
    }
    const float cutoff = k_cutoff_share * static_cast<float>(std::min(rate_in, rate_out));  // Hz
    const SherpaOnnxLinearResampler* resampler =
        f.create(static_cast<std::int32_t>(rate_in), static_cast<std::int32_t>(rate_out), cutoff,
                 k_num_zeros);
    if (!resampler) {
        return std::nullopt;
    }
    return Resampler(std::move(*library), f, resampler);
}

Resampler::Resampler(Resampler&& other) noexcept
    : library_(std::move(other.library_)),
      f_(other.f_),
      resampler_(std::exchange(other.resampler_, nullptr)) {}

Resampler& Resampler::operator=(Resampler&& other) noexcept {
    if (this != &other) {
        if (resampler_) {
            f_.destroy(resampler_);
        }
        library_ = std::move(other.library_);
        f_ = other.f_;
        resampler_ = std::exchange(other.resampler_, nullptr);
    }
    return *this;
}

Resampler::~Resampler() {
    if (resampler_) {
        f_.destroy(resampler_);
    }
}

std::vector<float> Resampler::resample(std::span<const float> input) {
    std::vector<float> output;
    if (input.empty()) {
        return output;
    }
    const SherpaOnnxResampleOut* out =
        f_.resample(resampler_, input.data(), static_cast<std::int32_t>(input.size()), 0);
    if (!out) {
        return output;
    }
    if (out->samples && out->n > 0) {
        output.assign(out->samples, out->samples + out->n);
    }
    f_.free_out(out);
    return output;
}

}  // namespace devodiz::voice
