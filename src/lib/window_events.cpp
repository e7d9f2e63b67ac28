#include "lib/window_events.hpp"

namespace devodiz::lib {

void on_window_event(const framework::AppHandle& app, framework::Window&,
                     framework::WindowEvent& event) {
    if (event.kind() != framework::WindowEventKind::CloseRequested || event.label() != "main") {
        return;
    }
    event.prevent_close();
    // The interface opens its power menu on this; a failure to send leaves the close refused.
    (void)app.emit("session-close-requested", nullptr);
}

}  // namespace devodiz::lib
