#include "commands/device_record.hpp"

namespace devodiz::commands {

std::string DeviceRecord::api_text() const {
    // nlohmann::json keeps object members in a std::map, so converting sorts every level. The
    // intermediate text replaces ill-formed UTF-8 as the final one does, so it cannot throw.
    const nlohmann::json sorted = nlohmann::json::parse(
        fields_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return sorted.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

DeviceRecord device_response(bool success, std::string message,
                             std::optional<nlohmann::json> data) {
    nlohmann::ordered_json fields;
    fields["success"] = success;
    fields["message"] = std::move(message);
    if (data) {
        // Through text: keeps the sorted key order of `data` at every level.
        fields["data"] = nlohmann::ordered_json::parse(
            data->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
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
