#pragma once

#include "framework/app.hpp"

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace devodiz::voice {

inline constexpr std::string_view k_tts_model_path = "models/kokoro-en-v0_19";
inline constexpr std::string_view k_stt_model_path =
    "models/sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8";
inline constexpr std::string_view k_vad_model_path = "models/silero_vad.onnx";

/// `relative` under the resource directory, when something exists there. Only existence is
/// checked: missing model files inside a directory show when a thread creates its engine.
/// Errors: the resolver's text, or "voice models not installed at {path} — run
/// shell/download_voice_models".
std::expected<std::filesystem::path, std::string> model_dir(const framework::AppHandle& app,
                                                            std::string_view relative);

}  // namespace devodiz::voice
