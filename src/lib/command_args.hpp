#pragma once

#include "bridge/decoded_args.hpp"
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

using bridge::ArgValue;
using bridge::DecodedArgs;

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
