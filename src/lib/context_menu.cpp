#include "lib/context_menu.hpp"

namespace devodiz::lib {
namespace {

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                         gpointer) {
    return TRUE;  // handled: no native menu opens
}

}  // namespace

void suppress_context_menu(framework::WebView& view) {
    g_signal_connect(view.view(), "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace devodiz::lib
