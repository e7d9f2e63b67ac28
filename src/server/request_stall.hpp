#pragma once

#include "server/unix_socket.hpp"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>

#include <chrono>
#include <cstddef>
#include <tuple>

namespace devodiz::server {

/// The deadline of the request being read on one connection: `timeout` (the service's
/// `request_stall_timeout`) from the first time reading a started request has to wait until
/// that request is read whole, so a request that arrives in one piece never touches the timer.
/// Lives on the connection's strand.
class RequestStall {
  public:
    RequestStall(const boost::asio::any_io_executor& strand,
                 std::chrono::steady_clock::duration timeout)
        : timer_(strand), timeout_(timeout) {}

    /// How long a started request may take to arrive whole.
    std::chrono::steady_clock::duration timeout() const { return timeout_; }
    /// Starts the deadline unless it runs already.
    void start();
    /// Runs the deadline until `deadline`, wherever it stood.
    void start_until(std::chrono::steady_clock::time_point deadline);
    /// The request has arrived whole: the next one gets a deadline of its own.
    void stop() { running_ = false; }
    bool running() const { return running_; }

    /// Reads once from `socket`, with the deadline when it runs; `asio::error::timed_out` when
    /// the deadline passes first (the read is cancelled then).
    boost::asio::awaitable<std::tuple<boost::system::error_code, std::size_t>> read_some(
        UnixSocket& socket, boost::asio::mutable_buffer into);

  private:
    boost::asio::steady_timer timer_;
    std::chrono::steady_clock::duration timeout_;
    bool running_ = false;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace devodiz::server
