#include "runtime/line_pump.hpp"

#include "runtime/line_splitter.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <array>

namespace devodiz::runtime {
namespace asio = boost::asio;
using asio::posix::stream_descriptor;

namespace {

constexpr std::size_t k_pump_read_bytes = 64 * 1024;  // bytes

const char* stream_name(OutputStream which) {
    return which == OutputStream::Stdout ? "standard output" : "standard error";
}

asio::awaitable<void> pump_lines(stream_descriptor& pipe, OutputStream which,
                                 const OutputEvents& events) {
    LineSplitter splitter;
    const LineSplitter::Sink sink = [&](std::string line) {
        if (events.on_line) {
            events.on_line(which, std::move(line));
        }
    };
    std::array<char, k_pump_read_bytes> buffer;
    for (;;) {
        auto [ec, n] = co_await pipe.async_read_some(asio::buffer(buffer),
                                                     asio::as_tuple(asio::use_awaitable));
        splitter.feed(std::string_view(buffer.data(), n), sink);
        if (ec == asio::error::eof) {
            break;
        }
        if (ec) {
            if (events.on_error) {
                events.on_error(which, std::string("reading the child's ") + stream_name(which) +
                                           " failed: " + ec.message());
            }
            break;
        }
    }
    splitter.finish(sink);
}

asio::awaitable<void> pump(Child child, OutputEvents events) {
    using namespace asio::experimental::awaitable_operators;
    auto executor = co_await asio::this_coro::executor;
    stream_descriptor out(executor, child.take_stdout().release());
    stream_descriptor err(executor, child.take_stderr().release());
    co_await (pump_lines(out, OutputStream::Stdout, events) &&
              pump_lines(err, OutputStream::Stderr, events));
    const ExitStatus status = co_await child.wait_async();
    if (events.on_exit) {
        events.on_exit(status);
    }
}

}  // namespace

std::expected<PumpedChild, SpawnError> spawn_line_pump(Runtime& runtime, ChildSpec launch_options,
                                                       OutputEvents events) {
    launch_options.out = Stdio::Pipe;
    launch_options.err = Stdio::Pipe;
    auto child = Child::spawn(launch_options);
    if (!child) {
        return std::unexpected(child.error());
    }
    PumpedChild started{ProcessHandle(child->pid(), child->duplicate_pidfd()), child->take_stdin()};
    // A strand of its own keeps the callbacks of the two readers from running at once.
    runtime.spawn(asio::co_spawn(asio::make_strand(runtime.io()),
                                 pump(std::move(*child), std::move(events)), asio::use_awaitable),
                  "the output pump of " + launch_options.argv.front());
    return started;
}

}  // namespace devodiz::runtime
