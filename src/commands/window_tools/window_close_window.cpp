#include "commands/window_tools/registry.hpp"

#include "commands/window_tools/window_options.hpp"
#include "commands/window_tools/wlrctl.hpp"

namespace devodiz::commands::window_tools {

// Closes the window whose title matches `query` (no second try by app id). Answers "Query
// required" for an empty query and "Failed to close window: <stderr>" when the tool fails.
DeviceTask window_close_window(DeviceContext context, nlohmann::json args) {
    const std::string query = query_option(args);
    if (query.empty()) {
        co_return device_response(false, "Query required");
    }
    std::vector<std::string> close = {"close", match_argument("title:", query)};
    const runtime::ToolReport run = co_await run_wlrctl_toplevel(context.runtime, std::move(close));
    if (!run.success) {
        co_return device_response(false, "Failed to close window: " + run.err);
    }
    co_return device_response(true, "Closed window matching '" + query + "'");
}

}  // namespace devodiz::commands::window_tools
