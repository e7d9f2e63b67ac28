#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::audio {

/// Sends the media key named by the option `action` ("play", "pause", "toggle", "next",
/// "previous", any letter case) to the user's media player. A bad action is refused without
/// bus access; every outcome is a record without `data`.
boost::asio::awaitable<DeviceResult> audio_media_control(DeviceContext context,
                                                         nlohmann::json args);

}  // namespace devodiz::commands::audio
