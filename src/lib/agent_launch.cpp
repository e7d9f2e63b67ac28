#include "lib/agent_launch.hpp"

#include "lib/agent_exit.hpp"
#include "lib/agent_output.hpp"
#include "lib/started_agent.hpp"
#include "runtime/child_process.hpp"
#include "runtime/line_pump.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace devodiz::lib {
namespace {

constexpr auto k_pause_after_pkill = std::chrono::milliseconds(300);

}  // namespace

std::string sidecar_path_beside(std::string_view own_executable) {
    return (std::filesystem::path(own_executable).parent_path() / "devodiz-agent").string();
}

std::expected<std::string, std::string> sidecar_path(bool own_path_hidden) {
    std::error_code ec;
    const auto own = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || own.empty() || own_path_hidden) {
        return std::unexpected("failed to create devodiz-agent sidecar command");
    }
    return sidecar_path_beside(own.string());
}

std::expected<void, std::string> launch_agent(framework::AppHandle& app, bool own_path_hidden) {
    if (agent_is_managed()) {
        std::printf("Agent is systemd-managed; skipping sidecar spawn.\n");
        std::fflush(stdout);
        return {};
    }
    // An agent left from an earlier run of this user's shell.
    (void)runtime::run_and_wait(stale_agent_kill_command(::geteuid()));
    std::this_thread::sleep_for(k_pause_after_pkill);

    auto path = sidecar_path(own_path_hidden);
    if (!path) {
        return std::unexpected(path.error());
    }
    // Started from the main thread, which lives as long as the shell: the agent ends with it
    // even when the shell is killed or crashes and its exit clean-up never runs.
    auto agent = runtime::spawn_line_pump(
        app.runtime(), {.argv = {*path}, .in = runtime::Stdio::Pipe, .end_with_shell = true},
        agent_output_pump());
    if (!agent) {
        std::fprintf(stderr,
                     "Failed to spawn devodiz-agent sidecar (it may not be signed properly): %s\n",
                     agent.error().message.c_str());
        std::fflush(stderr);
        return {};
    }
    std::printf("Production mode: devodiz-agent sidecar launched.\n");
    std::fflush(stdout);
    // Closing the writing end of its standard input: the agent reads end of file at once. The
    // pump keeps the process itself and reaps it when it ends.
    agent->stdin_pipe.reset();
    if (auto started = app.state<StartedAgent>()) {
        started->keep(std::move(agent->process));
    }
    return {};
}

}  // namespace devodiz::lib
