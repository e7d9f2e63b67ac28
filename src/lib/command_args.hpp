#pragma once

#include "framework/channel.hpp"
#include "lib/command_table.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace devodiz::framework {
class DeliveryQueue;
}

namespace devodiz::lib {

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

/// What decoding a Channel needs: the delivery queue and the web view the call came from.
struct DecodeContext {
    std::weak_ptr<framework::DeliveryQueue> delivery;
    std::string webview_label;
};

/// The decoder's description of a value that does not fit `type`, in the usual wording of JSON
/// decoders ("invalid type: string \"x\", expected u32", "invalid value: integer `-1`, expected
/// u32"); nothing when it fits. Channels are checked by decode_command_args.
std::optional<std::string> describe_mismatch(ArgType type, const nlohmann::json& value);

/// Decodes `args` (the call's object) by the table entry: each parameter in table order from
/// its key, stopping at the first failure. Unknown keys are ignored. The error is the whole
/// rejection text: "invalid args `{key}` for command `{name}`: " and what went wrong.
std::expected<DecodedArgs, std::string> decode_command_args(const CommandSpec& table_entry,
                                                            const nlohmann::json& args,
                                                            const DecodeContext& context);
/// The same, moving texts out of `args` instead of copying them, for a call whose arguments are
/// not read again: a pasted megabyte is then not copied once more on the main thread.
std::expected<DecodedArgs, std::string> decode_command_args(const CommandSpec& table_entry,
                                                            nlohmann::json&& args,
                                                            const DecodeContext& context);

}  // namespace devodiz::lib
