#include "commands/network/network_args.hpp"

#include "commands/device_options.hpp"
#include "text/ascii_case.hpp"

namespace devodiz::commands::network {
std::optional<bool> requested_radio(const nlohmann::json& args) {
    if (const auto enable = bool_option(args, "enable")) {
        return enable;
    }
    const auto* state = find_option(args, "state");
    if (!state || !state->is_string()) {
        return std::nullopt;
    }
    const std::string word = text::ascii_lower(state->get_ref<const std::string&>());
    if (word == "on") {
        return true;
    }
    if (word == "off") {
        return false;
    }
    return std::nullopt;
}

bool rescan_requested(const nlohmann::json& args) {
    return bool_option(args, "rescan").value_or(true);
}

std::optional<std::string> ssid_argument(const nlohmann::json& args) {
    std::string ssid = text_option(args, "ssid");
    if (ssid.empty()) {
        return std::nullopt;
    }
    return ssid;
}

std::string password_argument(const nlohmann::json& args) {
    return text_option(args, "password");
}

}  // namespace devodiz::commands::network
