#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::browser {

/// An absolute URL of one of the special schemes (http, https, ws, wss, ftp, file), parsed and
/// serialized as the WHATWG URL Standard does without a base URL.
struct UrlParts {
    std::string scheme;  // lower case, without the ":"
    std::string href;    // the serialization
};

/// Parses `input` as an absolute URL. Schemes outside the special ones are not parsed: their
/// name comes back in `scheme` with an empty `href`, for the caller to refuse. On failure the
/// error is the validation error's short description ("relative URL without a base",
/// "empty host", "invalid port number", …).
std::expected<UrlParts, std::string> parse_absolute_url(std::string_view input);

}  // namespace devodiz::browser
