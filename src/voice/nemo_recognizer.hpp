#pragma once

#include "voice/speech_recognizer.hpp"

#include <filesystem>
#include <string>

namespace devodiz::voice {

/// `file` in the recognizer directory as text (bytes that are not UTF-8 replaced).
std::string build_recognizer(const std::filesystem::path& model_dir, const std::string& file);

/// The speech runtime's NeMo transducer recognizer on the model files of `model_dir`. Errors:
/// "cannot load the speech runtime: …", or "failed to create STT recognizer" when the runtime
/// refuses the files (it names the missing one on standard error).
std::expected<std::unique_ptr<SpeechRecognizer>, std::string> create_nemo_recognizer(
    const std::filesystem::path& model_dir);

}  // namespace devodiz::voice
