#pragma once

#include "commands/display/display_command.hpp"

namespace devodiz::commands::display {

/// Blanks the screens: with `wlopm --off *` when wlopm is installed and succeeds, otherwise by
/// switching off the first output of the `wlr-randr` listing. Ignores `args`. Answers failure
/// when neither way is available, and when switching that output off fails.
boost::asio::awaitable<DeviceRecord> display_screen_off(runtime::Runtime& runtime,
                                                        nlohmann::json args);

}  // namespace devodiz::commands::display
