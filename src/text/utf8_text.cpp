#include "text/utf8_text.hpp"

#include <cstdint>
#include <cstring>
#include <utility>

namespace devodiz::text {
namespace {

constexpr std::string_view k_replacement = "\xEF\xBF\xBD";  // U+FFFD

// The valid range of the second byte of a sequence led by `lead` (Unicode table 3-7).
struct SecondByteRange {
    unsigned char low;
    unsigned char high;
};

SecondByteRange second_byte_range(unsigned char lead) {
    switch (lead) {
        case 0xE0:
            return {0xA0, 0xBF};
        case 0xED:
            return {0x80, 0x9F};
        case 0xF0:
            return {0x90, 0xBF};
        case 0xF4:
            return {0x80, 0x8F};
        default:
            return {0x80, 0xBF};
    }
}

// Length of a sequence led by `lead`, or 0 when `lead` can never start one.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

bool is_continuation(unsigned char c) {
    return c >= 0x80 && c <= 0xBF;
}

// How many bytes at `pos` form a well-formed prefix of a character, and whether it is whole.
struct Scan {
    std::size_t length;  // bytes that belong to the (possibly partial) character; >= 1 if invalid
    bool complete;       // a whole character
    bool truncated;      // a valid prefix cut off by the end of the input
};

Scan scan_at(std::string_view bytes, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    const std::size_t need = sequence_length(lead);
    if (need == 0) {
        return {1, false, false};
    }
    if (need == 1) {
        return {1, true, false};
    }
    std::size_t have = 1;
    while (have < need) {
        if (pos + have >= bytes.size()) {
            return {have, false, true};
        }
        const auto c = static_cast<unsigned char>(bytes[pos + have]);
        const bool ok =
            have == 1 ? (c >= second_byte_range(lead).low && c <= second_byte_range(lead).high)
                      : is_continuation(c);
        if (!ok) {
            return {have, false, false};  // the maximal subpart ends before the bad byte
        }
        ++have;
    }
    return {need, true, false};
}

// The end of the run of ASCII bytes starting at `pos`: most text is ASCII, and eight bytes
// are checked at once.
std::size_t skip_ascii(std::string_view bytes, std::size_t pos) {
    constexpr std::uint64_t k_high_bits = 0x8080808080808080u;
    while (pos + sizeof(std::uint64_t) <= bytes.size()) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + pos, sizeof word);
        if ((word & k_high_bits) != 0) {
            break;
        }
        pos += sizeof word;
    }
    while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) < 0x80) {
        ++pos;
    }
    return pos;
}

// Decodes `bytes`, stopping before a truncated final character when `hold_tail` is set.
// Returns how many bytes were consumed. Valid runs are copied whole.
std::size_t decode_into(std::string_view bytes, bool hold_tail, std::string& out) {
    out.reserve(out.size() + bytes.size());
    std::size_t pos = 0;
    std::size_t run = 0;  // where the valid bytes not yet copied start
    while (pos < bytes.size()) {
        pos = skip_ascii(bytes, pos);
        if (pos == bytes.size()) {
            break;
        }
        const Scan s = scan_at(bytes, pos);
        if (s.complete) {
            pos += s.length;
            continue;
        }
        out.append(bytes.substr(run, pos - run));
        if (s.truncated && hold_tail) {
            return pos;
        }
        out.append(k_replacement);
        pos += s.length;
        run = pos;
    }
    out.append(bytes.substr(run, pos - run));
    return pos;
}

}  // namespace

Utf8Char decode_char_at(std::string_view text, std::size_t at) {
    const Scan s = scan_at(text, at);
    if (!s.complete) {
        return {U'\uFFFD', s.length};
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    constexpr char32_t k_lead_bits[] = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = byte(0) & k_lead_bits[s.length - 1];
    for (std::size_t i = 1; i < s.length; ++i) {
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    return {code, s.length};
}

bool is_utf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        pos = skip_ascii(bytes, pos);
        if (pos == bytes.size()) {
            break;
        }
        const Scan s = scan_at(bytes, pos);
        if (!s.complete) {
            return false;
        }
        pos += s.length;
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    decode_into(bytes, false, out);
    return out;
}

std::string utf8_lossy_owned(std::string&& bytes) {
    if (is_utf8(bytes)) {
        return std::move(bytes);
    }
    return utf8_lossy(std::string_view(bytes));
}

std::string Utf8PieceDecoder::take(std::string_view bytes) {
    std::string out;
    if (pending_.empty()) {
        const std::size_t used = decode_into(bytes, true, out);
        pending_.assign(bytes.substr(used));
        return out;
    }
    pending_.append(bytes);
    const std::size_t used = decode_into(pending_, true, out);
    pending_.erase(0, used);
    return out;
}

std::string Utf8PieceDecoder::finish() {
    std::string out = utf8_lossy(pending_);
    pending_.clear();
    return out;
}

}  // namespace devodiz::text
