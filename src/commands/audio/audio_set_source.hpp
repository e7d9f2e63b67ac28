#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::audio {

/// Choosing a default input is not offered: answers `success` false with an explanation when
/// `source_id` is a non-empty text, else "Source ID or name is required". Touches no device.
boost::asio::awaitable<DeviceResult> audio_set_source(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::audio
