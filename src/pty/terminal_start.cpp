#include "pty/terminal_start.hpp"

#include "runtime/child_setup.hpp"
#include "runtime/program_path.hpp"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>
#include <vector>

namespace devodiz::pty {
namespace {

using runtime::UniqueFd;

std::vector<char*> pointers(const std::vector<std::string>& texts) {
    std::vector<char*> out;
    out.reserve(texts.size() + 1);
    for (const auto& text : texts) {
        out.push_back(const_cast<char*>(text.c_str()));
    }
    out.push_back(nullptr);
    return out;
}

/// Runs in the forked child: only async-signal-safe calls. Never returns.
[[noreturn]] void exec_on_slave(int slave, int error_pipe, pid_t parent, const char* path,
                                char* const* argv, char* const* envp,
                                const std::vector<const char*>& dirs) {
    auto fail = [error_pipe](int error_number) {
        while (::write(error_pipe, &error_number, sizeof error_number) < 0 && errno == EINTR) {
        }
        ::_exit(127);
    };
    // A new session with the terminal as its controlling terminal and standard streams.
    if (::setsid() < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0) {
        fail(errno);
    }
    for (int target = 0; target < 3; ++target) {
        if (::dup2(slave, target) < 0) {
            fail(errno);
        }
    }
    if (slave > 2) {
        ::close(slave);
    }
    // The session ends with the shell however the shell ends. A hang-up, the terminal's own
    // signal, since an interactive login shell ignores SIGTERM; what the user detached from the
    // terminal (nohup, disown) keeps running as it would after closing a terminal window.
    runtime::reset_signals_and_arm(SIGHUP, parent);
    for (const char* dir : dirs) {
        if (::chdir(dir) == 0) {
            break;
        }
    }
    runtime::close_descriptors_at_exec(error_pipe);
    ::execve(path, argv, envp);
    fail(errno);
    ::_exit(127);
}

std::string error_text(int error_number) {
    return runtime::system_error_text(error_number);
}

}  // namespace

std::expected<StartedTerminal, std::string> start_on_terminal(const SessionLaunch& launch,
                                                              std::uint16_t cols,
                                                              std::uint16_t rows) {
    winsize size{};
    size.ws_col = cols;
    size.ws_row = rows;
    int master_fd = -1;
    int slave_fd = -1;
    if (::openpty(&master_fd, &slave_fd, nullptr, nullptr, &size) != 0) {
        return std::unexpected(error_text(errno));
    }
    UniqueFd master(master_fd);
    UniqueFd slave(slave_fd);
    ::fcntl(master.get(), F_SETFD, FD_CLOEXEC);
    ::fcntl(slave.get(), F_SETFD, FD_CLOEXEC);

    if (launch.argv.empty()) {
        return std::unexpected(error_text(ENOENT));
    }
    std::string_view search_path = "/usr/local/bin:/usr/bin:/bin";
    for (const auto& entry : launch.environment) {
        if (entry.starts_with("PATH=")) {
            search_path = std::string_view(entry).substr(5);
        }
    }
    // Looked up on the session's own PATH, before the fork.
    auto path = runtime::resolve_program(launch.argv.front(), search_path);
    if (!path) {
        return std::unexpected(error_text(path.error()));
    }
    // Everything the child needs is built before the fork: after it, no allocation.
    auto argv = pointers(launch.argv);
    auto envp = pointers(launch.environment);
    std::vector<const char*> dirs;
    for (const auto& dir : launch.working_dirs) {
        dirs.push_back(dir.c_str());
    }
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        return std::unexpected(error_text(errno));
    }
    UniqueFd error_read(pipe_fds[0]);
    UniqueFd error_write(pipe_fds[1]);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        return std::unexpected(error_text(errno));
    }
    if (pid == 0) {
        ::close(master.get());
        ::close(error_read.get());
        exec_on_slave(slave.get(), error_write.get(), parent, path->c_str(), argv.data(),
                      envp.data(), dirs);
    }
    runtime::Child program = runtime::Child::adopt(pid);
    error_write.reset();
    slave.reset();  // the program holds its own

    if (const int child_error = runtime::exec_error_of(error_read.get()); child_error != 0) {
        program.wait();
        return std::unexpected(error_text(child_error));
    }
    const int flags = ::fcntl(master.get(), F_GETFL);
    if (flags < 0 || ::fcntl(master.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        const int error_number = errno;
        return std::unexpected(error_text(error_number));  // closing the master hangs it up
    }
    return StartedTerminal{std::move(master), std::move(program)};
}

}  // namespace devodiz::pty
