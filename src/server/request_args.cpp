#include "server/request_args.hpp"

#include "server/http_limits.hpp"

namespace devodiz::server {
namespace {

// Bracket depth outside strings; checked before parsing so no deep value is ever built.
bool nesting_within_limit(std::string_view text) {
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > k_max_args_depth) {
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace

nlohmann::json parse_args(std::string_view body) {
    if (!nesting_within_limit(body)) {
        return nlohmann::json::object();
    }
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        return nlohmann::json::object();
    }
    return parsed;
}

}  // namespace devodiz::server
