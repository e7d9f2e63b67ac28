#pragma once

#include "bridge/host_command.hpp"
#include "framework/app.hpp"

#include <string>

namespace devodiz::browser {

/// Main thread only: loads `url` (already parsed) in the open view `label` and emits
/// "browser://navigated" with {label, url}; fails with "browser not open".
bridge::CommandResult navigate_open_view(const framework::AppHandle& app, const std::string& label,
                                         const std::string& url);

}  // namespace devodiz::browser
