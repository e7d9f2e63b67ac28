#include "voice/voice_status.hpp"

#include "voice/voice_shared.hpp"

namespace devodiz::voice {

VoiceStatus read_voice_status(const VoiceShared& shared) {
    VoiceStatus status;
    status.listening = shared.listening.load();
    status.speaking = shared.speaking.load();
    status.stt_loaded = shared.stt_loaded.load();
    status.tts_loaded = shared.tts_loaded.load();
    return status;
}

nlohmann::ordered_json to_json(const VoiceStatus& status) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["listening"] = status.listening;
    out["speaking"] = status.speaking;
    out["sttLoaded"] = status.stt_loaded;
    out["ttsLoaded"] = status.tts_loaded;
    return out;
}

}  // namespace devodiz::voice
