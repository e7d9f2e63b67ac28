#include "commands/display/display_options.hpp"

#include <limits>

namespace devodiz::commands::display {
namespace {

const nlohmann::json* member(const nlohmann::json& args, std::string_view key) {
    if (!args.is_object()) {
        return nullptr;
    }
    const auto found = args.find(key);
    return found == args.end() ? nullptr : &*found;
}

}  // namespace

std::string text_option(const nlohmann::json& args, std::string_view key) {
    const nlohmann::json* value = member(args, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::optional<std::int64_t> integer_option(const nlohmann::json& args, std::string_view key) {
    const nlohmann::json* value = member(args, key);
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

std::optional<double> number_option(const nlohmann::json& args, std::string_view key) {
    const nlohmann::json* value = member(args, key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    return value->get<double>();
}

}  // namespace devodiz::commands::display
