#include "framework/delivery_queue.hpp"

#include "runtime/main_thread.hpp"

#include <nlohmann/json.hpp>

namespace devodiz::framework {

namespace {

class OnLastRelease {
  public:
    explicit OnLastRelease(std::function<void()> taken) : taken_(std::move(taken)) {}
    OnLastRelease(const OnLastRelease&) = delete;
    OnLastRelease& operator=(const OnLastRelease&) = delete;
    ~OnLastRelease() {
        if (taken_) {
            taken_();
        }
    }

  private:
    std::function<void()> taken_;
};

}  // namespace

TakenNotice make_taken_notice(std::function<void()> taken) {
    return std::make_shared<const OnLastRelease>(std::move(taken));
}

DeliveryQueue::DeliveryQueue(Flush flush) : flush_(std::move(flush)) {}

void DeliveryQueue::push_event(std::optional<std::string> target, std::string_view name,
                               const std::string& payload_json, TakenNotice taken) {
    std::string item = "{\"e\":";
    item += nlohmann::json(name).dump();
    item += ",\"p\":";
    item += payload_json;
    item += '}';
    push({std::move(target), std::move(item), std::move(taken)});
}

void DeliveryQueue::push_event(std::optional<std::string> target, std::string_view name,
                               SplitPayload payload, TakenNotice taken,
                               std::shared_ptr<DeliveryWatch> watch) {
    if (payload.keys.empty() && !watch) {
        push_event(std::move(target), name, payload.json, std::move(taken));
        return;
    }
    std::string item = "{\"e\":";
    item += nlohmann::json(name).dump();
    item += ",\"p\":";
    item += payload.json;
    if (!payload.keys.empty()) {
        item += ",\"s\":";
        item += nlohmann::json(payload.keys).dump();
    }
    item += '}';
    push({std::move(target), std::move(item), std::move(taken), std::move(payload.texts),
          std::move(watch)});
}

void DeliveryQueue::push_event_text(std::optional<std::string> target, std::string_view name,
                                    std::string text) {
    push_text(std::move(target), "{\"e\":" + nlohmann::json(name).dump(), std::move(text), nullptr);
}

void DeliveryQueue::push_channel(const std::string& target, std::uint64_t channel_id,
                                 const std::string& payload_json, std::function<void()> refused) {
    std::string item = "{\"c\":" + std::to_string(channel_id) + ",\"p\":" + payload_json + '}';
    push({target, std::move(item), nullptr, {}, nullptr, std::move(refused)});
}

void DeliveryQueue::push_channel_text(const std::string& target, std::uint64_t channel_id,
                                      std::string text, std::function<void()> refused) {
    push_text(target, "{\"c\":" + std::to_string(channel_id), std::move(text), std::move(refused));
}

void DeliveryQueue::push_text(std::optional<std::string> target, std::string head, std::string text,
                              std::function<void()> refused) {
    std::vector<GVariantPtr> texts;
    if (GVariantPtr beside = side_text(text)) {
        head += ",\"t\":1}";  // "t": the payload is the next text beside the script
        texts.push_back(std::move(beside));
    } else {
        head += ",\"p\":";
        head += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        head += '}';
    }
    push({std::move(target), std::move(head), nullptr, std::move(texts), nullptr,
          std::move(refused)});
}

void DeliveryQueue::push_mark(const std::string& target, std::function<void()> then) {
    Item item{target, {}, nullptr, {}, nullptr, nullptr};
    item.then = std::move(then);
    push(std::move(item));
}

bool DeliveryQueue::drained() {
    std::lock_guard lock(mutex_);
    return items_.empty();
}

void DeliveryQueue::push(Item item) {
    bool schedule = false;
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
        if (!scheduled_) {
            scheduled_ = schedule = true;
        }
    }
    if (schedule) {
        // Always queued, even from the main thread: an emit inside a command handler must not
        // re-enter the page before the handler returns.
        runtime::post_to_main([weak = weak_from_this()] {
            if (auto self = weak.lock()) {
                self->drain();
            }
        });
    }
}

void DeliveryQueue::drain() {
    std::vector<Item> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(items_);
        scheduled_ = false;
    }
    if (!batch.empty()) {
        flush_(std::move(batch));
    }
}

}  // namespace devodiz::framework
