#include "commands/display/registry.hpp"

#include "commands/device_options.hpp"
#include "commands/display/output_setting_texts.hpp"
#include "commands/display/setting_answer.hpp"

namespace devodiz::commands::display {

// Sets the mode of `output` with `wlr-randr --output NAME --mode WxH[@RATE]` from the integer
// options `width` and `height` and the optional number `refresh_rate`. An empty `output` or a
// width or height of 0 (also when absent or not an integer) answers
// "Output, width, and height are required" and runs nothing.
DeviceTask display_set_resolution(DeviceContext context, nlohmann::json args) {
    const std::string output = text_option(args, "output");
    const std::int64_t width = integer_option(args, "width").value_or(0);
    const std::int64_t height = integer_option(args, "height").value_or(0);
    if (output.empty() || width == 0 || height == 0) {
        co_return device_response(false, "Output, width, and height are required");
    }
    const std::string mode = mode_text(width, height, number_option(args, "refresh_rate"));
    std::vector<std::string> change = {"wlr-randr", "--output", output, "--mode", mode};
    const auto run =
        co_await runtime::run_tool(context.runtime, std::move(change), runtime::k_tool_timeout);
    co_return setting_answer(run, {.success = "Set " + output + " to " + mode,
                                   .failure_prefix = "Failed: ",
                                   .runner_error_prefix = "Set resolution failed: "});
}

}  // namespace devodiz::commands::display
