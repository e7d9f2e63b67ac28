#include "server/connection_table.hpp"

#include <boost/asio/post.hpp>

#include <chrono>

namespace devodiz::server {

namespace {

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void ConnectionSlot::set_idle(bool idle) {
    if (idle == idle_.load(std::memory_order_relaxed)) {
        return;
    }
    if (idle) {
        idle_since_.store(now_ns(), std::memory_order_relaxed);
    }
    idle_.store(idle, std::memory_order_relaxed);
}

void ConnectionSlot::request_close() {
    boost::asio::post(strand_, [self = shared_from_this()]() {
        self->close_requested_ = true;
        if (self->closer_) {
            self->closer_();
        }
    });
}

ScopedCloser::ScopedCloser(ConnectionSlot& slot, std::function<void()> closer) : slot_(slot) {
    if (slot.close_requested_) {
        closer();  // asked to close before this owner took over
    }
    slot.set_closer(std::move(closer));
}

std::shared_ptr<ConnectionSlot> ConnectionTable::admit(boost::asio::any_io_executor strand) {
    auto slot = std::make_shared<ConnectionSlot>(std::move(strand));
    slot->idle_since_.store(now_ns(), std::memory_order_relaxed);
    std::shared_ptr<ConnectionSlot> victim;
    {
        const std::scoped_lock lock(mutex_);
        if (counted_ >= capacity_) {
            std::shared_ptr<ConnectionSlot> oldest;
            for (const auto& candidate : slots_) {
                if (candidate->evicted_) {
                    continue;
                }
                if (!oldest) {
                    oldest = candidate;
                }
                if (candidate->idle() &&
                    (!victim || candidate->idle_since() < victim->idle_since())) {
                    victim = candidate;
                }
            }
            if (!victim) {
                victim = oldest;
            }
            if (victim) {
                victim->evicted_ = true;
                --counted_;
            }
        }
        slot->position_ = slots_.insert(slots_.end(), slot);
        ++counted_;
    }
    if (victim) {
        victim->request_close();
    }
    return slot;
}

void ConnectionTable::leave(const std::shared_ptr<ConnectionSlot>& slot) {
    const std::scoped_lock lock(mutex_);
    if (!slot->evicted_) {
        --counted_;
    }
    slots_.erase(slot->position_);
}

std::size_t ConnectionTable::size() const {
    const std::scoped_lock lock(mutex_);
    return counted_;
}

}  // namespace devodiz::server
