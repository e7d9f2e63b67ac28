#include "browser/registry.hpp"

#include "browser/browser_label.hpp"
#include "browser/browser_views.hpp"
#include "browser/overlay_layer.hpp"

namespace devodiz::browser {

bridge::CommandResult browser_show(const bridge::CommandCall& call) {
    const std::string& label = call.args.text("label");
    if (auto ok = check_browser_label(label); !ok) {
        return std::unexpected(std::string(ok.error()));
    }
    auto open = find_browser_view(call.app, label);
    if (!open) {
        return std::unexpected(std::string(k_not_open_text));
    }
    set_view_visible(open->view->widget(), call.args.boolean("visible"));
    return nlohmann::ordered_json();
}

}  // namespace devodiz::browser
