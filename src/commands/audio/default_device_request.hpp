#pragma once

#include "commands/device_options.hpp"

#include <nlohmann/json.hpp>

#include <string_view>

namespace devodiz::commands::audio {

/// True when `args` is an object whose member `key` is a text of at least one character. The
/// value is not compared with any device: it only picks the answer's wording.
inline bool names_device(const nlohmann::json& args, std::string_view key) {
    return !text_option(args, key).empty();
}

}  // namespace devodiz::commands::audio
