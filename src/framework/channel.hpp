#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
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

    /// Sends a JSON value; false once the application is gone.
    bool send(const nlohmann::json& message) const;
    bool send_text(std::string_view text) const { return send(nlohmann::json(text)); }

    std::uint64_t id() const { return id_; }
    const std::string& webview_label() const { return label_; }

  private:
    std::weak_ptr<DeliveryQueue> queue_;
    std::string label_;
    std::uint64_t id_;
};

}  // namespace devodiz::framework
