#pragma once

#include "commands/audio/audio_get_mic_volume.hpp"
#include "commands/audio/audio_get_volume.hpp"
#include "commands/audio/audio_list_sinks.hpp"
#include "commands/audio/audio_list_sources.hpp"
#include "commands/audio/audio_media_control.hpp"
#include "commands/audio/audio_set_mic_volume.hpp"
#include "commands/audio/audio_set_sink.hpp"
#include "commands/audio/audio_set_source.hpp"
#include "commands/audio/audio_set_volume.hpp"
#include "commands/audio/audio_toggle_mic_mute.hpp"
#include "commands/audio/audio_toggle_mute.hpp"
#include "commands/device_command.hpp"

namespace devodiz::commands::audio {

/// The audio and media commands, sorted by name; each is routed at "/audio/<name without
/// audio_>".
inline constexpr DeviceRow k_rows[] = {
    {"audio_get_mic_volume", audio_get_mic_volume},
    {"audio_get_volume", audio_get_volume},
    {"audio_list_sinks", audio_list_sinks},
    {"audio_list_sources", audio_list_sources},
    {"audio_media_control", audio_media_control},
    {"audio_set_mic_volume", audio_set_mic_volume},
    {"audio_set_sink", audio_set_sink},
    {"audio_set_source", audio_set_source},
    {"audio_set_volume", audio_set_volume},
    {"audio_toggle_mic_mute", audio_toggle_mic_mute},
    {"audio_toggle_mute", audio_toggle_mute},
};
inline constexpr DeviceArea k_area{"audio", "audio_", k_rows};

}  // namespace devodiz::commands::audio
