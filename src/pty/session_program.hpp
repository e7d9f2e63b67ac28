#pragma once

#include "runtime/child_process.hpp"
#include "runtime/unique_fd.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/strand.hpp>

#include <chrono>
#include <memory>

#include <sys/types.h>

namespace devodiz::pty {

/// The program of one terminal session, reaped by the child-process facility as soon as it ends,
/// and hung up when its session is closed but the program ignores the end of input.
///
/// The reap and every signal run on one strand: a signal is only sent while the program is not
/// yet reaped, so its process group id cannot belong to anybody else.
class SessionProgram : public std::enable_shared_from_this<SessionProgram> {
  public:
    /// Before the hang-up: time for the program to take the end-of-input bytes and leave.
    static constexpr std::chrono::milliseconds k_end_of_input_grace{1000};
    /// After the hang-up of the terminal's foreground group: time for the session leader to
    /// notice before its own group is hung up too.
    static constexpr std::chrono::milliseconds k_leader_grace{500};

    /// Starts reaping `program` on `executor`.
    static std::shared_ptr<SessionProgram> watch(boost::asio::any_io_executor executor,
                                                 runtime::Child program);

    /// Called when the session is closed. `terminal` is a handle of the master kept only for
    /// this: after the grace period a program still running is hung up, first the terminal's
    /// foreground process group, then the session leader's group; then the handle is closed.
    void hang_up_unless_ended(runtime::UniqueFd terminal);

  private:
    SessionProgram(boost::asio::any_io_executor executor, pid_t pid);

    boost::asio::strand<boost::asio::any_io_executor> strand_;
    pid_t pid_;
    bool ended_ = false;  // strand only
};

}  // namespace devodiz::pty
