#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace devodiz::voice {

/// Speak `text`; stale (and dropped) once `generation` no longer equals the shared one.
struct SpeakJob {
    std::string text;
    std::uint64_t generation = 0;
};

/// Create the synthesis engine now, so the first text does not wait for it.
struct PreloadJob {};

/// A message to the "voice-tts" thread.
using TtsJob = std::variant<SpeakJob, PreloadJob>;

}  // namespace devodiz::voice
