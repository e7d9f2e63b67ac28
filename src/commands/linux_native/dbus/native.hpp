#pragma once

#include "commands/device_record.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace devodiz::commands::linux_native::dbus {

/// The result of an access-layer operation (D-Bus and ALSA). It never leaves the process; a
/// command moves its three fields unchanged into its own record.
struct Native {
    bool success = false;
    std::string message;
    std::optional<nlohmann::json> data;

    static Native ok(std::string message, std::optional<nlohmann::json> data = std::nullopt) {
        return {true, std::move(message), std::move(data)};
    }
    static Native err(std::string message) { return {false, std::move(message), std::nullopt}; }

    /// The device response record with the same three fields.
    DeviceRecord to_record() const { return device_response(success, message, data); }
};

}  // namespace devodiz::commands::linux_native::dbus
