#include "runtime/event_loops.hpp"

#include <boost/asio/executor_work_guard.hpp>

#include <cstdio>
#include <exception>

namespace devodiz::runtime {

namespace asio = boost::asio;

namespace {

/// Connections that share one event loop before the next loop takes new ones. A loop with
/// several busy connections finds some ready at more of its waits, where a loop with one sleeps
/// and is woken for nearly every request; on a virtual machine that sleep and wake-up is most of
/// a small request's cost (the server makes one read and one write per HTTP/1.1 request, and
/// half a wait). But the HTTP/2 streams of a connection all run on its loop, so too few loops cap
/// a multiplexing client. Against nginx (one worker), 8 connections flooding small requests
/// (shared machine at load 9-23), CPU per HTTP/1.1 request: 1.8x nginx's with two connections
/// per loop, 1.1x-1.4x with four, and h2c requests per second 1.4x and 1.5x nginx's; with all
/// eight on one loop the CPU per request stays that of four, but HTTP/1.1 requests per second
/// fall to 0.7 of four's.
constexpr std::size_t k_connections_per_loop = 4;

}  // namespace

EventLoops::EventLoops(unsigned count) {
    loops_.reserve(count == 0 ? 1 : count);
    for (unsigned i = 0; i < (count == 0 ? 1 : count); ++i) {
        auto loop = std::make_unique<Loop>();
        loop->thread = std::thread([io = &loop->io] {
            const auto work = asio::make_work_guard(*io);
            for (;;) {
                try {
                    // A loop with no ready handler sleeps in the kernel's wait: spinning for the
                    // next request cost a busy core per loop under a flood of quick requests.
                    io->run();
                    return;
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "An event loop's task failed: %s\n", e.what());
                }
            }
        });
        loops_.push_back(std::move(loop));
    }
}

EventLoops::~EventLoops() {
    shutdown();
}

asio::any_io_executor EventLoops::next() {
    const std::size_t turn = turn_.fetch_add(1, std::memory_order_relaxed);
    return loops_[(turn / k_connections_per_loop) % loops_.size()]->io.get_executor();
}

void EventLoops::shutdown() {
    if (stopped_) {
        return;
    }
    stopped_ = true;
    for (auto& loop : loops_) {
        loop->io.stop();
    }
    for (auto& loop : loops_) {
        if (loop->thread.joinable() && loop->thread.get_id() != std::this_thread::get_id()) {
            loop->thread.join();
        } else if (loop->thread.joinable()) {
            loop->thread.detach();
        }
    }
}

}  // namespace devodiz::runtime
