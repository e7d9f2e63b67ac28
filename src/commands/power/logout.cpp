#include "commands/power/registry.hpp"

#include "commands/power/system_tool.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>
#include <cstdlib>

#include <unistd.h>

namespace devodiz::commands::power {
namespace {

constexpr const char* k_compositor = "labwc";
constexpr int k_probes = 6;
constexpr std::chrono::milliseconds k_probe_interval{500};
constexpr std::chrono::milliseconds k_after_kill{1000};

boost::asio::awaitable<void> pause(std::chrono::milliseconds how_long) {
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor, how_long);
    co_await timer.async_wait(boost::asio::use_awaitable);
}

/// Sends `signal` ("-TERM", "-KILL") to the user's compositor; the outcome does not matter.
boost::asio::awaitable<void> signal_compositor(const char* signal, const std::string& uid) {
    std::vector<std::string> pkill = {"pkill", signal, "-u", uid, "-x", k_compositor};
    static_cast<void>(co_await run_system_tool(std::move(pkill)));
}

/// Whether pgrep says for sure that the user's compositor is gone (it exited non-zero). A pgrep
/// that cannot be run proves nothing, so it counts as the compositor still running.
boost::asio::awaitable<bool> compositor_gone(const std::string& uid) {
    std::vector<std::string> pgrep = {"pgrep", "-u", uid, "-x", k_compositor};
    const std::optional<int> code =
        co_await run_system_tool(std::move(pgrep), runtime::Stdio::Null);
    co_return code.has_value() && *code != 0;
}

/// Whether pgrep found the compositor (it exited with status 0).
boost::asio::awaitable<bool> compositor_found(const std::string& uid) {
    std::vector<std::string> pgrep = {"pgrep", "-u", uid, "-x", k_compositor};
    const std::optional<int> code =
        co_await run_system_tool(std::move(pgrep), runtime::Stdio::Null);
    co_return code == 0;
}

}  // namespace

// Ends the user's labwc compositor: TERM, then up to six probes 500 ms apart ("Logging
// out..." as soon as it is gone); then KILL, one more probe after 1 s, and when it survived
// even that, `loginctl terminate-session $XDG_SESSION_ID` ("Logging out (forced)...").
// Never fails: the tools' outcomes only steer these steps.
DeviceTask logout(DeviceContext, nlohmann::json) {
    const std::string uid = std::to_string(getuid());
    co_await signal_compositor("-TERM", uid);
    for (int probe = 0; probe < k_probes; ++probe) {
        co_await pause(k_probe_interval);
        if (co_await compositor_gone(uid)) {
            co_return power_response(true, "Logging out...");
        }
    }
    co_await signal_compositor("-KILL", uid);
    co_await pause(k_after_kill);
    if (co_await compositor_found(uid)) {
        if (const char* session = std::getenv("XDG_SESSION_ID")) {
            std::vector<std::string> terminate = {"loginctl", "terminate-session", session};
            static_cast<void>(co_await run_system_tool(std::move(terminate)));
        }
    }
    co_return power_response(true, "Logging out (forced)...");
}

}  // namespace devodiz::commands::power
