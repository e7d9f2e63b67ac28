#include "server/request_stall.hpp"

#include "server/await_result.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace devodiz::server {

namespace asio = boost::asio;

void RequestStall::start() {
    if (!running_) {
        start_until(std::chrono::steady_clock::now() + timeout_);
    }
}

void RequestStall::start_until(std::chrono::steady_clock::time_point deadline) {
    if (!running_ || deadline != deadline_) {
        running_ = true;
        deadline_ = deadline;
        timer_.expires_at(deadline);
    }
}

asio::awaitable<std::tuple<boost::system::error_code, std::size_t>> RequestStall::read_some(
    UnixSocket& socket, asio::mutable_buffer into) {
    if (!running_) {
        co_return co_await socket.async_read_some(into, k_await);
    }
    using namespace asio::experimental::awaitable_operators;
    auto first = co_await (socket.async_read_some(into, k_await) || timer_.async_wait(k_await));
    if (first.index() == 0) {
        co_return std::get<0>(first);
    }
    co_return std::tuple(boost::system::error_code(asio::error::timed_out), std::size_t{0});
}

}  // namespace devodiz::server
