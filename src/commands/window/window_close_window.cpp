#include "commands/window/window_close_window.hpp"

#include "commands/window/window_options.hpp"
#include "commands/window/wlrctl.hpp"

namespace devodiz::commands::window {

boost::asio::awaitable<DeviceRecord> window_close_window(runtime::Runtime& runtime,
                                                         nlohmann::json args) {
    const std::string query = query_option(args);
    if (query.empty()) {
        co_return device_response(false, "Query required");
    }
    std::vector<std::string> close = {"close", match_argument("title:", query)};
    const runtime::ToolReport run = co_await run_wlrctl_toplevel(runtime, std::move(close));
    if (!run.success) {
        co_return device_response(false, "Failed to close window: " + run.err);
    }
    co_return device_response(true, "Closed window matching '" + query + "'");
}

}  // namespace devodiz::commands::window
