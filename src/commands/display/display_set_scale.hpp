#pragma once

#include "commands/display/display_command.hpp"

namespace devodiz::commands::display {

/// Sets the scale of `output` (any JSON number, default 1; no range check) with
/// `wlr-randr --output NAME --scale S`, S being the shortest decimal of the scale. An empty
/// `output` answers "Output name is required" and runs nothing.
boost::asio::awaitable<DeviceRecord> display_set_scale(runtime::Runtime& runtime,
                                                       nlohmann::json args);

}  // namespace devodiz::commands::display
