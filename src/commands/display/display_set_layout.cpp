#include "commands/display/registry.hpp"

#include "commands/device_options.hpp"
#include "commands/display/layout_position.hpp"
#include "commands/display/output_sizes.hpp"
#include "runtime/run_tool.hpp"
#include "text/ascii_case.hpp"

namespace devodiz::commands::display {
namespace {

/// The current mode sizes; empty when the listing cannot be had, so defaults apply.
boost::asio::awaitable<OutputSizes> wlr_geometries(runtime::Runtime& runtime) {
    std::vector<std::string> list = {"wlr-randr"};
    const auto run = co_await runtime::run_tool(runtime, std::move(list), runtime::k_tool_timeout);
    if (!run || !run->success) {
        co_return OutputSizes{};
    }
    co_return parse_output_sizes(run->out);
}

}  // namespace

// Places `output` left-of, right-of, above, below or on top of (mirror) `relative_to` with one
// `wlr-randr` run that switches `output` on and sets both positions, from the current mode
// sizes in the listing (1920 × 1080 for an output it lacks, or when the listing fails).
// Missing options or an unknown position answer at once and run nothing; a failed run answers
// "Layout failed: " and the tool's error text.
DeviceTask display_set_layout(DeviceContext context, nlohmann::json args) {
    const std::string output = text_option(args, "output");
    const std::string position_word = text::ascii_lower(text_option(args, "position"));
    const std::string relative_to = text_option(args, "relative_to");
    if (output.empty() || position_word.empty() || relative_to.empty()) {
        co_return device_response(false, "Output, position, and relative_to are required");
    }
    const auto position = layout_position_named(position_word);
    if (!position) {
        co_return device_response(false, layout_position_choices_message());
    }

    const OutputSizes sizes = co_await wlr_geometries(context.runtime);
    const LayoutPlacement placement =
        place_outputs(*position, size_of(sizes, output), size_of(sizes, relative_to));
    // Only `output` is switched on; `relative_to` just gets its position.
    std::vector<std::string> layout = {"wlr-randr", "--output",           output,     "--on",
                                       "--pos",     placement.output,     "--output", relative_to,
                                       "--pos",     placement.relative_to};
    const auto run =
        co_await runtime::run_tool(context.runtime, std::move(layout), runtime::k_tool_timeout);
    if (!run || !run->success) {
        co_return device_response(false, "Layout failed: " + (run ? run->err : run.error()));
    }
    co_return device_response(true, "Set " + output + " " + position_word + " " + relative_to);
}

}  // namespace devodiz::commands::display
