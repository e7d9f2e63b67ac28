#include "browser/pending_reads.hpp"

#include <sys/random.h>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <variant>

namespace devodiz::browser {

namespace asio = boost::asio;

constexpr std::uint64_t k_id_limit = 1ull << 53;

class PendingReads::Slot {
  public:
    Slot(asio::any_io_executor executor, std::uint64_t id) : id_(id), channel_(executor, 1) {}
    std::uint64_t id() const { return id_; }
    asio::experimental::concurrent_channel<void(boost::system::error_code, std::string)>&
    channel() {
        return channel_;
    }

  private:
    std::uint64_t id_;
    asio::experimental::concurrent_channel<void(boost::system::error_code, std::string)> channel_;
};

std::shared_ptr<PendingReads::Slot> PendingReads::add(asio::any_io_executor executor,
                                                      std::uint64_t id, std::string label) {
    auto slot = std::make_shared<Slot>(std::move(executor), id);
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(id, Entry{std::move(label), slot});
    return slot;
}

bool PendingReads::deliver(std::string_view label, ReadReply reply) {
    std::shared_ptr<Slot> slot;
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(reply.id);
        // Only the web view the read went to may answer it.
        if (it == entries_.end() || it->second.label != label) {
            return false;
        }
        slot = std::move(it->second.slot);
        entries_.erase(it);
    }
    // The channel holds one answer; a reader that gave up simply never takes it.
    return slot->channel().try_send(boost::system::error_code(), std::move(reply.text));
}

void PendingReads::remove(std::uint64_t id, const std::shared_ptr<Slot>& slot) {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(id); it != entries_.end() && it->second.slot == slot) {
        entries_.erase(it);
    }
}

asio::awaitable<std::optional<std::string>> PendingReads::wait(std::shared_ptr<Slot> slot,
                                                               std::chrono::milliseconds timeout) {
    using namespace asio::experimental::awaitable_operators;
    asio::steady_timer timer(co_await asio::this_coro::executor, timeout);
    auto first = co_await (slot->channel().async_receive(asio::as_tuple(asio::use_awaitable)) ||
                           timer.async_wait(asio::as_tuple(asio::use_awaitable)));
    if (first.index() == 0) {
        auto [error, text] = std::get<0>(std::move(first));
        if (!error) {
            co_return std::move(text);
        }
    }
    remove(slot->id(), slot);
    co_return std::nullopt;
}

std::uint64_t new_read_id() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) {
        return value % k_id_limit;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return ns < 0 ? 0 : static_cast<std::uint64_t>(ns) % k_id_limit;
}

}  // namespace devodiz::browser
