#include "pty/pty_session.hpp"

#include "runtime/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace devodiz::pty {

PtySession::PtySession(runtime::UniqueFd writer, runtime::UniqueFd master,
                       std::shared_ptr<SessionProgram> program)
    : writer_(std::move(writer)), master_(std::move(master)), program_(std::move(program)) {}

PtySession::~PtySession() {
    // A shell waiting for input reads an empty line, then the end of input, and leaves.
    termios settings{};
    if (writer_ && ::tcgetattr(writer_.get(), &settings) == 0 && settings.c_cc[VEOF] != 0) {
        const char bytes[2] = {'\n', static_cast<char>(settings.c_cc[VEOF])};
        // The handle is non-blocking: a full input queue loses these bytes rather than the
        // main thread; the hang-up below covers that program too.
        [[maybe_unused]] const auto written = ::write(writer_.get(), bytes, sizeof bytes);
    }
    writer_.reset();
    runtime::UniqueFd terminal;
    if (master_) {
        terminal.reset(::fcntl(master_.get(), F_DUPFD_CLOEXEC, 3));
    }
    master_.reset();
    if (program_ && terminal) {
        program_->hang_up_unless_ended(std::move(terminal));
    }
}

std::expected<void, std::string> PtySession::write(std::string_view bytes) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(k_write_stall_limit_ms);
    while (!bytes.empty()) {
        const ssize_t n = ::write(writer_.get(), bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) {
            return std::unexpected(runtime::system_error_text(EIO));
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            return std::unexpected(runtime::system_error_text(errno));
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        pollfd waiting{writer_.get(), POLLOUT, 0};
        if (left <= 0 || ::poll(&waiting, 1, static_cast<int>(left)) == 0) {
            return std::unexpected(runtime::system_error_text(EAGAIN));
        }
    }
    return {};
}

std::expected<void, std::string> PtySession::resize(std::uint16_t cols, std::uint16_t rows) {
    winsize size{};
    size.ws_col = cols;
    size.ws_row = rows;
    if (::ioctl(master_.get(), TIOCSWINSZ, &size) != 0) {
        return std::unexpected(runtime::system_error_text(errno));
    }
    return {};
}

}  // namespace devodiz::pty
