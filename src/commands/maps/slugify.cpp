#include "commands/maps/slugify.hpp"

#include "text/ascii_case.hpp"
#include "text/white_space.hpp"

namespace devodiz::commands::maps {
namespace {

/// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequence_length(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

}  // namespace

std::string slugify(std::string_view area) {
    const std::string_view trimmed = text::trim_white_space(area);
    std::string slug;
    bool dash_pending = false;  // a run of non-alphanumerics seen since the last kept character
    auto keep = [&](char c) {
        if (dash_pending && !slug.empty()) {
            slug += '-';
        }
        dash_pending = false;
        slug += c;
    };
    for (std::size_t i = 0; i < trimmed.size();) {
        const auto byte = static_cast<unsigned char>(trimmed[i]);
        if (byte < 0x80) {
            const char c = static_cast<char>(byte);
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                keep(text::ascii_lower(c));
            } else {
                dash_pending = true;
            }
            ++i;
            continue;
        }
        const std::size_t length = std::min(sequence_length(byte), trimmed.size() - i);
        const std::string_view character = trimmed.substr(i, length);
        // Of all non-ASCII characters only two lower-case into ASCII letters: the Kelvin sign
        // (to "k") and the capital I with dot above (to "i" and a combining dot, so "i-").
        if (character == "\u212A") {
            keep('k');
        } else if (character == "\u0130") {
            keep('i');
            dash_pending = true;
        } else {
            dash_pending = true;
        }
        i += length;
    }
    return slug.empty() ? std::string("area") : slug;
}

}  // namespace devodiz::commands::maps
