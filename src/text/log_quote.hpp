#pragma once

#include <string>
#include <string_view>

namespace devodiz::text {

/// `text` between double quotes for a log line, with backslash escapes for the double quote,
/// the backslash and control characters (\n, \r, \t, \0, else \u{hex}).
std::string log_quote(std::string_view text);

/// `text` as it stands in a log line without quotes: the backslash and control characters
/// escaped as `log_quote` does, so that outside text can neither end the line nor send the
/// terminal escape codes; every other byte as it is.
std::string log_escape(std::string_view text);

}  // namespace devodiz::text
