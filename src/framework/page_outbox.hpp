#pragma once

#include "framework/delivery_queue.hpp"
#include "framework/gobject_ptr.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::framework {

/// The most one delivery to a page carries: its script and the texts beside it (an item larger
/// than this, such as a full terminal output event, goes alone). The page runs a delivery in one
/// task, and the engine's process runs the messages waiting for it before it draws a frame, so
/// deliveries go one at a time, each once the page has run the one before, and what waits
/// meanwhile goes together in the next. A 2 MB chat answer in 16 KiB reads reached the page in a
/// few hundred deliveries back to back, a stretch of 0.5-0.6 s without a frame (load 17-20);
/// in deliveries of this size it takes about eight, each read in 5-10 ms, with frames between.
inline constexpr std::size_t k_delivery_bytes = 256 * 1024;  // bytes

/// What one view's page may leave waiting for it. Producers that keep pace with the page on
/// their own (terminal output) are bounded by their own limits and never refused; anything
/// else past this (a flood of agent events at a page that is hung or far behind) is refused
/// for that page alone, with one log line, until the page has caught up to half of it. The
/// bound is far above any burst a working page sees: 2,000 events of a full simulation frame
/// (500 entities) are about 30 MB.
inline constexpr std::size_t k_page_backlog_bytes = 64 * 1024 * 1024;  // bytes

/// The engine answers every delivery, also when its page goes away; one not answered within
/// this is taken as lost, so that the view's later deliveries never wait on it for good.
inline constexpr std::chrono::milliseconds k_delivery_answer_deadline{10'000};

/// The deliveries of one view's page, in order: entries wait here until the page has run the
/// delivery before them, then go together, up to `k_delivery_bytes`. Main thread only.
class PageOutbox {
  public:
    struct Entry {
        std::string json;                // one serialised item
        std::vector<GVariantPtr> texts;  // its long strings, in order
        std::vector<TakenNotice> held;   // let go once the page has run it (or it is dropped)
        std::function<void()> refused;   // told when the entry is refused; may be empty
        bool paced = false;              // its producer keeps pace with the page itself
    };
    struct Delivery {
        std::string body;               // the script that hands the entries to the page
        GVariantPtr args;               // the texts as arguments t0, t1, …; empty for none
        std::vector<TakenNotice> held;  // kept until the page has run the script
        std::uint64_t serial = 0;       // names the delivery to `answered`
    };
    enum class Added { Queued, Refused, RefusedFirst };

    explicit PageOutbox(std::size_t delivery_bytes = k_delivery_bytes,
                        std::size_t backlog_bytes = k_page_backlog_bytes)
        : delivery_bytes_(delivery_bytes), backlog_bytes_(backlog_bytes) {}

    /// Queues `entry` behind the others, or refuses it (telling `entry.refused`) when it is not
    /// paced and would take the page's backlog past the bound. `RefusedFirst` is the first
    /// refusal since the page was last within half the bound: the one worth a log line.
    Added add(Entry entry);

    /// The next delivery: the waiting entries in order, up to the size limit; none while a
    /// delivery is in flight or nothing waits.
    std::optional<Delivery> next();

    /// The delivery `serial` is answered (run, failed or lost); false when it is not the one in
    /// flight (answered already).
    bool answered(std::uint64_t serial);

    /// Holds `then` until the page has run every entry added before it, and takes it (moves
    /// from it) only then: false when nothing waits or is in flight, and it may run at once. A
    /// command's answer waits so, behind the channel messages and events sent before it.
    bool after_entries(std::function<void()>&& then);
    /// What `after_entries` held whose entries are now run or dropped, for the caller to run.
    std::vector<std::function<void()>> settled();

    /// Drops every waiting entry (the page is left); a delivery in flight stays so until it is
    /// answered. What waited after them is settled.
    void clear();

    bool idle() const { return !in_flight_ && waiting_.empty(); }
    /// Bytes waiting and in flight.
    std::size_t backlog() const { return waiting_bytes_ + in_flight_bytes_; }

  private:
    using Then = std::function<void()>;
    struct Waiting {
        Entry entry;
        std::size_t bytes;
        std::vector<Then> then;  // held until this entry has been run
    };

    std::size_t delivery_bytes_;
    std::size_t backlog_bytes_;
    std::deque<Waiting> waiting_;
    std::size_t waiting_bytes_ = 0;
    std::optional<std::uint64_t> in_flight_;
    std::size_t in_flight_bytes_ = 0;
    std::vector<Then> in_flight_then_;
    std::vector<Then> settled_;
    bool refusing_ = false;
};

}  // namespace devodiz::framework
