#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace devodiz::commands {

/// The answer of a device command, kept in declaration order. The interface receives it in that
/// order (`command_json`); the shell API writes every object with its keys sorted (`api_text`).
class DeviceRecord {
  public:
    explicit DeviceRecord(nlohmann::ordered_json fields) : fields_(std::move(fields)) {}

    /// The record as the command bridge answers it: keys in declaration order.
    const nlohmann::ordered_json& command_json() const { return fields_; }
    /// The record as the shell API answers it: compact, every object's keys in ascending byte
    /// order, non-ASCII text unescaped.
    std::string api_text() const;

  private:
    nlohmann::ordered_json fields_;
};

/// `NetworkResponse`, `BluetoothResponse`, `DisplayResponse`, `WindowResponse`, `AudioResponse`,
/// `HealthResponse`: success, message and data (left out when absent). Objects inside `data`
/// have their keys sorted on both paths.
DeviceRecord device_response(bool success, std::string message,
                             std::optional<nlohmann::json> data = std::nullopt);

/// `PowerResponse`: success and message only.
DeviceRecord power_response(bool success, std::string message);

}  // namespace devodiz::commands
