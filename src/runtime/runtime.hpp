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
#include <atomic>
#include <cstddef>
#include <exception>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace devodiz::runtime {

namespace asio = boost::asio;

/// The text of a refusal by `lane`: its queue holds its bound of jobs waiting for a thread.
std::string lane_full_text(Lane lane);

/// What `spawn_blocking` throws, at once, when its lane refuses the job.
class LaneFull : public std::runtime_error {
  public:
    explicit LaneFull(Lane lane) : std::runtime_error(lane_full_text(lane)), lane_(lane) {}
    Lane lane() const { return lane_; }

  private:
    Lane lane_;
};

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
    /// rethrown in the task. When the lane already holds its bound of waiting jobs
    /// (`k_lane_queue_limits`), `fn` is not run and `LaneFull` is thrown at once.
    template <class F, class R = std::invoke_result_t<F&>>
    asio::awaitable<R> spawn_blocking(Lane lane, F fn);
    /// The same on the `general` lane.
    template <class F, class R = std::invoke_result_t<F&>>
    asio::awaitable<R> spawn_blocking(F fn) {
        return spawn_blocking<F, R>(Lane::general, std::move(fn));
    }

    /// Queues `fn` on `lane` without waiting for it. `fn` must not throw. When the lane already
    /// holds its bound of waiting jobs, `fn` is dropped unrun and the refusal's text returned.
    template <class F>
    [[nodiscard]] std::expected<void, std::string> post_blocking(Lane lane, F fn) {
        if (!admit(lane)) {
            return std::unexpected(lane_full_text(lane));
        }
        asio::post(pool(lane), [this, lane, fn = std::move(fn)]() mutable {
            started(lane);
            fn();
        });
        return {};
    }
    template <class F>
    [[nodiscard]] std::expected<void, std::string> post_blocking(F fn) {
        return post_blocking(Lane::general, std::move(fn));
    }

    /// Jobs queued on `lane` that no thread has taken yet.
    std::size_t waiting(Lane lane) const { return waiting_[index(lane)].load(); }

    /// Stops the task threads and every lane and joins their threads; safe to call twice.
    void shutdown();

  private:
    static std::size_t index(Lane lane) { return static_cast<std::size_t>(lane); }
    /// The pool of `lane`, whose threads start with its first job: most lanes serve a device
    /// or a feature that a session may never use, and making all of their threads at start
    /// held up the main thread before the first page.
    asio::thread_pool& pool(Lane lane);
    /// Counts a job in as waiting on `lane`; false (and nothing counted) when the lane is full.
    bool admit(Lane lane);
    /// A thread of `lane` has taken one of its waiting jobs.
    void started(Lane lane) { waiting_[index(lane)].fetch_sub(1); }

    // Declared first, so destroyed last: tasks on `io_` may hold connections served on a loop.
    EventLoops loops_;
    asio::io_context io_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    std::vector<std::thread> threads_;
    unsigned general_threads_;
    std::array<std::once_flag, k_lane_count> lane_made_;
    std::array<std::unique_ptr<asio::thread_pool>, k_lane_count> lanes_;
    std::array<std::atomic<std::size_t>, k_lane_count> waiting_{};
    bool stopped_ = false;
};

template <class F, class R>
asio::awaitable<R> Runtime::spawn_blocking(Lane lane, F fn) {
    auto resume_on = co_await asio::this_coro::executor;
    if (!admit(lane)) {
        throw LaneFull(lane);
    }
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> result;
    std::exception_ptr failure;
    // Named, and capturing only references into this frame (which outlives the wait): g++ 12
    // destroys a lambda with non-trivial by-value captures twice when it is written inside the
    // awaited call, which corrupts the executor (a strand's count) it holds.
    auto initiation = [&](auto handler) {
        asio::post(pool(lane), [&, handler = std::move(handler)]() mutable {
            started(lane);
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
