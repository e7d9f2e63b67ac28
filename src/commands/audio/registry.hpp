#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::audio {

/// The audio and media commands, sorted by name; each is routed at "/audio/<name without
/// audio_>".
// clang-format off
#define DEVODIZ_AUDIO_COMMANDS(row) \
    row(audio_get_mic_volume)       \
    row(audio_get_volume)           \
    row(audio_list_sinks)           \
    row(audio_list_sources)         \
    row(audio_media_control)        \
    row(audio_set_mic_volume)       \
    row(audio_set_sink)             \
    row(audio_set_source)           \
    row(audio_set_volume)           \
    row(audio_toggle_mic_mute)      \
    row(audio_toggle_mute)
// clang-format on

DEVODIZ_AUDIO_COMMANDS(DEVODIZ_DEVICE_HANDLER)
inline constexpr DeviceRow k_rows[] = {DEVODIZ_AUDIO_COMMANDS(DEVODIZ_DEVICE_ROW)};
inline constexpr DeviceArea k_area{"audio", "audio_", k_rows};

}  // namespace devodiz::commands::audio
