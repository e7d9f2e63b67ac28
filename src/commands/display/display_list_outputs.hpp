#pragma once

#include "commands/display/display_command.hpp"

namespace devodiz::commands::display {

/// Lists the outputs as `wlr-randr` shows them: `data` {"outputs": [records]} and a Markdown
/// summary. Ignores `args`. When the tool fails, times out or is missing: success false with
/// "wlr-randr failed: " and its error text.
boost::asio::awaitable<DeviceRecord> display_list_outputs(runtime::Runtime& runtime,
                                                          nlohmann::json args);

}  // namespace devodiz::commands::display
