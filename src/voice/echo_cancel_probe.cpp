#include "voice/echo_cancel_probe.hpp"

#include "runtime/child_process.hpp"
#include "text/utf8_text.hpp"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace devodiz::voice {
namespace {

// A sound server that hangs must not hold the recognition thread for good.
constexpr auto k_probe_timeout = std::chrono::seconds(5);
constexpr std::size_t k_max_output = 64 * 1024;  // bytes; a source name is a line

}  // namespace

bool names_echo_cancel_source(std::string_view default_source) {
    return default_source.find(k_echo_cancel_marker) != std::string_view::npos;
}

bool default_source_is_echo_cancelled() {
    runtime::ChildSpec launch{{"pactl", "get-default-source"}};
    launch.out = runtime::Stdio::Pipe;
    launch.err = runtime::Stdio::Null;
    auto child = runtime::Child::spawn(launch);
    if (!child) {
        return false;
    }
    runtime::UniqueFd out = child->take_stdout();
    std::string bytes;
    const auto deadline = std::chrono::steady_clock::now() + k_probe_timeout;
    bool timed_out = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd watched{out.get(), POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            timed_out = ready == 0;
            break;
        }
        char buffer[4096];
        const ssize_t got = ::read(out.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        if (bytes.size() < k_max_output) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
    if (timed_out) {
        child->kill(SIGKILL);
    }
    (void)child->wait();
    return !timed_out && names_echo_cancel_source(text::utf8_lossy(bytes));
}

}  // namespace devodiz::voice
