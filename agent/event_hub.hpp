#pragma once

#include "test_controls.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace devodiz::agent {

/// The open event streams and what is written to them. Single-threaded: everything runs on the
/// agent's one io_context thread.
class EventHub {
  public:
    /// One open event stream: bytes waiting to be written (one write each), and the timer its
    /// writer sleeps on; cancelling the timer wakes the writer.
    struct Subscriber {
        explicit Subscriber(boost::asio::any_io_executor executor) : wake(std::move(executor)) {}
        std::deque<std::string> pending;
        bool at_line_start = true;  // the bytes queued so far end with a line feed
        bool close_requested = false;
        bool client_gone = false;
        boost::asio::steady_timer wake;
    };

    EventHub(boost::asio::any_io_executor executor, std::chrono::milliseconds heartbeat);

    std::shared_ptr<Subscriber> subscribe();
    void unsubscribe(const std::shared_ptr<Subscriber>& subscriber);
    std::size_t stream_count() const { return subscribers_.size(); }
    /// The agent's one thread, for work that publishes on a timer of its own.
    boost::asio::any_io_executor executor() const { return executor_; }

    /// Writes `bytes` to every open stream as one write.
    void broadcast(const std::string& bytes);
    /// Writes one event line: the compact JSON of `event` and a line feed.
    void publish(const nlohmann::json& event) { broadcast(event.dump() + "\n"); }
    /// Writes the pieces one after another, each after its pause, to the streams open then;
    /// once `*stop` turns true, the pieces still to come are dropped.
    void play(std::vector<TimedBytes> pieces, std::shared_ptr<const bool> stop = nullptr);
    /// Ends every open stream by closing its connection.
    void close_all();
    /// Sends a keep-alive line on every stream at the heartbeat period, for ever; a stream in
    /// the middle of a line (raw bytes from a test) skips it rather than have the line torn.
    void start_heartbeat();

  private:
    static void push(Subscriber& subscriber, const std::string& bytes);

    boost::asio::any_io_executor executor_;
    std::chrono::milliseconds heartbeat_;
    std::vector<std::shared_ptr<Subscriber>> subscribers_;
};

}  // namespace devodiz::agent
