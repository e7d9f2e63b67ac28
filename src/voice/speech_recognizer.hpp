#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace devodiz::voice {

/// An offline speech recognizer, used by the "voice-stt" thread only.
class SpeechRecognizer {
  public:
    virtual ~SpeechRecognizer() = default;
    /// Transcribes one speech segment of 16 kHz mono samples; nothing when the recognizer gives
    /// no result. The text is returned as the recognizer gave it (not trimmed).
    virtual std::optional<std::string> transcribe(std::span<const float> samples) = 0;
};

/// Creates the recognizer from its model directory; the error is the text that follows
/// "STT init failed: ".
using SpeechRecognizerFactory =
    std::function<std::expected<std::unique_ptr<SpeechRecognizer>, std::string>(
        const std::filesystem::path& model_dir)>;

}  // namespace devodiz::voice
