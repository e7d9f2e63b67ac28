#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::audio {

/// The sound cards as inputs: `data` {sources: [{id, name}]} and "**Audio Inputs** (N found)";
/// no card is a success with an empty list. `args` is not read.
boost::asio::awaitable<DeviceResult> audio_list_sources(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::audio
