#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::display {

/// Lists the outputs as `wlr-randr` shows them: `data` {"outputs": [records]} and a Markdown
/// summary. Ignores `args`. When the tool fails, times out or is missing: success false with
/// "wlr-randr failed: " and its error text.
DeviceTask display_list_outputs(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::display
