#include "lib/utf8_lossy.hpp"

#include <cstdint>

namespace devodiz::lib {
namespace {

constexpr std::string_view k_replacement = "\xEF\xBF\xBD";

/// The number of bytes of a character that starts with `lead` (0 when no character does), and
/// the allowed range of its second byte, which rules out overlong forms and surrogates.
struct LeadInfo {
    int length;
    std::uint8_t second_low;
    std::uint8_t second_high;
};

LeadInfo lead_info(std::uint8_t lead) {
    if (lead < 0x80) {
        return {1, 0, 0};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        const LeadInfo info = lead_info(lead);
        if (info.length == 1) {
            out.push_back(bytes[i]);
            ++i;
            continue;
        }
        if (info.length == 0) {
            out.append(k_replacement);
            ++i;
            continue;
        }
        // Take continuation bytes while they fit; a break-off ends the subpart there.
        int taken = 1;
        while (taken < info.length && i + taken < bytes.size()) {
            const auto b = static_cast<std::uint8_t>(bytes[i + taken]);
            const std::uint8_t low = taken == 1 ? info.second_low : 0x80;
            const std::uint8_t high = taken == 1 ? info.second_high : 0xBF;
            if (b < low || b > high) {
                break;
            }
            ++taken;
        }
        if (taken == info.length) {
            out.append(bytes.substr(i, taken));
        } else {
            out.append(k_replacement);
        }
        i += taken;
    }
    return out;
}

}  // namespace devodiz::lib
