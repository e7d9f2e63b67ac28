#include "framework/event_name.hpp"

namespace devodiz::framework {

std::expected<void, std::string> validate_event_name(std::string_view name) {
    if (name.empty()) {
        return std::unexpected("Event name must not be empty");
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '/' || c == ':' || c == '_';
        if (!ok) {
            return std::unexpected(
                "Event name must include only alphanumeric characters, `-`, `/`, "
                "`:` and `_`");
        }
    }
    return {};
}

}  // namespace devodiz::framework
