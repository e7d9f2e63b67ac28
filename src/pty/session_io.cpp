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

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

namespace devodiz::pty {

/// What the sent output still owes the pages, view by view, and the handle that wakes the
/// thread. The session keeps the pace of its own page (the view that started it): a view that
/// falls behind by more than the bound is released instead, so a busy or hung page elsewhere
/// never holds up the terminal. Without a known page of its own the session keeps the pace of
/// every view, releasing none.
struct SessionIo::Backlog {
    explicit Backlog(std::string own_view) : owner(std::move(own_view)) {}

    runtime::UniqueFd wake;   // eventfd
    const std::string owner;  // the view whose page started the session; may be empty

    void poke() const {
        const std::uint64_t one = 1;
        // A full counter still wakes the thread; nothing else can fail here.
        [[maybe_unused]] const auto written = ::write(wake.get(), &one, sizeof one);
    }

    /// Output sent and not yet handed to any page (waiting for the main thread).
    void queue(std::size_t bytes) {
        const std::lock_guard lock(mutex);
        queued += bytes;
    }
    void dequeue(std::size_t bytes) {
        bool wakes = false;
        {
            const std::lock_guard lock(mutex);
            const bool was_paused = paused_locked();
            queued -= bytes;
            wakes = was_paused && !paused_locked();
        }
        if (wakes) {
            poke();
        }
    }

    /// The page of `label` is handed `bytes`: the notice it holds until it has run them, or
    /// none when the view is released (`released_now` when it is this very delivery).
    std::optional<framework::TakenNotice> deliver(const std::shared_ptr<Backlog>& self,
                                                  const std::string& label, std::size_t bytes,
                                                  bool& released_now) {
        {
            const std::lock_guard lock(mutex);
            if (released.contains(label)) {
                return std::nullopt;
            }
            std::size_t& owed = undelivered[label];
            if (!owner.empty() && label != owner && owed > k_undelivered_output_limit) {
                released.insert(label);
                released_now = true;
                return std::nullopt;
            }
            owed += bytes;
        }
        return framework::make_taken_notice([self, label, bytes] { self->taken(label, bytes); });
    }

    /// Reading waits while this holds.
    bool paused() {
        const std::lock_guard lock(mutex);
        return paused_locked();
    }

  private:
    void taken(const std::string& label, std::size_t bytes) {
        bool wakes = false;
        {
            const std::lock_guard lock(mutex);
            const bool was_paused = paused_locked();
            undelivered[label] -= bytes;
            wakes = was_paused && !paused_locked();
        }
        if (wakes) {
            poke();
        }
    }

    bool paused_locked() const {
        std::size_t behind = 0;
        if (!owner.empty()) {
            const auto own = undelivered.find(owner);
            behind = own == undelivered.end() ? 0 : own->second;
        } else {
            for (const auto& [label, owed] : undelivered) {
                behind = std::max(behind, owed);
            }
        }
        return queued + behind > k_undelivered_output_limit;
    }

    std::mutex mutex;
    std::size_t queued = 0;                          // bytes, guarded by mutex
    std::map<std::string, std::size_t> undelivered;  // bytes per view, guarded by mutex
    std::set<std::string, std::less<>> released;     // guarded by mutex
};

/// One event's deliveries, view by view; told once the event has left the queue.
class SessionIo::OutputWatch final : public framework::DeliveryWatch {
  public:
    OutputWatch(std::shared_ptr<Backlog> backlog, std::size_t bytes, framework::AppHandle app,
                std::uint32_t id)
        : backlog_(std::move(backlog)), bytes_(bytes), app_(std::move(app)), id_(id) {
        backlog_->queue(bytes_);
    }
    ~OutputWatch() override { backlog_->dequeue(bytes_); }
    OutputWatch(const OutputWatch&) = delete;
    OutputWatch& operator=(const OutputWatch&) = delete;

    std::optional<framework::TakenNotice> deliver_to(const std::string& label) override {
        bool released_now = false;
        auto notice = backlog_->deliver(backlog_, label, bytes_, released_now);
        if (released_now) {
            // The page learns once that this session's output no longer comes to it.
            (void)app_.emit_to(label, "pty://released", id_);
        }
        return notice;
    }

  private:
    std::shared_ptr<Backlog> backlog_;
    std::size_t bytes_;
    framework::AppHandle app_;
    std::uint32_t id_;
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
                                                                        std::uint32_t id,
                                                                        std::string own_view) {
    auto backlog = std::make_shared<Backlog>(std::move(own_view));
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
        auto watch = std::make_shared<OutputWatch>(backlog_, bytes, app, id);
        nlohmann::json payload = nlohmann::json::object();
        payload["id"] = id;
        payload["data"] = text::utf8_lossy_owned(std::move(text));
        // Emission failures are nobody's business here: the next event tries again.
        (void)framework::emit_watched(app, "pty://output", std::move(payload), nullptr,
                                      std::move(watch));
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
        const bool paused = backlog_->paused();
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
