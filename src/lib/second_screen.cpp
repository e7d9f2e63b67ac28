#include "lib/second_screen.hpp"

#include "framework/window.hpp"
#include "runtime/main_thread.hpp"

#include <gtk/gtk.h>

#include <optional>

namespace devodiz::lib {
namespace {

/// The index of the first monitor that is not `avoid`; any monitor when `avoid` is null.
std::optional<int> other_monitor(GdkDisplay* display, GdkMonitor* avoid) {
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);  // owned by the display
        if (monitor && monitor != avoid) {
            return i;
        }
    }
    return std::nullopt;
}

/// The monitor that holds the native window of `main`; null when unknown.
GdkMonitor* main_monitor(const framework::AppHandle& app, GdkDisplay* display) {
    framework::Window* main = app.window("main");
    if (!main) {
        return nullptr;
    }
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(main->gtk_window()));
    return native ? gdk_display_get_monitor_at_window(display, native) : nullptr;
}

}  // namespace

void place_second_gtk(const framework::AppHandle& app) {
    framework::Window* second = app.window(k_second_label);
    GdkDisplay* display = gdk_display_get_default();
    if (!second || !display) {
        return;
    }
    const std::optional<int> index = other_monitor(display, main_monitor(app, display));
    if (!gtk_widget_get_window(GTK_WIDGET(second->gtk_window()))) {
        return;
    }
    if (index && gdk_screen_get_default()) {
        second->fullscreen_on_monitor(*index);
    } else {
        second->fullscreen();
    }
}

void request_second_close(const framework::AppHandle& app) {
    // Queued: the caller may be a handler of that very window's page.
    runtime::post_to_main([app] {
        if (framework::Window* second = app.window(k_second_label)) {
            second->request_close();
        }
    });
}

}  // namespace devodiz::lib
