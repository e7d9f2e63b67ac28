#include "commands/display/display_rotate_display.hpp"

#include "commands/display/display_options.hpp"
#include "commands/display/output_setting_texts.hpp"
#include "commands/display/setting_answer.hpp"

namespace devodiz::commands::display {

boost::asio::awaitable<DeviceRecord> display_rotate_display(runtime::Runtime& runtime,
                                                            nlohmann::json args) {
    const std::string output = text_option(args, "output");
    const std::int64_t degrees = integer_option(args, "degrees").value_or(0);
    const auto transform = transform_for_degrees(degrees);
    if (!transform) {
        co_return device_response(false, "Degrees must be 0, 90, 180, or 270");
    }
    std::vector<std::string> change = {"wlr-randr", "--output", output, "--transform",
                                       std::string(*transform)};
    const auto run =
        co_await runtime::run_tool(runtime, std::move(change), runtime::k_tool_timeout);
    co_return setting_answer(
        run, {.success = "Rotated " + output + " to " + std::to_string(degrees) + "\u00B0",
              .failure_prefix = "Failed: ",
              .runner_error_prefix = "Rotate failed: "});
}

}  // namespace devodiz::commands::display
