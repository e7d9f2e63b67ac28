#pragma once

#include <string_view>

namespace devodiz::lib {

/// True for the characters of Unicode's White_Space property (tabs, line ends, the spaces of
/// every width, the line and paragraph separators).
bool is_white_space(char32_t c);

/// `text` (valid UTF-8) without the white space at either end; line ends count as white space.
std::string_view trim_white_space(std::string_view text);

/// The first word of `text` (valid UTF-8), words being separated by white space; empty when the
/// text holds nothing but white space.
std::string_view first_word(std::string_view text);

}  // namespace devodiz::lib
