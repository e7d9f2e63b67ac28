#pragma once

#include "commands/device_record.hpp"

#include <optional>
#include <string>

namespace devodiz::commands::maps {

/// `MapsDownloadResult`: success, message, and on success the stored file's path and the area.
/// Absent fields are left out.
struct MapsDownloadResult {
    bool success = false;
    std::string message;
    std::optional<std::string> path;
    std::optional<std::string> area;

    /// The record in the order success, message, path, area.
    DeviceRecord record() const;
};

/// A failure record: `success` false and the message, nothing else.
MapsDownloadResult err(std::string message);

}  // namespace devodiz::commands::maps
