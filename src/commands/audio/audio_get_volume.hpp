#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::audio {

/// The output's level and mute state: `data` {level, muted} and "<icon> Volume: …". Reads
/// the mixer on the blocking pool; a mixer failure answers `success` false with its text.
boost::asio::awaitable<DeviceResult> audio_get_volume(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::audio
