#include "commands/audio/registry.hpp"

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

namespace devodiz::commands::audio {

void add_audio_commands(DeviceCommandTable& table) {
    table.emplace("audio_get_volume", audio_get_volume);
    table.emplace("audio_set_volume", audio_set_volume);
    table.emplace("audio_toggle_mute", audio_toggle_mute);
    table.emplace("audio_get_mic_volume", audio_get_mic_volume);
    table.emplace("audio_set_mic_volume", audio_set_mic_volume);
    table.emplace("audio_toggle_mic_mute", audio_toggle_mic_mute);
    table.emplace("audio_list_sinks", audio_list_sinks);
    table.emplace("audio_list_sources", audio_list_sources);
    table.emplace("audio_set_sink", audio_set_sink);
    table.emplace("audio_set_source", audio_set_source);
    table.emplace("audio_media_control", audio_media_control);
}

}  // namespace devodiz::commands::audio
