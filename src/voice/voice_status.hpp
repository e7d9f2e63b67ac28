#pragma once

#include <nlohmann/json.hpp>

namespace devodiz::voice {

struct VoiceShared;

/// The four voice flags as voice_status answers them.
struct VoiceStatus {
    bool listening = false;
    bool speaking = false;
    bool stt_loaded = false;
    bool tts_loaded = false;
};

/// Reads the flags one atomic read each, in the order of the record.
VoiceStatus read_voice_status(const VoiceShared& shared);

/// {"listening", "speaking", "sttLoaded", "ttsLoaded"} in this order.
nlohmann::ordered_json to_json(const VoiceStatus& status);

}  // namespace devodiz::voice
