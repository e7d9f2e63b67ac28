#include "commands/display/display_toggle_output.hpp"

#include "commands/display/display_options.hpp"
#include "commands/display/output_setting_texts.hpp"
#include "commands/display/setting_answer.hpp"
#include "text/ascii_case.hpp"

namespace devodiz::commands::display {

boost::asio::awaitable<DeviceRecord> display_toggle_output(runtime::Runtime& runtime,
                                                           nlohmann::json args) {
    const std::string output = text_option(args, "output");
    const std::string state = text::ascii_lower(text_option(args, "state"));
    const auto argument = switch_argument(state);
    if (!argument) {
        co_return device_response(false, "State must be 'on' or 'off'");
    }
    std::vector<std::string> change = {"wlr-randr", "--output", output, std::string(*argument)};
    const auto run =
        co_await runtime::run_tool(runtime, std::move(change), runtime::k_tool_timeout);
    co_return setting_answer(run, {.success = "Display " + output + " turned " + state,
                                   .failure_prefix = "Toggle failed: ",
                                   .runner_error_prefix = "Toggle output failed: "});
}

}  // namespace devodiz::commands::display
