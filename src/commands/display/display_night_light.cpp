#include "commands/display/registry.hpp"

#include "commands/device_options.hpp"
#include "commands/display/night_light_start.hpp"
#include "runtime/child_process.hpp"
#include "runtime/run_tool.hpp"
#include "text/ascii_case.hpp"

#include <unistd.h>

#include <array>
#include <limits>

namespace devodiz::commands::display {
namespace {

constexpr std::array<std::string_view, 2> k_night_light_tools = {"gammastep", "wlsunset"};
constexpr std::int64_t k_default_temperature = 3500;  // K

/// Ends the running night-light tools of this user. The exact name (`-x`) is matched, never the
/// command line, which would also hit an editor that has "gammastep.conf" open. With `wait`,
/// returns only once they are gone: a tool that still holds the outputs' gamma would make a new
/// instance fail. Outcomes are not examined; nothing running is not a failure.
boost::asio::awaitable<void> end_night_light(runtime::Runtime& runtime, bool wait) {
    const std::string user = std::to_string(::geteuid());
    for (const std::string_view tool : k_night_light_tools) {
        std::vector<std::string> end = {"pkill", "-x", "-u", user, std::string(tool)};
        co_await runtime::run_tool(runtime, std::move(end), runtime::k_tool_timeout);
    }
    if (!wait) {
        co_return;
    }
    for (const std::string_view tool : k_night_light_tools) {
        std::vector<std::string> gone = {"pidwait", "-x", "-u", user, std::string(tool)};
        co_await runtime::run_tool(runtime, std::move(gone), runtime::k_tool_timeout);
    }
}

/// wlsunset's high temperature: it must lie above the low one or the tool refuses to run, so
/// one kelvin more gives the fixed tint asked for.
std::string high_temperature_text(std::int64_t kelvin) {
    return std::to_string(kelvin < std::numeric_limits<std::int64_t>::max() ? kelvin + 1 : kelvin);
}

}  // namespace

// Switches the night light by the text `state` ("on"/"off", any case). "on" starts gammastep
// (`-O K`), or wlsunset (`-T K+1 -t K`) when gammastep is not installed, at the integer
// `temperature` K (default 3500, no bounds), after ending the instances already running so the
// new temperature takes effect; the tool runs on by itself. A tool that cannot start or exits
// within the start window answers "Night light failed (tool): " and its first error line.
// "off" ends both tools. Processes are matched by their exact name, and only the shell user's
// own.
DeviceTask display_night_light(DeviceContext context, nlohmann::json args) {
    const std::string state = text::ascii_lower(text_option(args, "state"));
    if (state == "off") {
        co_await end_night_light(context.runtime, false);
        co_return device_response(true, "Night light OFF");
    }
    if (state != "on") {
        co_return device_response(false, "State must be 'on' or 'off'");
    }

    const std::int64_t temperature =
        integer_option(args, "temperature").value_or(k_default_temperature);
    const std::string kelvin = std::to_string(temperature);
    std::vector<std::string> argv;
    std::vector<std::string> probe_gammastep = {"which", "gammastep"};
    std::vector<std::string> probe_wlsunset = {"which", "wlsunset"};
    if (runtime::tool_succeeded(co_await runtime::run_tool(
            context.runtime, std::move(probe_gammastep), runtime::k_presence_probe_timeout))) {
        argv = {"gammastep", "-O", kelvin};
    } else if (runtime::tool_succeeded(
                   co_await runtime::run_tool(context.runtime, std::move(probe_wlsunset),
                                              runtime::k_presence_probe_timeout))) {
        argv = {"wlsunset", "-T", high_temperature_text(temperature), "-t", kelvin};
    } else {
        co_return device_response(false, "Install gammastep or wlsunset for night light");
    }
    co_await end_night_light(context.runtime, true);
    const std::string tool = argv.front();
    if (auto started = co_await start_night_light_tool(context.runtime, std::move(argv));
        !started) {
        co_return device_response(false, "Night light failed (" + tool + "): " + started.error());
    }
    co_return device_response(true, "Night light ON (" + kelvin + "K)");
}

}  // namespace devodiz::commands::display
