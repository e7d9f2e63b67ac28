#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace devodiz::framework {

/// Key of the view's object data naming the address the shell itself is loading (set by
/// `WebView::load`), so that its navigation is told apart from one a frame starts.
inline constexpr char k_shell_load_key[] = "devodiz-shell-load";

/// Keeps an application window on the application's own pages: a top-level document from any
/// other origin is refused before it is shown, and a navigation to another application page
/// that the shell did not start (a frame's `top.location = ...`) is refused on the navigation
/// action, before anything is requested; each refusal is logged in one line. Nothing foreign
/// ever runs where the bridge, the events and the dropped paths go. Frames inside the page, and
/// downloads (which follow the download rules), are left alone.
void keep_to_app_origin(WebKitWebView* view, std::string label);

}  // namespace devodiz::framework
