#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::audio {

/// The microphone's level and mute state: `data` {level, muted} and "🎤 Mic Volume: …". A
/// mixer failure answers `success` false with its text.
boost::asio::awaitable<DeviceResult> audio_get_mic_volume(DeviceContext context,
                                                          nlohmann::json args);

}  // namespace devodiz::commands::audio
