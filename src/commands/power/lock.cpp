#include "commands/power/lock.hpp"

#include "commands/power/registry.hpp"
#include "commands/power/system_tool.hpp"
#include "text/utf8_text.hpp"

#include <cstdlib>

namespace devodiz::commands::power {
namespace {

std::optional<std::string> tarni_root() {
    const char* value = std::getenv("TARNI_ROOT");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

std::string lock_script_path(const std::optional<std::string>& root) {
    const bool usable = root && text::utf8_lossy(*root) == *root;
    return (usable ? *root : std::string("..")) + "/linux/lock.sh";
}

// Locks the session with `loginctl lock-session` ("Session lock signal sent"); failing that,
// runs the lock script ("Lock screen launched"); failing both, the error "Lock failed and
// fallback also failed".
DeviceTask lock(DeviceContext, nlohmann::json) {
    std::vector<std::string> lock_session = {"loginctl", "lock-session"};
    if (co_await system_tool_succeeds(std::move(lock_session))) {
        co_return power_response(true, "Session lock signal sent");
    }
    // The script is the program itself: it runs without arguments and without a shell.
    std::vector<std::string> script = {lock_script_path(tarni_root())};
    if (co_await system_tool_succeeds(std::move(script))) {
        co_return power_response(true, "Lock screen launched");
    }
    co_return std::unexpected(std::string("Lock failed and fallback also failed"));
}

}  // namespace devodiz::commands::power
