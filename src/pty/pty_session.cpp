#include "pty/pty_session.hpp"

#include "runtime/child_process.hpp"

#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>

namespace devodiz::pty {

PtySession::PtySession(runtime::UniqueFd master, std::shared_ptr<SessionIo> io,
                       std::shared_ptr<SessionProgram> program)
    : master_(std::move(master)), io_(std::move(io)), program_(std::move(program)) {}

PtySession::~PtySession() {
    // A shell waiting for input reads an empty line, then the end of input, and leaves. The
    // bytes go behind any input still queued.
    termios settings{};
    if (master_ && io_ && ::tcgetattr(master_.get(), &settings) == 0 && settings.c_cc[VEOF] != 0) {
        const char bytes[2] = {'\n', static_cast<char>(settings.c_cc[VEOF])};
        io_->write_final(std::string_view(bytes, sizeof bytes));
    }
    master_.reset();
    if (program_ && io_) {
        program_->close_session(io_);
    } else if (io_) {
        io_->stop();
    }
}

std::expected<void, std::string> PtySession::write(std::string_view bytes) {
    return io_->write(bytes);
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
