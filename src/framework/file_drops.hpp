#pragma once

#include "framework/app.hpp"

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace devodiz::framework {

/// The event a window's page receives when files are dropped on it: {paths, position: {x, y}}.
inline constexpr std::string_view k_file_drop_event = "devodiz://drag-drop";

/// Watches a window's own web view for dropped files; its web view hands it the drag signals.
/// The page still gets the engine's own drop events; this adds the paths, which the page cannot
/// learn otherwise.
class FileDropWatch {
  public:
    FileDropWatch(AppCore& core, std::string label);  // core: borrowed, outlives the view

    /// The data of the drag over the view (asked for while the pointer moves).
    void data_received(GdkDragContext* context, GtkSelectionData* data);
    /// The drop at (x, y): the paths go to the page when the drag came from another client.
    void dropped(GdkDragContext* context, int x, int y);

  private:
    AppCore& core_;
    std::string label_;
    GdkDragContext* context_ = nullptr;  // identity only, never dereferenced
    std::vector<std::string> paths_;
};

/// Admits dropped paths (a folder with everything below it) to the file commands' and the
/// local-file scheme's scopes and tells the window's page. Main thread.
void deliver_file_drop(const AppHandle& app, const std::string& label,
                       const std::vector<std::string>& paths, int x, int y);

}  // namespace devodiz::framework
