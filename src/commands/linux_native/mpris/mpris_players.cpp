#include "commands/linux_native/mpris/mpris_players.hpp"

#include <algorithm>
#include <string_view>

namespace devodiz::commands::linux_native::mpris {

std::vector<std::string> rank_media_players(std::span<const std::string> bus_names) {
    constexpr std::string_view k_prefix = "org.mpris.MediaPlayer2.";
    std::vector<std::string> players;
    for (const std::string& name : bus_names) {
        if (name.starts_with(k_prefix)) {
            players.push_back(name);
        }
    }
    std::ranges::stable_partition(
        players, [](const std::string& name) { return name.find("playerctld") != name.npos; });
    return players;
}

}  // namespace devodiz::commands::linux_native::mpris
