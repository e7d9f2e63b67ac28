#include "framework/channel.hpp"

#include "framework/delivery_queue.hpp"

#include <charconv>

namespace devodiz::framework {

namespace {
constexpr std::string_view k_channel_prefix = "__CHANNEL__:";
}

Channel::Channel(std::weak_ptr<DeliveryQueue> queue, std::string webview_label, std::uint64_t id)
    : queue_(std::move(queue)),
      label_(std::move(webview_label)),
      id_(id),
      refused_(std::make_shared<std::atomic<bool>>(false)) {}

std::expected<Channel, std::string> Channel::from_arg(const nlohmann::json& arg,
                                                      std::weak_ptr<DeliveryQueue> queue,
                                                      std::string webview_label) {
    if (!arg.is_string()) {
        return std::unexpected("invalid type: expected a channel");
    }
    const auto& text = arg.get_ref<const std::string&>();
    if (!text.starts_with(k_channel_prefix)) {
        return std::unexpected("invalid value: expected a channel");
    }
    std::uint64_t id = 0;
    const char* first = text.data() + k_channel_prefix.size();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, id);
    if (ec != std::errc{} || end != last || first == last) {
        return std::unexpected("invalid value: expected a channel id");
    }
    return Channel(std::move(queue), std::move(webview_label), id);
}

std::function<void()> Channel::on_refused() const {
    return [refused = refused_] { refused->store(true); };
}

bool Channel::send(const nlohmann::json& message) const {
    auto queue = queue_.lock();
    if (!queue || refused_->load()) {
        return false;
    }
    queue->push_channel(label_, id_,
                        message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                        on_refused());
    return true;
}

bool Channel::send_text(std::string text) const {
    auto queue = queue_.lock();
    if (!queue || refused_->load()) {
        return false;
    }
    queue->push_channel_text(label_, id_, std::move(text), on_refused());
    return true;
}

}  // namespace devodiz::framework
