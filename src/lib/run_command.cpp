#include "lib/run_command.hpp"

#include "lib/host_registry.hpp"

#include "runtime/run_captured.hpp"
#include "runtime/runtime.hpp"
#include "runtime/work_limits.hpp"
#include "text/utf8_text.hpp"

#include <cstdlib>

namespace devodiz::lib {
namespace {

/// Ends a stream that was cut at the output limit.
constexpr std::string_view k_output_cut_marker = "\n[output cut at 16 MiB]\n";

}  // namespace

std::string run_command_shell(std::optional<std::string_view> shell_variable) {
    if (!shell_variable || text::utf8_lossy(*shell_variable) != *shell_variable) {
        return "/bin/sh";
    }
    return std::string(*shell_variable);
}

boost::asio::awaitable<bridge::CommandResult> run_command(bridge::CommandCall call) {
    const char* shell_variable = std::getenv("SHELL");
    const std::string shell = run_command_shell(
        shell_variable ? std::optional<std::string_view>(shell_variable) : std::nullopt);
    // Named first: g++ 12 mishandles a braced list of literals inside a co_await expression.
    std::vector<std::string> argv{shell, "-c", call.args.text("command")};
    const runtime::CaptureOptions options{.keep_at_most = runtime::k_command_output_limit,
                                          .read_after_exit = runtime::k_command_output_linger};
    auto finished = co_await runtime::run_captured(call.app.runtime(), std::move(argv), options);
    if (!finished) {
        co_return std::unexpected(finished.error().message);
    }
    const auto marked = [](std::string bytes, bool cut) {
        std::string text = text::utf8_lossy(bytes);
        if (cut) {
            text += k_output_cut_marker;
        }
        return text;
    };
    co_return nlohmann::ordered_json(marked(std::move(finished->out), finished->out_cut) +
                                     marked(std::move(finished->err), finished->err_cut));
}

}  // namespace devodiz::lib
