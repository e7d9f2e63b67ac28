#pragma once

#include "browser/device_rect.hpp"

#include <gtk/gtk.h>

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::browser {

/// The widget name of the layer above a window's content that holds its browser web views.
inline constexpr std::string_view k_overlay_layer_name = "tarni-browser-overlay";

/// Main thread only: shows or hides a browser web view as the interface asks, and remembers it:
/// placement keeps that visibility (a suppressed view stays hidden while it moves).
void set_view_visible(GtkWidget* webview, bool visible);

/// Main thread only: puts `webview` into the browser layer of `window` (wrapping the window's
/// content box in a GtkOverlay and making the layer when they are missing) and gives the
/// layer the rectangle `rect` (GTK units, the window's logical pixels). True when the view was
/// moved into the layer, false when it was there already. The view's visibility is the one the
/// interface last set (shown until it is hidden). The error names what was in the way;
/// what was built before it stays.
std::expected<bool, std::string> place_webview_widget(GtkWindow* window, GtkWidget* webview,
                                                      const DeviceRect& rect);

/// Main thread only: hides the window's browser layer when no browser web view is left in it
/// (size request 0 × 0). The overlay and the layer stay for the next placement. True when it
/// hid the layer.
bool hide_empty_layer(GtkWindow* window);

}  // namespace devodiz::browser
