#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::audio {

/// Flips the microphone's mute switch: `data` {muted} and "🎤 Mic Muted" or "🎤 Mic
/// Unmuted". A mixer failure answers `success` false with its text.
boost::asio::awaitable<DeviceResult> audio_toggle_mic_mute(DeviceContext context,
                                                           nlohmann::json args);

}  // namespace devodiz::commands::audio
