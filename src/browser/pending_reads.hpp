#pragma once

#include "browser/read_reply.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace devodiz::browser {

/// The reads waiting for their page's answer, by read id. Thread-safe: reads wait on the
/// runtime, answers arrive on the main thread.
class PendingReads {
  public:
    class Slot;

    /// Registers a read sent to the web view `label` (an earlier read with the same id is
    /// replaced); its answer completes the returned slot.
    std::shared_ptr<Slot> add(boost::asio::any_io_executor executor, std::uint64_t id,
                              std::string label);

    /// Hands `reply` to its read when one waits under that id for this web view; a late,
    /// foreign or unknown reply is dropped. True when a read took it.
    bool deliver(std::string_view label, ReadReply reply);

    /// Waits at most `timeout` for the slot's answer; on time-out the read is removed and
    /// nothing comes back.
    boost::asio::awaitable<std::optional<std::string>> wait(std::shared_ptr<Slot> slot,
                                                            std::chrono::milliseconds timeout);

    /// Forgets the read `id` (after a failed evaluation, for instance).
    void remove(std::uint64_t id, const std::shared_ptr<Slot>& slot);

  private:
    struct Entry {
        std::string label;
        std::shared_ptr<Slot> slot;
    };
    std::mutex mutex_;
    std::unordered_map<std::uint64_t, Entry> entries_;  // guarded by mutex_
};

/// The rejection of create and read when no table of pending reads was registered on the
/// application (the shell registers one at start-up).
inline constexpr std::string_view k_unavailable_text = "the in-app browser is not available";

/// A random read id below 2^53 (a JavaScript number holds it exactly); from the clock when
/// the system's random source fails.
std::uint64_t new_read_id();

}  // namespace devodiz::browser
