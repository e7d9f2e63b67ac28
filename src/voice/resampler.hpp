#pragma once

#include "voice/sherpa_stt_api.hpp"
#include "voice/speech_library.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace devodiz::voice {

/// The speech runtime's linear resampler from one rate to another, with a filter cut-off of
/// 0.495 times the lower rate and 6 zeros. It keeps state between calls, so consecutive chunks
/// of one stream convert as one signal.
class Resampler {
  public:
    /// Nothing when the runtime cannot be loaded or refuses the rates.
    static std::optional<Resampler> create(std::uint32_t rate_in, std::uint32_t rate_out);
    Resampler(Resampler&& other) noexcept;
    Resampler& operator=(Resampler&& other) noexcept;
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;
    ~Resampler();

    /// Converts the next chunk of the stream (never flushing the filter's tail).
    std::vector<float> resample(std::span<const float> input);

    struct Functions {
        SherpaOnnxCreateLinearResamplerFn create = nullptr;
        SherpaOnnxDestroyLinearResamplerFn destroy = nullptr;
        SherpaOnnxLinearResamplerResampleFn resample = nullptr;
        SherpaOnnxLinearResamplerResampleFreeFn free_out = nullptr;
    };

  private:
    Resampler(std::shared_ptr<SpeechLibrary> library, Functions functions,
              const SherpaOnnxLinearResampler* resampler)
        : library_(std::move(library)), f_(functions), resampler_(resampler) {}

    std::shared_ptr<SpeechLibrary> library_;
    Functions f_;
    const SherpaOnnxLinearResampler* resampler_;  // owned; null once moved from
};

}  // namespace devodiz::voice
