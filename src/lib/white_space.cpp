#include "lib/white_space.hpp"

#include <cstddef>
#include <cstdint>

namespace devodiz::lib {
namespace {

struct Decoded {
    char32_t c;
    std::size_t length;  // bytes
};

/// The character that starts at `at`. The text is valid UTF-8, so the lead byte tells the length.
Decoded decode_at(std::string_view text, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = 1;
    char32_t c = lead;
    if (lead >= 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xC0) {
        length = 2;
        c = lead & 0x1F;
    }
    if (at + length > text.size()) {
        return {lead, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        c = (c << 6) | (static_cast<std::uint8_t>(text[at + i]) & 0x3F);
    }
    return {c, length};
}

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
        const Decoded d = decode_at(text, begin);
        if (!is_white_space(d.c)) {
            break;
        }
        begin += d.length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && is_continuation(text[start])) {
            --start;
        }
        if (!is_white_space(decode_at(text, start).c)) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string_view first_word(std::string_view text) {
    const std::string_view rest = trim_white_space(text);
    std::size_t at = 0;
    while (at < rest.size()) {
        const Decoded d = decode_at(rest, at);
        if (is_white_space(d.c)) {
            break;
        }
        at += d.length;
    }
    return rest.substr(0, at);
}

}  // namespace devodiz::lib
