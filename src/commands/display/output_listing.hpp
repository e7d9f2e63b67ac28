#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::commands::display {

/// One output of the `wlr-randr` listing.
struct OutputRecord {
    std::string name;                        // first word of its header line
    std::string description;                 // the trimmed header line, name included
    std::vector<std::string> modes;          // trimmed detail lines that read as modes
    std::optional<std::string> active_mode;  // last trimmed detail line mentioning "current"

    bool operator==(const OutputRecord&) const = default;
};

/// The outputs of a listing in listing order, one per header line. A detail line is a mode when
/// it holds a lower-case "x" and either "Hz" (this case only) or, in any case, "px". Never fails.
std::vector<OutputRecord> parse_output_listing(std::string_view listing);

/// The record as the answer's `data` lists it (keys in alphabetical order).
nlohmann::json output_record_json(const OutputRecord& output);

/// "**Displays** (N found)" and a blank line, then one "- **name**" line per output, followed by
/// " — Active: mode" when it has an active mode.
std::string output_listing_summary(const std::vector<OutputRecord>& outputs);

}  // namespace devodiz::commands::display
