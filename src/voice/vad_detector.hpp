#pragma once

#include "voice/sherpa_stt_api.hpp"
#include "voice/speech_library.hpp"

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace devodiz::voice {

/// The speech runtime's Silero voice-activity detector at 16 kHz, as the "voice-stt" thread
/// configures it: it cuts the samples it is given into completed speech segments.
class VadDetector {
  public:
    /// Loads the model at `model_path`. Errors: "cannot load the speech runtime: …", or "failed
    /// to create VAD" when the runtime refuses the model.
    static std::expected<std::unique_ptr<VadDetector>, std::string> create(
        const std::filesystem::path& model_path);
    ~VadDetector();
    VadDetector(const VadDetector&) = delete;
    VadDetector& operator=(const VadDetector&) = delete;

    /// Feeds 16 kHz mono samples.
    void accept(std::span<const float> samples);
    /// True while the detector hears speech that has not ended yet.
    bool speech_in_progress() const;
    /// Takes out the oldest completed segment (a copy of its samples), if there is one.
    std::optional<std::vector<float>> pop_segment();
    /// Forgets every segment and the speech in progress.
    void clear_and_reset();
    /// Ends the speech in progress, making it a completed segment.
    void flush();

    struct Functions {
        SherpaOnnxCreateVoiceActivityDetectorFn create = nullptr;
        SherpaOnnxDestroyVoiceActivityDetectorFn destroy = nullptr;
        SherpaOnnxVoiceActivityDetectorAcceptWaveformFn accept = nullptr;
        SherpaOnnxVoiceActivityDetectorQueryFn detected = nullptr;
        SherpaOnnxVoiceActivityDetectorQueryFn empty = nullptr;
        SherpaOnnxVoiceActivityDetectorFrontFn front = nullptr;
        SherpaOnnxDestroySpeechSegmentFn destroy_segment = nullptr;
        SherpaOnnxVoiceActivityDetectorActionFn pop = nullptr;
        SherpaOnnxVoiceActivityDetectorActionFn clear = nullptr;
        SherpaOnnxVoiceActivityDetectorActionFn reset = nullptr;
        SherpaOnnxVoiceActivityDetectorActionFn flush = nullptr;
    };

  private:
    VadDetector(std::shared_ptr<SpeechLibrary> library, Functions functions,
                const SherpaOnnxVoiceActivityDetector* detector)
        : library_(std::move(library)), f_(functions), detector_(detector) {}

    std::shared_ptr<SpeechLibrary> library_;
    Functions f_;
    const SherpaOnnxVoiceActivityDetector* detector_;  // owned, destroyed with f_.destroy
};

}  // namespace devodiz::voice
