#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::maps {

/// The offline map download, reached only through the shell API.
// clang-format off
#define DEVODIZ_MAPS_COMMANDS(row)                       \
    row(download_offline_map, "download_offline", false)
// clang-format on

DEVODIZ_MAPS_COMMANDS(DEVODIZ_DEVICE_HANDLER)
inline constexpr DeviceRow k_rows[] = {DEVODIZ_MAPS_COMMANDS(DEVODIZ_DEVICE_ROW)};
inline constexpr DeviceArea k_area{"maps", "", k_rows};

}  // namespace devodiz::commands::maps
