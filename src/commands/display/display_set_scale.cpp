#include "commands/display/registry.hpp"

#include "commands/device_options.hpp"
#include "commands/display/number_text.hpp"
#include "commands/display/setting_answer.hpp"

namespace devodiz::commands::display {

// Sets the scale of `output` (any JSON number, default 1; no range check) with
// `wlr-randr --output NAME --scale S`, S being the shortest decimal of the scale. An empty
// `output` answers "Output name is required" and runs nothing.
DeviceTask display_set_scale(DeviceContext context, nlohmann::json args) {
    const std::string output = text_option(args, "output");
    const std::string scale = double_text(number_option(args, "scale").value_or(1.0));
    if (output.empty()) {
        co_return device_response(false, "Output name is required");
    }
    std::vector<std::string> change = {"wlr-randr", "--output", output, "--scale", scale};
    const auto run =
        co_await runtime::run_tool(context.runtime, std::move(change), runtime::k_tool_timeout);
    co_return setting_answer(run, {.success = "Set " + output + " scale to " + scale,
                                   .failure_prefix = "Failed: ",
                                   .runner_error_prefix = "Set scale failed: "});
}

}  // namespace devodiz::commands::display
