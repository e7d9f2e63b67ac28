#include "commands/window/registry.hpp"

#include "commands/window/window_options.hpp"
#include "commands/window/wlrctl.hpp"

namespace devodiz::commands::window {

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

}  // namespace devodiz::commands::window
