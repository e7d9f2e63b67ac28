#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

namespace devodiz::voice {

/// What one wait on a JobReceiver gives.
struct WaitTimedOut {};
struct ChannelClosed {};  // every sender is gone and the queue is empty

template <class Message>
class JobSender;
template <class Message>
class JobReceiver;

namespace detail {

template <class Message>
struct ChannelCore {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Message> queue;
    std::size_t senders = 0;
    bool receiver_alive = true;
};

}  // namespace detail

/// An unbounded first-in-first-out channel with many senders and one receiver, for the control
/// messages of the voice threads. A send fails only when the receiver is gone.
template <class Message>
std::pair<JobSender<Message>, JobReceiver<Message>> make_job_channel();

template <class Message>
class JobSender {
  public:
    JobSender(const JobSender& other) : core_(other.core_) { add_sender(); }
    JobSender& operator=(const JobSender& other) {
        JobSender copy(other);
        std::swap(core_, copy.core_);
        return *this;
    }
    JobSender(JobSender&& other) noexcept : core_(std::exchange(other.core_, nullptr)) {}
    JobSender& operator=(JobSender&& other) noexcept {
        JobSender moved(std::move(other));
        std::swap(core_, moved.core_);
        return *this;
    }
    ~JobSender() { drop_sender(); }

    /// Queues `message`. When the receiver is gone the message comes back unchanged, so the
    /// caller can try another channel with it.
    std::optional<Message> send(Message message) const {
        {
            std::lock_guard lock(core_->mutex);
            if (!core_->receiver_alive) {
                return message;
            }
            core_->queue.push_back(std::move(message));
        }
        core_->ready.notify_one();
        return std::nullopt;
    }

  private:
    friend std::pair<JobSender<Message>, JobReceiver<Message>> make_job_channel<Message>();
    explicit JobSender(std::shared_ptr<detail::ChannelCore<Message>> core)
        : core_(std::move(core)) {
        add_sender();
    }
    void add_sender() {
        if (core_) {
            std::lock_guard lock(core_->mutex);
            ++core_->senders;
        }
    }
    void drop_sender() {
        if (!core_) {
            return;
        }
        bool last = false;
        {
            std::lock_guard lock(core_->mutex);
            last = --core_->senders == 0;
        }
        if (last) {
            core_->ready.notify_all();
        }
    }

    std::shared_ptr<detail::ChannelCore<Message>> core_;
};

template <class Message>
class JobReceiver {
  public:
    using Received = std::variant<Message, WaitTimedOut, ChannelClosed>;

    JobReceiver(JobReceiver&&) noexcept = default;
    JobReceiver& operator=(JobReceiver&&) = delete;
    JobReceiver(const JobReceiver&) = delete;
    JobReceiver& operator=(const JobReceiver&) = delete;
    /// Dropping the receiver makes every later send fail and discards what is queued.
    ~JobReceiver() {
        if (!core_) {
            return;
        }
        std::deque<Message> dropped;
        std::lock_guard lock(core_->mutex);
        core_->receiver_alive = false;
        dropped.swap(core_->queue);
    }

    /// Waits up to `timeout` for the next message.
    Received wait_for(std::chrono::milliseconds timeout) {
        std::unique_lock lock(core_->mutex);
        core_->ready.wait_for(lock, timeout,
                              [&] { return !core_->queue.empty() || core_->senders == 0; });
        if (!core_->queue.empty()) {
            Message message = std::move(core_->queue.front());
            core_->queue.pop_front();
            return Received(std::in_place_index<0>, std::move(message));
        }
        if (core_->senders == 0) {
            return ChannelClosed{};
        }
        return WaitTimedOut{};
    }

  private:
    friend std::pair<JobSender<Message>, JobReceiver<Message>> make_job_channel<Message>();
    explicit JobReceiver(std::shared_ptr<detail::ChannelCore<Message>> core)
        : core_(std::move(core)) {}

    std::shared_ptr<detail::ChannelCore<Message>> core_;
};

template <class Message>
std::pair<JobSender<Message>, JobReceiver<Message>> make_job_channel() {
    auto core = std::make_shared<detail::ChannelCore<Message>>();
    return {JobSender<Message>(core), JobReceiver<Message>(core)};
}

}  // namespace devodiz::voice
