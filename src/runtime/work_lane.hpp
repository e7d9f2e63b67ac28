#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace devodiz::runtime {

/// Blocking work is placed by what it waits on. Each lane is a pool of threads of its own, so a
/// peer that hangs holds at most its lane's threads: the pages, the other device areas and the
/// plugins go on being served while it recovers or its deadline passes.
enum class Lane : std::size_t {
    pages,              // the app scheme: the application's own pages, from memory
    assets,             // `asset:`: local files, which may sit on a slow or dead mount
    network,            // NetworkManager on the system bus
    bluetooth,          // BlueZ queries on the system bus
    bluetooth_actions,  // BlueZ pairings, connections and removals, which wait on the device
    backlight,          // the sysfs backlight attributes
    logind,             // logind on the system bus (brightness through the session)
    media,              // MPRIS players on the session bus
    audio,              // the ALSA mixer and card lists
    files,              // the file-system and opener plugins
    http,               // the HTTP plugin's transfers
    downloads,          // map downloads and their files
    updater,            // update checks, downloads and installs
    general,            // everything else (name lookups, the notification bus, test hooks)
    count,
};

inline constexpr std::size_t k_lane_count = static_cast<std::size_t>(Lane::count);

/// How each lane is named in the text of a refusal.
inline constexpr std::array<std::string_view, k_lane_count> k_lane_names = {
    "page",  "asset", "network", "Bluetooth", "Bluetooth action", "backlight", "logind",
    "media", "audio", "file",    "HTTP",      "download",         "updater",   "general",
};

inline constexpr std::string_view lane_name(Lane lane) {
    return k_lane_names[static_cast<std::size_t>(lane)];
}

}  // namespace devodiz::runtime
