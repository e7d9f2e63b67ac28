#include "pty/output_reader.hpp"

#include "text/utf8_text.hpp"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <thread>

namespace devodiz::pty {
namespace {

/// One read of at most a chunk; 0 at the end of the output (end of file or a read error).
/// The handle is non-blocking (it shares its state with the session's write handle), so an
/// empty terminal is waited for with poll.
ssize_t read_chunk(int fd, std::array<char, k_output_chunk>& buffer) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n >= 0) {
            return n;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            return 0;
        }
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, -1) < 0 && errno != EINTR) {
            return 0;
        }
    }
}

void read_until_end(framework::AppHandle app, runtime::UniqueFd terminal, std::uint32_t id) {
    std::array<char, k_output_chunk> buffer;
    for (;;) {
        const ssize_t n = read_chunk(terminal.get(), buffer);
        if (n <= 0) {
            break;
        }
        emit_output_chunk(app, id, std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    (void)app.emit("pty://exit", id);
}

}  // namespace

void emit_output_chunk(const framework::AppHandle& app, std::uint32_t id, std::string_view bytes) {
    // Emission failures are nobody's business here: the next chunk tries again.
    (void)app.emit("pty://output", {{"id", id}, {"data", text::utf8_lossy(bytes)}});
}

std::expected<void, std::string> start_output_reader(framework::AppHandle app,
                                                     runtime::UniqueFd terminal, std::uint32_t id) {
    try {
        std::thread(read_until_end, std::move(app), std::move(terminal), id).detach();
    } catch (const std::system_error& e) {
        return std::unexpected(std::string(e.what()));
    }
    return {};
}

}  // namespace devodiz::pty
