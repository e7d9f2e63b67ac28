#include "commands/window_tools/registry.hpp"

#include "commands/window_tools/window_options.hpp"
#include "commands/window_tools/wlrctl.hpp"

namespace devodiz::commands::window_tools {

// Focuses the window whose title matches `query`, else the one whose app id does. Answers
// "Query required" for an empty query, and the second run's standard error when both fail.
DeviceTask window_focus_window(DeviceContext context, nlohmann::json args) {
    const std::string query = query_option(args);
    if (query.empty()) {
        co_return device_response(false, "Query required");
    }
    std::vector<std::string> focus_title = {"focus", match_argument("title:", query)};
    const runtime::ToolReport by_title =
        co_await run_wlrctl_toplevel(context.runtime, std::move(focus_title));
    if (by_title.success) {
        co_return device_response(true, "Focused window matching '" + query + "'");
    }
    // Whatever made the first run fail, only the second run's reason is told.
    std::vector<std::string> focus_app_id = {"focus", match_argument("app_id:", query)};
    const runtime::ToolReport by_app_id =
        co_await run_wlrctl_toplevel(context.runtime, std::move(focus_app_id));
    if (by_app_id.success) {
        co_return device_response(true, "Focused app_id matching '" + query + "'");
    }
    co_return device_response(false, "Failed to focus window: " + by_app_id.err);
}

}  // namespace devodiz::commands::window_tools
