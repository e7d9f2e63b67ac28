#pragma once

#include "framework/app.hpp"

#include <expected>
#include <string>

namespace devodiz::toplevels {

/// Starts the window tracker thread; an error only when the thread cannot be created.
std::expected<void, std::string> start_tracker(framework::AppHandle app);

}  // namespace devodiz::toplevels
