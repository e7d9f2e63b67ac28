#include "agent_client/request_check.hpp"

namespace devodiz::agent_client {
namespace {

bool is_token_char(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        return true;
    }
    constexpr std::string_view k_marks = "!#$%&'*+-.^_`|~";
    return k_marks.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::expected<void, std::string> check_method(std::string_view method) {
    if (method.empty()) {
        return std::unexpected("invalid HTTP method: it is empty");
    }
    for (const char c : method) {
        if (!is_token_char(static_cast<unsigned char>(c))) {
            return std::unexpected(
                "invalid HTTP method: only letters, digits and !#$%&'*+-.^_`|~ are allowed");
        }
    }
    return {};
}

std::expected<void, std::string> check_endpoint(std::string_view endpoint) {
    if (!endpoint.starts_with('/')) {
        return std::unexpected("invalid endpoint: it must start with \"/\"");
    }
    for (const char c : endpoint) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7F) {
            return std::unexpected(
                "invalid endpoint: control characters, spaces and non-ASCII bytes are not "
                "allowed");
        }
    }
    return {};
}

}  // namespace devodiz::agent_client
