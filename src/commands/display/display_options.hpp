#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devodiz::commands::display {

// Options are read only from the JSON kind they are meant to have and never converted: a value
// of another kind, or an `args` that is not an object, counts as absent.

/// The text option `key`; the empty text when absent.
std::string text_option(const nlohmann::json& args, std::string_view key);

/// The integer option `key`: a number written without fraction or exponent, within the signed
/// 64-bit range.
std::optional<std::int64_t> integer_option(const nlohmann::json& args, std::string_view key);

/// The number option `key`, any JSON number, as the nearest double.
std::optional<double> number_option(const nlohmann::json& args, std::string_view key);

}  // namespace devodiz::commands::display
