#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::framework {

struct Event;

/// Native listeners by event name; thread-safe. Handlers are called outside the lock, so a
/// handler may listen or unlisten.
class EventBus {
  public:
    using Handler = std::function<void(const Event&)>;
    std::uint64_t add(std::string name, Handler handler);
    void remove(std::uint64_t id);
    void dispatch(const Event& event) const;
    /// Whether any handler listens to `name` now; lets an emitter skip building the event.
    bool has_listeners(std::string_view name) const;

  private:
    struct Entry {
        std::uint64_t id;
        std::string name;
        std::shared_ptr<Handler> handler;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t next_id_ = 1;
};

}  // namespace devodiz::framework
