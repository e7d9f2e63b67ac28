#include "commands/window_tools/window_listing.hpp"

#include "text/white_space.hpp"

#include <string>

namespace devodiz::commands::window_tools {

nlohmann::json window_entries(std::string_view output) {
    nlohmann::json entries = nlohmann::json::array();
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        // A "\r" before the "\n" is white space, so the trim takes it with the line break.
        const std::string_view line = text::trim_white_space(output.substr(0, end));
        output = end == std::string_view::npos ? std::string_view() : output.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        entries.push_back({
            {"app_id", std::string(text::trim_white_space(line.substr(0, colon)))},
            {"title", std::string(text::trim_white_space(line.substr(colon + 1)))},
        });
    }
    return entries;
}

}  // namespace devodiz::commands::window_tools
