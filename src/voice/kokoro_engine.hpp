#pragma once

#include "voice/tts_engine.hpp"

#include <string>

namespace devodiz::voice {

/// A model file's path as the engine is given it: the model directory joined with `file`, as
/// text, with bytes that are not UTF-8 replaced.
std::string build_tts(const std::filesystem::path& model_dir, const std::string& file);

/// The Kokoro engine of the speech runtime. Errors: the loader's text when the runtime cannot
/// be opened, or "failed to create Kokoro TTS" when the runtime refuses the model (its own
/// configuration check says why on standard error).
std::expected<std::unique_ptr<TtsEngine>, std::string> create_kokoro_engine(
    const std::filesystem::path& model_dir);

}  // namespace devodiz::voice
