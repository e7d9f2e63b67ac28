#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace devodiz::framework {

/// Keeps an application window on the application's own pages: a top-level document from any
/// other origin is refused before it is shown (logged in one line), so nothing foreign ever runs
/// where the bridge, the events and the dropped paths go. Frames inside the page, and downloads
/// (which follow the download rules), are left alone.
void keep_to_app_origin(WebKitWebView* view, std::string label);

}  // namespace devodiz::framework
