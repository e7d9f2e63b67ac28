#pragma once

#include "framework/gobject_ptr.hpp"
#include "framework/split_payload.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::framework {

/// Kept by every delivery of one item until its page has run it, or until the item turns out to
/// go nowhere (no page shows it, the page went away). When the last holder lets go, the item
/// counts as taken: producers that must not outrun the page (terminal output) count on it.
using TakenNotice = std::shared_ptr<const void>;

/// A notice that runs `taken` once, on whichever thread lets it go last.
TakenNotice make_taken_notice(std::function<void()> taken);

/// Follows one item view by view, for a producer that paces itself by each page on its own
/// (terminal output: one page that stops taking must not hold up another). Asked on the main
/// thread as the item is handed to the page of view `label`; it lives as long as the item
/// waits in the queue.
class DeliveryWatch {
  public:
    virtual ~DeliveryWatch() = default;
    /// What that page holds until it has run the item (empty for nothing); none to leave the
    /// view out.
    virtual std::optional<TakenNotice> deliver_to(const std::string& label) = 0;
};

/// Ordered messages from native code to pages (events and channel messages). Producers on any
/// thread only take a short lock; the main thread drains the queue in one batch and hands each
/// web view's items to its `PageOutbox`, so order is kept per web view.
class DeliveryQueue : public std::enable_shared_from_this<DeliveryQueue> {
  public:
    /// `flush` runs on the main thread with the items in the order they were pushed.
    struct Item {
        std::optional<std::string> target;     // web view label; nullopt = every application page
        std::string json;                      // one serialised item
        TakenNotice taken;                     // may be empty
        std::vector<GVariantPtr> texts;        // the payload's long strings (`SplitPayload`)
        std::shared_ptr<DeliveryWatch> watch;  // may be empty
        std::function<void()> refused;         // told when a page refuses it; may be empty
        std::function<void()> then;  // set for a mark that is no delivery: see `push_mark`
    };
    using Flush = std::function<void(std::vector<Item>)>;

    explicit DeliveryQueue(Flush flush);

    void push_event(std::optional<std::string> target, std::string_view name,
                    const std::string& payload_json, TakenNotice taken = nullptr);
    /// An event whose long strings travel beside its JSON: the item names them under "s".
    void push_event(std::optional<std::string> target, std::string_view name, SplitPayload payload,
                    TakenNotice taken, std::shared_ptr<DeliveryWatch> watch = nullptr);
    /// An event whose payload is one text: a long one travels beside the script.
    void push_event_text(std::optional<std::string> target, std::string_view name,
                         std::string text);
    /// A channel message; `refused` is told, on the main thread, when the page's backlog is
    /// too long to take it.
    void push_channel(const std::string& target, std::uint64_t channel_id,
                      const std::string& payload_json, std::function<void()> refused = nullptr);
    /// A channel message that is one text: a long one travels beside the script.
    void push_channel_text(const std::string& target, std::uint64_t channel_id, std::string text,
                           std::function<void()> refused = nullptr);

    /// `then` runs on the main thread once the page of `target` has run every item pushed for
    /// it before this (at once when none waits): a command's answer goes so, never before the
    /// channel messages and events its command sent first.
    void push_mark(const std::string& target, std::function<void()> then);
    /// True when no item waits to be handed to the pages.
    bool drained();

  private:
    /// An item that starts with `head` (its "e" or "c" member) and whose payload is `text`.
    void push_text(std::optional<std::string> target, std::string head, std::string text,
                   std::function<void()> refused);
    void push(Item item);
    void drain();

    Flush flush_;
    std::mutex mutex_;
    std::vector<Item> items_;
    bool scheduled_ = false;
};

}  // namespace devodiz::framework
