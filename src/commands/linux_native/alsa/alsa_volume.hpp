#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace devodiz::commands::linux_native::alsa {

/// What a read of a mixer element gives.
struct MixerReading {
    std::int64_t level = 0;  // percent, not clamped
    bool muted = false;      // the element's switch is off
};

// The volume and mute of the output ("playback") and the microphone ("capture") element. Each
// call opens the mixer, picks its element, does its work and closes the mixer again; all of
// them block, so they run on the runtime's blocking pool. Every failure is one line of text
// (the mixer cannot be opened, no element has a volume, or an ALSA call failed); a failed call
// changes nothing after the point of its failure.

/// Level and mute state of the output element (channel 0).
std::expected<MixerReading, std::string> alsa_get_playback();
/// Sets all channels of the output element to `level` (clamped to 0..100) and switches them on.
std::expected<void, std::string> alsa_set_playback(std::int64_t level);
/// Flips the output element's switch; the result is true when it is muted now.
std::expected<bool, std::string> alsa_toggle_playback_mute();

/// Level and mute state of the microphone element (channel 0).
std::expected<MixerReading, std::string> alsa_get_capture();
/// Sets all channels of the microphone element to `level` (clamped to 0..100) and switches them
/// on.
std::expected<void, std::string> alsa_set_capture(std::int64_t level);
/// Flips the microphone element's switch; the result is true when it is muted now.
std::expected<bool, std::string> alsa_toggle_capture_mute();

}  // namespace devodiz::commands::linux_native::alsa
