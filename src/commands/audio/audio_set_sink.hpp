#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::audio {

/// Choosing a default output is not offered: answers `success` false with an explanation when
/// `sink_id` is a non-empty text, else "Sink ID or name is required". Touches no device.
boost::asio::awaitable<DeviceResult> audio_set_sink(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::audio
