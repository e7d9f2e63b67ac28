#include "commands/audio/level_option.hpp"

#include "commands/linux_native/alsa_level.hpp"

#include <limits>

namespace devodiz::commands::audio {
namespace {

constexpr std::int64_t k_default_level = 50;  // percent

std::int64_t integer_or_default(const nlohmann::json& args) {
    if (!args.is_object()) {
        return k_default_level;
    }
    const auto found = args.find("level");
    if (found == args.end()) {
        return k_default_level;
    }
    // The parser keeps numbers written with a fraction or an exponent as floats, and integers
    // beyond 64 bits as floats too; a non-negative integer comes as unsigned.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? static_cast<std::int64_t>(value)
                   : k_default_level;
    }
    if (found->is_number_integer()) {
        return found->get<std::int64_t>();
    }
    return k_default_level;
}

}  // namespace

std::int64_t level_option(const nlohmann::json& args) {
    return linux_native::clamp_level(integer_or_default(args));
}

}  // namespace devodiz::commands::audio
