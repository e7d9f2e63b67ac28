#pragma once

#include "framework/app.hpp"
#include "runtime/unique_fd.hpp"

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace devodiz::pty {

/// The thread of one terminal session: it reads the program's output and sends it as
/// "pty://output" events, and writes the input queued for the program, so neither direction
/// ever waits on the main thread.
///
/// Output is gathered into events of up to `k_output_event_bytes`, sent at once when the session
/// was quiet and at most once per `k_output_gather_time` while output streams. Reading pauses
/// while more than `k_undelivered_output_limit` bytes of sent output have not been run by the
/// session's own page; another view that falls that far behind is released: it gets no more of
/// the session's output, and one "pty://released" event with the id. Each event's bytes are decoded
/// on their own (U+FFFD for invalid or cut sequences). When the output ends (end of file or a read
/// error) or the session is stopped, the thread emits "pty://exit" with the id, closes its terminal
/// handle and ends.
class SessionIo {
  public:
    /// Starts the thread (named "pty-<id>") on `terminal`, a non-blocking handle of the master
    /// of its own; `own_view` is the view whose page started the session (empty when unknown).
    /// Fails with the system's text when no thread or wake-up handle can be made.
    static std::expected<std::shared_ptr<SessionIo>, std::string> start(framework::AppHandle app,
                                                                        runtime::UniqueFd terminal,
                                                                        std::uint32_t id,
                                                                        std::string own_view);

    ~SessionIo();
    SessionIo(const SessionIo&) = delete;
    SessionIo& operator=(const SessionIo&) = delete;

    /// Queues `bytes` for the program behind what is queued already, writing at once what the
    /// terminal takes now; never waits. Fails, writing nothing, when the bytes do not fit in the
    /// queue's room, or with the system's text when the terminal refuses them (its output has
    /// ended, say).
    std::expected<void, std::string> write(std::string_view bytes);

    /// Like write, for the few bytes that end a session's input: never refused for room.
    void write_final(std::string_view bytes);

    /// Ends the thread: it emits "pty://exit" unless the output ended before, and closes its
    /// handle. Safe from any thread, and twice.
    void stop();

  private:
    struct Backlog;
    class OutputWatch;
    SessionIo(runtime::UniqueFd terminal, std::shared_ptr<Backlog> backlog);
    void run(framework::AppHandle app, std::uint32_t id);
    /// Writes what the terminal takes of the queue now; false when it refused with an error.
    bool drain_input_locked();
    void poke() const;

    std::shared_ptr<Backlog> backlog_;  // shared with the notices of sent output
    std::mutex mutex_;
    runtime::UniqueFd terminal_;  // closed by the thread when it ends, under the lock
    std::string input_;           // queued, not yet written
    bool stopping_ = false;
};

}  // namespace devodiz::pty
