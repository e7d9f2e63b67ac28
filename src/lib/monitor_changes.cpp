#include "lib/monitor_changes.hpp"

#include "framework/window.hpp"
#include "lib/second_screen.hpp"

#include <gtk/gtk.h>

#include <cstdint>

namespace devodiz::lib {
namespace {

void on_monitor_signal(GdkDisplay*, GdkMonitor*, gpointer data) {
    on_monitors_changed(*static_cast<framework::AppHandle*>(data));
}

void free_handle(gpointer data, GClosure*) {
    delete static_cast<framework::AppHandle*>(data);
}

void connect(GdkDisplay* display, const char* signal, const framework::AppHandle& app) {
    // The display owns the copy of the handle and frees it with the connection.
    g_signal_connect_data(display, signal, G_CALLBACK(on_monitor_signal),
                          new framework::AppHandle(app), free_handle, GConnectFlags(0));
}

}  // namespace

void on_monitors_changed(const framework::AppHandle& app) {
    GdkDisplay* display = gdk_display_get_default();
    const std::int32_t count = display ? gdk_display_get_n_monitors(display) : 1;
    if (framework::Window* main = app.window("main");
        main && gtk_widget_get_window(GTK_WIDGET(main->gtk_window()))) {
        main->fullscreen();
    }
    if (count >= 2) {
        place_second_gtk(app);
    } else {
        request_second_close(app);
    }
    (void)app.emit("monitors-changed", count);
}

void install_monitor_hooks(const framework::AppHandle& app) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) {
        return;
    }
    connect(display, "monitor-added", app);
    connect(display, "monitor-removed", app);
}

}  // namespace devodiz::lib
