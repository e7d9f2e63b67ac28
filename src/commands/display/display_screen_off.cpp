#include "commands/display/registry.hpp"

#include "commands/display/listing_lines.hpp"
#include "runtime/run_tool.hpp"
#include "text/white_space.hpp"

namespace devodiz::commands::display {
namespace {

constexpr std::string_view k_no_tool = "No supported DPMS tool found (try wlopm or wlr-randr)";

/// The first output the listing names, or empty.
std::string first_output(std::string_view listing) {
    for (const std::string_view line : listing_lines(listing)) {
        if (is_header_line(line)) {
            return std::string(text::first_word(line));
        }
    }
    return {};
}

}  // namespace

// Blanks the screens: with `wlopm --off *` when wlopm is installed and succeeds, otherwise by
// switching off the first output of the `wlr-randr` listing. Ignores `args`. Answers failure
// when neither way is available, and when switching that output off fails.
DeviceTask display_screen_off(DeviceContext context, nlohmann::json) {
    std::vector<std::string> probe = {"which", "wlopm"};
    if (runtime::tool_succeeded(co_await runtime::run_tool(context.runtime, std::move(probe),
                                                           runtime::k_presence_probe_timeout))) {
        // "*" reaches wlopm as one literal argument: no shell expands it.
        std::vector<std::string> blank = {"wlopm", "--off", "*"};
        if (runtime::tool_succeeded(co_await runtime::run_tool(context.runtime, std::move(blank),
                                                               runtime::k_tool_timeout))) {
            co_return device_response(true, "Screen turned off (wlopm)");
        }
    }
    std::vector<std::string> list = {"wlr-randr"};
    const auto listing =
        co_await runtime::run_tool(context.runtime, std::move(list), runtime::k_tool_timeout);
    if (!runtime::tool_succeeded(listing)) {
        co_return device_response(false, std::string(k_no_tool));
    }
    const std::string output = first_output(listing->out);
    if (output.empty()) {
        co_return device_response(false, std::string(k_no_tool));
    }
    std::vector<std::string> switch_off = {"wlr-randr", "--output", output, "--off"};
    const auto off =
        co_await runtime::run_tool(context.runtime, std::move(switch_off), runtime::k_tool_timeout);
    if (!runtime::tool_succeeded(off)) {
        co_return device_response(
            false, "Failed to turn off screen " + output + ": " + (off ? off->err : off.error()));
    }
    co_return device_response(true, "Screen " + output + " turned off");
}

}  // namespace devodiz::commands::display
