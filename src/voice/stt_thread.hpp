#pragma once

#include "framework/app.hpp"
#include "voice/speech_recognizer.hpp"
#include "voice/voice_shared.hpp"

#include <filesystem>
#include <memory>

namespace devodiz::voice {

/// The texts the recognition thread reports through emit_error.
inline constexpr std::string_view k_mic_silent_text =
    "Microphone is silent — check that the input device is not muted and that the right input "
    "source is selected as the default.";
inline constexpr std::string_view k_mic_unrecoverable_text =
    "The microphone stopped delivering audio and could not be recovered — check the input "
    "device and try the mic again.";

/// The body of the thread "voice-stt": waits for Start, then listens (microphone, voice-activity
/// detection, recognition of every completed segment as voice-final) until Stop, a microphone
/// that cannot be recovered, or the end of the channel. The detector and the recognizer are
/// created at the first Start that gets that far and kept. The thread ends once every sender of
/// `control` is gone. Reports only through events and emit_error.
void stt_thread(framework::AppHandle app, std::shared_ptr<VoiceShared> shared,
                JobReceiver<SttCtl> control, std::filesystem::path recognizer_dir,
                std::filesystem::path vad_model, SpeechRecognizerFactory recognizer_factory);

}  // namespace devodiz::voice
