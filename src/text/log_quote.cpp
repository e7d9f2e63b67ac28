#include "text/log_quote.hpp"

#include <cstdio>

namespace devodiz::text {
namespace {

void append_escaped(std::string& out, std::string_view text, bool escape_quote) {
    for (const char c : text) {
        switch (c) {
            case '"':
                out += escape_quote ? "\\\"" : "\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char escape[12];
                    std::snprintf(escape, sizeof escape, "\\u{%x}", static_cast<unsigned char>(c));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
}

}  // namespace

std::string log_quote(std::string_view text) {
    std::string quoted = "\"";
    append_escaped(quoted, text, true);
    quoted += '"';
    return quoted;
}

std::string log_escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    append_escaped(escaped, text, false);
    return escaped;
}

}  // namespace devodiz::text
