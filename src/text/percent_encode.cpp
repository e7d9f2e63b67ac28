#include "text/percent_encode.hpp"

namespace devodiz::text {
namespace {

bool outside_unreserved(unsigned char c) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    return !unreserved;
}

}  // namespace

void percent_encode_into(std::string& out, std::string_view text, bool (*escaped)(unsigned char)) {
    static constexpr char k_hex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (escaped(byte)) {
            out += '%';
            out += k_hex[byte >> 4];
            out += k_hex[byte & 0x0F];
        } else {
            out += c;
        }
    }
}

std::string percent_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    percent_encode_into(out, text, outside_unreserved);
    return out;
}

}  // namespace devodiz::text
