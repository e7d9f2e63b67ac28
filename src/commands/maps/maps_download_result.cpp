#include "commands/maps/maps_download_result.hpp"

namespace devodiz::commands::maps {

DeviceRecord MapsDownloadResult::record() const {
    nlohmann::ordered_json fields;
    fields["success"] = success;
    fields["message"] = message;
    if (path) {
        fields["path"] = *path;
    }
    if (area) {
        fields["area"] = *area;
    }
    return DeviceRecord(std::move(fields));
}

MapsDownloadResult err(std::string message) {
    return MapsDownloadResult{.success = false, .message = std::move(message)};
}

}  // namespace devodiz::commands::maps
