#include "voice/voice_backends.hpp"

#include "voice/kokoro_engine.hpp"
#include "voice/nemo_recognizer.hpp"

namespace devodiz::voice {

std::expected<std::shared_ptr<VoiceShared>, std::string> voice_shared(
    const framework::AppHandle& app) {
    auto shared = app.state<VoiceShared>();
    if (!shared) {
        return std::unexpected(std::string("the voice state is not registered"));
    }
    return shared;
}

TtsEngineFactory tts_engine_factory(const framework::AppHandle& app) {
    if (auto backends = app.state<VoiceBackends>(); backends && backends->tts_engine) {
        return backends->tts_engine;
    }
    return create_kokoro_engine;
}

SpeechRecognizerFactory stt_recognizer_factory(const framework::AppHandle& app) {
    if (auto backends = app.state<VoiceBackends>(); backends && backends->stt_recognizer) {
        return backends->stt_recognizer;
    }
    return create_nemo_recognizer;
}

}  // namespace devodiz::voice
