#pragma once

// Every area's device command table, in the order the interface lists them. This is the one
// place that names all the areas: the bridge's command table, the shell API's routes and the
// runner's lookup are all made from it.

#include "commands/audio/registry.hpp"
#include "commands/bluetooth/registry.hpp"
#include "commands/device_command.hpp"
#include "commands/display/registry.hpp"
#include "commands/maps/registry.hpp"
#include "commands/network/registry.hpp"
#include "commands/power/registry.hpp"
#include "commands/system_health/registry.hpp"
#include "commands/window_tools/registry.hpp"

namespace devodiz::commands {

inline constexpr DeviceArea k_device_areas[] = {
    network::k_area, bluetooth::k_area, display::k_area,       window_tools::k_area,
    power::k_area,   audio::k_area,     system_health::k_area, maps::k_area,
};

}  // namespace devodiz::commands
