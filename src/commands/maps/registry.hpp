#pragma once

#include "commands/device_command.hpp"
#include "commands/maps/download_offline_map.hpp"

namespace devodiz::commands::maps {

/// The offline map download, reached only through the shell API.
inline constexpr DeviceRow k_rows[] = {
    {"download_offline_map", download_offline_map, "download_offline", false},
};
inline constexpr DeviceArea k_area{"maps", "", k_rows};

}  // namespace devodiz::commands::maps
