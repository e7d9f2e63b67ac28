#include "commands/display/display_set_resolution.hpp"

#include "commands/display/display_options.hpp"
#include "commands/display/output_setting_texts.hpp"
#include "commands/display/setting_answer.hpp"

namespace devodiz::commands::display {

boost::asio::awaitable<DeviceRecord> display_set_resolution(runtime::Runtime& runtime,
                                                            nlohmann::json args) {
    const std::string output = text_option(args, "output");
    const std::int64_t width = integer_option(args, "width").value_or(0);
    const std::int64_t height = integer_option(args, "height").value_or(0);
    if (output.empty() || width == 0 || height == 0) {
        co_return device_response(false, "Output, width, and height are required");
    }
    const std::string mode = mode_text(width, height, number_option(args, "refresh_rate"));
    std::vector<std::string> change = {"wlr-randr", "--output", output, "--mode", mode};
    const auto run =
        co_await runtime::run_tool(runtime, std::move(change), runtime::k_tool_timeout);
    co_return setting_answer(run, {.success = "Set " + output + " to " + mode,
                                   .failure_prefix = "Failed: ",
                                   .runner_error_prefix = "Set resolution failed: "});
}

}  // namespace devodiz::commands::display
