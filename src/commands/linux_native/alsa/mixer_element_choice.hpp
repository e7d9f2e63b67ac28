#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace devodiz::commands::linux_native::alsa {

/// Which of the mixer's elements that have a playback volume (their names in the mixer's own
/// order) serves as the output: the first named exactly "Master", else the first; none when
/// the list is empty.
std::optional<std::size_t> choose_playback_element(std::span<const std::string> names);

/// The same for elements with a capture volume: the first named exactly "Capture" or "Mic"
/// (neither outranks the other), else the first; none when the list is empty.
std::optional<std::size_t> choose_capture_element(std::span<const std::string> names);

}  // namespace devodiz::commands::linux_native::alsa
