#pragma once

#include "framework/app.hpp"

namespace devodiz::lib {

/// The reaction to a monitor coming or going: the main window is made fullscreen again, the
/// second-screen window is placed anew (or closed when one monitor is left), and every window
/// receives `monitors-changed` with the monitor count. Main thread; failures are silent.
void on_monitors_changed(const framework::AppHandle& app);

/// Connects "monitor-added" and "monitor-removed" of the default display to
/// on_monitors_changed, for the rest of the run; nothing when there is no default display.
void install_monitor_hooks(const framework::AppHandle& app);

}  // namespace devodiz::lib
