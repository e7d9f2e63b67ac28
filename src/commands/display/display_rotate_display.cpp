#include "commands/display/registry.hpp"

#include "commands/device_options.hpp"
#include "commands/display/output_setting_texts.hpp"
#include "commands/display/setting_answer.hpp"

namespace devodiz::commands::display {

// Rotates `output` with `wlr-randr --output NAME --transform T`: integer `degrees` 0 (also
// when absent or not an integer) gives "normal", 90, 180 and 270 give themselves. Other degrees
// answer "Degrees must be 0, 90, 180, or 270" and run nothing. The name is not checked.
DeviceTask display_rotate_display(DeviceContext context, nlohmann::json args) {
    const std::string output = text_option(args, "output");
    const std::int64_t degrees = integer_option(args, "degrees").value_or(0);
    const auto transform = transform_for_degrees(degrees);
    if (!transform) {
        co_return device_response(false, "Degrees must be 0, 90, 180, or 270");
    }
    std::vector<std::string> change = {"wlr-randr", "--output", output, "--transform",
                                       std::string(*transform)};
    const auto run =
        co_await runtime::run_tool(context.runtime, std::move(change), runtime::k_tool_timeout);
    co_return setting_answer(
        run, {.success = "Rotated " + output + " to " + std::to_string(degrees) + "\u00B0",
              .failure_prefix = "Failed: ",
              .runner_error_prefix = "Rotate failed: "});
}

}  // namespace devodiz::commands::display
