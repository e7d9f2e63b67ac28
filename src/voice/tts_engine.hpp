#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::voice {

/// What one synthesis gave: mono 32-bit float samples at `sample_rate`.
struct SynthesizedSpeech {
    std::vector<float> samples;
    int sample_rate = 0;  // Hz, as the engine reports it
};

/// The voice settings one synthesis uses, read when its job starts.
struct SpeechSettings {
    float speed = 1.0f;
    std::int32_t sid = 1;
};

/// A speech synthesis engine, used by the "voice-tts" thread only.
class TtsEngine {
  public:
    virtual ~TtsEngine() = default;
    /// Synthesizes the whole text in one call; nothing when the engine gives no result.
    virtual std::optional<SynthesizedSpeech> generate(const std::string& text,
                                                      const SpeechSettings& settings) = 0;
};

/// Creates the engine from the model directory; the error is the text that follows
/// "TTS init failed: ".
using TtsEngineFactory = std::function<std::expected<std::unique_ptr<TtsEngine>, std::string>(
    const std::filesystem::path& model_dir)>;

}  // namespace devodiz::voice
