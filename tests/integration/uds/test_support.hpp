#pragma once

// Small helpers of the agent-link tests: a temporary directory, a child process that is always
// stopped, an io_context on its own threads, and a wait with a deadline.

#include "../support/child_process.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace devodiz::test {

using namespace std::chrono_literals;

/// A fresh directory under /tmp (short, so socket paths fit), removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern = "/tmp/uds-test-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary directory");
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// Polls `ready` until it holds or `timeout` passes; returns its last answer.
inline bool wait_until(const std::function<bool()>& ready,
                       std::chrono::milliseconds timeout = 5000ms) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

/// An io_context run by two threads, like the shell's runtime; stopped and joined on
/// destruction.
class IoThreads {
  public:
    IoThreads() : guard_(io_.get_executor()) {
        for (int i = 0; i < 2; ++i) {
            threads_.emplace_back([this] { io_.run(); });
        }
    }
    ~IoThreads() {
        guard_.reset();
        io_.stop();
        for (auto& t : threads_) {
            t.join();
        }
    }
    IoThreads(const IoThreads&) = delete;
    IoThreads& operator=(const IoThreads&) = delete;

    boost::asio::io_context& io() { return io_; }

    /// Starts `task` and returns its future.
    template <class T>
    std::future<T> start(boost::asio::awaitable<T> task) {
        return boost::asio::co_spawn(io_, std::move(task), boost::asio::use_future);
    }

    /// Runs `task` to its end; fails the test run when it takes longer than `timeout`.
    template <class T>
    T run(boost::asio::awaitable<T> task, std::chrono::milliseconds timeout = 10000ms) {
        auto future = start(std::move(task));
        if (future.wait_for(timeout) != std::future_status::ready) {
            throw std::runtime_error("a task did not finish in time");
        }
        return future.get();
    }

  private:
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard_;
    std::vector<std::thread> threads_;
};

/// Whether a Unix socket at `path` accepts connections now.
inline bool socket_accepts(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

}  // namespace devodiz::test
