#include "browser/registry.hpp"

#include "browser/browser_label.hpp"
#include "browser/main_thread_call.hpp"
#include "browser/navigate_open_view.hpp"
#include "browser/parse_url.hpp"

namespace devodiz::browser {

boost::asio::awaitable<bridge::CommandResult> browser_navigate(bridge::CommandCall call) {
    const std::string& label = call.args.text("label");
    if (auto ok = check_browser_label(label); !ok) {
        co_return std::unexpected(std::string(ok.error()));
    }
    auto url = parse_url(call.args.text("url"));
    if (!url) {
        co_return std::unexpected(std::move(url.error()));
    }
    auto step = [app = call.app, label, href = *url]() {
        return navigate_open_view(app, label, href);
    };
    co_return co_await on_main_thread(std::move(step));
}

}  // namespace devodiz::browser
