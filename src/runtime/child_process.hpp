#pragma once

#include "runtime/unique_fd.hpp"

#include <boost/asio/awaitable.hpp>

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace devodiz::runtime {

class Runtime;

/// How one standard stream of a child is connected.
enum class Stdio {
    Inherit,  // the shell's own stream
    Null,     // /dev/null: reads see end of file, writes vanish
    Pipe,     // a pipe whose other end the parent gets from the Child
};

/// What to start. argv[0] is a path, or a name looked up on PATH; no shell is involved.
struct ChildSpec {
    std::vector<std::string> argv;
    Stdio in = Stdio::Null;
    Stdio out = Stdio::Inherit;
    Stdio err = Stdio::Inherit;
    /// The child gets SIGTERM when the shell ends, whatever way it ends (a crash, SIGKILL, the
    /// out-of-memory killer): for helpers that must not be left running without it. Tied to
    /// the starting thread, so start such a child from the main thread or a runtime thread.
    bool end_with_shell = false;
};

/// How a child ended: `code` when it exited, `signal` when a signal ended it. Both are empty
/// only when the status could not be had.
struct ExitStatus {
    std::optional<int> code;
    std::optional<int> signal;
};

/// A failure to start a child.
struct SpawnError {
    int error_number = 0;  // errno of the failure; 0 for an empty command line
    std::string message;   // the system's description ("No such file or directory")
};

/// The system's description of an errno value; thread-safe.
std::string system_error_text(int error_number);

/// One started child process, reaped exactly once and only by this object: by `wait` or
/// `wait_async`, or, when dropped unreaped, by a background waiter of its own. Nothing in the
/// program waits for "any child", so no exit status is ever taken by someone else. Move-only;
/// not to be moved while a wait is in progress.
class Child {
  public:
    /// Starts the child with an empty signal mask and default signal dispositions. Every
    /// descriptor of the shell other than the three standard streams is closed in the child.
    /// On failure nothing is left behind.
    static std::expected<Child, SpawnError> spawn(const ChildSpec& launch_options);

    /// A descriptor that names this very process (a pidfd): signals sent through it can never
    /// reach a process that reused the pid after this child ended. Empty on kernels without
    /// pidfds or once reaped.
    UniqueFd duplicate_pidfd() const;

    /// Takes charge of a child that this process started by other means (a fork onto a
    /// pseudo-terminal, which a spawn cannot do): from here on it is reaped by this object like
    /// any spawned child. `pid` must be an unreaped child of this process.
    static Child adopt(pid_t pid);

    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

    pid_t pid() const { return pid_; }
    bool reaped() const { return reaped_; }

    /// The parent's ends of the pipes asked for in the launch_options (empty otherwise or once
    /// taken).
    UniqueFd take_stdin() { return std::move(in_); }
    UniqueFd take_stdout() { return std::move(out_); }
    UniqueFd take_stderr() { return std::move(err_); }

    /// Sends `signal_number` while the child is not reaped (its pid cannot have been reused);
    /// false once reaped or when the system refuses.
    bool kill(int signal_number) const;

    /// Blocks until the child ends and reaps it. For the main thread only where a block is
    /// wanted (the start-up's pkill); tasks use `wait_async`.
    ExitStatus wait();

    /// Waits without blocking a thread (a pidfd on the awaiting task's executor; on kernels
    /// without pidfds a waiter thread of its own) and reaps the child. When the wait is
    /// cancelled it returns an empty status and the child stays unreaped.
    boost::asio::awaitable<ExitStatus> wait_async();

  private:
    Child() = default;
    void take_over(Child& other) noexcept;
    void abandon() noexcept;

    pid_t pid_ = -1;
    UniqueFd pidfd_;  // -1 on kernels without pidfd_open
    UniqueFd in_;
    UniqueFd out_;
    UniqueFd err_;
    bool reaped_ = false;
    ExitStatus status_;
};

/// Waits for the child as a runtime task, so it never lingers as a zombie.
void reap_in_background(Runtime& runtime, Child child);

/// Starts `argv` with the shell's own standard streams and waits for that child only. Returns
/// its exit status, or 128 + signal when a signal ended it.
std::expected<int, std::string> run_and_wait(const std::vector<std::string>& argv);

/// Starts `argv` with the shell's own standard streams and returns at once; the child is
/// reaped in the background by a waiter of its own.
std::expected<pid_t, std::string> spawn_detached(const std::vector<std::string>& argv);

}  // namespace devodiz::runtime
