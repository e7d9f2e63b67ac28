#include "lib/setup_hook.hpp"

#include "agent_client/event_stream.hpp"
#include "dbus_interceptor/notification_server.hpp"
#include "framework/window.hpp"
#include "lib/agent_exit.hpp"
#include "lib/agent_launch.hpp"
#include "lib/monitor_changes.hpp"
#include "runtime/main_thread.hpp"
#include "server/spawn_server.hpp"
#include "window_tracker/tracker.hpp"

#include <cstdio>

namespace devodiz::lib {

namespace {

std::expected<void, std::string> start_services(framework::AppHandle& app, const TestHooks& hooks) {
    server::spawn_server(app, hooks.request_stall_timeout);
    agent_client::start_event_stream(app);
    if (auto tracker = window_tracker::start_tracker(app, hooks.refuse_tracker_thread); !tracker) {
        std::fprintf(stderr, "The window tracker could not start: %s\n", tracker.error().c_str());
        return std::unexpected("failed to spawn thread");
    }
    if (framework::Window* main = app.window("main")) {
        runtime::run_on_main([app] { install_monitor_hooks(app); });
        main->webview().suppress_context_menu();
    }
    dbus_interceptor::start_notification_server(app);
    return {};
}

}  // namespace

std::expected<void, std::string> setup_hook(framework::AppHandle& app, const TestHooks& hooks) {
    // Only a path to the agent that cannot be formed stops the start; every other step's
    // failure is reported by the step and the rest still runs.
    if (auto agent = launch_agent(app, hooks.hide_own_path); !agent) {
        return agent;
    }
    auto services = start_services(app, hooks);
    if (!services) {
        // The start stops with status 101 and no exit event: the agent must not be left behind.
        end_started_agent(app);
    }
    return services;
}

}  // namespace devodiz::lib
