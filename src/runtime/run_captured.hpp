#pragma once

#include "runtime/child_process.hpp"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::runtime {

class Runtime;

/// Everything a finished child wrote, as bytes, and how it ended.
struct CapturedOutput {
    std::string out;
    std::string err;
    ExitStatus status;
    bool out_cut = false;  // more came than `CaptureOptions::keep_at_most`
    bool err_cut = false;
};

enum class RunFailure {
    Start,     // the program could not be started
    TimedOut,  // it was still running when the time-out passed, and was killed
};

struct RunError {
    RunFailure kind = RunFailure::Start;
    int error_number = 0;  // errno of a start failure
    std::string message;   // the system's description, or "Command timed out"
};

struct CaptureOptions {
    /// Past this the child is killed (SIGKILL), reaped, and the run fails with TimedOut.
    std::optional<std::chrono::milliseconds> timeout;
    /// Standard input of the child; the default reads end of file at once.
    Stdio in = Stdio::Null;
    /// Bytes kept of each stream. At this many the stream is closed, so a writer that goes on
    /// gets a broken pipe (and, with the default disposition, ends), and the run is marked cut.
    std::optional<std::size_t> keep_at_most;
    /// Once the child has ended, how much longer its streams are read: a program it started in
    /// the background that keeps them open does not hold up the answer or the reaping.
    std::optional<std::chrono::milliseconds> read_after_exit;
};

/// Runs `argv` (no shell) and captures its standard output and standard error in full (or as
/// `options` bound them). Both pipes are drained at the same time, so a child that fills one while
/// the other is read never stalls; the child is always reaped before this returns. Blocks no
/// thread.
boost::asio::awaitable<std::expected<CapturedOutput, RunError>> run_captured(
    Runtime& runtime, std::vector<std::string> argv, CaptureOptions options = {});

}  // namespace devodiz::runtime
