#pragma once

#include "pty/session_io.hpp"
#include "pty/session_program.hpp"
#include "runtime/unique_fd.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace devodiz::pty {

/// One stored terminal session: the master of its pseudo-terminal and its I/O thread, which
/// holds a handle of the master of its own. Closing (destruction) queues the end-of-input bytes,
/// closes the master and hangs up whatever is left of the session after a grace period.
class PtySession {
  public:
    PtySession(runtime::UniqueFd master, std::shared_ptr<SessionIo> io,
               std::shared_ptr<SessionProgram> program);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    /// Queues `bytes` for the program in order; never waits. Fails, writing nothing, when they
    /// do not fit in the input queue's room, or with the system's text when the terminal
    /// refuses input.
    std::expected<void, std::string> write(std::string_view bytes);

    /// Sets the window size (pixel sizes 0), which signals the change to the program.
    std::expected<void, std::string> resize(std::uint16_t cols, std::uint16_t rows);

  private:
    runtime::UniqueFd master_;
    std::shared_ptr<SessionIo> io_;
    std::shared_ptr<SessionProgram> program_;
};

}  // namespace devodiz::pty
