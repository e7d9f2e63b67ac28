#pragma once

#include "framework/app.hpp"
#include "framework/window.hpp"

namespace devodiz::lib {

/// Called for every event of every window.
void on_window_event(framework::Window& window, framework::WindowEvent& event);

}  // namespace devodiz::lib
