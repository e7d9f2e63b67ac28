#include "pty/session_io.hpp"

#include "framework/watched_emit.hpp"
#include "pty/pty_limits.hpp"
#include "runtime/child_process.hpp"
#include "text/utf8_text.hpp"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace devodiz::pty {

/// What the sent output still owes the pages, and the handle that wakes the thread.
struct SessionIo::Backlog {
    std::atomic<std::size_t> undelivered{0};  // bytes
    runtime::UniqueFd wake;                   // eventfd

    void poke() const {
        const std::uint64_t one = 1;
        // A full counter still wakes the thread; nothing else can fail here.
        [[maybe_unused]] const auto written = ::write(wake.get(), &one, sizeof one);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

int poll_timeout_ms(Clock::time_point until) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

std::expected<std::shared_ptr<SessionIo>, std::string> SessionIo::start(framework::AppHandle app,
                                                                        runtime::UniqueFd terminal,
                                                                        std::uint32_t id) {
    auto backlog = std::make_shared<Backlog>();
    backlog->wake.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!backlog->wake) {
        return std::unexpected(runtime::system_error_text(errno));
    }
    std::shared_ptr<SessionIo> io(new SessionIo(std::move(terminal), std::move(backlog)));
    try {
        std::thread([io, app = std::move(app), id] { io->run(app, id); }).detach();
    } catch (const std::system_error& e) {
        return std::unexpected(std::string(e.what()));
    }
    return io;
}

SessionIo::SessionIo(runtime::UniqueFd terminal, std::shared_ptr<Backlog> backlog)
    : backlog_(std::move(backlog)), terminal_(std::move(terminal)) {}

SessionIo::~SessionIo() = default;

void SessionIo::poke() const {
    backlog_->poke();
}

bool SessionIo::drain_input_locked() {
    while (!input_.empty() && terminal_) {
        const ssize_t n = ::write(terminal_.get(), input_.data(), input_.size());
        if (n > 0) {
            input_.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            return true;  // the program is not reading: the rest waits
        }
        return false;
    }
    return true;
}

std::expected<void, std::string> SessionIo::write(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    if (!terminal_) {
        return std::unexpected(runtime::system_error_text(EIO));
    }
    const std::size_t room =
        input_.size() >= k_input_queue_limit ? 0 : k_input_queue_limit - input_.size();
    if (bytes.size() > room) {
        return std::unexpected("The terminal's input queue has room for " + std::to_string(room) +
                               " more bytes; this write of " + std::to_string(bytes.size()) +
                               " bytes was refused (the program is not reading its input)");
    }
    const bool was_empty = input_.empty();
    if (was_empty) {
        // Straight to the terminal when nothing waits before it: the write never blocks.
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(terminal_.get(), bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && errno == EAGAIN) {
                break;
            }
            if (done == 0) {
                return std::unexpected(runtime::system_error_text(n == 0 ? EIO : errno));
            }
            break;  // a later write reports the failure
        }
        bytes.remove_prefix(done);
    }
    if (!bytes.empty()) {
        input_.append(bytes);
        poke();
    }
    return {};
}

void SessionIo::write_final(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    if (!terminal_) {
        return;
    }
    input_.append(bytes);
    if (drain_input_locked() && !input_.empty()) {
        poke();
    }
}

void SessionIo::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    poke();
}

void SessionIo::run(framework::AppHandle app, std::uint32_t id) {
    const std::string name = "pty-" + std::to_string(id);
    ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());

    // A full event gives the pages its buffer as it is when it is valid UTF-8, as terminal
    // output nearly always is, so no byte of a flood is copied here; a smaller one is copied out
    // and the buffer kept, so a keystroke's echo does not hold a whole event's room.
    std::string buffer;
    std::size_t gathered = 0;       // bytes of buffer read
    Clock::time_point last_sent{};  // long ago: the first output goes out at once
    auto make_room = [&] {
        if (buffer.empty()) {
            buffer.resize_and_overwrite(k_output_event_bytes,
                                        [](char*, std::size_t size) { return size; });
        }
    };
    auto send = [&] {
        if (gathered == 0) {
            return;
        }
        const std::size_t bytes = gathered;
        std::string text;
        if (bytes == buffer.size()) {
            text = std::exchange(buffer, std::string());
        } else {
            text.assign(buffer.data(), bytes);
        }
        backlog_->undelivered.fetch_add(bytes);
        auto taken = framework::make_taken_notice([backlog = backlog_, bytes] {
            const std::size_t before = backlog->undelivered.fetch_sub(bytes);
            if (before > k_undelivered_output_limit &&
                before - bytes <= k_undelivered_output_limit) {
                backlog->poke();
            }
        });
        nlohmann::json payload = nlohmann::json::object();
        payload["id"] = id;
        payload["data"] = text::utf8_lossy_owned(std::move(text));
        // Emission failures are nobody's business here: the next event tries again.
        (void)framework::emit_watched(app, "pty://output", std::move(payload), std::move(taken));
        gathered = 0;
        last_sent = Clock::now();
    };

    for (;;) {
        bool want_write = false;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                break;
            }
            want_write = !input_.empty();
        }
        const bool paused = backlog_->undelivered.load() > k_undelivered_output_limit;
        const short events = static_cast<short>((paused ? 0 : POLLIN) | (want_write ? POLLOUT : 0));
        // Only this thread closes the handle. Left out of the poll while there is nothing to
        // do with it, so a hung-up terminal does not wake a paused session again and again.
        pollfd waits[2] = {
            {events != 0 ? terminal_.get() : -1, events, 0},
            {backlog_->wake.get(), POLLIN, 0},
        };
        const int timeout = gathered == 0 ? -1 : poll_timeout_ms(last_sent + k_output_gather_time);
        if (::poll(waits, 2, timeout) < 0 && errno != EINTR) {
            break;
        }
        if (waits[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto got = ::read(backlog_->wake.get(), &count, sizeof count);
        }
        if (waits[0].revents & POLLOUT) {
            std::lock_guard lock(mutex_);
            if (!drain_input_locked()) {
                input_.clear();  // the terminal refuses input; the next write reports it
            }
        }
        bool ended = false;
        // Read on until the terminal has nothing more or the event is full: a poll of a
        // terminal waits for the kernel's buffer work each time, so it is left for when reads
        // run dry.
        while (!paused && (waits[0].revents & (POLLIN | POLLHUP | POLLERR)) &&
               gathered < k_output_event_bytes) {
            make_room();
            const ssize_t n =
                ::read(terminal_.get(), buffer.data() + gathered, k_output_event_bytes - gathered);
            if (n > 0) {
                gathered += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            ended = n == 0 || errno != EAGAIN;  // on Linux: every process has closed it
            break;
        }
        if (ended) {
            break;
        }
        // Full, or a frame since the last event (at once after a quiet spell).
        if (gathered >= k_output_event_bytes ||
            (gathered > 0 && Clock::now() >= last_sent + k_output_gather_time)) {
            send();
        }
    }
    send();
    {
        std::lock_guard lock(mutex_);
        terminal_.reset();
        input_.clear();
    }
    (void)app.emit("pty://exit", id);
}

}  // namespace devodiz::pty
