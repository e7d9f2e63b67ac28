#include "framework/byte_ranges.hpp"

#include "text/white_space.hpp"

#include <algorithm>
#include <charconv>

namespace devodiz::framework {
namespace {

/// Header white space around the ranges and their commas.
std::string_view trim(std::string_view s) {
    return text::trim_chars(s, " \t");
}

std::optional<std::uint64_t> number(std::string_view s) {
    if (s.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::vector<ByteRange>> parse_byte_ranges(std::string_view header,
                                                        std::uint64_t size) {
    header = trim(header);
    constexpr std::string_view k_unit = "bytes=";
    if (!header.starts_with(k_unit)) {
        return std::nullopt;
    }
    header.remove_prefix(k_unit.size());
    std::vector<ByteRange> ranges;
    bool any = false;
    while (!header.empty()) {
        const auto comma = header.find(',');
        const std::string_view range_text = trim(header.substr(0, comma));
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        if (range_text.empty()) {
            continue;
        }
        const auto dash = range_text.find('-');
        if (dash == std::string_view::npos) {
            return std::nullopt;
        }
        const auto first = range_text.substr(0, dash);
        const auto last = range_text.substr(dash + 1);
        any = true;
        if (first.empty()) {
            auto suffix = number(last);
            if (!suffix) {
                return std::nullopt;
            }
            if (*suffix > 0 && size > 0) {
                const std::uint64_t n = *suffix < size ? *suffix : size;
                ranges.push_back({size - n, size - 1});
            }
            continue;
        }
        auto from = number(first);
        if (!from) {
            return std::nullopt;
        }
        std::uint64_t to = size == 0 ? 0 : size - 1;
        if (!last.empty()) {
            auto end = number(last);
            if (!end || *end < *from) {
                return std::nullopt;
            }
            to = *end < to ? *end : to;
        }
        if (*from < size) {
            ranges.push_back({*from, to});
        }
    }
    if (!any) {
        return std::nullopt;
    }
    return ranges;
}

std::vector<ByteRange> ranges_to_serve(std::vector<ByteRange> ranges, std::uint64_t size) {
    if (ranges.size() > k_max_ranges) {
        return {};
    }
    std::uint64_t total = 0;
    for (const ByteRange& r : ranges) {
        if (r.last < r.first || r.last >= size || r.length() > size - total) {
            return {};
        }
        total += r.length();
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const ByteRange& a, const ByteRange& b) { return a.first < b.first; });
    std::vector<ByteRange> parts;
    for (const ByteRange& r : ranges) {
        if (!parts.empty() && r.first <= parts.back().last + 1) {
            parts.back().last = std::max(parts.back().last, r.last);
        } else {
            parts.push_back(r);
        }
    }
    return parts;
}

}  // namespace devodiz::framework
