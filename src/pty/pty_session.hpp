#pragma once

#include "pty/session_program.hpp"
#include "runtime/unique_fd.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace devodiz::pty {

/// One stored terminal session: the write handle and the master of its pseudo-terminal. The
/// reader thread holds a read handle of its own. Closing (destruction) writes the end-of-input
/// bytes, closes both handles and leaves the program a grace period before it is hung up.
class PtySession {
  public:
    /// Longest a write waits for a terminal whose program does not read its input.
    static constexpr int k_write_stall_limit_ms = 500;

    PtySession(runtime::UniqueFd writer, runtime::UniqueFd master,
               std::shared_ptr<SessionProgram> program);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    /// Writes all of `bytes`. Fails with the system's text, for instance when the terminal takes
    /// no input for longer than the stall limit; bytes written before that stay written.
    std::expected<void, std::string> write(std::string_view bytes);

    /// Sets the window size (pixel sizes 0), which signals the change to the program.
    std::expected<void, std::string> resize(std::uint16_t cols, std::uint16_t rows);

  private:
    runtime::UniqueFd writer_;
    runtime::UniqueFd master_;
    std::shared_ptr<SessionProgram> program_;
};

}  // namespace devodiz::pty
