#include "commands/window_tools/wlrctl.hpp"

namespace devodiz::commands::window_tools {

boost::asio::awaitable<runtime::ToolReport> run_wlrctl_toplevel(
    runtime::Runtime& runtime, std::vector<std::string> arguments) {
    std::vector<std::string> argv = {"wlrctl", "toplevel"};
    argv.insert(argv.end(), std::make_move_iterator(arguments.begin()),
                std::make_move_iterator(arguments.end()));
    auto report = co_await runtime::run_tool(runtime, std::move(argv), runtime::k_tool_timeout);
    if (!report) {
        // Only an empty vector gives an error, and this one never is.
        co_return runtime::ToolReport{.out = {}, .err = report.error(), .success = false};
    }
    co_return std::move(*report);
}

std::string match_argument(std::string_view prefix, const std::string& query) {
    return std::string(prefix) + query;
}

}  // namespace devodiz::commands::window_tools
