#include "agent_client/page_forwards.hpp"

#include <utility>
#include <vector>

namespace devodiz::agent_client {

PageForwards::Membership::Membership(Membership&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), key_(other.key_) {}

PageForwards::Membership& PageForwards::Membership::operator=(Membership&& other) noexcept {
    if (this != &other) {
        reset();
        owner_ = std::exchange(other.owner_, nullptr);
        key_ = other.key_;
    }
    return *this;
}

void PageForwards::Membership::reset() {
    if (auto* owner = std::exchange(owner_, nullptr)) {
        owner->remove(key_);
    }
}

PageForwards::Membership PageForwards::join(const std::string& page,
                                            std::shared_ptr<ExchangeInterrupt> interrupt) {
    const std::lock_guard lock(mutex_);
    const std::uint64_t key = next_key_++;
    running_.emplace(key, Running{page, std::move(interrupt)});
    return Membership(this, key);
}

void PageForwards::page_left(const std::string& page) {
    std::vector<std::shared_ptr<ExchangeInterrupt>> ending;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [key, running] : running_) {
            if (running.page == page) {
                ending.push_back(running.interrupt);
            }
        }
    }
    for (const auto& interrupt : ending) {
        interrupt->interrupt();
    }
}

std::size_t PageForwards::size() const {
    const std::lock_guard lock(mutex_);
    return running_.size();
}

void PageForwards::remove(std::uint64_t key) {
    std::shared_ptr<ExchangeInterrupt> dropped;  // released after the lock
    const std::lock_guard lock(mutex_);
    if (auto it = running_.find(key); it != running_.end()) {
        dropped = std::move(it->second.interrupt);
        running_.erase(it);
    }
}

}  // namespace devodiz::agent_client
