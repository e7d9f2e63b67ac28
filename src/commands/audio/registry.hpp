#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::audio {

/// Adds the audio area's device commands to `table`.
void add_audio_commands(DeviceCommandTable& table);

}  // namespace devodiz::commands::audio
