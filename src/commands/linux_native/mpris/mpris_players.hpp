#pragma once

#include <span>
#include <string>
#include <vector>

namespace devodiz::commands::linux_native::mpris {

/// The media players among the session bus's names, in the order to try them: only names that
/// begin with "org.mpris.MediaPlayer2." (byte for byte), those containing "playerctld" first
/// (it forwards to whichever player was active last), each group in the bus's own order.
std::vector<std::string> rank_media_players(std::span<const std::string> bus_names);

}  // namespace devodiz::commands::linux_native::mpris
