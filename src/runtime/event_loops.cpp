#include "runtime/event_loops.hpp"

#include <boost/asio/executor_work_guard.hpp>

#include <cstdio>
#include <exception>

namespace devodiz::runtime {

namespace asio = boost::asio;

EventLoops::EventLoops(unsigned count) {
    loops_.reserve(count == 0 ? 1 : count);
    for (unsigned i = 0; i < (count == 0 ? 1 : count); ++i) {
        auto loop = std::make_unique<Loop>();
        loop->thread = std::thread([io = &loop->io] {
            const auto work = asio::make_work_guard(*io);
            for (;;) {
                try {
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
