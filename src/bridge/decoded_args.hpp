#pragma once

#include "framework/channel.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace devodiz::bridge {

/// One decoded argument; the alternative follows the parameter's ArgType.
using ArgValue =
    std::variant<std::string, std::optional<std::string>, bool, std::uint32_t, std::uint16_t,
                 std::int32_t, float, double, nlohmann::json, framework::Channel>;

/// The arguments of one call, decoded by the command's table entry. A lookup with a key or type
/// the entry does not have is a fault of the handler's code: it throws std::logic_error, which
/// the dispatcher turns into a rejection.
class DecodedArgs {
  public:
    void add(std::string_view key, ArgValue value) { values_.emplace_back(key, std::move(value)); }

    const std::string& text(std::string_view key) const { return get<std::string>(key); }
    const std::optional<std::string>& optional_text(std::string_view key) const {
        return get<std::optional<std::string>>(key);
    }
    bool boolean(std::string_view key) const { return get<bool>(key); }
    std::uint32_t u32(std::string_view key) const { return get<std::uint32_t>(key); }
    std::uint16_t u16(std::string_view key) const { return get<std::uint16_t>(key); }
    std::int32_t i32(std::string_view key) const { return get<std::int32_t>(key); }
    float f32(std::string_view key) const { return get<float>(key); }
    double f64(std::string_view key) const { return get<double>(key); }
    const nlohmann::json& value(std::string_view key) const { return get<nlohmann::json>(key); }
    const framework::Channel& channel(std::string_view key) const {
        return get<framework::Channel>(key);
    }

    /// The decoded values as JSON, for diagnostics and tests (a channel as "channel:<id>").
    nlohmann::json describe() const;

  private:
    template <class T>
    const T& get(std::string_view key) const;

    std::vector<std::pair<std::string_view, ArgValue>> values_;  // keys point into the table
};

}  // namespace devodiz::bridge
