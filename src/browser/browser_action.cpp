#include "browser/registry.hpp"

#include "browser/browser_label.hpp"
#include "browser/browser_views.hpp"

namespace devodiz::browser {

bridge::CommandResult browser_action(const bridge::CommandCall& call) {
    const std::string& label = call.args.text("label");
    if (auto ok = check_browser_label(label); !ok) {
        return std::unexpected(std::string(ok.error()));
    }
    auto open = find_browser_view(call.app, label);
    if (!open) {
        return std::unexpected(std::string(k_not_open_text));
    }
    // JSON is a JavaScript expression; nlohmann::json writes object keys in sorted order.
    const nlohmann::json action = call.args.value("action");
    const std::string script =
        "window.__tarni && window.__tarni.action(" +
        action.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ");";
    evaluate_in_page_world(*open->view, script);
    return nlohmann::ordered_json();
}

}  // namespace devodiz::browser
