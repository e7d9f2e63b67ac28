#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace devodiz::commands::audio {

/// The option `level` of the set commands, clamped to 0..100. Only a JSON integer that fits a
/// signed 64-bit integer counts; anything else (missing, null, text, 70.0, 37.5, `args` not an
/// object) gives 50.
std::int64_t level_option(const nlohmann::json& args);

}  // namespace devodiz::commands::audio
