#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace devodiz::commands::display {

/// The pixel size of an output's current mode as the listing shows it: no scale, no rotation.
struct OutputSize {
    std::int32_t width = 1920;   // px
    std::int32_t height = 1080;  // px

    bool operator==(const OutputSize&) const = default;
};

/// Output name to the size of its current mode.
using OutputSizes = std::map<std::string, OutputSize, std::less<>>;

/// The sizes a `wlr-randr` listing gives. For each detail line mentioning "current" (any case)
/// under a named output, the digits right before and right after the line's first lower-case
/// "x" are read as width and height; a line where either is missing or out of range is skipped,
/// and a later line of the same output wins. Never fails.
OutputSizes parse_output_sizes(std::string_view listing);

/// The size of `name`, or 1920 × 1080 for an output the table lacks.
OutputSize size_of(const OutputSizes& sizes, std::string_view name);

}  // namespace devodiz::commands::display
