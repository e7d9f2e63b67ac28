#include "text/white_space.hpp"

#include "text/utf8_text.hpp"

#include <cstddef>
#include <cstdint>

namespace devodiz::text {
namespace {

bool is_continuation(char byte) {
    return (static_cast<std::uint8_t>(byte) & 0xC0) == 0x80;
}

}  // namespace

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const Utf8Char c = decode_char_at(text, begin);
        if (!is_white_space(c.code)) {
            break;
        }
        begin += c.length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && is_continuation(text[start])) {
            --start;
        }
        if (!is_white_space(decode_char_at(text.substr(0, end), start).code)) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string_view trim_chars(std::string_view text, std::string_view chars) {
    const std::size_t begin = text.find_first_not_of(chars);
    if (begin == std::string_view::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(chars) - begin + 1);
}

std::string_view first_word(std::string_view text) {
    const std::string_view rest = trim_white_space(text);
    std::size_t at = 0;
    while (at < rest.size()) {
        const Utf8Char c = decode_char_at(rest, at);
        if (is_white_space(c.code)) {
            break;
        }
        at += c.length;
    }
    return rest.substr(0, at);
}

}  // namespace devodiz::text
