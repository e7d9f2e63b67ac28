// The start of a child that must end with the shell. A spawn cannot ask for a parent-death
// signal, so these children are forked; after the fork the child only makes
// async-signal-safe calls, everything it needs having been built before.
#include "runtime/fork_exec.hpp"

#include "runtime/child_setup.hpp"
#include "runtime/program_path.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace devodiz::runtime {
namespace {

/// Blocks every signal of the calling thread for its life: no handler of the shell may run in
/// the child between the fork and the reset of its dispositions.
class AllSignalsBlocked {
  public:
    AllSignalsBlocked() {
        sigset_t all;
        ::sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &saved_);
    }
    ~AllSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    AllSignalsBlocked(const AllSignalsBlocked&) = delete;
    AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

  private:
    sigset_t saved_{};
};

/// What the child's standard stream `target` becomes: a descriptor to put there (-1: keep the
/// shell's own); for a pipe the parent's end goes to `parent_end`.
std::expected<UniqueFd, int> open_stream(int target, Stdio mode, UniqueFd& parent_end) {
    switch (mode) {
        case Stdio::Inherit:
            return UniqueFd();
        case Stdio::Null: {
            UniqueFd null(::open("/dev/null", (target == 0 ? O_RDONLY : O_WRONLY) | O_CLOEXEC));
            if (!null) {
                return std::unexpected(errno);
            }
            return null;
        }
        case Stdio::Pipe: {
            int fds[2];
            if (::pipe2(fds, O_CLOEXEC) != 0) {
                return std::unexpected(errno);
            }
            const bool child_reads = target == 0;
            parent_end.reset(child_reads ? fds[1] : fds[0]);
            return UniqueFd(child_reads ? fds[0] : fds[1]);
        }
    }
    return std::unexpected(EINVAL);
}

/// Runs in the forked child; never returns.
[[noreturn]] void exec_child(const int (&streams)[3], int error_pipe, pid_t parent,
                             const char* path, char* const* argv) {
    auto fail = [error_pipe](int error_number) {
        while (::write(error_pipe, &error_number, sizeof error_number) < 0 && errno == EINTR) {
        }
        ::_exit(127);
    };
    for (int target = 0; target < 3; ++target) {
        const int fd = streams[target];
        if (fd < 0) {
            continue;
        }
        // dup2 onto itself would keep the close-on-exec flag: clear it instead.
        const int placed = fd == target ? ::fcntl(fd, F_SETFD, 0) : ::dup2(fd, target);
        if (placed < 0) {
            fail(errno);
        }
    }
    reset_signals_and_arm(SIGTERM, parent);
    close_descriptors_at_exec(error_pipe);
    ::execve(path, argv, environ);
    fail(errno);
    ::_exit(127);
}

}  // namespace

std::expected<pid_t, SpawnError> fork_and_exec(const ChildSpec& launch_options,
                                               UniqueFd (&parent_ends)[3]) {
    const auto failure = [](int error_number) {
        return std::unexpected(SpawnError{error_number, system_error_text(error_number)});
    };
    auto path = resolve_program(launch_options.argv.front(), current_search_path());
    if (!path) {
        return failure(path.error());
    }
    UniqueFd child_ends[3];
    int streams[3] = {-1, -1, -1};
    const Stdio modes[3] = {launch_options.in, launch_options.out, launch_options.err};
    for (int target = 0; target < 3; ++target) {
        auto end = open_stream(target, modes[target], parent_ends[target]);
        if (!end) {
            return failure(end.error());
        }
        child_ends[target] = std::move(*end);
        streams[target] = child_ends[target].get();
    }
    std::vector<char*> argv;
    argv.reserve(launch_options.argv.size() + 1);
    for (const auto& a : launch_options.argv) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    int error_fds[2];
    if (::pipe2(error_fds, O_CLOEXEC) != 0) {
        return failure(errno);
    }
    UniqueFd error_read(error_fds[0]);
    UniqueFd error_write(error_fds[1]);

    const pid_t parent = ::getpid();
    pid_t pid = -1;
    {
        AllSignalsBlocked blocked;
        pid = ::fork();
        if (pid == 0) {
            exec_child(streams, error_write.get(), parent, path->c_str(), argv.data());
        }
    }
    if (pid < 0) {
        return failure(errno);
    }
    error_write.reset();
    if (const int child_error = exec_error_of(error_read.get()); child_error != 0) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return failure(child_error);
    }
    return pid;
}

}  // namespace devodiz::runtime
