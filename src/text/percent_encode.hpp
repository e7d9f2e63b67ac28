#pragma once

#include <string>
#include <string_view>

namespace devodiz::text {

/// `text`'s bytes with every byte outside RFC 3986's unreserved set (letters, digits, "-", ".",
/// "_", "~") written as "%" and two upper-case hexadecimal digits: safe in any part of a URL.
std::string percent_encode(std::string_view text);

/// Appends `text` to `out` with every byte for which `escaped` is true written as "%" and two
/// upper-case hexadecimal digits: for the parts of a URL, each with its own set.
void percent_encode_into(std::string& out, std::string_view text, bool (*escaped)(unsigned char));

}  // namespace devodiz::text
