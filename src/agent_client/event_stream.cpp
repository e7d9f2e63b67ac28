#include "agent_client/event_stream.hpp"

#include "agent_client/event_stream_loop.hpp"
#include "agent_client/shell_agent_endpoint.hpp"
#include "framework/window.hpp"
#include "runtime/main_thread.hpp"
#include "runtime/runtime.hpp"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace devodiz::agent_client {
namespace {

// Agent events belong to the desktop windows' own pages only: the in-app browser's web views
// are children of a window, not windows, so they never see them, even when they show one of the
// application's pages. Windows are looked up on the main thread. Lines that arrive while the
// main thread is busy wait here and go over together, in order, in one main-thread task: a
// burst then costs one script evaluation per page, not one per line.
class StateEventRelay : public std::enable_shared_from_this<StateEventRelay> {
  public:
    explicit StateEventRelay(framework::AppHandle app) : app_(std::move(app)) {}

    void push(std::string line) {
        bool first = false;
        {
            std::lock_guard lock(mutex_);
            first = waiting_.empty();
            waiting_.push_back(std::move(line));
        }
        if (first) {
            runtime::post_to_main([self = shared_from_this()] { self->deliver(); });
        }
    }

  private:
    void deliver() {
        std::vector<std::string> lines;
        {
            std::lock_guard lock(mutex_);
            lines.swap(waiting_);
        }
        for (const auto& label : app_.window_labels()) {
            const framework::Window* window = app_.window(label);
            if (!window || !window->webview().shows_app_page()) {
                continue;
            }
            for (const auto& line : lines) {
                (void)app_.emit_to(label, "state_event", line);  // a failed emit is not reported
            }
        }
    }

    framework::AppHandle app_;
    std::mutex mutex_;
    std::vector<std::string> waiting_;
};

}  // namespace

void start_event_stream(framework::AppHandle app) {
    auto relay = std::make_shared<StateEventRelay>(app);
    app.runtime().spawn(
        run_event_stream(shell_agent_endpoint(),
                         [relay](std::string line) { relay->push(std::move(line)); }),
        "the agent event stream");
}

}  // namespace devodiz::agent_client
