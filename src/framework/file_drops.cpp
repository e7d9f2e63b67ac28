#include "framework/file_drops.hpp"

#include "framework/app_core.hpp"
#include "framework/webview.hpp"

#include <memory>
#include <utility>

namespace devodiz::framework {

FileDropWatch::FileDropWatch(AppCore& core, std::string label)
    : core_(core), label_(std::move(label)) {}

// The engine asks for the data while the pointer moves, so at the drop it is already here.
void FileDropWatch::data_received(GdkDragContext* context, GtkSelectionData* data) {
    gchar** uris = gtk_selection_data_get_uris(data);
    if (!uris) {
        return;
    }
    context_ = context;
    paths_.clear();
    for (gchar** u = uris; *u; ++u) {
        if (const GCharPtr path(g_filename_from_uri(*u, nullptr, nullptr)); path.get()) {
            paths_.emplace_back(path.get());
        }
    }
    g_strfreev(uris);
}

void FileDropWatch::dropped(GdkDragContext* context, int x, int y) {
    // A drag that one of our own widgets started (the page dragging a link it made itself) has
    // a source widget here; only the user's drags from another client carry real files in.
    const bool from_outside = gtk_drag_get_source_widget(context) == nullptr;
    if (from_outside && context_ == context && !paths_.empty()) {
        deliver_file_drop(core_.handle(), label_, paths_, x, y);
    }
    context_ = nullptr;
    paths_.clear();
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
