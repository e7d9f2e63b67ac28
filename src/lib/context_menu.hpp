#pragma once

#include "framework/webview.hpp"

namespace devodiz::lib {

/// Keeps the web view from ever opening its native context menu; the page's own menus are
/// unaffected. Main thread; for the life of the view.
void suppress_context_menu(framework::WebView& view);

}  // namespace devodiz::lib
