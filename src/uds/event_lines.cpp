#include "uds/event_lines.hpp"

#include "text/utf8_text.hpp"

namespace devodiz::uds {
namespace {

// Unicode White_Space code points, as a trim of text removes them.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Decodes the one character of valid UTF-8 that starts at `s[0]`; `length` gets its size.
char32_t first_char(std::string_view s, std::size_t& length) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (b(0) < 0x80) {
        length = 1;
        return b(0);
    }
    if (b(0) < 0xE0) {
        length = 2;
        return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    }
    if (b(0) < 0xF0) {
        length = 3;
        return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    }
    length = 4;
    return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
}

// Start of the last character of non-empty valid UTF-8.
std::size_t last_char_start(std::string_view s) {
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0u) == 0x80u) {
        --i;
    }
    return i;
}

// Trims white space from both ends of valid UTF-8 text.
std::string_view trim(std::string_view s) {
    std::size_t length = 0;
    while (!s.empty() && is_white_space(first_char(s, length))) {
        s.remove_prefix(length);
    }
    while (!s.empty()) {
        const std::size_t start = last_char_start(s);
        if (!is_white_space(first_char(s.substr(start), length))) {
            break;
        }
        s.remove_suffix(s.size() - start);
    }
    return s;
}

void emit_line(std::string_view raw, const EventLineSplitter::LineSink& sink) {
    const std::string decoded = text::utf8_lossy(raw);
    const std::string_view line = trim(decoded);
    if (line.empty() || is_heartbeat_line(line)) {
        return;
    }
    sink(std::string(line));
}

}  // namespace

bool is_heartbeat_line(std::string_view line) {
    return line.find(R"("type": "heartbeat")") != std::string_view::npos ||
           line.find(R"("type":"heartbeat")") != std::string_view::npos;
}

void EventLineSplitter::feed(std::string_view bytes, const LineSink& sink) {
    for (;;) {
        const std::size_t lf = bytes.find('\n');
        if (lf == std::string_view::npos) {
            partial_.append(bytes);
            return;
        }
        if (partial_.empty()) {
            emit_line(bytes.substr(0, lf), sink);
        } else {
            partial_.append(bytes.substr(0, lf));
            emit_line(partial_, sink);
            partial_.clear();
        }
        bytes.remove_prefix(lf + 1);
    }
}

}  // namespace devodiz::uds
