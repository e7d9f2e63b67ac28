#include "uds/event_stream.hpp"

#include "framework/window.hpp"
#include "runtime/main_thread.hpp"
#include "runtime/runtime.hpp"
#include "uds/event_stream_loop.hpp"
#include "uds/shell_agent_endpoint.hpp"

namespace devodiz::uds {
namespace {

// Agent events belong to the desktop windows' own pages only: the in-app browser's web views
// are children of a window, not windows, so they never see them, even when they show one of the
// application's pages. Windows are looked up on the main thread; lines posted one after another
// keep their order there.
void deliver_state_event(const framework::AppHandle& app, std::string line) {
    runtime::run_on_main([app, line = std::move(line)] {
        for (const auto& label : app.window_labels()) {
            const framework::Window* window = app.window(label);
            if (window && window->webview().shows_app_page()) {
                (void)app.emit_to(label, "state_event", line);  // a failed emit is not reported
            }
        }
    });
}

}  // namespace

void start_event_stream(framework::AppHandle app) {
    app.runtime().spawn(
        run_event_stream(shell_agent_endpoint(),
                         [app](std::string line) { deliver_state_event(app, std::move(line)); }),
        "the agent event stream");
}

}  // namespace devodiz::uds
