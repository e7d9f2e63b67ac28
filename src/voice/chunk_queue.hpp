#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <variant>
#include <vector>

namespace devodiz::voice {

/// Mono samples of one capture period, at the session's rate.
using Chunk = std::vector<float>;

/// What one wait on the chunk queue gives.
struct ChunkTimedOut {};
struct ChunkQueueClosed {};  // the sender is gone and every chunk has been taken
using ChunkReceived = std::variant<Chunk, ChunkTimedOut, ChunkQueueClosed>;

namespace detail {

struct ChunkQueueCore {
    explicit ChunkQueueCore(std::size_t capacity_) : capacity(capacity_) {}
    const std::size_t capacity;  // chunks
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Chunk> chunks;
    bool sender_alive = true;
    bool receiver_alive = true;
};

}  // namespace detail

/// The capture side of a bounded chunk queue: one sender, owned by the capture thread.
class ChunkSender {
  public:
    explicit ChunkSender(std::shared_ptr<detail::ChunkQueueCore> core) : core_(std::move(core)) {}
    ChunkSender(ChunkSender&& other) noexcept : core_(std::move(other.core_)) {}
    ChunkSender& operator=(ChunkSender&&) = delete;
    ChunkSender(const ChunkSender&) = delete;
    ChunkSender& operator=(const ChunkSender&) = delete;
    ~ChunkSender() {
        if (!core_) {
            return;
        }
        {
            std::lock_guard lock(core_->mutex);
            core_->sender_alive = false;
        }
        core_->ready.notify_all();
    }

    /// Offers `chunk` without waiting for room: when the queue is full or its receiver is gone
    /// the chunk is discarded and false comes back.
    bool try_send(Chunk chunk) const {
        {
            std::lock_guard lock(core_->mutex);
            if (!core_->receiver_alive || core_->chunks.size() >= core_->capacity) {
                return false;
            }
            core_->chunks.push_back(std::move(chunk));
        }
        core_->ready.notify_one();
        return true;
    }

  private:
    std::shared_ptr<detail::ChunkQueueCore> core_;
};

/// The recognition side of the chunk queue.
class ChunkReceiver {
  public:
    explicit ChunkReceiver(std::shared_ptr<detail::ChunkQueueCore> core) : core_(std::move(core)) {}
    ChunkReceiver(ChunkReceiver&& other) noexcept : core_(std::move(other.core_)) {}
    ChunkReceiver& operator=(ChunkReceiver&& other) noexcept {
        ChunkReceiver moved(std::move(other));
        std::swap(core_, moved.core_);
        return *this;
    }
    ChunkReceiver(const ChunkReceiver&) = delete;
    ChunkReceiver& operator=(const ChunkReceiver&) = delete;
    /// Dropping the receiver makes every later send fail and discards what is queued.
    ~ChunkReceiver() {
        if (!core_) {
            return;
        }
        std::deque<Chunk> dropped;
        std::lock_guard lock(core_->mutex);
        core_->receiver_alive = false;
        dropped.swap(core_->chunks);
    }

    /// Waits up to `timeout` for the next chunk.
    ChunkReceived wait_for(std::chrono::milliseconds timeout) {
        std::unique_lock lock(core_->mutex);
        core_->ready.wait_for(lock, timeout,
                              [&] { return !core_->chunks.empty() || !core_->sender_alive; });
        if (!core_->chunks.empty()) {
            Chunk chunk = std::move(core_->chunks.front());
            core_->chunks.pop_front();
            return chunk;
        }
        if (!core_->sender_alive) {
            return ChunkQueueClosed{};
        }
        return ChunkTimedOut{};
    }

  private:
    std::shared_ptr<detail::ChunkQueueCore> core_;
};

/// A bounded queue of `capacity` chunks (not samples).
inline std::pair<ChunkSender, ChunkReceiver> make_chunk_queue(std::size_t capacity) {
    auto core = std::make_shared<detail::ChunkQueueCore>(capacity);
    return {ChunkSender(core), ChunkReceiver(core)};
}

}  // namespace devodiz::voice
