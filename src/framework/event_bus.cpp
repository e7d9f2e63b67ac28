#include "framework/event_bus.hpp"

#include "framework/app.hpp"

#include <algorithm>

namespace devodiz::framework {

std::uint64_t EventBus::add(std::string name, Handler handler) {
    std::lock_guard lock(mutex_);
    const auto id = next_id_++;
    entries_.push_back({id, std::move(name), std::make_shared<Handler>(std::move(handler))});
    return id;
}

void EventBus::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

bool EventBus::has_listeners(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [name](const Entry& e) { return e.name == name; });
}

void EventBus::dispatch(const Event& event) const {
    std::vector<std::shared_ptr<Handler>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_) {
            if (e.name == event.name) {
                matching.push_back(e.handler);
            }
        }
    }
    for (const auto& h : matching) {
        (*h)(event);
    }
}

}  // namespace devodiz::framework
