#pragma once

#include <string>
#include <string_view>

namespace devodiz::agent_client {

/// The answer of a forwarded request as the interface reads it: the compact JSON text
/// {"__status":<status>,"__body":"<body>"}, the body decoded as UTF-8 (invalid bytes become
/// U+FFFD) and escaped as a JSON string (short escapes, other controls as lower-case \u00xx,
/// everything else unescaped).
std::string proxy_result_text(unsigned status, std::string_view body_bytes);

}  // namespace devodiz::agent_client
