#include "pty/session_hangup.hpp"

#include "runtime/unique_fd.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::pty {
namespace {

/// The session id of `pid` from /proc/<pid>/stat (the sixth field); nothing when it is gone.
std::optional<pid_t> session_of(pid_t pid) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    runtime::UniqueFd file(::open(path, O_RDONLY | O_CLOEXEC));
    if (!file) {
        return std::nullopt;
    }
    char text[1024];
    const ssize_t n = ::read(file.get(), text, sizeof text - 1);
    if (n <= 0) {
        return std::nullopt;
    }
    const std::string_view stat(text, static_cast<std::size_t>(n));
    // The command name may hold spaces and parentheses: the fields start after the last ")".
    const auto close = stat.rfind(')');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    // state ppid pgrp session
    std::string_view rest = stat.substr(close + 1);
    for (int field = 0; field < 4; ++field) {
        const auto start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            return std::nullopt;
        }
        rest.remove_prefix(start);
        const auto end = rest.find(' ');
        if (field == 3) {
            pid_t session = 0;
            const auto token = rest.substr(0, end);
            if (std::from_chars(token.data(), token.data() + token.size(), session).ec !=
                std::errc{}) {
                return std::nullopt;
            }
            return session;
        }
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        rest.remove_prefix(end);
    }
    return std::nullopt;
}

std::vector<pid_t> all_pids() {
    std::vector<pid_t> pids;
    DIR* dir = ::opendir("/proc");
    if (!dir) {
        return pids;
    }
    while (const dirent* entry = ::readdir(dir)) {
        pid_t pid = 0;
        const std::string_view name(entry->d_name);
        if (std::from_chars(name.data(), name.data() + name.size(), pid).ec == std::errc{} &&
            pid > 0) {
            pids.push_back(pid);
        }
    }
    ::closedir(dir);
    return pids;
}

}  // namespace

std::size_t hang_up_session(pid_t session_id) {
    std::size_t signalled = 0;
    for (const pid_t pid : all_pids()) {
        if (session_of(pid) != session_id) {
            continue;
        }
        runtime::UniqueFd pinned(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
        if (!pinned || session_of(pid) != session_id) {
            continue;  // gone, or the pid now names another process
        }
        ::syscall(SYS_pidfd_send_signal, pinned.get(), SIGHUP, nullptr, 0);
        ::syscall(SYS_pidfd_send_signal, pinned.get(), SIGCONT, nullptr, 0);
        ++signalled;
    }
    return signalled;
}

}  // namespace devodiz::pty
