#include "commands/window/window_list_windows.hpp"

#include "commands/window/window_listing.hpp"
#include "commands/window/wlrctl.hpp"

namespace devodiz::commands::window {

boost::asio::awaitable<DeviceRecord> window_list_windows(runtime::Runtime& runtime,
                                                         nlohmann::json) {
    std::vector<std::string> list = {"list"};
    const runtime::ToolReport run = co_await run_wlrctl_toplevel(runtime, std::move(list));
    if (!run.success) {
        co_return device_response(false, "Failed to list windows: " + run.err);
    }
    nlohmann::json entries = window_entries(run.out);
    const std::string message = "Found " + std::to_string(entries.size()) + " windows";
    co_return device_response(true, message, std::move(entries));
}

}  // namespace devodiz::commands::window
