#include "runtime/runtime.hpp"

#include "runtime/work_limits.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>

#include <cstdio>

namespace devodiz::runtime {

std::string lane_full_text(Lane lane) {
    return "too much " + std::string(lane_name(lane)) + " work is waiting (" +
           std::to_string(k_lane_queue_limits[static_cast<std::size_t>(lane)]) +
           " jobs already queued); try again shortly";
}

asio::thread_pool& Runtime::pool(Lane lane) {
    const std::size_t i = index(lane);
    std::call_once(lane_made_[i], [&] {
        const unsigned size = lane == Lane::general ? general_threads_ : k_lane_threads[i];
        lanes_[i] = std::make_unique<asio::thread_pool>(size == 0 ? 1 : size);
    });
    return *lanes_[i];
}

bool Runtime::admit(Lane lane) {
    auto& waiting = waiting_[index(lane)];
    if (waiting.fetch_add(1) >= k_lane_queue_limits[index(lane)]) {
        waiting.fetch_sub(1);
        return false;
    }
    return true;
}

Runtime::Runtime(unsigned task_threads, unsigned blocking_threads)
    : loops_(task_threads), work_(asio::make_work_guard(io_)), general_threads_(blocking_threads) {
    if (task_threads == 0) {
        task_threads = 1;
    }
    threads_.reserve(task_threads);
    for (unsigned i = 0; i < task_threads; ++i) {
        threads_.emplace_back([this] {
            for (;;) {
                try {
                    io_.run();
                    return;
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "A runtime task failed: %s\n", e.what());
                }
            }
        });
    }
}

Runtime::~Runtime() {
    shutdown();
}

void Runtime::spawn(asio::awaitable<void> task, std::string what) {
    asio::co_spawn(io_, std::move(task), [what = std::move(what)](std::exception_ptr failure) {
        if (!failure) {
            return;
        }
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Task %s failed: %s\n", what.c_str(), e.what());
        } catch (...) {
            std::fprintf(stderr, "Task %s failed with an unknown error.\n", what.c_str());
        }
    });
}

void Runtime::shutdown() {
    if (stopped_) {
        return;
    }
    stopped_ = true;
    work_.reset();
    io_.stop();
    for (auto& t : threads_) {
        if (t.joinable() && t.get_id() != std::this_thread::get_id()) {
            t.join();
        } else if (t.joinable()) {
            t.detach();
        }
    }
    loops_.shutdown();
    for (std::size_t i = 0; i < k_lane_count; ++i) {
        // A lane that never started gets no threads: what is posted to it from now on, like to
        // any stopped lane, never runs.
        std::call_once(lane_made_[i], [&] { lanes_[i] = std::make_unique<asio::thread_pool>(0); });
        lanes_[i]->stop();
    }
    for (auto& lane : lanes_) {
        lane->join();
    }
}

}  // namespace devodiz::runtime
