#include "commands/maps/registry.hpp"

#include "commands/maps/download_offline_map.hpp"

namespace devodiz::commands::maps {

void register_maps_commands(DeviceCommandTable& table) {
    table.emplace("download_offline_map", download_offline_map);
}

}  // namespace devodiz::commands::maps
