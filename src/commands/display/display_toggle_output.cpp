#include "commands/display/registry.hpp"

#include "commands/device_options.hpp"
#include "commands/display/output_setting_texts.hpp"
#include "commands/display/setting_answer.hpp"
#include "text/ascii_case.hpp"

namespace devodiz::commands::display {

// Switches `output` on or off with `wlr-randr --output NAME --on|--off` by the text `state`
// ("on"/"off", any case). Another state answers "State must be 'on' or 'off'" and runs
// nothing. The name is not checked.
DeviceTask display_toggle_output(DeviceContext context, nlohmann::json args) {
    const std::string output = text_option(args, "output");
    const std::string state = text::ascii_lower(text_option(args, "state"));
    const auto argument = switch_argument(state);
    if (!argument) {
        co_return device_response(false, "State must be 'on' or 'off'");
    }
    std::vector<std::string> change = {"wlr-randr", "--output", output, std::string(*argument)};
    const auto run =
        co_await runtime::run_tool(context.runtime, std::move(change), runtime::k_tool_timeout);
    co_return setting_answer(run, {.success = "Display " + output + " turned " + state,
                                   .failure_prefix = "Toggle failed: ",
                                   .runner_error_prefix = "Toggle output failed: "});
}

}  // namespace devodiz::commands::display
