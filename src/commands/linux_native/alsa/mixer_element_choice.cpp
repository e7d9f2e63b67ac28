#include "commands/linux_native/alsa/mixer_element_choice.hpp"

#include <algorithm>

namespace devodiz::commands::linux_native::alsa {
namespace {

template <class IsPreferred>
std::optional<std::size_t> choose(std::span<const std::string> names, IsPreferred is_preferred) {
    if (names.empty()) {
        return std::nullopt;
    }
    const auto preferred = std::ranges::find_if(names, is_preferred);
    return preferred == names.end() ? 0 : static_cast<std::size_t>(preferred - names.begin());
}

}  // namespace

std::optional<std::size_t> choose_playback_element(std::span<const std::string> names) {
    return choose(names, [](const std::string& name) { return name == "Master"; });
}

std::optional<std::size_t> choose_capture_element(std::span<const std::string> names) {
    return choose(names,
                  [](const std::string& name) { return name == "Capture" || name == "Mic"; });
}

}  // namespace devodiz::commands::linux_native::alsa
