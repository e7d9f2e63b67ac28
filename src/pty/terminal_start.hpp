#pragma once

#include "pty/session_launch.hpp"
#include "runtime/child_process.hpp"
#include "runtime/unique_fd.hpp"

#include <cstdint>
#include <expected>
#include <string>

namespace devodiz::pty {

/// A program running on the slave side of a new pseudo-terminal.
struct StartedTerminal {
    runtime::UniqueFd master;  // non-blocking; the slave is closed in this process
    runtime::Child program;    // the session leader, to be reaped by the child-process facility
};

/// Opens a pseudo-terminal of `rows` by `cols` (pixel sizes 0) and starts `launch` on it as the
/// leader of a new session with the terminal as its controlling terminal and standard streams.
/// Fails with the system's text when the pair cannot be opened or the program cannot be started
/// (a missing or non-executable program included); nothing is left behind then.
std::expected<StartedTerminal, std::string> start_on_terminal(const SessionLaunch& launch,
                                                              std::uint16_t cols,
                                                              std::uint16_t rows);

}  // namespace devodiz::pty
