#include "lib/run_command.hpp"

#include "runtime/run_captured.hpp"
#include "runtime/runtime.hpp"
#include "text/utf8_text.hpp"

#include <cstdlib>

namespace devodiz::lib {

std::string run_command_shell(std::optional<std::string_view> shell_variable) {
    if (!shell_variable || text::utf8_lossy(*shell_variable) != *shell_variable) {
        return "/bin/sh";
    }
    return std::string(*shell_variable);
}

boost::asio::awaitable<CommandResult> run_command(CommandCall call) {
    const char* shell_variable = std::getenv("SHELL");
    const std::string shell = run_command_shell(
        shell_variable ? std::optional<std::string_view>(shell_variable) : std::nullopt);
    // Named first: g++ 12 mishandles a braced list of literals inside a co_await expression.
    std::vector<std::string> argv{shell, "-c", call.args.text("command")};
    auto finished = co_await runtime::run_captured(call.app.runtime(), std::move(argv));
    if (!finished) {
        co_return std::unexpected(finished.error().message);
    }
    co_return nlohmann::ordered_json(text::utf8_lossy(finished->out) +
                                     text::utf8_lossy(finished->err));
}

}  // namespace devodiz::lib
