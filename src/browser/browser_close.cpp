#include "browser/registry.hpp"

#include "browser/browser_label.hpp"
#include "browser/browser_views.hpp"
#include "browser/placement.hpp"

namespace devodiz::browser {

bridge::CommandResult browser_close(const bridge::CommandCall& call) {
    const std::string& label = call.args.text("label");
    if (auto ok = check_browser_label(label); !ok) {
        return std::unexpected(std::string(ok.error()));
    }
    auto open = find_browser_view(call.app, label);
    if (!open) {
        return nlohmann::ordered_json();  // closing what is not open changes nothing
    }
    if (!open->window->remove_child_webview(label)) {
        return std::unexpected(std::string(k_not_open_text));
    }
    schedule_layer_cleanup(call.app);
    return nlohmann::ordered_json();
}

}  // namespace devodiz::browser
