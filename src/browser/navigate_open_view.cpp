#include "browser/navigate_open_view.hpp"

#include "browser/browser_label.hpp"
#include "browser/browser_views.hpp"

namespace devodiz::browser {

bridge::CommandResult navigate_open_view(const framework::AppHandle& app, const std::string& label,
                                         const std::string& url) {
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

}  // namespace devodiz::browser
