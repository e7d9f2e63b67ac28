#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devodiz::browser {

/// A page's answer to one read, as the page script posts it: {"id": <read id>, "data": …}.
struct ReadReply {
    std::uint64_t id = 0;
    std::string text;  // `data` as compact JSON with every object's keys sorted; "null" without
};

/// The reply in `message`, or nothing when the message is not a JSON object or its `id` is not
/// a non-negative integer of 64 bits written without fraction or exponent.
std::optional<ReadReply> parse_read_reply(std::string_view message);

}  // namespace devodiz::browser
