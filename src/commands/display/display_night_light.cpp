#include "commands/display/display_night_light.hpp"

#include "commands/display/display_options.hpp"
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

bool succeeded(const std::expected<runtime::ToolReport, std::string>& run) {
    return run && run->success;
}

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

boost::asio::awaitable<DeviceRecord> display_night_light(runtime::Runtime& runtime,
                                                         nlohmann::json args) {
    const std::string state = text::ascii_lower(text_option(args, "state"));
    if (state == "off") {
        co_await end_night_light(runtime, false);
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
    if (succeeded(co_await runtime::run_tool(runtime, std::move(probe_gammastep),
                                             runtime::k_presence_probe_timeout))) {
        argv = {"gammastep", "-O", kelvin};
    } else if (succeeded(co_await runtime::run_tool(runtime, std::move(probe_wlsunset),
                                                    runtime::k_presence_probe_timeout))) {
        argv = {"wlsunset", "-T", high_temperature_text(temperature), "-t", kelvin};
    } else {
        co_return device_response(false, "Install gammastep or wlsunset for night light");
    }
    co_await end_night_light(runtime, true);
    const std::string tool = argv.front();
    if (auto started = co_await start_night_light_tool(runtime, std::move(argv)); !started) {
        co_return device_response(false, "Night light failed (" + tool + "): " + started.error());
    }
    co_return device_response(true, "Night light ON (" + kelvin + "K)");
}

}  // namespace devodiz::commands::display
