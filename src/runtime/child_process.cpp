#include "runtime/child_process.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace devodiz::runtime {
namespace {

std::expected<pid_t, std::string> start(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) {
        return std::unexpected("Empty command");
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        return std::unexpected("failed to start " + argv.front() + ": " + std::strerror(rc));
    }
    return pid;
}

int wait_for(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

}  // namespace

std::expected<int, std::string> run_and_wait(const std::vector<std::string>& argv) {
    auto pid = start(argv);
    if (!pid) {
        return std::unexpected(pid.error());
    }
    return wait_for(*pid);
}

std::expected<pid_t, std::string> spawn_detached(const std::vector<std::string>& argv) {
    auto pid = start(argv);
    if (!pid) {
        return pid;
    }
    std::thread([p = *pid] { wait_for(p); }).detach();
    return pid;
}

}  // namespace devodiz::runtime
