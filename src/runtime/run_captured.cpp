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

#include <algorithm>
#include <array>
#include <csignal>

namespace devodiz::runtime {
namespace asio = boost::asio;
using asio::posix::stream_descriptor;

namespace {

constexpr std::size_t k_capture_read_bytes = 64 * 1024;  // bytes

/// Appends everything the pipe delivers until its end (or an error, which ends it too). At
/// `limit` bytes the pipe is closed and `cut` set.
asio::awaitable<void> drain(stream_descriptor& pipe, std::string& into, std::size_t limit,
                            bool& cut) {
    std::array<char, k_capture_read_bytes> buffer;
    for (;;) {
        auto [ec, n] = co_await pipe.async_read_some(asio::buffer(buffer),
                                                     asio::as_tuple(asio::use_awaitable));
        into.append(buffer.data(), std::min(n, limit - into.size()));
        if (into.size() >= limit && (n > 0 || !ec)) {
            cut = true;
            boost::system::error_code ignored;
            pipe.close(ignored);
            co_return;
        }
        if (ec) {
            co_return;
        }
    }
}

asio::awaitable<std::expected<CapturedOutput, RunError>> capture(Child child,
                                                                 CaptureOptions options) {
    using namespace asio::experimental::awaitable_operators;
    auto executor = co_await asio::this_coro::executor;
    stream_descriptor out(executor, child.take_stdout().release());
    stream_descriptor err(executor, child.take_stderr().release());
    CapturedOutput result;
    const std::size_t limit = options.keep_at_most.value_or(std::string().max_size());
    const auto timeout = options.timeout;

    auto drains = [&]() -> asio::awaitable<void> {
        co_await (drain(out, result.out, limit, result.out_cut) &&
                  drain(err, result.err, limit, result.err_cut));
    };
    bool exited = false;
    auto exit_then_grace = [&]() -> asio::awaitable<void> {
        result.status = co_await child.wait_async();
        exited = true;
        asio::steady_timer grace(executor, *options.read_after_exit);
        co_await grace.async_wait(asio::use_awaitable);
    };
    auto finish = [&]() -> asio::awaitable<void> {
        if (!options.read_after_exit) {
            co_await drains();
            result.status = co_await child.wait_async();
            co_return;
        }
        co_await (drains() || exit_then_grace());
        if (!exited) {
            result.status = co_await child.wait_async();
        }
        // A descendant may still hold the pipes open: stop reading them.
        boost::system::error_code ignored;
        out.close(ignored);
        err.close(ignored);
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
    boost::system::error_code ignored;
    out.close(ignored);
    err.close(ignored);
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
                                      capture(std::move(*child), std::move(options)),
                                      asio::use_awaitable);
}

}  // namespace devodiz::runtime
