#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace devodiz::runtime {

/// Event loops of one thread each, for work that should stay on the thread that saw its event:
/// a loop's handlers all run on its own thread, in order, so a socket's readiness, the work it
/// triggers and the answer it sends never wait for another thread to wake up. A loop with
/// nothing to do sleeps in the kernel's wait. Anything may post to a loop from any thread.
class EventLoops {
  public:
    explicit EventLoops(unsigned count);
    ~EventLoops();
    EventLoops(const EventLoops&) = delete;
    EventLoops& operator=(const EventLoops&) = delete;

    /// The executor for the next connection: a few connections in a row go to one loop, then
    /// the next loop takes its turn. Its handlers run one at a time.
    boost::asio::any_io_executor next();

    /// Stops every loop and joins its thread; safe to call twice.
    void shutdown();

  private:
    struct Loop {
        boost::asio::io_context io{1};  // run by one thread: no hand-offs inside the loop
        std::thread thread;
    };
    std::vector<std::unique_ptr<Loop>> loops_;
    std::atomic<std::size_t> turn_{0};
    bool stopped_ = false;
};

}  // namespace devodiz::runtime
