#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace devodiz::commands::audio {

/// The output's icon: "🔇" when muted, else "🔈" below 33 %, "🔉" below 66 %, "🔊" above.
std::string_view output_icon(std::int64_t level, bool muted);

/// "<icon> Volume: <level>% (muted)", or with an empty suffix (the line then ends in "% ").
std::string volume_message(std::int64_t level, bool muted);
/// "🎤 Mic Volume: <level>% (muted)", or with an empty suffix.
std::string mic_volume_message(std::int64_t level, bool muted);
/// "Volume set to <level>%".
std::string volume_set_message(std::int64_t level);
/// "🎤 Mic volume set to <level>%".
std::string mic_volume_set_message(std::int64_t level);
/// "🔇 Muted" or "🔊 Unmuted".
std::string_view mute_message(bool muted);
/// "🎤 Mic Muted" or "🎤 Mic Unmuted".
std::string_view mic_mute_message(bool muted);

}  // namespace devodiz::commands::audio
