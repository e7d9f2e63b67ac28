#pragma once

#include "framework/app.hpp"

#include <string>

namespace devodiz::browser {

/// A browser web view's rectangle in logical pixels, as the interface measured it.
struct LogicalRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

/// Places the browser web view `label` at `rect` over its window's content, from any thread:
/// the widget work runs on the main thread later. While the view is not registered yet the
/// attempt is repeated every 120 ms, nine attempts in all. Nothing is reported back; every step
/// and problem is a "[browser] " line on standard error.
void place_webview(const framework::AppHandle& app, std::string label, LogicalRect rect);

/// Hides the host window's browser layer 50 ms from now when no browser web view is left in it.
void schedule_layer_cleanup(const framework::AppHandle& app);

}  // namespace devodiz::browser
