#pragma once

#include "framework/app.hpp"
#include "framework/window.hpp"

namespace devodiz::lib {

/// Called for every event of every window. A close request of `main` is refused and becomes the
/// event `session-close-requested` (payload null) to every window; every other window closes.
void on_window_event(const framework::AppHandle& app, framework::Window& window,
                     framework::WindowEvent& event);

}  // namespace devodiz::lib
