#pragma once

#include <string_view>

namespace devodiz::text {

/// True for the characters of Unicode's White_Space property (tabs, line ends, the spaces of
/// every width, the line and paragraph separators).
bool is_white_space(char32_t c);

/// `text` (valid UTF-8) without the white space at either end; line ends count as white space.
std::string_view trim_white_space(std::string_view text);

/// `text` without the bytes of `chars` at either end: for ASCII protocol text, where only the
/// protocol's own separators count (" \t" around a header value).
std::string_view trim_chars(std::string_view text, std::string_view chars);

/// The first word of `text` (valid UTF-8), words being separated by white space; empty when the
/// text holds nothing but white space.
std::string_view first_word(std::string_view text);

}  // namespace devodiz::text
