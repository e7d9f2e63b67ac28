#include "browser/read_reply.hpp"

#include <nlohmann/json.hpp>

namespace devodiz::browser {

std::optional<ReadReply> parse_read_reply(std::string_view message) {
    // nlohmann::json keeps object keys in a sorted map, which is the order the reply needs.
    nlohmann::json payload = nlohmann::json::parse(message, nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) {
        return std::nullopt;
    }
    auto id = payload.find("id");
    if (id == payload.end() || !id->is_number_unsigned()) {
        return std::nullopt;
    }
    ReadReply reply;
    reply.id = id->get<std::uint64_t>();
    auto data = payload.find("data");
    reply.text = data == payload.end()
                     ? "null"
                     : data->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return reply;
}

}  // namespace devodiz::browser
