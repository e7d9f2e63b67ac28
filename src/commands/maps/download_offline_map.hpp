#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::maps {

/// Downloads the offline archive of the area `args.area_name` (trimmed) into
/// "<app data>/maps/<slug>.pmtiles": geocodes the name to a bounding box, builds the extract's
/// URL from the environment, streams the archive into "<slug>.pmtiles.part" and renames it into
/// place, so an older archive of the area stays whole until the new one is complete. Every
/// failure is a `MapsDownloadResult` with `success` false and leaves no partial file; only a
/// client that cannot be built is an error text. Downloads of one slug run one at a time.
boost::asio::awaitable<DeviceResult> download_offline_map(DeviceContext context,
                                                          nlohmann::json args);

}  // namespace devodiz::commands::maps
