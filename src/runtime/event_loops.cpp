#include "runtime/event_loops.hpp"

#include "runtime/work_limits.hpp"

#include <boost/asio/executor_work_guard.hpp>

#include <chrono>
#include <cstdio>
#include <exception>

namespace devodiz::runtime {

namespace asio = boost::asio;

namespace {

// Runs `io` until it is stopped, looking for more work for `k_loop_spin` after each handler
// before the thread sleeps in the next wait.
void run_loop(asio::io_context& io) {
    using Clock = std::chrono::steady_clock;
    while (io.run_one() != 0) {
        Clock::time_point until = Clock::now() + k_loop_spin;
        while (!io.stopped()) {
            if (io.poll() != 0) {
                until = Clock::now() + k_loop_spin;
            } else if (Clock::now() >= until) {
                break;
            }
        }
    }
}

}  // namespace

EventLoops::EventLoops(unsigned count) {
    loops_.reserve(count == 0 ? 1 : count);
    for (unsigned i = 0; i < (count == 0 ? 1 : count); ++i) {
        auto loop = std::make_unique<Loop>();
        loop->thread = std::thread([io = &loop->io] {
            const auto work = asio::make_work_guard(*io);
            for (;;) {
                try {
                    run_loop(*io);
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
    return loops_[turn % loops_.size()]->io.get_executor();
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
