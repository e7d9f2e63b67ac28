#include "commands/display/listing_lines.hpp"

#include "text/white_space.hpp"

namespace devodiz::commands::display {

std::vector<std::string_view> listing_lines(std::string_view listing) {
    std::vector<std::string_view> lines;
    while (!listing.empty()) {
        const auto end = listing.find('\n');
        std::string_view line = listing.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
    }
    return lines;
}

bool is_header_line(std::string_view line) {
    return !line.empty() && line.front() != ' ' && !text::trim_white_space(line).empty();
}

}  // namespace devodiz::commands::display
