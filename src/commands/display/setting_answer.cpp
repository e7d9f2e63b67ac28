#include "commands/display/setting_answer.hpp"

namespace devodiz::commands::display {

DeviceRecord setting_answer(const std::expected<runtime::ToolReport, std::string>& run,
                            const SettingMessages& messages) {
    if (!run) {
        return device_response(false, std::string(messages.runner_error_prefix) + run.error());
    }
    if (run->success) {
        return device_response(true, messages.success);
    }
    return device_response(false, std::string(messages.failure_prefix) + run->err);
}

}  // namespace devodiz::commands::display
