#include "browser/registry.hpp"

#include "browser/browser_label.hpp"
#include "browser/browser_views.hpp"
#include "browser/placement.hpp"

namespace devodiz::browser {

bridge::CommandResult browser_bounds(const bridge::CommandCall& call) {
    const std::string& label = call.args.text("label");
    if (auto ok = check_browser_label(label); !ok) {
        return std::unexpected(std::string(ok.error()));
    }
    if (!find_browser_view(call.app, label)) {
        return std::unexpected(std::string(k_not_open_text));
    }
    // Placement reports only to the log; the call succeeds at once.
    place_webview(call.app, label,
                  LogicalRect{call.args.f64("x"), call.args.f64("y"), call.args.f64("width"),
                              call.args.f64("height")});
    return nlohmann::ordered_json();
}

}  // namespace devodiz::browser
