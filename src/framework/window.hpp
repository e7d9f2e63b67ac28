#pragma once

#include "framework/config.hpp"
#include "framework/webview.hpp"

#include <gtk/gtk.h>

#include <expected>
#include <map>
#include <memory>
#include <string>

namespace devodiz::framework {

class AppCore;

/// A top-level window: a GTK window holding an overlay whose base child is the window's own
/// web view; child web views (the in-app browser) are placed above it in the overlay.
class Window {
  public:
    Window(AppCore& core, const WindowConfig& config);  // core: borrowed, outlives the window
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& label() const { return label_; }
    GtkWindow* gtk_window() const { return GTK_WINDOW(window_); }
    GtkOverlay* overlay() const { return GTK_OVERLAY(overlay_); }
    WebView& webview() const { return *webview_; }

    void set_title(const std::string& title);
    void fullscreen();
    void fullscreen_on_monitor(int monitor);  // index in the default display's monitor list
    void show();
    /// Asks to close; the window-event handler may refuse.
    void request_close();
    /// Destroys the window without asking.
    void destroy();

    /// Places a child web view above the window's own view at (x, y) with the given size
    /// (logical px). Its label must be unused by every window and web view.
    std::expected<WebView*, std::string> add_child_webview(const WebViewOptions& options, int x,
                                                           int y, int width, int height);
    /// Moves and resizes a child web view; false when there is none with that label.
    bool set_child_bounds(const std::string& label, int x, int y, int width, int height);
    /// Removes a child web view; false when there is none with that label.
    bool remove_child_webview(const std::string& label);
    /// The child web view with that label, or nullptr.
    WebView* child_webview(const std::string& label) const;

  private:
    static gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer self);

    AppCore& core_;
    std::string label_;
    GtkWidget* window_;   // owned: destroyed in destroy()
    GtkWidget* overlay_;  // owned by window_
    std::unique_ptr<WebView> webview_;
    std::map<std::string, std::unique_ptr<WebView>> children_;
    bool destroyed_ = false;
};

}  // namespace devodiz::framework
