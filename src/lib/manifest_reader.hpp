#pragma once

#include "framework/config.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::lib {

/// Reads the application's configuration from a manifest text: identity, windows, the
/// local-file scheme's scope and the plugins' settings. On failure the error says what is
/// missing or malformed, and nothing is built.
std::expected<framework::AppConfig, std::string> read_manifest(std::string_view manifest_json);

}  // namespace devodiz::lib
