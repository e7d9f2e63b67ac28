#include "browser/browser_commands.hpp"

#include "browser/browser_label.hpp"
#include "browser/browser_views.hpp"
#include "browser/main_thread_call.hpp"
#include "browser/parse_url.hpp"

namespace devodiz::browser {

commands::CommandResult navigate_open_view(const framework::AppHandle& app,
                                           const std::string& label, const std::string& url) {
    auto open = find_browser_view(app, label);
    if (!open) {
        return std::unexpected(std::string(k_not_open_text));
    }
    // A native load: neither a busy page nor one that objects to being left can hold it.
    open->view->load(url);
    nlohmann::json event = {{"label", label}, {"url", url}};
    (void)app.emit("browser://navigated", event);  // a failed emit changes nothing here
    return nlohmann::ordered_json(url);
}

boost::asio::awaitable<commands::CommandResult> browser_navigate(commands::CommandCall call) {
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
