#include "event_hub.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>

namespace devodiz::agent {
namespace {

namespace asio = boost::asio;

constexpr std::string_view k_heartbeat = "{\"type\": \"heartbeat\", \"payload\": {}}\n";

}  // namespace

void EventHub::push(Subscriber& subscriber, const std::string& bytes) {
    if (bytes.empty()) {
        return;  // an empty chunk would end a chunked body
    }
    subscriber.pending.push_back(bytes);
    subscriber.at_line_start = bytes.back() == '\n';
    subscriber.wake.cancel();
}

EventHub::EventHub(asio::any_io_executor executor, std::chrono::milliseconds heartbeat)
    : executor_(std::move(executor)), heartbeat_(heartbeat) {}

std::shared_ptr<EventHub::Subscriber> EventHub::subscribe() {
    auto subscriber = std::make_shared<Subscriber>(executor_);
    subscribers_.push_back(subscriber);
    return subscriber;
}

void EventHub::unsubscribe(const std::shared_ptr<Subscriber>& subscriber) {
    std::erase(subscribers_, subscriber);
}

void EventHub::broadcast(const std::string& bytes) {
    for (auto& subscriber : subscribers_) {
        push(*subscriber, bytes);
    }
}

void EventHub::play(std::vector<TimedBytes> pieces, std::shared_ptr<const bool> stop) {
    // Only the streams open now receive the sequence: one that opened halfway would get a torn
    // part of it.
    auto targets = subscribers_;
    asio::co_spawn(
        executor_,
        [](std::vector<TimedBytes> pieces, std::vector<std::shared_ptr<Subscriber>> targets,
           std::shared_ptr<const bool> stop) -> asio::awaitable<void> {
            asio::steady_timer timer(co_await asio::this_coro::executor);
            for (auto& piece : pieces) {
                if (piece.delay.count() > 0) {
                    timer.expires_after(piece.delay);
                    co_await timer.async_wait(asio::use_awaitable);
                }
                if (stop && *stop) {
                    co_return;
                }
                const std::string bytes = stamped(std::move(piece.bytes));
                for (auto& subscriber : targets) {
                    push(*subscriber, bytes);
                }
            }
        }(std::move(pieces), std::move(targets), std::move(stop)),
        asio::detached);
}

void EventHub::close_all() {
    for (auto& subscriber : subscribers_) {
        subscriber->close_requested = true;
        subscriber->wake.cancel();
    }
}

void EventHub::start_heartbeat() {
    asio::co_spawn(
        executor_,
        [this]() -> asio::awaitable<void> {
            asio::steady_timer timer(co_await asio::this_coro::executor);
            for (;;) {
                timer.expires_after(heartbeat_);
                co_await timer.async_wait(asio::use_awaitable);
                for (auto& subscriber : subscribers_) {
                    if (subscriber->at_line_start) {
                        push(*subscriber, std::string(k_heartbeat));
                    }
                }
            }
        },
        asio::detached);
}

}  // namespace devodiz::agent
