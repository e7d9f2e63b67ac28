#include "commands/display/output_listing.hpp"

#include "commands/display/display_options.hpp"
#include "commands/display/listing_lines.hpp"
#include "text/ascii_case.hpp"
#include "text/white_space.hpp"

namespace devodiz::commands::display {
namespace {

bool reads_as_mode(std::string_view detail) {
    return detail.find('x') != std::string_view::npos &&
           (detail.find("Hz") != std::string_view::npos ||
            text::ascii_lower(detail).find("px") != std::string::npos);
}

}  // namespace

std::vector<OutputRecord> parse_output_listing(std::string_view listing) {
    std::vector<OutputRecord> outputs;
    for (const std::string_view line : listing_lines(listing)) {
        if (is_header_line(line)) {
            outputs.push_back({.name = std::string(text::first_word(line)),
                               .description = std::string(text::trim_white_space(line))});
            continue;
        }
        if (outputs.empty()) {
            continue;  // only an untrimmed listing can start with a detail line
        }
        const std::string_view detail = text::trim_white_space(line);
        OutputRecord& output = outputs.back();
        if (text::ascii_lower(detail).find("current") != std::string::npos) {
            output.active_mode = std::string(detail);
        }
        if (reads_as_mode(detail)) {
            output.modes.emplace_back(detail);
        }
    }
    return outputs;
}

nlohmann::json output_record_json(const OutputRecord& output) {
    return {
        {"active_mode", output.active_mode ? nlohmann::json(*output.active_mode) : nullptr},
        {"description", output.description},
        {"modes", output.modes},
        {"name", output.name},
    };
}

std::string output_listing_summary(const std::vector<OutputRecord>& outputs) {
    std::string summary = "**Displays** (" + std::to_string(outputs.size()) + " found)\n\n";
    for (const OutputRecord& output : outputs) {
        summary += "- **" + output.name + "**";
        if (output.active_mode) {
            summary += " \u2014 Active: " + *output.active_mode;
        }
        summary += "\n";
    }
    return summary;
}

}  // namespace devodiz::commands::display
