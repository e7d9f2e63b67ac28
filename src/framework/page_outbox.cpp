#include "framework/page_outbox.hpp"

#include <atomic>
#include <utility>

namespace devodiz::framework {
namespace {

constexpr std::string_view k_call_head = "window.__DEVODIZ_IPC__&&window.__DEVODIZ_IPC__.deliver([";

std::size_t entry_bytes(const PageOutbox::Entry& entry) {
    std::size_t bytes = entry.json.size();
    for (const auto& text : entry.texts) {
        bytes += g_variant_get_size(text.get());
    }
    return bytes;
}

/// Serials are unique across every view's outbox, so an answer that comes after its view's
/// page was left never settles a later delivery.
std::uint64_t next_serial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

}  // namespace

PageOutbox::Added PageOutbox::add(Entry entry) {
    const std::size_t bytes = entry_bytes(entry);
    if (refusing_ && backlog() <= backlog_bytes_ / 2) {
        refusing_ = false;
    }
    if (!entry.paced && (refusing_ || backlog() + bytes > backlog_bytes_)) {
        if (entry.refused) {
            entry.refused();
        }
        const bool first = !refusing_;
        refusing_ = true;
        return first ? Added::RefusedFirst : Added::Refused;
    }
    waiting_bytes_ += bytes;
    waiting_.push_back({std::move(entry), bytes, {}});
    return Added::Queued;
}

std::optional<PageOutbox::Delivery> PageOutbox::next() {
    if (in_flight_ || waiting_.empty()) {
        return std::nullopt;
    }
    Delivery delivery;
    delivery.body = k_call_head;
    std::vector<GVariant*> texts;  // borrowed from the entries until the builder has its own
    std::vector<Entry> taken;
    std::size_t bytes = 0;
    while (!waiting_.empty() &&
           (taken.empty() || bytes + waiting_.front().bytes <= delivery_bytes_)) {
        Waiting& front = waiting_.front();
        if (!taken.empty()) {
            delivery.body += ',';
        }
        delivery.body += front.entry.json;
        for (const auto& text : front.entry.texts) {
            texts.push_back(text.get());
        }
        for (auto& notice : front.entry.held) {
            delivery.held.push_back(std::move(notice));
        }
        bytes += front.bytes;
        for (auto& then : front.then) {
            in_flight_then_.push_back(std::move(then));
        }
        taken.push_back(std::move(front.entry));
        waiting_.pop_front();
    }
    waiting_bytes_ -= bytes;
    in_flight_bytes_ = bytes;
    delivery.body += "],[";
    if (!texts.empty()) {
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string name = "t" + std::to_string(i);
            delivery.body += i == 0 ? name : ',' + name;
            // Adds a reference: every view shares one copy of each text.
            g_variant_builder_add(&builder, "{sv}", name.c_str(), texts[i]);
        }
        // Sunk here: the engine adds a reference of its own, so a floating one would keep every
        // text of the delivery alive for good.
        delivery.args = GVariantPtr::adopt(g_variant_builder_end(&builder));
    }
    delivery.body += "]);";
    delivery.serial = next_serial();
    in_flight_ = delivery.serial;
    return delivery;
}

bool PageOutbox::answered(std::uint64_t serial) {
    if (in_flight_ != serial) {
        return false;
    }
    in_flight_.reset();
    in_flight_bytes_ = 0;
    for (auto& then : in_flight_then_) {
        settled_.push_back(std::move(then));
    }
    in_flight_then_.clear();
    return true;
}

bool PageOutbox::after_entries(std::function<void()>&& then) {
    if (!waiting_.empty()) {
        waiting_.back().then.push_back(std::move(then));
        return true;
    }
    if (in_flight_) {
        in_flight_then_.push_back(std::move(then));
        return true;
    }
    return false;
}

std::vector<std::function<void()>> PageOutbox::settled() {
    return std::exchange(settled_, {});
}

void PageOutbox::clear() {
    for (auto& waiting : waiting_) {
        for (auto& then : waiting.then) {
            settled_.push_back(std::move(then));
        }
    }
    waiting_.clear();
    waiting_bytes_ = 0;
}

}  // namespace devodiz::framework
