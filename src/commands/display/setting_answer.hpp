#pragma once

#include "commands/device_record.hpp"
#include "runtime/run_tool.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::commands::display {

/// The wording of one output-setting command.
struct SettingMessages {
    std::string success;                   // the tool exited with status 0
    std::string_view failure_prefix;       // before the tool's error text otherwise
    std::string_view runner_error_prefix;  // before the runner's own error text
};

/// The answer to one `wlr-randr` run of an output-setting command. An empty error text leaves
/// the failure prefix alone, trailing blank included.
DeviceRecord setting_answer(const std::expected<runtime::ToolReport, std::string>& run,
                            const SettingMessages& messages);

}  // namespace devodiz::commands::display
