#pragma once

// How every device command reads its options out of its one JSON value `args`. An option is
// read only from the JSON kind it is meant to have and never converted: a value of another
// kind, or an `args` that is not an object, counts as absent.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace devodiz::commands {

/// The member `key` of `args` of whatever kind, or nullptr.
inline const nlohmann::json* find_option(const nlohmann::json& args, std::string_view key) {
    if (!args.is_object()) {
        return nullptr;
    }
    const auto found = args.find(key);
    return found == args.end() ? nullptr : &*found;
}

/// The text option `key` as sent (not trimmed, not folded); the empty text when absent.
inline std::string text_option(const nlohmann::json& args, std::string_view key) {
    const nlohmann::json* value = find_option(args, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

/// The JSON bool option `key`.
inline std::optional<bool> bool_option(const nlohmann::json& args, std::string_view key) {
    const nlohmann::json* value = find_option(args, key);
    return value && value->is_boolean() ? std::optional<bool>(value->get<bool>()) : std::nullopt;
}

/// The integer option `key`: a number written without fraction or exponent, within the signed
/// 64-bit range. (The parser keeps numbers with a fraction or an exponent as floats, and
/// integers beyond 64 bits too; a non-negative integer comes as unsigned.)
inline std::optional<std::int64_t> integer_option(const nlohmann::json& args,
                                                  std::string_view key) {
    const nlohmann::json* value = find_option(args, key);
    if (!value || !value->is_number_integer()) {
        return std::nullopt;
    }
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(u);
    }
    return value->get<std::int64_t>();
}

/// The number option `key`, any JSON number, as the nearest double.
inline std::optional<double> number_option(const nlohmann::json& args, std::string_view key) {
    const nlohmann::json* value = find_option(args, key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    return value->get<double>();
}

}  // namespace devodiz::commands
