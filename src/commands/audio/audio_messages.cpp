#include "commands/audio/audio_messages.hpp"

namespace devodiz::commands::audio {
namespace {

std::string_view muted_suffix(bool muted) {
    return muted ? "(muted)" : "";
}

}  // namespace

std::string_view output_icon(std::int64_t level, bool muted) {
    if (muted) {
        return "\U0001F507";
    }
    if (level < 33) {
        return "\U0001F508";
    }
    if (level < 66) {
        return "\U0001F509";
    }
    return "\U0001F50A";
}

std::string volume_message(std::int64_t level, bool muted) {
    return std::string(output_icon(level, muted)) + " Volume: " + std::to_string(level) + "% " +
           std::string(muted_suffix(muted));
}

std::string mic_volume_message(std::int64_t level, bool muted) {
    return "\U0001F3A4 Mic Volume: " + std::to_string(level) + "% " +
           std::string(muted_suffix(muted));
}

std::string volume_set_message(std::int64_t level) {
    return "Volume set to " + std::to_string(level) + "%";
}

std::string mic_volume_set_message(std::int64_t level) {
    return "\U0001F3A4 Mic volume set to " + std::to_string(level) + "%";
}

std::string_view mute_message(bool muted) {
    return muted ? "\U0001F507 Muted" : "\U0001F50A Unmuted";
}

std::string_view mic_mute_message(bool muted) {
    return muted ? "\U0001F3A4 Mic Muted" : "\U0001F3A4 Mic Unmuted";
}

}  // namespace devodiz::commands::audio
