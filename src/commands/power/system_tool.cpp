#include "commands/power/system_tool.hpp"

namespace devodiz::commands::power {

boost::asio::awaitable<std::optional<int>> run_system_tool(std::vector<std::string> argv,
                                                           runtime::Stdio out) {
    const runtime::ChildSpec launch_options{.argv = std::move(argv),
                                            .in = runtime::Stdio::Inherit,
                                            .out = out,
                                            .err = runtime::Stdio::Inherit};
    auto child = runtime::Child::spawn(launch_options);
    if (!child) {
        co_return std::nullopt;
    }
    const runtime::ExitStatus status = co_await child->wait_async();
    co_return status.code;
}

boost::asio::awaitable<bool> system_tool_succeeds(std::vector<std::string> argv) {
    const std::optional<int> code = co_await run_system_tool(std::move(argv));
    co_return code == 0;
}

}  // namespace devodiz::commands::power
