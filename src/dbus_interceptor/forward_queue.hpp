#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/strand.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace devodiz::dbus_interceptor {

/// Puts the notification forwards in line: one runs at a time, the rest wait in arrival order
/// (at most `k_waiting_forwards`; when full, the oldest waiting one is dropped, with one log line
/// per burst). A forward starts only once the one before it has ended (answered, failed, or
/// given up at its answer limit), so the agent gets them in arrival order however it serves its
/// connections: two requests written in order on two connections may still be read the other
/// way round. Thread-safe.
class ForwardQueue : public std::enable_shared_from_this<ForwardQueue> {
  public:
    /// Delivers one record; ends once the agent has answered or the forward has failed.
    using Deliver = std::function<boost::asio::awaitable<void>(std::string record_text)>;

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
    bool forwarding_ = false;  // a forward runs: the next one waits for its end
    bool dropping_ = false;    // the current burst has lost notifications and said so
};

}  // namespace devodiz::dbus_interceptor
