#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace devodiz::commands::window_tools {

/// `query` as given (not trimmed, not folded); empty when `args` is no object or the option is
/// absent or no text.
std::string query_option(const nlohmann::json& args);

/// Whether `region` asks for the one supported region: absent or not text counts as
/// "maximize"; text must be exactly "maximize".
bool region_is_maximize(const nlohmann::json& args);

}  // namespace devodiz::commands::window_tools
