#pragma once

#include "framework/app.hpp"
#include "framework/webview.hpp"
#include "framework/window.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace devodiz::browser {

class PendingReads;

/// The user agent of every browser page.
inline constexpr std::string_view k_browser_user_agent =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.6 "
    "Safari/605.1.15";

/// An open browser web view and the window that holds it (both borrowed from the framework).
struct OpenView {
    framework::Window* window;
    framework::WebView* view;
};

/// Main thread only: the window that hosts browser web views, `main` or else the first open
/// window; nullptr when there is none.
framework::Window* host_window(const framework::AppHandle& app);

/// Main thread only: the child web view with this label in any window.
std::optional<OpenView> find_browser_view(const framework::AppHandle& app, std::string_view label);

/// Main thread only: builds a browser web view in `window` at a logical rectangle. Its pages
/// get the browser's own web context (none of the application's schemes), no bridge, the
/// browser user agent and the page script in its own world; the page script's answers go to
/// `reads`, tagged with this view's label. The error is the framework's text.
std::expected<framework::WebView*, std::string> add_browser_view(
    framework::Window& window, const std::string& label, const std::string& url, int x, int y,
    int width, int height, std::shared_ptr<PendingReads> reads);

/// Main thread only: runs `script` in the page script's world of the view's top frame.
void evaluate_in_page_world(framework::WebView& view, const std::string& script);

}  // namespace devodiz::browser
