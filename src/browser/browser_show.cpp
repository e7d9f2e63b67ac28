#include "browser/browser_commands.hpp"

#include "browser/browser_label.hpp"
#include "browser/browser_views.hpp"

namespace devodiz::browser {

lib::CommandResult browser_show(const lib::CommandCall& call) {
    const std::string& label = call.args.text("label");
    if (auto ok = check_browser_label(label); !ok) {
        return std::unexpected(std::string(ok.error()));
    }
    auto open = find_browser_view(call.app, label);
    if (!open) {
        return std::unexpected(std::string(k_not_open_text));
    }
    if (call.args.boolean("visible")) {
        gtk_widget_show(open->view->widget());
    } else {
        gtk_widget_hide(open->view->widget());
    }
    return nlohmann::ordered_json();
}

}  // namespace devodiz::browser
