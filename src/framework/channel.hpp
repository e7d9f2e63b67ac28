#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace devodiz::framework {

class DeliveryQueue;

/// The native end of a page's Channel: ordered messages to one web view, sendable from any
/// thread without waiting for the main thread.
class Channel {
  public:
    Channel(std::weak_ptr<DeliveryQueue> queue, std::string webview_label, std::uint64_t id);

    /// Decodes the form a page Channel takes in command arguments ("__CHANNEL__:<id>").
    static std::expected<Channel, std::string> from_arg(const nlohmann::json& arg,
                                                        std::weak_ptr<DeliveryQueue> queue,
                                                        std::string webview_label);

    /// Sends a JSON value; false once the application is gone, or once the page has refused a
    /// message of this channel (its backlog was too long): a channel's messages arrive all, in
    /// order, or stop there.
    bool send(const nlohmann::json& message) const;
    /// Sends one text; a long one travels without being escaped into the delivery script.
    bool send_text(std::string text) const;

    std::uint64_t id() const { return id_; }
    const std::string& webview_label() const { return label_; }

  private:
    std::function<void()> on_refused() const;

    std::weak_ptr<DeliveryQueue> queue_;
    std::string label_;
    std::uint64_t id_;
    std::shared_ptr<std::atomic<bool>> refused_;  // shared by the copies of this channel
};

}  // namespace devodiz::framework
