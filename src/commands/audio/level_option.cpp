#include "commands/audio/level_option.hpp"

#include "commands/device_options.hpp"
#include "commands/linux_native/alsa/alsa_level.hpp"

namespace devodiz::commands::audio {
namespace {

constexpr std::int64_t k_default_level = 50;  // percent

}  // namespace

std::int64_t level_option(const nlohmann::json& args) {
    return linux_native::alsa::clamp_level(integer_option(args, "level").value_or(k_default_level));
}

}  // namespace devodiz::commands::audio
