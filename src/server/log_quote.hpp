#pragma once

#include <string>
#include <string_view>

namespace devodiz::server {

/// `text` between double quotes for a log line, with backslash escapes for the double quote,
/// the backslash and control characters (\n, \r, \t, \0, else \u{hex}).
std::string log_quote(std::string_view text);

}  // namespace devodiz::server
