#include "commands/bluetooth/bluetooth_args.hpp"

#include "commands/device_options.hpp"
#include "commands/linux_native/bluez/letter_case.hpp"

#include <algorithm>
#include <cstdint>

namespace devodiz::commands::bluetooth {

std::optional<bool> requested_power(const nlohmann::json& args) {
    const auto* state = find_option(args, "state");
    if (!state || !state->is_string()) {
        return std::nullopt;
    }
    const std::string word = linux_native::bluez::unicode_lower(state->get<std::string>());
    if (word == "on") {
        return true;
    }
    if (word == "off") {
        return false;
    }
    return std::nullopt;
}

std::chrono::seconds scan_wait(const nlohmann::json& args) {
    const auto* timeout = find_option(args, "timeout");
    // The parser keeps 5.0 and 5e0 as floating-point numbers, so only integers written as such
    // get here.
    if (!timeout || !timeout->is_number_integer()) {
        return k_scan_default;
    }
    if (timeout->is_number_unsigned()) {
        const auto seconds = timeout->get<std::uint64_t>();
        if (seconds < static_cast<std::uint64_t>(k_scan_shortest.count())) {
            return k_scan_shortest;
        }
        if (seconds > static_cast<std::uint64_t>(k_scan_longest.count())) {
            return k_scan_longest;
        }
        return std::chrono::seconds(seconds);
    }
    const auto seconds = timeout->get<std::int64_t>();
    if (seconds < 0) {
        return k_scan_default;
    }
    return std::clamp(std::chrono::seconds(seconds), k_scan_shortest, k_scan_longest);
}

std::string mac_text(const nlohmann::json& args) {
    return text_option(args, "mac");
}

bool name_given(const nlohmann::json& args) {
    return !text_option(args, "name").empty();
}

}  // namespace devodiz::commands::bluetooth
