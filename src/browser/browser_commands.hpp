#pragma once

#include "commands/bridge_command.hpp"

#include <boost/asio/awaitable.hpp>

#include <string>

namespace devodiz::browser {

// The in-app browser's commands, one file each. Every one checks the label first ("invalid
// browser label"); all but create and close then need an open view ("browser not open").

/// Creates a browser web view over the host window, or navigates and moves the open one.
boost::asio::awaitable<commands::CommandResult> browser_create(commands::CommandCall call);
/// Loads a new address natively and emits "browser://navigated".
boost::asio::awaitable<commands::CommandResult> browser_navigate(commands::CommandCall call);
commands::CommandResult browser_show(const commands::CommandCall& call);
commands::CommandResult browser_bounds(const commands::CommandCall& call);
commands::CommandResult browser_zoom(const commands::CommandCall& call);
commands::CommandResult browser_close(const commands::CommandCall& call);
/// Asks the page for a snapshot and waits for it at most 6 s.
boost::asio::awaitable<commands::CommandResult> browser_read(commands::CommandCall call);
/// Hands one action to the page; does not wait for it.
commands::CommandResult browser_action(const commands::CommandCall& call);

/// Main thread only: loads `url` (already parsed) in the open view `label` and emits
/// "browser://navigated" with {label, url}; fails with "browser not open".
commands::CommandResult navigate_open_view(const framework::AppHandle& app,
                                           const std::string& label, const std::string& url);

}  // namespace devodiz::browser
