#include "browser/registry.hpp"

#include "browser/browser_label.hpp"
#include "browser/browser_views.hpp"

#include <algorithm>

namespace devodiz::browser {

constexpr double k_min_zoom = 0.25;
constexpr double k_max_zoom = 5.0;

bridge::CommandResult browser_zoom(const bridge::CommandCall& call) {
    const std::string& label = call.args.text("label");
    if (auto ok = check_browser_label(label); !ok) {
        return std::unexpected(std::string(ok.error()));
    }
    auto open = find_browser_view(call.app, label);
    if (!open) {
        return std::unexpected(std::string(k_not_open_text));
    }
    const double factor = std::clamp(call.args.f64("factor"), k_min_zoom, k_max_zoom);
    webkit_web_view_set_zoom_level(open->view->view(), factor);
    return nlohmann::ordered_json();
}

}  // namespace devodiz::browser
