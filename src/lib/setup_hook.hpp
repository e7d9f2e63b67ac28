#pragma once

#include "framework/app.hpp"
#include "lib/test_hooks.hpp"

#include <expected>
#include <string>

namespace devodiz::lib {

/// Runs once on the main thread when the event loop is ready, after the main window exists.
std::expected<void, std::string> setup_hook(framework::AppHandle& app, const TestHooks& hooks);

}  // namespace devodiz::lib
