#include "commands/display/registry.hpp"

#include "commands/display/output_listing.hpp"
#include "runtime/run_tool.hpp"

namespace devodiz::commands::display {

// Lists the outputs as `wlr-randr` shows them: `data` {"outputs": [records]} and a Markdown
// summary. Ignores `args`. When the tool fails, times out or is missing: success false with
// "wlr-randr failed: " and its error text.
DeviceTask display_list_outputs(DeviceContext context, nlohmann::json) {
    std::vector<std::string> list = {"wlr-randr"};
    const auto run =
        co_await runtime::run_tool(context.runtime, std::move(list), runtime::k_tool_timeout);
    if (!run || !run->success) {
        co_return device_response(false, "wlr-randr failed: " + (run ? run->err : run.error()));
    }
    const std::vector<OutputRecord> outputs = parse_output_listing(run->out);
    nlohmann::json records = nlohmann::json::array();
    for (const OutputRecord& output : outputs) {
        records.push_back(output_record_json(output));
    }
    co_return device_response(true, output_listing_summary(outputs),
                              nlohmann::json{{"outputs", std::move(records)}});
}

}  // namespace devodiz::commands::display
