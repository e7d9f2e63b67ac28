#pragma once

// A peer program of an integration test (a bus, a mock, a scripted server, the stand-in agent):
// started with extra environment, ended with the test whatever way the test ends.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace devodiz::test {

/// A child process, stopped (SIGTERM, then SIGKILL after 2 s) and reaped on destruction.
class ChildProcess {
  public:
    /// Starts `argv` (argv[0] a path) with `extra_env` added to this process's environment;
    /// when `stdout_pipe` is set, the child's stdout goes into a pipe whose read end is given
    /// back there. Throws when the program cannot be started.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
                 int* stdout_pipe = nullptr) {
        std::vector<std::string> env_text;
        for (char** e = environ; *e; ++e) {
            env_text.emplace_back(*e);
        }
        env_text.insert(env_text.end(), extra_env.begin(), extra_env.end());
        std::vector<char*> args;
        for (const auto& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        std::vector<char*> env;
        for (auto& e : env_text) {
            env.push_back(e.data());
        }
        env.push_back(nullptr);

        int out[2] = {-1, -1};
        if (stdout_pipe && ::pipe(out) != 0) {
            throw std::runtime_error("cannot create a pipe");
        }
        // The child writes exec's errno here; the pipe closes on a successful exec.
        int failed[2] = {-1, -1};
        if (::pipe2(failed, O_CLOEXEC) != 0) {
            throw std::runtime_error("cannot create a pipe");
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls until exec. The peer ends with this process even when
            // the test is killed (a timeout), so no bus or mock outlives its test.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (stdout_pipe) {
                ::dup2(out[1], 1);
                ::close(out[0]);
                ::close(out[1]);
            }
            ::execve(args[0], args.data(), env.data());
            const int error = errno;
            [[maybe_unused]] auto ignored = ::write(failed[1], &error, sizeof error);
            ::_exit(127);
        }
        ::close(failed[1]);
        if (stdout_pipe) {
            ::close(out[1]);
            *stdout_pipe = out[0];
        }
        if (pid_ < 0) {
            ::close(failed[0]);
            throw std::runtime_error("cannot start " + argv[0]);
        }
        int error = 0;
        ssize_t got = -1;
        do {
            got = ::read(failed[0], &error, sizeof error);
        } while (got < 0 && errno == EINTR);
        ::close(failed[0]);
        if (got == static_cast<ssize_t>(sizeof error)) {
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            if (stdout_pipe) {
                ::close(*stdout_pipe);
                *stdout_pipe = -1;
            }
            throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
        }
    }
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return pid_ > 0 && ::kill(pid_, 0) == 0; }

    void stop() {
        using namespace std::chrono_literals;
        if (pid_ <= 0) {
            return;
        }
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

}  // namespace devodiz::test
