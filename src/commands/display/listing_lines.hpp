#pragma once

#include <string_view>
#include <vector>

namespace devodiz::commands::display {

// The `wlr-randr` listing is read line by line: an unindented line names an output (a header
// line), the indented lines below it describe that output (detail lines).

/// The lines of `listing`, split at "\n" (a "\r" right before it goes too). A final line end
/// adds no empty line; an empty listing has no lines. The views point into `listing`.
std::vector<std::string_view> listing_lines(std::string_view listing);

/// A header line is not empty, does not begin with a space (a tab does not count) and holds
/// something besides white space. Every other line is a detail line.
bool is_header_line(std::string_view line);

}  // namespace devodiz::commands::display
