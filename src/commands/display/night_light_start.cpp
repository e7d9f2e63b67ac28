#include "commands/display/night_light_start.hpp"

#include "runtime/line_pump.hpp"
#include "text/utf8_text.hpp"
#include "text/white_space.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <unistd.h>

#include <memory>
#include <mutex>
#include <optional>

namespace devodiz::commands::display {
namespace {

namespace asio = boost::asio;

// How often the start window looks whether the tool has ended; the window is short.
constexpr auto k_exit_poll_interval = std::chrono::milliseconds(20);

/// What the pump has seen of the tool, shared between the pump's callbacks and the command.
struct StartWatch {
    std::mutex mutex;
    std::optional<std::string> first_error_line;  // guarded by mutex
    std::optional<runtime::ExitStatus> exit;      // guarded by mutex
};

void write_all(int fd, const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n <= 0) {
            return;  // the shell's own stream is gone; the tool's output is dropped
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string exit_text(const runtime::ExitStatus& status) {
    if (status.code) {
        return "exited with status " + std::to_string(*status.code);
    }
    if (status.signal) {
        return "was ended by signal " + std::to_string(*status.signal);
    }
    return "exited";
}

}  // namespace

asio::awaitable<std::expected<void, std::string>> start_night_light_tool(
    runtime::Runtime& runtime, std::vector<std::string> argv) {
    auto watch = std::make_shared<StartWatch>();
    runtime::OutputEvents events{
        .on_line =
            [watch](runtime::OutputStream stream, std::string line) {
                // The tool's output still reaches the shell's own streams, as if inherited.
                write_all(stream == runtime::OutputStream::Stdout ? 1 : 2, line);
                if (stream != runtime::OutputStream::Stderr) {
                    return;
                }
                std::lock_guard lock(watch->mutex);
                if (!watch->first_error_line) {
                    watch->first_error_line =
                        std::string(text::trim_white_space(text::utf8_lossy(line)));
                }
            },
        .on_error = [](runtime::OutputStream, std::string) {},
        .on_exit =
            [watch](runtime::ExitStatus status) {
                std::lock_guard lock(watch->mutex);
                watch->exit = status;
            },
    };
    auto started = runtime::spawn_line_pump(
        runtime, {.argv = std::move(argv), .in = runtime::Stdio::Inherit}, std::move(events));
    if (!started) {
        co_return std::unexpected(started.error().message);
    }
    asio::steady_timer timer(co_await asio::this_coro::executor);
    const auto deadline = std::chrono::steady_clock::now() + k_night_light_start_window;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(watch->mutex);
            if (watch->exit) {
                break;
            }
        }
        timer.expires_after(k_exit_poll_interval);
        co_await timer.async_wait(asio::use_awaitable);
    }
    std::lock_guard lock(watch->mutex);
    if (!watch->exit) {
        co_return std::expected<void, std::string>();
    }
    // The pump reports the exit only after both streams have ended, so the first line is in.
    if (watch->first_error_line && !watch->first_error_line->empty()) {
        co_return std::unexpected(*watch->first_error_line);
    }
    co_return std::unexpected(exit_text(*watch->exit));
}

}  // namespace devodiz::commands::display
