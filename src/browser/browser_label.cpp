#include "browser/browser_label.hpp"

namespace devodiz::browser {

std::expected<void, std::string_view> check_browser_label(std::string_view label) {
    if (!label.starts_with(k_browser_label_prefix)) {
        return std::unexpected(k_invalid_label_text);
    }
    return {};
}

}  // namespace devodiz::browser
