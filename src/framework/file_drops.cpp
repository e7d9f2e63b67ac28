#include "framework/file_drops.hpp"

#include "framework/app_core.hpp"
#include "framework/webview.hpp"

#include <memory>

namespace devodiz::framework {
namespace {

// What the last drag over the view carried; the engine asks for the data while the pointer
// moves, so at the drop it is already here.
struct DropWatch {
    AppCore* core;  // borrowed: outlives the view
    std::string label;
    GdkDragContext* context = nullptr;  // identity only, never dereferenced
    std::vector<std::string> paths;
};

void on_drag_data_received(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data,
                           guint, guint, gpointer self) {
    auto* watch = static_cast<DropWatch*>(self);
    gchar** uris = gtk_selection_data_get_uris(data);
    if (!uris) {
        return;
    }
    watch->context = context;
    watch->paths.clear();
    for (gchar** u = uris; *u; ++u) {
        if (gchar* path = g_filename_from_uri(*u, nullptr, nullptr)) {
            watch->paths.emplace_back(path);
            g_free(path);
        }
    }
    g_strfreev(uris);
}

gboolean on_drag_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint, gpointer self) {
    auto* watch = static_cast<DropWatch*>(self);
    // A drag that one of our own widgets started (the page dragging a link it made itself) has
    // a source widget here; only the user's drags from another client carry real files in.
    const bool from_outside = gtk_drag_get_source_widget(context) == nullptr;
    if (from_outside && watch->context == context && !watch->paths.empty()) {
        deliver_file_drop(watch->core->handle(), watch->label, watch->paths, x, y);
    }
    watch->context = nullptr;
    watch->paths.clear();
    return FALSE;  // the engine handles the drop for the page as usual
}

}  // namespace

void watch_file_drops(GtkWidget* view, AppCore& core, std::string label) {
    auto* watch = new DropWatch{&core, std::move(label)};
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data_received), watch);
    g_signal_connect_data(
        view, "drag-drop", G_CALLBACK(on_drag_drop), watch,
        +[](gpointer data, GClosure*) { delete static_cast<DropWatch*>(data); }, GConnectFlags{});
}

void deliver_file_drop(const AppHandle& app, const std::string& label,
                       const std::vector<std::string>& paths, int x, int y) {
    // The paths widen the file scopes, so only the application's own page may receive them.
    const auto& views = app.core()->webviews;
    if (auto it = views.find(label); it == views.end() || !it->second->shows_app_page()) {
        return;
    }
    if (const auto& authority = app.context().permissions) {
        for (const auto& p : paths) {
            authority->admit(p, true);
        }
    }
    (void)app.emit_to(label, k_file_drop_event,
                      {{"paths", paths}, {"position", {{"x", x}, {"y", y}}}});
}

}  // namespace devodiz::framework
