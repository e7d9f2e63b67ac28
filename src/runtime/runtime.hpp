#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "runtime/event_loops.hpp"
#include "runtime/work_lane.hpp"

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace devodiz::runtime {

namespace asio = boost::asio;

/// The async runtime: one io_context run by a few threads for tasks, as many event loops of one
/// thread each for connections, and pools for blocking work (ALSA, D-Bus round trips, file I/O)
/// so it never stalls the tasks. The blocking work is split into lanes by what it waits on
/// (`Lane`), each lane a pool of its own.
class Runtime {
  public:
    /// `blocking_threads` is the size of the `general` lane; the others have their named sizes.
    Runtime(unsigned task_threads, unsigned blocking_threads);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    asio::io_context& io() { return io_; }
    asio::any_io_executor executor() { return io_.get_executor(); }
    /// Where a new connection is served: one of the event loops, in turn. A connection whose
    /// read, work and answer stay on one thread costs no wake-up of another per request.
    asio::any_io_executor connection_executor() { return loops_.next(); }

    /// Starts `task` as an independent task. Whatever escapes it is logged with `what`; one
    /// failing task never stops the runtime.
    void spawn(asio::awaitable<void> task, std::string what);

    /// Runs `fn` on `lane` and resumes the awaiting task with its result; what `fn` throws is
    /// rethrown in the task.
    template <class F, class R = std::invoke_result_t<F&>>
    asio::awaitable<R> spawn_blocking(Lane lane, F fn);
    /// The same on the `general` lane.
    template <class F, class R = std::invoke_result_t<F&>>
    asio::awaitable<R> spawn_blocking(F fn) {
        return spawn_blocking<F, R>(Lane::general, std::move(fn));
    }

    /// Queues `fn` on `lane` without waiting for it. `fn` must not throw.
    template <class F>
    void post_blocking(Lane lane, F fn) {
        asio::post(pool(lane), std::move(fn));
    }
    template <class F>
    void post_blocking(F fn) {
        post_blocking(Lane::general, std::move(fn));
    }

    /// Stops the task threads and every lane and joins their threads; safe to call twice.
    void shutdown();

  private:
    asio::thread_pool& pool(Lane lane) { return *lanes_[static_cast<std::size_t>(lane)]; }

    // Declared first, so destroyed last: tasks on `io_` may hold connections served on a loop.
    EventLoops loops_;
    asio::io_context io_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    std::vector<std::thread> threads_;
    std::array<std::unique_ptr<asio::thread_pool>, k_lane_count> lanes_;
    bool stopped_ = false;
};

template <class F, class R>
asio::awaitable<R> Runtime::spawn_blocking(Lane lane, F fn) {
    auto resume_on = co_await asio::this_coro::executor;
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> result;
    std::exception_ptr failure;
    // Named, and capturing only references into this frame (which outlives the wait): g++ 12
    // destroys a lambda with non-trivial by-value captures twice when it is written inside the
    // awaited call, which corrupts the executor (a strand's count) it holds.
    auto initiation = [&](auto handler) {
        asio::post(pool(lane), [&, handler = std::move(handler)]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    fn();
                    result.emplace(true);
                } else {
                    result.emplace(fn());
                }
            } catch (...) {
                failure = std::current_exception();
            }
            asio::post(resume_on, std::move(handler));
        });
    };
    co_await asio::async_initiate<const asio::use_awaitable_t<>&, void()>(initiation,
                                                                          asio::use_awaitable);
    if (failure) {
        std::rethrow_exception(failure);
    }
    if constexpr (!std::is_void_v<R>) {
        co_return std::move(*result);
    }
}

}  // namespace devodiz::runtime
