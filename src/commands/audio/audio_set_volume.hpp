#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::audio {

/// Sets the output to the option `level` (clamped to 0..100, default 50) and unmutes it:
/// `data` {level} and "Volume set to …%". A mixer failure answers `success` false with its text.
boost::asio::awaitable<DeviceResult> audio_set_volume(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::audio
