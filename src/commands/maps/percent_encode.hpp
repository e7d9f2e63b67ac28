#pragma once

#include <string>
#include <string_view>

namespace devodiz::commands::maps {

/// `text`'s UTF-8 bytes with every byte outside RFC 3986's unreserved set (letters, digits,
/// "-", ".", "_", "~") written as "%" and two upper-case hexadecimal digits.
std::string percent_encode(std::string_view text);

}  // namespace devodiz::commands::maps
