#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace devodiz::commands::linux_native::mpris {

/// A media key: the word a caller sends and the method of "org.mpris.MediaPlayer2.Player" it
/// calls.
struct MediaAction {
    std::string_view word;
    std::string_view method;
};

/// The accepted actions, in the order the refusal message lists them.
inline constexpr std::array<MediaAction, 5> k_media_actions{{
    {"play", "Play"},
    {"pause", "Pause"},
    {"toggle", "PlayPause"},
    {"next", "Next"},
    {"previous", "Previous"},
}};

/// The action whose word is exactly `word` (lowercase), if any.
constexpr std::optional<MediaAction> find_media_action(std::string_view word) {
    for (const MediaAction& action : k_media_actions) {
        if (action.word == word) {
            return action;
        }
    }
    return std::nullopt;
}

}  // namespace devodiz::commands::linux_native::mpris
