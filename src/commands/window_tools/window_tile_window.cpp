#include "commands/window_tools/registry.hpp"

#include "commands/window_tools/window_options.hpp"
#include "commands/window_tools/wlrctl.hpp"

namespace devodiz::commands::window_tools {

// Maximises the window whose title matches `query`; `region` must be "maximize" (or absent).
// Answers "Query required" first, then the unsupported-region text without running a tool.
DeviceTask window_tile_window(DeviceContext context, nlohmann::json args) {
    const std::string query = query_option(args);
    if (query.empty()) {
        co_return device_response(false, "Query required");
    }
    if (!region_is_maximize(args)) {
        co_return device_response(false,
                                  "Tiling to specific regions requires ydotool or custom IPC");
    }
    std::vector<std::string> maximize = {"maximize", match_argument("title:", query)};
    const runtime::ToolReport run =
        co_await run_wlrctl_toplevel(context.runtime, std::move(maximize));
    if (!run.success) {
        co_return device_response(false, "Failed to tile window: " + run.err);
    }
    co_return device_response(true, "Maximized window");
}

}  // namespace devodiz::commands::window_tools
