#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::audio {

/// Sets the microphone to the option `level` (clamped to 0..100, default 50) and unmutes it:
/// `data` {level} and "🎤 Mic volume set to …%". A mixer failure answers `success` false with
/// its text.
boost::asio::awaitable<DeviceResult> audio_set_mic_volume(DeviceContext context,
                                                          nlohmann::json args);

}  // namespace devodiz::commands::audio
