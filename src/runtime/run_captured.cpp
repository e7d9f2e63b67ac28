#include "runtime/run_captured.hpp"

#include "runtime/runtime.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <array>
#include <csignal>

namespace devodiz::runtime {
namespace asio = boost::asio;
using asio::posix::stream_descriptor;

namespace {

constexpr std::size_t k_read_chunk = 64 * 1024;  // bytes

/// Appends everything the pipe delivers until its end (or an error, which ends it too).
asio::awaitable<void> drain(stream_descriptor& pipe, std::string& into) {
    std::array<char, k_read_chunk> buffer;
    for (;;) {
        auto [ec, n] = co_await pipe.async_read_some(asio::buffer(buffer),
                                                     asio::as_tuple(asio::use_awaitable));
        into.append(buffer.data(), n);
        if (ec) {
            co_return;
        }
    }
}

asio::awaitable<std::expected<CapturedOutput, RunError>> capture(
    Child child, std::optional<std::chrono::milliseconds> timeout) {
    using namespace asio::experimental::awaitable_operators;
    auto executor = co_await asio::this_coro::executor;
    stream_descriptor out(executor, child.take_stdout().release());
    stream_descriptor err(executor, child.take_stderr().release());
    CapturedOutput result;

    auto finish = [&]() -> asio::awaitable<void> {
        co_await (drain(out, result.out) && drain(err, result.err));
        result.status = co_await child.wait_async();
    };
    if (!timeout) {
        co_await finish();
        co_return result;
    }
    asio::steady_timer timer(executor, *timeout);
    auto first = co_await (finish() || timer.async_wait(asio::use_awaitable));
    if (first.index() == 0) {
        co_return result;
    }
    // A grandchild may still hold the pipes open: stop reading them as well.
    child.kill(SIGKILL);
    out.close();
    err.close();
    co_await child.wait_async();
    co_return std::unexpected(RunError{RunFailure::TimedOut, 0, "Command timed out"});
}

}  // namespace

asio::awaitable<std::expected<CapturedOutput, RunError>> run_captured(Runtime& runtime,
                                                                      std::vector<std::string> argv,
                                                                      CaptureOptions options) {
    auto child = Child::spawn(
        {.argv = std::move(argv), .in = options.in, .out = Stdio::Pipe, .err = Stdio::Pipe});
    if (!child) {
        co_return std::unexpected(
            RunError{RunFailure::Start, child.error().error_number, child.error().message});
    }
    // One strand for the readers, the waiter and the timer: they share the Child.
    co_return co_await asio::co_spawn(asio::make_strand(runtime.io()),
                                      capture(std::move(*child), options.timeout),
                                      asio::use_awaitable);
}

}  // namespace devodiz::runtime
