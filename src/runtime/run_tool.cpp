#include "runtime/run_tool.hpp"

#include "runtime/run_captured.hpp"
#include "runtime/runtime.hpp"
#include "text/utf8_text.hpp"
#include "text/white_space.hpp"

#include <chrono>
#include <optional>

namespace devodiz::runtime {
namespace {

/// The time-out as the capture wants it, or none when the deadline would not fit the clock.
std::optional<std::chrono::milliseconds> deadline_after(std::uint64_t seconds) {
    using std::chrono::steady_clock;
    const auto room = steady_clock::duration::max() - steady_clock::now().time_since_epoch();
    const auto room_seconds = std::chrono::duration_cast<std::chrono::seconds>(room).count();
    if (room_seconds <= 0 || seconds >= static_cast<std::uint64_t>(room_seconds)) {
        return std::nullopt;
    }
    return std::chrono::seconds(seconds);
}

std::string decoded(std::string_view bytes) {
    return std::string(text::trim_white_space(text::utf8_lossy(bytes)));
}

}  // namespace

boost::asio::awaitable<std::expected<ToolReport, std::string>> run_tool(
    Runtime& runtime, std::vector<std::string> argv, std::uint64_t timeout_seconds) {
    if (argv.empty()) {
        co_return std::unexpected(std::string("Empty command"));
    }
    auto run =
        co_await run_captured(runtime, std::move(argv),
                              {.timeout = deadline_after(timeout_seconds), .in = Stdio::Inherit});
    if (!run) {
        const RunError& failure = run.error();
        if (failure.kind == RunFailure::TimedOut) {
            co_return ToolReport{"", "Command timed out", false};
        }
        co_return ToolReport{
            "", failure.message + " (os error " + std::to_string(failure.error_number) + ")",
            false};
    }
    const bool exited_zero = run->status.code && *run->status.code == 0;
    co_return ToolReport{decoded(run->out), decoded(run->err), exited_zero};
}

}  // namespace devodiz::runtime
