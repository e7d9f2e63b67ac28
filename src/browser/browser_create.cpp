#include "browser/registry.hpp"

#include "browser/browser_label.hpp"
#include "browser/browser_views.hpp"
#include "browser/device_rect.hpp"
#include "browser/main_thread_call.hpp"
#include "browser/navigate_open_view.hpp"
#include "browser/parse_url.hpp"
#include "browser/pending_reads.hpp"
#include "browser/placement.hpp"

namespace devodiz::browser {
namespace {

// Main thread: the open view with this label is reused: navigated, then moved.
bridge::CommandResult reuse(const framework::AppHandle& app, const std::string& label,
                            const std::string& url, const LogicalRect& rect) {
    (void)navigate_open_view(app, label, url);
    place_webview(app, label, rect);
    return nlohmann::ordered_json(url);
}

bridge::CommandResult create_on_main(const framework::AppHandle& app, const std::string& label,
                                     const std::string& url, const LogicalRect& rect,
                                     const std::shared_ptr<PendingReads>& reads) {
    if (find_browser_view(app, label)) {
        return reuse(app, label, url, rect);
    }
    framework::Window* window = host_window(app);
    if (!window) {
        return std::unexpected(std::string("no window found"));
    }
    auto added =
        add_browser_view(*window, label, url, round_to_int32(rect.x), round_to_int32(rect.y),
                         round_to_int32(rect.width), round_to_int32(rect.height), reads);
    if (!added) {
        if (added.error().find("already exists") != std::string::npos) {
            return reuse(app, label, url, rect);
        }
        return std::unexpected("add_child failed: " + added.error());
    }
    place_webview(app, label, rect);
    return nlohmann::ordered_json(url);
}

}  // namespace

boost::asio::awaitable<bridge::CommandResult> browser_create(bridge::CommandCall call) {
    const std::string& label = call.args.text("label");
    if (auto ok = check_browser_label(label); !ok) {
        co_return std::unexpected(std::string(ok.error()));
    }
    auto url = parse_url(call.args.text("url"));
    if (!url) {
        co_return std::unexpected(std::move(url.error()));
    }
    auto reads = call.app.state<PendingReads>();
    if (!reads) {
        co_return std::unexpected(std::string(k_unavailable_text));
    }
    const LogicalRect rect{call.args.f64("x"), call.args.f64("y"), call.args.f64("width"),
                           call.args.f64("height")};
    auto step = [app = call.app, label, href = *url, rect, reads]() {
        return create_on_main(app, label, href, rect, reads);
    };
    co_return co_await on_main_thread(std::move(step));
}

}  // namespace devodiz::browser
