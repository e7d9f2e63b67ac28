#pragma once

#include "runtime/child_process.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/strand.hpp>

#include <chrono>
#include <memory>

#include <sys/types.h>

namespace devodiz::pty {

class SessionIo;

/// The program of one terminal session, reaped by the child-process facility as soon as it ends;
/// when its session is closed, every process still in that session is hung up, then the
/// session's I/O thread is stopped.
class SessionProgram : public std::enable_shared_from_this<SessionProgram> {
  public:
    /// Before the hang-up: time for a running program to take the end-of-input bytes and leave.
    static constexpr std::chrono::milliseconds k_end_of_input_grace{1000};
    /// Between the two hang-up passes: a process forked while the first one looked gets it from
    /// the second. Both passes together stay well within the 2 s a closed session may linger.
    static constexpr std::chrono::milliseconds k_second_pass_after{250};

    /// Starts reaping `program` on `executor`.
    static std::shared_ptr<SessionProgram> watch(boost::asio::any_io_executor executor,
                                                 runtime::Child program);

    /// Called when the session is closed: after the grace period (none when the program has
    /// ended already) every process of the session, background jobs included, is hung up, then
    /// `io` is stopped, which closes the last handle of the terminal.
    void close_session(std::shared_ptr<SessionIo> io);

  private:
    SessionProgram(boost::asio::any_io_executor executor, pid_t pid);

    boost::asio::strand<boost::asio::any_io_executor> strand_;
    pid_t pid_;
    bool ended_ = false;  // strand only
};

}  // namespace devodiz::pty
