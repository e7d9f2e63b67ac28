#include "commands/display/display_set_scale.hpp"

#include "commands/display/display_options.hpp"
#include "commands/display/number_text.hpp"
#include "commands/display/setting_answer.hpp"

namespace devodiz::commands::display {

boost::asio::awaitable<DeviceRecord> display_set_scale(runtime::Runtime& runtime,
                                                       nlohmann::json args) {
    const std::string output = text_option(args, "output");
    const std::string scale = double_text(number_option(args, "scale").value_or(1.0));
    if (output.empty()) {
        co_return device_response(false, "Output name is required");
    }
    std::vector<std::string> change = {"wlr-randr", "--output", output, "--scale", scale};
    const auto run =
        co_await runtime::run_tool(runtime, std::move(change), runtime::k_tool_timeout);
    co_return setting_answer(run, {.success = "Set " + output + " scale to " + scale,
                                   .failure_prefix = "Failed: ",
                                   .runner_error_prefix = "Set scale failed: "});
}

}  // namespace devodiz::commands::display
