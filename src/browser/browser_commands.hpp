#pragma once

#include "lib/command_handlers.hpp"

#include <boost/asio/awaitable.hpp>

#include <memory>
#include <string>

namespace devodiz::browser {

class PendingReads;

// The in-app browser's commands, one file each. Every one checks the label first ("invalid
// browser label"); all but create and close then need an open view ("browser not open").

/// Creates a browser web view over the host window, or navigates and moves the open one.
boost::asio::awaitable<lib::CommandResult> browser_create(lib::CommandCall call,
                                                          std::shared_ptr<PendingReads> reads);
/// Loads a new address natively and emits "browser://navigated".
boost::asio::awaitable<lib::CommandResult> browser_navigate(lib::CommandCall call);
lib::CommandResult browser_show(const lib::CommandCall& call);
lib::CommandResult browser_bounds(const lib::CommandCall& call);
lib::CommandResult browser_zoom(const lib::CommandCall& call);
lib::CommandResult browser_close(const lib::CommandCall& call);
/// Asks the page for a snapshot and waits for it at most 6 s.
boost::asio::awaitable<lib::CommandResult> browser_read(lib::CommandCall call,
                                                        std::shared_ptr<PendingReads> reads);
/// Hands one action to the page; does not wait for it.
lib::CommandResult browser_action(const lib::CommandCall& call);

/// Main thread only: loads `url` (already parsed) in the open view `label` and emits
/// "browser://navigated" with {label, url}; fails with "browser not open".
lib::CommandResult navigate_open_view(const framework::AppHandle& app, const std::string& label,
                                      const std::string& url);

}  // namespace devodiz::browser
