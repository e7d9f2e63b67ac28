#include "commands/network/network_args.hpp"

#include "text/ascii_case.hpp"

namespace devodiz::commands::network {
namespace {

const nlohmann::json* member(const nlohmann::json& args, const char* key) {
    if (!args.is_object()) {
        return nullptr;
    }
    auto found = args.find(key);
    return found == args.end() ? nullptr : &*found;
}

}  // namespace

std::optional<bool> requested_radio(const nlohmann::json& args) {
    if (const auto* enable = member(args, "enable"); enable && enable->is_boolean()) {
        return enable->get<bool>();
    }
    const auto* state = member(args, "state");
    if (!state || !state->is_string()) {
        return std::nullopt;
    }
    const std::string word = text::ascii_lower(state->get<std::string>());
    if (word == "on") {
        return true;
    }
    if (word == "off") {
        return false;
    }
    return std::nullopt;
}

bool rescan_requested(const nlohmann::json& args) {
    const auto* rescan = member(args, "rescan");
    return rescan && rescan->is_boolean() ? rescan->get<bool>() : true;
}

std::optional<std::string> ssid_argument(const nlohmann::json& args) {
    const auto* ssid = member(args, "ssid");
    if (!ssid || !ssid->is_string() || ssid->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return ssid->get<std::string>();
}

std::string password_argument(const nlohmann::json& args) {
    const auto* password = member(args, "password");
    return password && password->is_string() ? password->get<std::string>() : std::string();
}

}  // namespace devodiz::commands::network
