#include "lib/command_args.hpp"

#include <limits>

namespace devodiz::lib {
namespace {

using nlohmann::json;

std::string_view expected_name(ArgType type) {
    switch (type) {
        case ArgType::Text:
        case ArgType::OptionalText:
            return "a string";
        case ArgType::Bool:
            return "a boolean";
        case ArgType::U32:
            return "u32";
        case ArgType::U16:
            return "u16";
        case ArgType::I32:
            return "i32";
        case ArgType::F32:
            return "f32";
        case ArgType::F64:
            return "f64";
        case ArgType::Json:
            return "any value";
        case ArgType::Channel:
            return "a channel";
    }
    return "a value";
}

/// How a decoder names the JSON it was given.
std::string unexpected_name(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "integer `" + value.dump() + "`";
        case json::value_t::number_float: {
            std::string number = value.dump();
            if (number.find_first_of(".eE") == std::string::npos) {
                number += ".0";
            }
            return "floating point `" + number + "`";
        }
        case json::value_t::string:
            return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
        case json::value_t::array:
            return "sequence";
        case json::value_t::object:
            return "map";
        case json::value_t::binary:
            return "byte array";
        case json::value_t::discarded:
            break;
    }
    return "unknown value";
}

std::string invalid_type(ArgType type, const json& value) {
    return "invalid type: " + unexpected_name(value) + ", expected " +
           std::string(expected_name(type));
}

std::string invalid_value(ArgType type, const json& value) {
    return "invalid value: " + unexpected_name(value) + ", expected " +
           std::string(expected_name(type));
}

/// Integers of either signedness; nothing for other JSON (floats included: 1.0 is no integer).
std::optional<std::string> check_integer(ArgType type, const json& value, std::int64_t low,
                                         std::uint64_t high) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= high ? std::nullopt
                                                  : std::optional(invalid_value(type, value));
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        const bool fits = n >= low && (n < 0 || static_cast<std::uint64_t>(n) <= high);
        return fits ? std::nullopt : std::optional(invalid_value(type, value));
    }
    return invalid_type(type, value);
}

ArgValue convert(ArgType type, const json& value) {
    // The alternative is named each time: json converts to and from nearly everything.
    switch (type) {
        case ArgType::Text:
            return ArgValue(std::in_place_type<std::string>, value.get<std::string>());
        case ArgType::OptionalText:
            return value.is_null() ? ArgValue(std::in_place_type<std::optional<std::string>>)
                                   : ArgValue(std::in_place_type<std::optional<std::string>>,
                                              value.get<std::string>());
        case ArgType::Bool:
            return ArgValue(std::in_place_type<bool>, value.get<bool>());
        case ArgType::U32:
            return ArgValue(std::in_place_type<std::uint32_t>,
                            static_cast<std::uint32_t>(value.get<std::uint64_t>()));
        case ArgType::U16:
            return ArgValue(std::in_place_type<std::uint16_t>,
                            static_cast<std::uint16_t>(value.get<std::uint64_t>()));
        case ArgType::I32:
            return ArgValue(std::in_place_type<std::int32_t>,
                            static_cast<std::int32_t>(value.get<std::int64_t>()));
        case ArgType::F32:
            return ArgValue(std::in_place_type<float>, static_cast<float>(value.get<double>()));
        case ArgType::F64:
            return ArgValue(std::in_place_type<double>, value.get<double>());
        case ArgType::Json:
        case ArgType::Channel:
            break;
    }
    return ArgValue(std::in_place_type<json>, value);
}

}  // namespace

std::optional<std::string> describe_mismatch(ArgType type, const json& value) {
    switch (type) {
        case ArgType::Text:
            return value.is_string() ? std::nullopt : std::optional(invalid_type(type, value));
        case ArgType::OptionalText:
            return value.is_string() || value.is_null() ? std::nullopt
                                                        : std::optional(invalid_type(type, value));
        case ArgType::Bool:
            return value.is_boolean() ? std::nullopt : std::optional(invalid_type(type, value));
        case ArgType::U32:
            return check_integer(type, value, 0, std::numeric_limits<std::uint32_t>::max());
        case ArgType::U16:
            return check_integer(type, value, 0, std::numeric_limits<std::uint16_t>::max());
        case ArgType::I32:
            return check_integer(type, value, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
        case ArgType::F32:
        case ArgType::F64:
            return value.is_number() ? std::nullopt : std::optional(invalid_type(type, value));
        case ArgType::Json:
        case ArgType::Channel:
            return std::nullopt;
    }
    return std::nullopt;
}

std::expected<DecodedArgs, std::string> decode_command_args(const CommandSpec& table_entry,
                                                            const json& args,
                                                            const DecodeContext& context) {
    const std::string name(table_entry.name);
    auto reject = [&](std::string_view key, const std::string& why) {
        return std::unexpected("invalid args `" + std::string(key) + "` for command `" + name +
                               "`: " + why);
    };
    DecodedArgs decoded;
    for (const ArgSpec& arg : table_entry.args) {
        const std::string key(arg.key);
        const auto found = args.is_object() ? args.find(key) : args.end();
        const bool missing = !args.is_object() || found == args.end();
        if (missing) {
            if (arg.type == ArgType::OptionalText) {
                decoded.add(arg.key, ArgValue(std::in_place_type<std::optional<std::string>>));
                continue;
            }
            return reject(key, "command " + name + " missing required key " + key);
        }
        const json& value = *found;
        if (arg.type == ArgType::Channel) {
            auto channel =
                framework::Channel::from_arg(value, context.delivery, context.webview_label);
            if (!channel) {
                return reject(key, channel.error());
            }
            decoded.add(arg.key,
                        ArgValue(std::in_place_type<framework::Channel>, std::move(*channel)));
            continue;
        }
        if (auto mismatch = describe_mismatch(arg.type, value)) {
            return reject(key, *mismatch);
        }
        decoded.add(arg.key, convert(arg.type, value));
    }
    return decoded;
}

}  // namespace devodiz::lib
