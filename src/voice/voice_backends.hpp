#pragma once

#include "framework/app.hpp"
#include "voice/speech_recognizer.hpp"
#include "voice/tts_engine.hpp"
#include "voice/voice_shared.hpp"

#include <expected>
#include <memory>
#include <string>

namespace devodiz::voice {

/// The engines the voice threads use, as optional managed state of the application: the
/// shell registers none and gets the speech runtime's engines; a test registers its own.
struct VoiceBackends {
    TtsEngineFactory tts_engine;
    SpeechRecognizerFactory stt_recognizer;
};

/// The application's VoiceShared, registered at start-up. The error is for an application
/// built without it, which only a faulty test harness can be.
std::expected<std::shared_ptr<VoiceShared>, std::string> voice_shared(
    const framework::AppHandle& app);

/// The synthesis engine factory: a registered VoiceBackends', else the Kokoro engine.
TtsEngineFactory tts_engine_factory(const framework::AppHandle& app);

/// The recognizer factory: a registered VoiceBackends', else the NeMo transducer recognizer.
SpeechRecognizerFactory stt_recognizer_factory(const framework::AppHandle& app);

}  // namespace devodiz::voice
