#pragma once

#include "runtime/child_process.hpp"
#include "runtime/process_handle.hpp"

#include <expected>
#include <functional>
#include <string>

namespace devodiz::runtime {

class Runtime;

enum class OutputStream { Stdout, Stderr };

/// What a pumped child reports, from runtime tasks. Lines of one stream arrive in order; the two
/// streams are not ordered against each other; `on_exit` comes last, after both streams ended.
/// The callbacks are never called concurrently with each other.
struct OutputEvents {
    /// The bytes of one line, with its own line end (see LineSplitter).
    std::function<void(OutputStream, std::string line)> on_line;
    /// Reading a stream failed; that stream is treated as ended.
    std::function<void(OutputStream, std::string error)> on_error;
    std::function<void(ExitStatus)> on_exit;
};

/// A child started by `spawn_line_pump`; the pump owns and reaps the process itself.
struct PumpedChild {
    ProcessHandle process;  // for ending it; the pump still reaps it
    UniqueFd stdin_pipe;  // the writing end of its standard input when the launch_options asked for
                          // a pipe
};

/// Starts `launch_options` with standard output and standard error on pipes (whatever the
/// launch_options says for them) and pumps both, line by line, into `events` until the child has
/// ended and is reaped.
std::expected<PumpedChild, SpawnError> spawn_line_pump(Runtime& runtime, ChildSpec launch_options,
                                                       OutputEvents events);

}  // namespace devodiz::runtime
