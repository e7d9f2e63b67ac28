#include "lib/run.hpp"

#include "agent_client/registry.hpp"
#include "browser/pending_reads.hpp"
#include "framework/plugins/opener.hpp"
#include "lib/agent_exit.hpp"
#include "lib/app_context.hpp"
#include "lib/app_slot.hpp"
#include "lib/command_dispatcher.hpp"
#include "lib/interface_plugins.hpp"
#include "lib/rendering_env.hpp"
#include "lib/setup_hook.hpp"
#include "lib/started_agent.hpp"
#include "lib/startup_thread.hpp"
#include "lib/test_hooks.hpp"
#include "lib/window_events.hpp"
#include "pty/pty_state.hpp"
#include "server/device_command_runner.hpp"
#include "voice/voice_shared.hpp"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string_view>

namespace devodiz::lib {
namespace {

[[noreturn]] void fail_start(const std::string& message, int status) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    ::_exit(status);
}

bool wants_automation(const TestHooks& hooks, int argc, char** argv) {
    if (!hooks.accept_automation) {
        return false;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--automation") {
            return true;
        }
    }
    return false;
}

}  // namespace

void run(int argc, char** argv) {
    const auto hooks = std::make_shared<const TestHooks>(build_test_hooks());
    prepare_rendering_environment();

    framework::AppBuilder builder;
    // Plugin order matters: the page scripts run in this order.
    builder.plugin(std::make_unique<framework::plugins::OpenerPlugin>());
    add_interface_plugins(builder, *hooks);
    if (hooks->extend_app) {
        hooks->extend_app(builder);
    }
    if (hooks->device_seams) {
        builder.manage(std::make_shared<commands::DeviceSeamSource>(
            commands::DeviceSeamSource{hooks->device_seams}));
    }
    // One device runner for the bridge and the shell API, made when first used.
    builder.manage(std::make_shared<server::DeviceRunnerSlot>());
    builder.manage(std::make_shared<pty::PtyState>());
    builder.manage(std::make_shared<browser::PendingReads>());
    builder.manage(std::make_shared<StartedAgent>());
    builder.manage(std::make_shared<voice::VoiceShared>());
    agent_client::manage_agent_link_state(builder);
    // The window-event handler gets no application handle from the framework; the setup hook,
    // which runs before any window event is handled, hands it over.
    auto app_slot = std::make_shared<AppSlot>();
    builder
        .setup([app_slot, hooks](framework::AppHandle& app) {
            app_slot->fill(app);
            return setup_hook(app, *hooks);
        })
        .on_window_event([app_slot](framework::Window& window, framework::WindowEvent& event) {
            if (auto app = app_slot->get()) {
                on_window_event(*app, window, event);
            }
        })
        .invoke_handler([hooks](framework::Invoke invoke, framework::AppHandle& app) {
            dispatch_command(std::move(invoke), app, *hooks);
        });

    std::optional<std::expected<framework::Context, std::string>> context;
    auto started = run_on_thread_with_stack(k_startup_stack_size,
                                            [&] { context = build_app_context(*hooks); });
    if (!started) {
        fail_start(started.error(), 101);
    }
    if (!context || !*context) {
        fail_start(
            "Failed to create the generated application context: " +
                (context ? context->error() : std::string("the start-up thread ended early")),
            101);
    }

    auto app = builder.build(std::move(**context));
    if (!app) {
        fail_start("error while building the application: " + app.error(), 101);
    }
    app->set_automation({.enabled = wants_automation(*hooks, argc, argv)});
    app->run([](framework::AppHandle& running, framework::RunEvent event) {
        if (event == framework::RunEvent::Exit) {
            end_started_agent(running);
        }
    });
}

}  // namespace devodiz::lib
