#include "runtime/child_process.hpp"

#include "runtime/fork_exec.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace devodiz::runtime {
namespace asio = boost::asio;

namespace {

/// Owns an initialised posix_spawn file-actions object.
class FileActions {
  public:
    FileActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions() {
        if (ok_) {
            ::posix_spawn_file_actions_destroy(&actions_);
        }
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

/// Owns an initialised posix_spawn attribute object.
class SpawnAttr {
  public:
    SpawnAttr() { ok_ = ::posix_spawnattr_init(&attr_) == 0; }
    ~SpawnAttr() {
        if (ok_) {
            ::posix_spawnattr_destroy(&attr_);
        }
    }
    SpawnAttr(const SpawnAttr&) = delete;
    SpawnAttr& operator=(const SpawnAttr&) = delete;
    bool ok() const { return ok_; }
    posix_spawnattr_t* get() { return &attr_; }

  private:
    posix_spawnattr_t attr_{};
    bool ok_ = false;
};

SpawnError error_from(int error_number) {
    return SpawnError{error_number, system_error_text(error_number)};
}

ExitStatus status_from(int raw) {
    ExitStatus s;
    if (WIFEXITED(raw)) {
        s.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        s.signal = WTERMSIG(raw);
    }
    return s;
}

/// Waits for one pid; an empty status when it cannot be had (ECHILD).
ExitStatus blocking_wait(pid_t pid) {
    int raw = 0;
    for (;;) {
        if (::waitpid(pid, &raw, 0) == pid) {
            return status_from(raw);
        }
        if (errno != EINTR) {
            return {};
        }
    }
}

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    return fd < 0 ? -1 : static_cast<int>(fd);
#else
    (void)pid;
    return -1;
#endif
}

/// Connects standard stream `target` of the child as `mode` asks; for a pipe, `parent_end`
/// receives the parent's end and `child_end` keeps the child's until the start is done.
int plan_stream(FileActions& actions, int target, Stdio mode, UniqueFd& parent_end,
                UniqueFd& child_end) {
    switch (mode) {
        case Stdio::Inherit:
            return 0;
        case Stdio::Null:
            return ::posix_spawn_file_actions_addopen(actions.get(), target, "/dev/null",
                                                      target == 0 ? O_RDONLY : O_WRONLY, 0);
        case Stdio::Pipe: {
            int fds[2];
            if (::pipe2(fds, O_CLOEXEC) != 0) {
                return errno;
            }
            // stdin: the child reads fds[0]; stdout/stderr: the child writes fds[1].
            const bool child_reads = target == 0;
            child_end.reset(child_reads ? fds[0] : fds[1]);
            parent_end.reset(child_reads ? fds[1] : fds[0]);
            return ::posix_spawn_file_actions_adddup2(actions.get(), child_end.get(), target);
        }
    }
    return EINVAL;
}

}  // namespace

std::string system_error_text(int error_number) {
    return std::error_code(error_number, std::system_category()).message();
}

std::expected<Child, SpawnError> Child::spawn(const ChildSpec& launch_options) {
    if (launch_options.argv.empty()) {
        return std::unexpected(SpawnError{0, "Empty command"});
    }
    if (launch_options.end_with_shell) {
        Child child;
        UniqueFd ends[3];
        auto pid = fork_and_exec(launch_options, ends);
        if (!pid) {
            return std::unexpected(pid.error());
        }
        child.in_ = std::move(ends[0]);
        child.out_ = std::move(ends[1]);
        child.err_ = std::move(ends[2]);
        child.pid_ = *pid;
        child.pidfd_.reset(open_pidfd(*pid));
        return child;
    }
    FileActions actions;
    SpawnAttr attr;
    if (!actions.ok() || !attr.ok()) {
        return std::unexpected(error_from(ENOMEM));
    }
    Child child;
    UniqueFd child_ends[3];
    const Stdio modes[3] = {launch_options.in, launch_options.out, launch_options.err};
    UniqueFd* parent_ends[3] = {&child.in_, &child.out_, &child.err_};
    for (int target = 0; target < 3; ++target) {
        if (int rc = plan_stream(actions, target, modes[target], *parent_ends[target],
                                 child_ends[target]);
            rc != 0) {
            return std::unexpected(error_from(rc));
        }
    }
    // Sockets, pidfds and pipes of the shell (and of other children) stay out of the child.
    if (int rc = ::posix_spawn_file_actions_addclosefrom_np(actions.get(), 3); rc != 0) {
        return std::unexpected(error_from(rc));
    }
    sigset_t empty;
    sigset_t all;
    ::sigemptyset(&empty);
    ::sigfillset(&all);
    ::posix_spawnattr_setsigmask(attr.get(), &empty);
    // Ignored signals stay ignored across exec; a child must start with the defaults.
    ::posix_spawnattr_setsigdefault(attr.get(), &all);
    ::posix_spawnattr_setflags(attr.get(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> args;
    args.reserve(launch_options.argv.size() + 1);
    for (const auto& a : launch_options.argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, args[0], actions.get(), attr.get(), args.data(), environ);
    if (rc != 0) {
        return std::unexpected(error_from(rc));
    }
    child.pid_ = pid;
    child.pidfd_.reset(open_pidfd(pid));
    return child;
}

Child Child::adopt(pid_t pid) {
    Child child;
    child.pid_ = pid;
    child.pidfd_.reset(open_pidfd(pid));
    return child;
}

Child::Child(Child&& other) noexcept {
    take_over(other);
}

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        abandon();
        take_over(other);
    }
    return *this;
}

Child::~Child() {
    abandon();
}

void Child::take_over(Child& other) noexcept {
    pid_ = std::exchange(other.pid_, -1);
    pidfd_ = std::move(other.pidfd_);
    in_ = std::move(other.in_);
    out_ = std::move(other.out_);
    err_ = std::move(other.err_);
    reaped_ = std::exchange(other.reaped_, false);
    status_ = other.status_;
}

void Child::abandon() noexcept {
    in_.reset();
    out_.reset();
    err_.reset();
    pidfd_.reset();
    if (pid_ > 0 && !reaped_) {
        try {
            std::thread([pid = pid_] { blocking_wait(pid); }).detach();
        } catch (...) {
            // No thread to be had: the child stays a zombie until the shell ends.
        }
    }
    pid_ = -1;
    reaped_ = false;
}

UniqueFd Child::duplicate_pidfd() const {
    if (!pidfd_ || reaped_) {
        return UniqueFd();
    }
    return UniqueFd(::fcntl(pidfd_.get(), F_DUPFD_CLOEXEC, 3));
}

bool Child::kill(int signal_number) const {
    if (pid_ <= 0 || reaped_) {
        return false;
    }
    return ::kill(pid_, signal_number) == 0;
}

ExitStatus Child::wait() {
    if (pid_ <= 0 || reaped_) {
        return status_;
    }
    status_ = blocking_wait(pid_);
    reaped_ = true;
    pidfd_.reset();
    return status_;
}

asio::awaitable<ExitStatus> Child::wait_async() {
    if (pid_ <= 0 || reaped_) {
        co_return status_;
    }
    auto executor = co_await asio::this_coro::executor;
    if (pidfd_) {
        // A pidfd becomes readable once the process has ended; the reap below then never blocks.
        asio::posix::stream_descriptor pidfd(executor, pidfd_.release());
        auto [ec] = co_await pidfd.async_wait(asio::posix::descriptor_base::wait_read,
                                              asio::as_tuple(asio::use_awaitable));
        pidfd_.reset(pidfd.release());
        if (ec) {
            co_return ExitStatus{};
        }
        status_ = blocking_wait(pid_);
    } else {
        status_ = co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(ExitStatus)>(
            [pid = pid_](auto handler) {
                auto work = asio::make_work_guard(asio::get_associated_executor(handler));
                std::thread([pid, handler = std::move(handler), work = std::move(work)]() mutable {
                    ExitStatus s = blocking_wait(pid);
                    auto ex = work.get_executor();
                    asio::post(
                        ex, [handler = std::move(handler), s]() mutable { std::move(handler)(s); });
                }).detach();
            },
            asio::use_awaitable);
    }
    reaped_ = true;
    pidfd_.reset();
    co_return status_;
}

void reap_in_background(Runtime& runtime, Child child) {
    runtime.spawn(
        [](Child c) -> asio::awaitable<void> { co_await c.wait_async(); }(std::move(child)),
        "reaping a child process");
}

std::expected<int, std::string> run_and_wait(const std::vector<std::string>& argv) {
    auto child = Child::spawn({.argv = argv, .in = Stdio::Inherit});
    if (!child) {
        return std::unexpected(child.error().message);
    }
    const ExitStatus s = child->wait();
    if (s.code) {
        return *s.code;
    }
    return s.signal ? 128 + *s.signal : -1;
}

std::expected<pid_t, std::string> spawn_detached(const std::vector<std::string>& argv) {
    auto child = Child::spawn({.argv = argv, .in = Stdio::Inherit});
    if (!child) {
        return std::unexpected("failed to start " + (argv.empty() ? std::string() : argv.front()) +
                               ": " + child.error().message);
    }
    // Dropping the Child hands it to a waiter of its own.
    return child->pid();
}

}  // namespace devodiz::runtime
