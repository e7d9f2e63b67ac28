#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::agent_client {

/// Accepts an HTTP method token ("GET", "PURGE", any case); anything else would corrupt the
/// request line. On failure the error says why.
std::expected<void, std::string> check_method(std::string_view method);

/// Accepts a request target made of a path and query: it starts with "/" and holds no control
/// character, space or non-ASCII byte (a CR or LF would let the text inject headers).
std::expected<void, std::string> check_endpoint(std::string_view endpoint);

}  // namespace devodiz::agent_client
