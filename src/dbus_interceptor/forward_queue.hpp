#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/strand.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace devodiz::dbus_interceptor {

/// Puts the notification forwards in line: at most `k_forwards_in_flight` run at once, the rest
/// wait in arrival order (at most `k_waiting_forwards`; when full, the oldest waiting one is
/// dropped, with one log line per burst). Requests reach the agent in arrival order: a forward
/// starts only once the one before it has written its request (or failed to). Thread-safe.
class ForwardQueue : public std::enable_shared_from_this<ForwardQueue> {
  public:
    /// Delivers one record; calls `sent` once its request is written or has failed (at the
    /// latest when it ends).
    using Deliver = std::function<boost::asio::awaitable<void>(std::string record_text,
                                                               std::function<void()> sent)>;

    static std::shared_ptr<ForwardQueue> create(boost::asio::any_io_executor executor,
                                                Deliver deliver);

    /// Queues one record and returns at once.
    void submit(std::string record_text);

  private:
    ForwardQueue(boost::asio::any_io_executor executor, Deliver deliver);
    void start_next();  // strand only

    boost::asio::strand<boost::asio::any_io_executor> strand_;
    Deliver deliver_;
    // Strand only:
    std::deque<std::string> waiting_;
    std::size_t in_flight_ = 0;
    bool sending_ = false;   // a forward is connecting or writing: the next one waits for it
    bool dropping_ = false;  // the current burst has lost notifications and said so
};

}  // namespace devodiz::dbus_interceptor
