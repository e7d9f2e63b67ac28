#include "agent_client/stream_cancellations.hpp"

#include <utility>
#include <vector>

namespace devodiz::agent_client {

StreamCancellations::Registration::Registration(Registration&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), key_(other.key_) {}

StreamCancellations::Registration& StreamCancellations::Registration::operator=(
    Registration&& other) noexcept {
    if (this != &other) {
        reset();
        owner_ = std::exchange(other.owner_, nullptr);
        key_ = other.key_;
    }
    return *this;
}

void StreamCancellations::Registration::reset() {
    if (auto* owner = std::exchange(owner_, nullptr)) {
        owner->remove(key_);
    }
}

void StreamCancellations::cancel(const std::string& id) {
    std::vector<std::function<void()>> wakes;
    {
        std::lock_guard lock(mutex_);
        cancelled_.insert(id);
        for (const auto& [key, waiting] : running_) {
            if (waiting.id == id) {
                wakes.push_back(waiting.wake);
            }
        }
    }
    for (auto& wake : wakes) {
        wake();
    }
}

StreamCancellations::Registration StreamCancellations::begin(const std::string& id,
                                                             std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    cancelled_.erase(id);
    const std::uint64_t key = next_key_++;
    running_.emplace(key, Waiting{id, std::move(wake)});
    return Registration(this, key);
}

std::optional<StreamCancellations::Registration> StreamCancellations::begin_unless_cancelled(
    const std::string& id, std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    if (cancelled_.erase(id) > 0) {
        return std::nullopt;
    }
    const std::uint64_t key = next_key_++;
    running_.emplace(key, Waiting{id, std::move(wake)});
    return Registration(this, key);
}

bool StreamCancellations::consume(const std::string& id) {
    std::lock_guard lock(mutex_);
    return cancelled_.erase(id) > 0;
}

bool StreamCancellations::is_cancelled(const std::string& id) const {
    std::lock_guard lock(mutex_);
    return cancelled_.contains(id);
}

void StreamCancellations::remove(std::uint64_t key) {
    std::function<void()> dropped;  // destroyed after the lock is released
    std::lock_guard lock(mutex_);
    if (auto it = running_.find(key); it != running_.end()) {
        dropped = std::move(it->second.wake);
        running_.erase(it);
    }
}

}  // namespace devodiz::agent_client
