#include "commands/display/output_sizes.hpp"

#include "commands/display/display_options.hpp"
#include "commands/display/listing_lines.hpp"
#include "text/ascii_case.hpp"
#include "text/white_space.hpp"

#include <charconv>
#include <optional>

namespace devodiz::commands::display {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<std::int32_t> decimal(std::string_view digits) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

/// Width and height around the first lower-case "x" of `line`, when both are digits that fit.
std::optional<OutputSize> size_in(std::string_view line) {
    const auto x = line.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t width_begin = x;
    while (width_begin > 0 && is_digit(line[width_begin - 1])) {
        --width_begin;
    }
    std::size_t height_end = x + 1;
    while (height_end < line.size() && is_digit(line[height_end])) {
        ++height_end;
    }
    const auto width = decimal(line.substr(width_begin, x - width_begin));
    const auto height = decimal(line.substr(x + 1, height_end - x - 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return OutputSize{*width, *height};
}

}  // namespace

OutputSizes parse_output_sizes(std::string_view listing) {
    OutputSizes sizes;
    std::string current;
    for (const std::string_view line : listing_lines(listing)) {
        if (is_header_line(line)) {
            current = text::first_word(line);
            continue;
        }
        if (current.empty() || text::ascii_lower(line).find("current") == std::string::npos) {
            continue;
        }
        if (const auto size = size_in(line)) {
            sizes.insert_or_assign(current, *size);
        }
    }
    return sizes;
}

OutputSize size_of(const OutputSizes& sizes, std::string_view name) {
    const auto found = sizes.find(name);
    return found == sizes.end() ? OutputSize{} : found->second;
}

}  // namespace devodiz::commands::display
