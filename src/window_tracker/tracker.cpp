#include "window_tracker/tracker.hpp"

#include "window_tracker/tracker_loop.hpp"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <thread>

namespace devodiz::window_tracker {

namespace imp {
namespace {

constexpr std::string_view k_event = "toplevels_changed";

}  // namespace

void launch_detached(std::function<void()> body) {
    std::thread(std::move(body)).detach();
}

std::expected<void, std::string> start(framework::AppHandle app, const ThreadLauncher& launch) {
    auto body = [app = std::move(app)] {
        // Emitting only queues the event for the web views: it never waits for the main
        // thread, which may itself be waiting for the table's mutex in a window command.
        const ToplevelSink emit = [&app](const std::vector<ToplevelInfo>& list) {
            static_cast<void>(app.emit(k_event, nlohmann::json(toplevel_list_json(list))));
        };
        run_tracker(shared(), emit, DisplayEnvironment::current());
    };
    try {
        launch(std::move(body));
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "The window tracker thread could not be created: %s\n", error.what());
        return std::unexpected(std::string("failed to spawn thread"));
    }
    return {};
}

}  // namespace imp

std::expected<void, std::string> start_tracker(framework::AppHandle app, bool refuse_thread) {
    if (refuse_thread) {
        return imp::start(std::move(app), [](std::function<void()>) {
            throw std::system_error(EAGAIN, std::generic_category(), "thread refused for a test");
        });
    }
    return imp::start(std::move(app));
}

}  // namespace devodiz::window_tracker
