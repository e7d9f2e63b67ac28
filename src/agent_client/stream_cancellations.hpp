#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace devodiz::agent_client {

/// The process's set of cancelled stream ids, and the running streams that a cancellation
/// wakes. `cancel` inserts an id; a stream removes it when it starts (an old cancellation must
/// not stop a new stream) and when it notices it. Thread-safe; each operation holds the lock
/// for that one step, and wake-ups run after the lock is released.
class StreamCancellations {
  public:
    /// A running stream's place in the table; leaving it removes the wake-up.
    class Registration {
      public:
        Registration() = default;
        Registration(StreamCancellations* owner, std::uint64_t key) : owner_(owner), key_(key) {}
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration() { reset(); }
        void reset();

      private:
        StreamCancellations* owner_ = nullptr;  // not owned; outlives every stream
        std::uint64_t key_ = 0;
    };

    /// Marks `id` cancelled and wakes every running stream registered under it.
    void cancel(const std::string& id);

    /// A stream with `id` starts: an earlier cancellation of `id` is forgotten, and `wake` (run
    /// from any thread) is kept until the registration ends.
    Registration begin(const std::string& id, std::function<void()> wake);

    /// A request with the unique `id` starts, unless `id` was cancelled before it began: then
    /// the cancellation is used up and nothing is registered.
    std::optional<Registration> begin_unless_cancelled(const std::string& id,
                                                       std::function<void()> wake);

    /// Removes `id` from the cancelled set; true when it was there (the stream must stop).
    bool consume(const std::string& id);

    /// True when `id` is waiting in the cancelled set.
    bool is_cancelled(const std::string& id) const;

  private:
    struct Waiting {
        std::string id;
        std::function<void()> wake;
    };
    void remove(std::uint64_t key);

    mutable std::mutex mutex_;
    std::set<std::string, std::less<>> cancelled_;
    std::map<std::uint64_t, Waiting> running_;
    std::uint64_t next_key_ = 1;
};

}  // namespace devodiz::agent_client
