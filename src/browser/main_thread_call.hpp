#pragma once

#include "runtime/main_thread.hpp"

#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <memory>
#include <optional>
#include <type_traits>

namespace devodiz::browser {

/// Runs `fn` on the main thread and resumes the awaiting task on its own executor with the
/// result. `fn` must not throw; it runs even when the task is cancelled meanwhile.
template <class F, class R = std::invoke_result_t<F&>>
boost::asio::awaitable<R> on_main_thread(F fn) {
    namespace asio = boost::asio;
    static_assert(!std::is_void_v<R>, "return a value from the main-thread step");
    auto resume_on = co_await asio::this_coro::executor;
    auto result = std::make_shared<std::optional<R>>();
    // g++ 12 destroys the by-value captures of a lambda written inline into a co_await'ed call
    // twice (it dropped `result` one reference too many and the step wrote into freed memory).
    // So the initiation is named, passed as an lvalue and captures only references into this
    // frame, which lives until the handler resumes it; the closure for the main thread holds
    // its own copies.
    auto initiate = [&fn, &result, &resume_on](auto handler) {
        // run_on_main takes a copyable closure; the handler moves into shared ownership.
        auto held = std::make_shared<decltype(handler)>(std::move(handler));
        runtime::run_on_main([fn = std::move(fn), result, resume_on, held]() mutable {
            result->emplace(fn());
            asio::post(resume_on, std::move(*held));
        });
    };
    co_await asio::async_initiate<const asio::use_awaitable_t<>&, void()>(initiate,
                                                                          asio::use_awaitable);
    co_return std::move(**result);
}

}  // namespace devodiz::browser
