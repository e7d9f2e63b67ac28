#include "commands/device_record.hpp"

namespace devodiz::commands {

std::string DeviceRecord::api_text() const {
    // nlohmann::json keeps object members in a std::map, so converting sorts every level.
    const nlohmann::json sorted = nlohmann::json::parse(fields_.dump());
    return sorted.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

DeviceRecord device_response(bool success, std::string message,
                             std::optional<nlohmann::json> data) {
    nlohmann::ordered_json fields;
    fields["success"] = success;
    fields["message"] = std::move(message);
    if (data) {
        fields["data"] = nlohmann::ordered_json::parse(data->dump());
    }
    return DeviceRecord(std::move(fields));
}

DeviceRecord power_response(bool success, std::string message) {
    nlohmann::ordered_json fields;
    fields["success"] = success;
    fields["message"] = std::move(message);
    return DeviceRecord(std::move(fields));
}

}  // namespace devodiz::commands
